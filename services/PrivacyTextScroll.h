#pragma once
// Scrolls a long text (the privacy notice) through a text field a few lines high: `Source` holds
// the whole text (a hidden field that Privacy_PolicyUIText fills), `View` shows `Lines` of it,
// wrapped at `CharsPerLine` characters; ScrollUp and ScrollDown move it by `Step` lines, the
// mouse wheel over the view by `WheelLines` a notch, and a finger (or the mouse) dragged on the
// view moves the text with it, a line for each line's height. A new text in `Source` starts again
// at its top.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace loadspot {

class PrivacyTextScroll : public engine::Component {
  ENGINE_COMPONENT(PrivacyTextScroll)
 public:
  engine::Handle<engine::Text> Source;
  engine::Handle<engine::Text> View;
  int Lines = 12;
  int CharsPerLine = 80;
  int Step = 4;
  int WheelLines = 3;

  void on_start() override;
  void on_frame() override;
  void ScrollUp();
  void ScrollDown();

  int first_line() const { return top_; }
  int line_count() const { return static_cast<int>(wrapped_.size()); }

 private:
  void refresh();
  void show();
  void follow_input();
  void scroll_to(int top);
  bool dragging_ = false;
  int64_t drag_pointer_ = 0;
  float drag_from_y_ = 0.0f;
  int drag_from_top_ = 0;
  std::vector<int64_t> down_before_;
  std::string shown_source_;
  bool have_source_ = false;
  std::vector<std::string> wrapped_;
  int top_ = 0;
};

// `text` broken into lines of at most `width` characters (UTF-8 characters, not bytes), at
// blanks where there is one, and at every line break.
std::vector<std::string> wrap_lines(const std::string& text, int width);

}  // namespace loadspot
