#pragma once
// The paging of a slide list, without any scene: the content follows a dragging finger (with
// resistance beyond the first and the last page) and, once let go, glides to a page: the next
// or previous one after a flick, else the nearest one.
//
// Units are reference pixels of the UI. The offset is how far the content is moved: page p
// rests at offset -p * page_width, so dragging to the right (positive) goes back.

namespace loadspot {

class SlideSnapping {
 public:
  // How far a press has to move before it is a drag rather than a tap on a button.
  static constexpr float DragThreshold = 12.0f;
  // Release speed (px/s) that turns the page whatever the distance dragged.
  static constexpr float FlickSpeed = 500.0f;
  // Share of the finger's movement the content follows beyond the first and the last page.
  static constexpr float EdgeResistance = 0.3f;
  // How fast the content glides to its page (1/s): the gap shrinks by e every 1/SnapRate s.
  static constexpr float SnapRate = 14.0f;

  // Sets the number of pages (at least one) and their width (above 0), and jumps to the
  // current page, kept within the new range.
  void configure(int pages, float page_width);
  int pages() const { return pages_; }
  float page_width() const { return page_width_; }

  // The page shown, or the one the content is gliding to.
  int page() const { return page_; }
  float offset() const { return offset_; }
  bool pressed() const { return pressed_; }
  // The current press (or the last one, once released) moved far enough to be a drag.
  bool dragged() const { return dragged_; }
  // At rest on its page, not pressed.
  bool settled() const;

  // At once, or gliding there; clamped to the pages.
  void jump_to(int page);
  void go_to(int page);

  // A finger goes down at x, moves to x over dt seconds, and is lifted.
  void press(float x);
  void move(float x, float dt);
  void release();
  // Glides towards the page while not pressed.
  void step(float dt);

  // The page a release settles on: from the offset and the release velocity (px/s).
  static int settle_page(float offset, float velocity, int pages, float page_width);

 private:
  float min_offset() const { return -static_cast<float>(pages_ - 1) * page_width_; }
  int clamp_page(int page) const;

  int pages_ = 1;
  float page_width_ = 1.0f;
  int page_ = 0;
  float offset_ = 0.0f;
  bool pressed_ = false;
  bool dragged_ = false;
  float press_x_ = 0.0f;
  float press_offset_ = 0.0f;
  float last_x_ = 0.0f;
  float velocity_ = 0.0f;
};

}  // namespace loadspot
