/*
 * Holds the paging state of a list as a target page and an offset. press, move and release drive
 * the offset from a finger, and release chooses the page; step then closes the gap over the
 * following frames, while jump_to closes it at once.
 */
#include "frontend/SlideSnapping.h"

#include <algorithm>
#include <cmath>

namespace loadspot {

void SlideSnapping::configure(int pages, float page_width) {
  pages_ = std::max(1, pages);
  page_width_ = page_width > 0.0f ? page_width : 1.0f;
  jump_to(page_);
}

bool SlideSnapping::settled() const {
  return !pressed_ && offset_ == -static_cast<float>(page_) * page_width_;
}

int SlideSnapping::clamp_page(int page) const { return std::clamp(page, 0, pages_ - 1); }

void SlideSnapping::jump_to(int page) {
  page_ = clamp_page(page);
  offset_ = -static_cast<float>(page_) * page_width_;
}

void SlideSnapping::go_to(int page) { page_ = clamp_page(page); }

void SlideSnapping::press(float x) {
  pressed_ = true;
  dragged_ = false;
  press_x_ = x;
  last_x_ = x;
  press_offset_ = offset_;  // a gliding list is caught where it is
  velocity_ = 0.0f;
}

void SlideSnapping::move(float x, float dt) {
  if (!pressed_) return;
  if (std::fabs(x - press_x_) > DragThreshold) dragged_ = true;
  // Averages in the newest speed by half, so one uneven frame does not decide a flick.
  if (dt > 0.0f) velocity_ = 0.5f * velocity_ + 0.5f * (x - last_x_) / dt;
  last_x_ = x;
  float raw = press_offset_ + (x - press_x_);
  if (raw > 0.0f) {
    raw *= EdgeResistance;
  } else if (raw < min_offset()) {
    // With three pages of 1000 the limit is -2000, so a raw -2100 becomes -2030.
    raw = min_offset() + (raw - min_offset()) * EdgeResistance;
  }
  offset_ = raw;
}

void SlideSnapping::release() {
  if (!pressed_) return;
  pressed_ = false;
  // A tap that never became a drag leaves the page as it was.
  page_ = dragged_ ? settle_page(offset_, velocity_, pages_, page_width_) : page_;
  velocity_ = 0.0f;
}

void SlideSnapping::step(float dt) {
  if (pressed_ || dt <= 0.0f) return;
  const float target = -static_cast<float>(page_) * page_width_;
  // The exponential makes the glide independent of the frame rate; the next line ends it, as the
  // gap would otherwise only shrink.
  offset_ += (target - offset_) * (1.0f - std::exp(-SnapRate * dt));
  if (std::fabs(target - offset_) < 0.5f) offset_ = target;
}

// At offset -1300 and width 1000 the position is 1.3: a slow release gives page 1, a flick left 2,
// a flick right 1.
int SlideSnapping::settle_page(float offset, float velocity, int pages, float page_width) {
  if (pages <= 1 || !(page_width > 0.0f)) return 0;
  const float position = -offset / page_width;  // in pages, fractional
  int page;
  if (velocity <= -FlickSpeed) {
    page = static_cast<int>(std::floor(position)) + 1;  // flung to the left: onwards
  } else if (velocity >= FlickSpeed) {
    page = static_cast<int>(std::ceil(position)) - 1;  // flung to the right: back
  } else {
    page = static_cast<int>(std::lround(position));
  }
  return std::clamp(page, 0, pages - 1);
}

}  // namespace loadspot
