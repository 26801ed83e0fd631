/*
 * Appends lines to a deque under one mutex, hands each to the sink, then trims the front. dropped_
 * plus the deque's size gives the running position that readers pass back to lines_since().
 */
#include "platform/engine/log.h"

#include <algorithm>

namespace engine {

void Log::write(LogLevel level, std::string text, bool log_only) {
  std::lock_guard<std::mutex> lock(mutex_);
  bytes_ += text.size();
  lines_.push_back(LogLine{level, std::move(text), log_only});
  if (sink_) sink_(lines_.back());
  // The newest line stays even when it alone exceeds kept_bytes, so the loop cannot empty the
  // deque.
  while (lines_.size() > 1 && (lines_.size() > kept_lines || bytes_ > kept_bytes)) {
    bytes_ -= lines_.front().text.size();
    lines_.pop_front();
    ++dropped_;
  }
}

std::vector<LogLine> Log::lines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return {lines_.begin(), lines_.end()};
}

std::vector<LogLine> Log::lines_since(std::size_t position) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // With 5 dropped and 10 kept, position 8 skips 3; a position of 5 or less returns all kept
  // lines.
  const std::size_t skip = position > dropped_ ? std::min(position - dropped_, lines_.size()) : 0;
  return {lines_.begin() + static_cast<std::ptrdiff_t>(skip), lines_.end()};
}

std::size_t Log::size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return dropped_ + lines_.size();
}

void Log::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.clear();
  dropped_ = 0;
  bytes_ = 0;
}

void Log::set_sink(Sink sink) {
  std::lock_guard<std::mutex> lock(mutex_);
  sink_ = std::move(sink);
}

Log& log() {
  // Never destroyed: components may still write in their last steps at exit.
  static auto* instance = new Log();
  return *instance;
}

}  // namespace engine
