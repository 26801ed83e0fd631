/*
 * Keeps a long text readable in a small view by wrapping it and writing a window of its lines to
 * the view. refresh rewraps only when the source text differs from the kept copy, then returns to
 * the top. Wheel, drag and the two scroll operations move top_, the first line shown, within the
 * text, and show writes the result. Each frame refreshes before it reads input, so scrolling works
 * on the current lines.
 */
#include "services/PrivacyTextScroll.h"

#include <algorithm>
#include <cmath>

namespace loadspot {

namespace {

// Counts the bytes that start a character; continuation bytes have the form 10xxxxxx, so a
// two-byte letter counts once.
std::size_t utf8_length(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xc0) != 0x80) ++n;
  return n;
}

// The byte offset after `chars` characters of `s` from `from`.
std::size_t advance(const std::string& s, std::size_t from, std::size_t chars) {
  std::size_t k = from;
  while (k < s.size() && chars > 0) {
    ++k;
    while (k < s.size() && (static_cast<unsigned char>(s[k]) & 0xc0) == 0x80) ++k;
    --chars;
  }
  return k;
}

}  // namespace

std::vector<std::string> wrap_lines(const std::string& text, int width) {
  // A width of 0 would cut nothing off a paragraph, and the inner loop would never end.
  const std::size_t w = static_cast<std::size_t>(std::max(width, 1));
  std::vector<std::string> out;
  std::size_t start = 0;
  // Equality is allowed so that a text ending in a line break yields a final empty line.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    std::string para = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!para.empty() && para.back() == '\r') para.pop_back();
    if (para.empty()) out.emplace_back();
    while (!para.empty()) {
      if (utf8_length(para) <= w) {
        out.push_back(para);
        break;
      }
      std::size_t cut = advance(para, 0, w);
      // The search includes the cut itself: at width 5, "hello world" breaks at the blank at
      // offset 5 into "hello" and "world". A word longer than the width has no usable blank and is
      // split, "abcdefgh" into "abcde" and "fgh".
      std::size_t blank = para.rfind(' ', cut);
      if (blank != std::string::npos && blank > 0) {
        out.push_back(para.substr(0, blank));
        para.erase(0, blank + 1);
      } else {
        out.push_back(para.substr(0, cut));
        para.erase(0, cut);
      }
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

void PrivacyTextScroll::on_start() { refresh(); }

void PrivacyTextScroll::on_frame() {
  refresh();
  follow_input();
}

void PrivacyTextScroll::scroll_to(int top) {
  // With 30 lines and 12 shown the last top is 18; a text that fits gives 0.
  const int last_top = std::max(line_count() - std::max(Lines, 1), 0);
  top = std::clamp(top, 0, last_top);
  if (top == top_) return;
  top_ = top;
  show();
}

void PrivacyTextScroll::follow_input() {
  engine::Text* view = View.get();
  if (!view || !view->object().active_in_scene()) {
    dragging_ = false;
    return;
  }
  const engine::Input& in = engine::input();
  const engine::UiRect::Box box = engine::UiRect::screen_box(view->object(), in.screen_size);
  if (in.wheel != 0.0f && box.contains(in.wheel_at))
    scroll_to(top_ - static_cast<int>(std::lround(in.wheel * static_cast<float>(WheelLines))));
  const float line = (box.max.y - box.min.y) / static_cast<float>(std::max(Lines, 1));
  std::vector<int64_t> down_now;
  const engine::Pointer* held = nullptr;
  for (const engine::Pointer& p : in.pointers) {
    if (!p.down) continue;
    down_now.push_back(p.id);
    if (dragging_ && p.id == drag_pointer_) held = &p;
    // A pointer that has just gone down on the view takes the text with it.
    const bool fresh =
        std::find(down_before_.begin(), down_before_.end(), p.id) == down_before_.end();
    if (!dragging_ && fresh && box.contains(p.position)) {
      dragging_ = true;
      drag_pointer_ = p.id;
      drag_from_y_ = p.position.y;
      drag_from_top_ = top_;
      held = &p;
    }
  }
  // Pointers held elsewhere are remembered too, so one that slides onto the view later is not
  // fresh and starts no drag.
  down_before_ = std::move(down_now);
  if (!dragging_) return;
  if (!held) {
    dragging_ = false;
    return;
  }
  // Measured from the drag's start, so small moves add up instead of being rounded away each
  // frame. At 20 units a line, y going from 300 to 240 moves the top 3 lines on.
  if (line > 0.0f)
    scroll_to(drag_from_top_ +
              static_cast<int>(std::lround((drag_from_y_ - held->position.y) / line)));
}

void PrivacyTextScroll::refresh() {
  const engine::Text* source = Source.get();
  if (!source) return;
  // have_source_ lets the first call through even when the source text is empty.
  if (have_source_ && source->text == shown_source_) return;
  shown_source_ = source->text;
  have_source_ = true;
  wrapped_ = wrap_lines(shown_source_, CharsPerLine);
  top_ = 0;
  show();
}

void PrivacyTextScroll::show() {
  engine::Text* view = View.get();
  if (!view) return;
  const int lines = std::max(Lines, 1);
  std::string out;
  for (int k = top_; k < std::min(top_ + lines, line_count()); ++k) {
    if (k > top_) out += "\n";
    out += wrapped_[static_cast<std::size_t>(k)];
  }
  view->text = out;
}

void PrivacyTextScroll::ScrollDown() {
  refresh();
  const int last_top = std::max(line_count() - std::max(Lines, 1), 0);
  top_ = std::min(top_ + std::max(Step, 1), last_top);
  show();
}

void PrivacyTextScroll::ScrollUp() {
  refresh();
  top_ = std::max(top_ - std::max(Step, 1), 0);
  show();
}

ENGINE_REGISTER_COMPONENT(PrivacyTextScroll, t) {
  t.field("Source", &PrivacyTextScroll::Source)
      .field("View", &PrivacyTextScroll::View)
      .field("Lines", &PrivacyTextScroll::Lines)
      .field("CharsPerLine", &PrivacyTextScroll::CharsPerLine)
      .field("Step", &PrivacyTextScroll::Step)
      .field("WheelLines", &PrivacyTextScroll::WheelLines)
      .property("first_line", &PrivacyTextScroll::first_line)
      .op("ScrollUp", &PrivacyTextScroll::ScrollUp)
      .op("ScrollDown", &PrivacyTextScroll::ScrollDown);
}

}  // namespace loadspot
