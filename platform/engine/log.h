#pragma once
// The engine's log: every line the game or the engine writes, with its level.
// Lines are passed to an optional sink (the console and the log file of the desktop game) and
// the newest of them are kept (tests and scenarios read them back): at most `kept_lines` lines
// and `kept_bytes` of text, the oldest dropped first, so that a long session's memory does not
// grow with its log. Positions count every line ever written.
//
// Any thread may write: a worker finishing a task logs its outcome while the main loop runs.
// Lines keep the order in which the writes took the log's lock; the sink is called under that
// lock, so it sees the same order and must not write to the log itself.

#include <cstddef>
#include <deque>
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

  static constexpr std::size_t kept_lines = 20000;
  static constexpr std::size_t kept_bytes = std::size_t{2} << 20;

  // A copy of the lines kept (other threads may go on writing meanwhile). While none was
  // dropped, line k of it is the line at position k.
  std::vector<LogLine> lines() const;
  // The kept lines from `position` on (a position from size()): the newer lines since then.
  std::vector<LogLine> lines_since(std::size_t position) const;
  // The number of lines written so far, the dropped ones included.
  std::size_t size() const;
  // Forgets every line: positions start again at 0.
  void clear();
  void set_sink(Sink sink);

  // The prefix of the engine's own diagnostics, so they never read like a game line.
  static constexpr std::string_view engine_prefix = "[engine] ";

 private:
  mutable std::mutex mutex_;
  std::deque<LogLine> lines_;
  std::size_t dropped_ = 0;  // lines written before the first kept one
  std::size_t bytes_ = 0;    // text of the kept lines
  Sink sink_;
};

// The process-wide log every subsystem writes to.
Log& log();

}  // namespace engine
