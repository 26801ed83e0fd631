#include "platform/engine/log.h"

namespace engine {

void Log::write(LogLevel level, std::string text) {
  lines_.push_back(LogLine{level, std::move(text)});
  if (sink_) sink_(lines_.back());
}

Log& log() {
  // Never destroyed: components may still write in their last steps at exit.
  static auto* instance = new Log();
  return *instance;
}

}  // namespace engine
