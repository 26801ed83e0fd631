// Scenario expectations on the game's state: the scene, the time scale, the store, the log and
// what the engine was asked to do.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/engine/engine.h"
#include "platform/headless/scenario_commands.h"
#include "platform/headless/scenario_session.h"

namespace headless {

namespace {

// Builds a table of command rows that compare the running engine with what a scenario line asks
// for. In each row, parse turns the words of a line into one of the argument structs, and run
// later takes that struct with the session, reads the engine and hands s.check a verdict, the
// wanted state and the found state. A mismatch is therefore reported through s.check, while a
// malformed line throws from parse before anything runs. The log rows look at lines from
// s.mark_log onward, so their outcome depends on where the session last set that mark.
struct NameArgs {
  std::string name;
};

struct ValueArgs {
  double value = 0;
};

// An empty value asks that the key not exist, which differs from a literal of kind none.
struct PrefArgs {
  std::string key;
  std::optional<Literal> value;  // none: absent
};

// Shared by `expect log` and `expect nolog`; the latter fills in just the text, so it matches
// whole lines and has no count.
struct LogArgs {
  std::string text;
  bool contains = false;
  std::optional<int64_t> count;
};

// Holds at least one text, because parse refuses an empty list.
struct LogOrderArgs {
  std::vector<std::string> texts;
};

// The value stays as written, since its type depends on the key; run compares it as text first and
// as a number second.
struct EngineArgs {
  std::string key, value;
};

// How many log lines since the mark are (or contain) the text, and what a failure shows.
struct LogHits {
  int64_t hits = 0;
  std::string found;
};

// Counts matches in one pass over the lines since the mark. The found text also quotes the last
// line seen, whether or not it matched, so a failure shows how far the log had got.
LogHits log_hits(const Session& s, const std::string& text, bool contains) {
  const auto lines = engine::log().lines_since(s.mark_log);
  LogHits h;
  std::string last;
  for (const engine::LogLine& kept : lines) {
    const std::string& line = kept.text;
    // The conditional picks the test: a substring search with contains, otherwise equality of the
    // entire line. For the text "go", the line "go now" is a hit in the first case and not in the
    // second.
    if (contains ? line.find(text) != std::string::npos : line == text) ++h.hits;
    last = line;
  }
  h.found = std::to_string(h.hits) + " such line(s)" + (!lines.empty() ? ", last line " + in_quotes(last) : ", no lines");
  return h;
}

// What the engine holds for one key of `expect engine`, as text.
std::string engine_value(const std::string& key) {
  // Keys are compared one by one and the final return answers for whatever is left, so a key added
  // to the list in the `expect engine` parse needs its own branch here or it would report the quit
  // flag.
  engine::Runtime& rt = engine::runtime();
  if (key == "timescale") return number_text(rt.time().time_scale);
  if (key == "target_frame_rate") return std::to_string(rt.time().target_frame_rate);
  if (key == "sleep_timeout")
    return rt.device().sleep_timeout() == engine::Device::sleep_never ? "never"
                                                                      : std::to_string(rt.device().sleep_timeout());
  if (key == "master_volume") return number_text(rt.audio().master_volume());
  if (key == "audio_paused") return bool_text(rt.audio().paused());
  if (key == "vibrations") return std::to_string(rt.device().vibrations());
  // An empty string would be unreadable in a failure message and awkward to write in a scenario,
  // so nothing opened reads as the word none.
  if (key == "opened") return rt.device().last_opened().empty() ? "none" : rt.device().last_opened();
  return bool_text(rt.device().quit_requested());  // quit
}

}  // namespace

std::vector<CommandRow> state_expectations() {
  return {
      row<NameArgs>({
          .words = "expect scene",
          .syntax = "expect scene NAME",
          .meaning = "the active scene",
          .parse = [](LineParser& p, NameArgs& a) { a.name = p.name("scene name"); },
          .run =
              [](Session& s, const NameArgs& a) {
                engine::Scene* scene = engine::runtime().scenes().active();
                std::string found = scene ? in_quotes(scene->name()) : "no scene";
                // The null test comes first, so having no active scene fails the expectation
                // instead of dereferencing a null pointer.
                s.check(scene && scene->name() == a.name, "scene " + in_quotes(a.name), found);
              },
      }),
      row<ValueArgs>({
          .words = "expect timescale",
          .syntax = "expect timescale V",
          .meaning = "the game's time scale",
          .parse = [](LineParser& p, ValueArgs& a) { a.value = p.number("time scale"); },
          .run =
              [](Session& s, const ValueArgs& a) {
                float ts = engine::runtime().time().time_scale;
                // The engine's value is a float and the wanted one a double, so equality would
                // reject 0.1, whose float form is off by about 1.5e-9. The margin absorbs that
                // rounding.
                s.check(std::abs(ts - a.value) <= 1e-6, "time scale " + number_text(a.value), number_text(ts));
              },
      }),
      row<PrefArgs>({
          .words = "expect pref",
          .syntax = "expect pref KEY V|absent",
          .meaning = "a stored value (a float within 1e-5 of V), or no such key",
          .parse =
              [](LineParser& p, PrefArgs& a) {
                a.key = p.name("key");
                const Word& value = p.next("value or absent");
                // Quoting matters: a bare absent leaves the value empty, while "absent" in quotes
                // is an ordinary text to compare. Passing false keeps other bare words from being
                // read as targets.
                if (value.quoted || value.text != "absent") a.value = parse_literal(value, false);
              },
          .run =
              [](Session& s, const PrefArgs& a) {
                const std::string& key = a.key;
                engine::Preferences& p = engine::runtime().prefs();
                auto kind = p.kind(key);
                std::string found;
                switch (kind) {
                  case engine::Preferences::Kind::none: found = "absent"; break;
                  case engine::Preferences::Kind::integer: found = std::to_string(p.get_int(key)); break;
                  case engine::Preferences::Kind::real: found = number_text(p.get_float(key)) + " (float)"; break;
                  case engine::Preferences::Kind::text: found = in_quotes(p.get_text(key)); break;
                }
                // Handled before the literal is dereferenced below, since the optional is empty
                // here.
                if (!a.value) {
                  s.check(kind == engine::Preferences::Kind::none, "pref " + key + " absent", found);
                  return;
                }
                const Literal& l = *a.value;
                // Stays false unless a branch below accepts the pairing of kinds, so a text
                // literal against a stored integer fails, as does a real literal against a stored
                // integer.
                bool ok = false;
                if (l.kind == Literal::Kind::integer && kind == engine::Preferences::Kind::integer) {
                  ok = p.get_int(key) == l.i;
                } else if ((l.kind == Literal::Kind::integer || l.kind == Literal::Kind::real) &&
                           kind == engine::Preferences::Kind::real) {
                  // An integer literal may be compared with a stored float, so it is widened
                  // first.
                  double want = l.kind == Literal::Kind::integer ? static_cast<double>(l.i) : l.d;
                  // The margin grows with the wanted value but never drops below 1e-5: for 0.5 it
                  // is 1e-5, for 1000 it is 0.01. Large floats are spaced too widely for a fixed
                  // margin.
                  ok = std::abs(p.get_float(key) - want) <= 1e-5 * std::max(1.0, std::abs(want));
                } else if (l.kind == Literal::Kind::text && kind == engine::Preferences::Kind::text) {
                  ok = p.get_text(key) == l.s;
                }
                s.check(ok, "pref " + key + " " + l.written, found);
              },
      }),
      row<LogArgs>({
          .words = "expect log",
          .syntax = "expect log [contains] \"T\" [N]",
          .meaning = "since the last mark, a log line that is (or contains) T; N: exactly N such lines",
          .parse =
              [](LineParser& p, LogArgs& a) {
                a.contains = p.keyword("contains");
                a.text = p.quoted("expect log takes a quoted text");
                a.count = p.optional_count();
              },
          .run =
              [](Session& s, const LogArgs& a) {
                LogHits h = log_hits(s, a.text, a.contains);
                std::string what = (a.contains ? "a log line containing " : "the log line ") + in_quotes(a.text);
                // Tests whether a count was written, not its value; without one, a single hit is
                // enough.
                if (a.count) s.check(h.hits == *a.count, std::to_string(*a.count) + " x " + what, h.found);
                else s.check(h.hits > 0, what, h.found);
              },
      }),
      row<LogOrderArgs>({
          .words = "expect log order",
          .syntax = "expect log order \"T1\" \"T2\"...",
          .meaning = "since the last mark, whole lines T1, then T2 after it, and so on",
          .parse =
              [](LineParser& p, LogOrderArgs& a) {
                // Without this check an empty list would skip the loop in run and pass.
                if (!p.more()) throw ScenarioSyntaxError("expect log order: missing text");
                while (p.more()) a.texts.push_back(p.quoted("expect log order takes quoted texts"));
              },
          .run =
              [](Session& s, const LogOrderArgs& a) {
                // Each text as a whole line, after the line of the text before it.
                const auto lines = engine::log().lines_since(s.mark_log);
                // Carries over from one text to the next and never moves back, which is what
                // enforces the order.
                std::size_t k = 0;
                for (std::size_t n = 0; n < a.texts.size(); ++n) {
                  const std::string& text = a.texts[n];
                  while (k < lines.size() && lines[k].text != text) ++k;
                  if (k >= lines.size()) {
                    std::string what = "the log line " + in_quotes(text);
                    if (n > 0) what += " after " + in_quotes(a.texts[n - 1]);
                    // Searches again from the mark to tell a line in the wrong place from a
                    // missing one. With lines A, B and texts "B" "A", B matches at 1, the search
                    // for A starts at 2 and runs out, and this scan finds A at 0.
                    bool anywhere = false;
                    for (const engine::LogLine& line : lines) anywhere |= line.text == text;
                    s.check(false, what, anywhere ? "it only before" : "no such line");
                    // Stops at the first text that fails, so the command reports one result.
                    return;
                  }
                  // Steps past the matched line, so the same text given twice needs two separate
                  // lines.
                  ++k;
                }
                s.check(true, "", "");
              },
      }),
      row<LogArgs>({
          .words = "expect nolog",
          .syntax = "expect nolog \"T\"",
          .meaning = "since the last mark, no log line T",
          .parse = [](LineParser& p, LogArgs& a) { a.text = p.quoted("expect nolog takes a quoted text"); },
          .run =
              [](Session& s, const LogArgs& a) {
                LogHits h = log_hits(s, a.text, false);
                s.check(h.hits == 0, "no log line " + in_quotes(a.text), h.found);
              },
      }),
      row<EngineArgs>({
          .words = "expect engine",
          .syntax = "expect engine KEY V",
          .meaning = "what the engine holds: timescale, target_frame_rate, sleep_timeout, "
                     "master_volume, audio_paused, vibrations, opened, quit",
          .parse =
              [](LineParser& p, EngineArgs& a) {
                static const std::vector<std::string> keys = {
                    "timescale", "target_frame_rate", "sleep_timeout", "master_volume",
                    "audio_paused", "vibrations", "opened", "quit"};
                const Word& key = p.next("engine key");
                // Rejecting unknown keys here means engine_value receives just the keys it can
                // answer.
                if (std::find(keys.begin(), keys.end(), key.text) == keys.end())
                  throw ScenarioSyntaxError("unknown engine key \"" + key.text + "\"");
                a.key = key.text;
                a.value = p.next("value").text;
              },
          .run =
              [](Session& s, const EngineArgs& a) {
                const std::string& want = a.value;
                std::string found = engine_value(a.key);
                // Text equality settles words such as never, none and true, which have no numeric
                // reading.
                bool ok = found == want;
                if (!ok) {
                  char* end = nullptr;
                  double x = std::strtod(want.c_str(), &end);
                  // strtod stops at the first character it cannot use, so reaching the terminator
                  // means the whole word was a number. The empty string also ends at its
                  // terminator, hence the separate test.
                  if (end && *end == '\0' && !want.empty()) {
                    char* end2 = nullptr;
                    double y = std::strtod(found.c_str(), &end2);
                    // Both sides must be entirely numeric. A wanted 60.0 against a found 60
                    // differs as text but passes here; 60.5 differs by 0.5 and fails.
                    ok = end2 && *end2 == '\0' && !found.empty() && std::abs(x - y) <= 1e-4;
                  }
                }
                s.check(ok, "engine " + a.key + " " + want, found);
              },
      }),
  };
}

}  // namespace headless
