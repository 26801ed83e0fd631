#pragma once
// The engine's log: every line the game or the engine writes, with its level.
// Lines are kept (tests and scenarios read them back) and passed to an optional sink
// (the console of the desktop game).
//
// Any thread may write: a worker finishing a task logs its outcome while the main loop runs.
// Lines keep the order in which the writes took the log's lock; the sink is called under that
// lock, so it sees the same order and must not write to the log itself.

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { info, warning, error };

struct LogLine {
  LogLevel level;
  std::string text;
  // A diagnostic for the log file: a console shows it only when asked for every line, whatever
  // its level (a line that records how something went and asks nothing of the player).
  bool log_only = false;
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  void write(LogLevel level, std::string text, bool log_only = false);
  void info(std::string text) { write(LogLevel::info, std::move(text)); }
  void warning(std::string text) { write(LogLevel::warning, std::move(text)); }
  void error(std::string text) { write(LogLevel::error, std::move(text)); }
  // A line kept at its level in the log but off the console (see LogLine::log_only).
  void diagnostic(LogLevel level, std::string text) { write(level, std::move(text), true); }

  // A copy of every line so far (other threads may go on writing meanwhile).
  std::vector<LogLine> lines() const;
  // The number of lines so far; lines() from such a position on are the newer ones.
  std::size_t size() const;
  void clear();
  void set_sink(Sink sink);

  // The prefix of the engine's own diagnostics, so they never read like a game line.
  static constexpr std::string_view engine_prefix = "[engine] ";

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
  Sink sink_;
};

// The process-wide log every subsystem writes to.
Log& log();

}  // namespace engine
