/*
 * Builds event names from level and notification texts, hands each to the analytics SDK through
 * send, and then mirrors it to the log through line. Each log operation does this inside a try
 * block, or calls one that does, so a std::exception goes to report and does not reach the game.
 * The events share no state; the one kept value is ConsentValue, which GetConsentValue refreshes.
 */
#include "services/CustomAnalytics.h"

#include <exception>

#include "core/PrefKeys.h"
#include "platform/analytics/analytics.h"
#include "platform/engine/engine.h"

namespace loadspot {

int32_t CustomAnalytics::ConsentValue = -1;

namespace {
void line(const std::string& text) { engine::log().info(text); }
}  // namespace

// Works on a copy and replaces blanks only; other characters pass through. "Car Transfer" becomes
// "Car_Transfer".
std::string CustomAnalytics::underscored(const std::string& text) {
  std::string out = text;
  for (char& ch : out)
    if (ch == ' ') ch = '_';
  return out;
}

void CustomAnalytics::send(const std::string& eventName) { analytics::sdk().log_event(eventName); }

// Taking the exception by reference keeps the derived type's what(), so the log shows its own
// message.
void CustomAnalytics::report(const std::exception& e) {
  engine::log().error(std::string("Analytics: Error in Analytics: ") + e.what());
}

void CustomAnalytics::logLevelStarted(const std::string& level, const std::string& levelNo) {
  try {
    line("level  " + level);
    send("level_started_" + level + "_" + levelNo);
    line("Analytics: level_started" + level + "_" + levelNo);
    line("Analytics: logLevelStarted:" + level + ":" + levelNo);
  } catch (const std::exception& e) {
    report(e);
  }
}

void CustomAnalytics::logLevelStarted(const std::string& world, const std::string& level,
                                      const std::string& levelNo) {
  (void)world;
  try {
    const std::string L = underscored(level);
    send("level_started_" + L + "_" + levelNo);
    line("Analytics: level_started" + L + "_" + levelNo);
  } catch (const std::exception& e) {
    report(e);
  }
}

void CustomAnalytics::logLevelFailed(const std::string& level, const std::string& levelNo) {
  try {
    // Built once, so that the event and its log line cannot differ: "Car Transfer" and "3" give
    // "level_failed_Car_Transfer_3".
    const std::string name = "level_failed_" + underscored(level) + "_" + levelNo;
    send(name);
    line("Analytics: " + name);
  } catch (const std::exception& e) {
    report(e);
  }
}

void CustomAnalytics::logLevelFailed(const std::string& world, const std::string& level,
                                     const std::string& levelNo) {
  try {
    const std::string L = underscored(level);
    const std::string name = "level_failed_" + L + "_" + levelNo;
    send(name);
    line("Analytics: " + name);
    // The world reaches only the log; the event sent is the same as in the two-argument form.
    line("Analytics: logLevelFailed:" + world + ":" + L + ":" + levelNo);
  } catch (const std::exception& e) {
    report(e);
  }
}

void CustomAnalytics::logLevelCompleted(const std::string& level, const std::string& levelNo) {
  try {
    const std::string name = "level_completed_" + underscored(level) + "_" + levelNo;
    send(name);
    line("Analytics: " + name);
  } catch (const std::exception& e) {
    report(e);
  }
}

void CustomAnalytics::logLevelCompleted(const std::string& world, const std::string& level,
                                        const std::string& levelNo) {
  (void)world;
  // The two-argument form also catches exceptions, so no try block is needed here.
  logLevelCompleted(level, levelNo);
}

void CustomAnalytics::logNotificationOpened(const std::string& level) {
  try {
    line("level  " + level);
    send("Open_" + level);
    line("Analytics: Open_" + level);
  } catch (const std::exception& e) {
    report(e);
  }
}

void CustomAnalytics::logDesignEvent(const std::string& eventName) {
  try {
    // The caller supplies the whole name, with no prefix added.
    const std::string E = underscored(eventName);
    send(E);
    line("Analytics: " + E);
  } catch (const std::exception& e) {
    report(e);
  }
}

int32_t CustomAnalytics::GetConsentValue() {
  // A stored 1 is read again at each call, so a later 2 is noticed; once 2 is held, storing 0
  // changes nothing here until the next run.
  if (ConsentValue <= 1)
    ConsentValue = engine::runtime().prefs().get_int(PrefKeys::ConsentValue, 0);
  return ConsentValue;
}

}  // namespace loadspot
