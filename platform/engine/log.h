#pragma once
// The engine's log: every line the game or the engine writes, with its level.
// Lines are kept (tests and scenarios read them back) and passed to an optional sink
// (the console of the desktop game).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { info, warning, error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  void write(LogLevel level, std::string text);
  void info(std::string text) { write(LogLevel::info, std::move(text)); }
  void warning(std::string text) { write(LogLevel::warning, std::move(text)); }
  void error(std::string text) { write(LogLevel::error, std::move(text)); }

  const std::vector<LogLine>& lines() const { return lines_; }
  // Lines written since position `from` (a value taken from size()).
  std::size_t size() const { return lines_.size(); }
  void clear() { lines_.clear(); }
  void set_sink(Sink sink) { sink_ = std::move(sink); }

  // The prefix of the engine's own diagnostics, so they never read like a game line.
  static constexpr std::string_view engine_prefix = "[engine] ";

 private:
  std::vector<LogLine> lines_;
  Sink sink_;
};

// The process-wide log every subsystem writes to.
Log& log();

}  // namespace engine
