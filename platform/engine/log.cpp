#include "platform/engine/log.h"

namespace engine {

void Log::write(LogLevel level, std::string text, bool log_only) {
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.push_back(LogLine{level, std::move(text), log_only});
  if (sink_) sink_(lines_.back());
}

std::vector<LogLine> Log::lines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_;
}

std::size_t Log::size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_.size();
}

void Log::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.clear();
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
