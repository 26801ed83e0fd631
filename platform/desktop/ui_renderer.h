#pragma once
// The UI on top of the 3D view: every active UI element in scene order (depth first, the active
// scene's roots before the persistent ones), laid out by UiRect on the 1280x720 reference and
// scaled to the window height; then the immediate-mode overlay items.
//
//   Image   its run-time sprite (a fetched picture) if it has one, else its sprite
//           (assets/textures) or a plain rectangle, times its colour. A sprite whose
//           file name ends in ".9.png" is drawn in nine pieces: its corners (a quarter of the
//           picture each way) keep their shape at the UI's scale, the edges and middle stretch
//           (rounded buttons and panels of any size). Fill methods:
//           horizontal (from the left), vertical (from the bottom), radial (clockwise from the
//           top), each showing fill_amount of the image.
//   Text    one or more lines in the UI font, wrapped at the box's width, aligned left, center or
//           right, centred vertically in the box; font_size in reference pixels.
//   Button  tints the Image of its own object with pressed_color while held and draws it, with
//           everything under it, pressed in by kPressDepth reference pixels (its click target
//           stays where it was); dims it while not interactable; every enabled button drawn is
//           a click target, in drawing order.
//   Slider  drawn by the images of its object and children (track, fill, knob); its rectangle
//           is a drag target, in drawing order with the buttons.

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/desktop/font.h"
#include "platform/desktop/gl.h"
#include "platform/desktop/look_atlas.h"
#include "platform/desktop/textures.h"
#include "platform/desktop/ui_batches.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui.h"

namespace engine {
class Overlay;
}

namespace desktop {

// A place on screen that takes pointers: a button, or a slider (then `button` is empty).
struct ButtonTarget {
  engine::Handle<engine::Button> button;
  engine::UiRect::Box box;
  engine::Handle<engine::Slider> slider;
};

enum class Fill { none = 0, horizontal = 1, vertical = 2, radial = 3 };
enum class Align { left, center, right };

class UiRenderer {
 public:
  UiRenderer(TextureCache& textures, Font& font) : textures_(textures), font_(font) {}
  bool init(std::string& error);
  void release();

  // Draws the scene's UI into the bound framebuffer; `buttons` gets the click targets.
  void draw_scene_ui(glm::ivec2 size, std::vector<ButtonTarget>& buttons);
  void draw_overlay(glm::ivec2 size, const engine::Overlay& overlay);

  // Primitives, in pixels from the top left, gathered between begin() and end() and drawn at
  // end() (not kept as the UI drawn last). finish() instead of end() only closes the list and
  // says whether it differs from the one drawn last; submit() then draws it and keeps it as the
  // one drawn last (a window whose picture is unchanged draws nothing).
  void begin(glm::ivec2 size);
  void rect(const engine::UiRect::Box& box, glm::vec4 color, GLuint texture = 0,
            Fill fill = Fill::none, float amount = 1.0f, glm::vec2 uv0 = {0.0f, 0.0f},
            glm::vec2 uv1 = {1.0f, 1.0f});
  // Nine pieces: corners of `corner` pixels on screen take a quarter of the picture each way
  // (the picture: `uv0` to `uv1` of the texture).
  void nine_slice(const engine::UiRect::Box& box, glm::vec4 color, GLuint texture, float corner,
                  Fill fill, float amount, glm::vec2 uv0 = {0.0f, 0.0f}, glm::vec2 uv1 = {1.0f, 1.0f});
  void text(std::string_view text, const engine::UiRect::Box& box, int pixels, glm::vec4 color,
            Align align, bool centre_vertically);
  void end();
  bool finish();
  void submit();
  // Copies `texture` (a picture stored bottom row first, as OpenGL renders) over the whole of
  // the bound framebuffer of `size` pixels, stretched, without blending.
  void copy(GLuint texture, glm::ivec2 size);
  // Compiles the program for fills if it is not there yet; false when there was nothing to do.
  bool warm_up();

  int elements_drawn() const { return elements_; }

  // How far down a held button and its contents are drawn, in reference pixels.
  static constexpr float kPressDepth = 3.0f;

 private:
  using Vertex = UiVertex;
  // `local0`, `local1`: where the quad's corners are across the whole element (for fills).
  void quad(glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 color,
            GLuint texture, float mode, float amount, float kind, glm::vec2 local0 = {0, 0},
            glm::vec2 local1 = {1, 1});
  using Batch = UiBatch;
  // The frame's quads, grouped (ui_batches.h), into vertices_ and batches_.
  void close_batch();
  void draw(const std::vector<Vertex>& vertices, const std::vector<Batch>& batches, glm::ivec2 size);
  bool fill_ready();
  void visit(const engine::Object& o, glm::vec2 screen, std::vector<ButtonTarget>& buttons);

  TextureCache& textures_;
  LookAtlas looks_;  // the nine-piece pictures, in one texture
  Font& font_;
  bool font_ready_ = false, font_tried_ = false;
  GLuint program_ = 0, vao_ = 0, vbo_ = 0;
  GLsizeiptr vbo_bytes_ = 0;
  GLint u_screen_ = -1, u_tex_ = -1;
  GLuint fill_program_ = 0;  // compiled when first wanted (or by warm_up)
  GLuint copy_program_ = 0;  // compiled when first wanted
  bool copy_failed_ = false;
  GLint copy_u_screen_ = -1;
  bool fill_failed_ = false;
  GLint fill_u_screen_ = -1, fill_u_tex_ = -1;
  std::vector<Vertex> vertices_, drawn_vertices_;
  std::vector<Batch> batches_, drawn_batches_;
  UiBatches grouping_;  // this frame's quads until close_batch()
  glm::ivec2 drawn_size_{0};
  uint64_t drawn_uploads_ = 0;
  glm::ivec2 size_{0};
  bool finished_ = false;  // vertices_ is a finished list not yet drawn
  int elements_ = 0;
  glm::vec2 press_shift_{0.0f, 0.0f};  // of the held button being visited (drawing only)
};

// Lines of `text` that fit `max_width` pixels (0: no wrapping), breaking at spaces and at "\n".
std::vector<std::string> wrap_text(Font& font, std::string_view text, int pixels, float max_width);

}  // namespace desktop
