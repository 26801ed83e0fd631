#pragma once
// Scrolls a long text (the privacy notice) through a text field a few lines high: `Source` holds
// the whole text (a hidden field that Privacy_PolicyUIText fills), `View` shows `Lines` of it,
// wrapped at `CharsPerLine` characters; ScrollUp and ScrollDown move it by `Step` lines. A new
// text in `Source` starts again at its top.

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

  void on_start() override;
  void on_frame() override;
  void ScrollUp();
  void ScrollDown();

  int first_line() const { return top_; }
  int line_count() const { return static_cast<int>(wrapped_.size()); }

 private:
  void refresh();
  void show();
  std::string shown_source_;
  bool have_source_ = false;
  std::vector<std::string> wrapped_;
  int top_ = 0;
};

// `text` broken into lines of at most `width` characters (UTF-8 characters, not bytes), at
// blanks where there is one, and at every line break.
std::vector<std::string> wrap_lines(const std::string& text, int width);

}  // namespace loadspot
