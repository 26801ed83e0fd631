/*
 * Turns a new pick in the colour picker into a stored paint text and a swatch colour. on_frame
 * notices a pick by comparing the picker's colour with last_taken_, and stored_paint reads the
 * text back for the swatch and for other components.
 */
#include "frontend/PaintChooser.h"

#include <cstdio>
#include <sstream>

namespace loadspot {

std::string PaintChooser::paint_text(glm::vec3 c) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f %.3f %.3f", c.r, c.g, c.b);
  return text;
}

std::optional<glm::vec3> PaintChooser::parse_paint(std::string_view text) {
  std::istringstream in{std::string(text)};
  glm::vec3 c;
  std::string rest;
  // Reading one more word must fail, so "0.5 0.2 1 7" is rejected as a whole.
  if (!(in >> c.r >> c.g >> c.b) || (in >> rest)) return std::nullopt;
  // The negated test also rejects NaN, which fails both comparisons.
  for (int k = 0; k < 3; ++k)
    if (!(c[k] >= 0.0f && c[k] <= 1.0f)) return std::nullopt;
  return c;
}

std::optional<glm::vec3> PaintChooser::stored_paint() {
  engine::Preferences& prefs = engine::runtime().prefs();
  if (!prefs.has(PaintKey)) return std::nullopt;
  std::string text = prefs.get_text(PaintKey, "");
  std::optional<glm::vec3> paint = parse_paint(text);
  if (!paint)
    engine::log().warning(std::string("PaintChooser: the stored \"") + PaintKey + "\" \"" + text +
                          "\" is not three numbers from 0 to 1; the vehicles keep their paint");
  return paint;
}

void PaintChooser::on_enable() {
  // Remembers the current pick so that merely enabling the chooser does not store it as new.
  if (ColorPicker* p = picker.get()) last_taken_ = p->lastSetColor;
  if (std::optional<glm::vec3> paint = stored_paint()) show(*paint);
}

void PaintChooser::on_frame() {
  ColorPicker* p = picker.get();
  if (!p || p->lastSetColor == last_taken_) return;
  last_taken_ = p->lastSetColor;
  if (last_taken_.a <= 0.0f) return;  // a see-through spot of the picture: no paint
  const glm::vec3 paint(last_taken_);
  engine::runtime().prefs().set_text(PaintKey, paint_text(paint));
  show(paint);
}

void PaintChooser::show(glm::vec3 colour) {
  if (engine::Image* s = swatch.get()) s->color = glm::vec4(colour, 1.0f);
}

ENGINE_REGISTER_COMPONENT(PaintChooser, t) {
  t.field("picker", &PaintChooser::picker).field("swatch", &PaintChooser::swatch);
}

}  // namespace loadspot
