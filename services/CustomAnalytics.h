#pragma once
// The game's analytics vocabulary: each operation sends one named event to the analytics SDK
// and mirrors it into the log. Any error is caught and logged as one
// "Analytics: Error in Analytics: " line; the lines after the failing step are not written.

#include <cstdint>
#include <string>

namespace loadspot {

class CustomAnalytics {
 public:
  // "level_started_" + level + "_" + levelNo, the level text as it is.
  static void logLevelStarted(const std::string& level, const std::string& levelNo);
  // "level_started_" + level (blanks as "_") + "_" + levelNo; world is not sent.
  static void logLevelStarted(const std::string& world, const std::string& level,
                              const std::string& levelNo);
  static void logLevelFailed(const std::string& level, const std::string& levelNo);
  static void logLevelFailed(const std::string& world, const std::string& level,
                             const std::string& levelNo);
  static void logLevelCompleted(const std::string& level, const std::string& levelNo);
  static void logLevelCompleted(const std::string& world, const std::string& level,
                                const std::string& levelNo);
  static void logNotificationOpened(const std::string& level);
  static void logDesignEvent(const std::string& eventName);

  // Kept consent for analytics: -1 until read. No event consults it yet.
  static int32_t ConsentValue;

 private:
  friend class CustomAnalyticsProbe;
  // While the kept value is 1 or less it is read again from "ConsentValue" (default 0); from 2
  // on it stays for the rest of the run.
  static int32_t GetConsentValue();
  static std::string underscored(const std::string& text);
  static void send(const std::string& eventName);
  static void report(const std::exception& e);
};

}  // namespace loadspot
