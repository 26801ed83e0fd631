#pragma once
// The table of scenario commands. Each command is one row: its words (what a line starts with),
// its syntax and meaning (as `loadspot scenario --commands` prints them and docs/scenarios.md
// lists them), a struct of its arguments, the function that reads them from the line and the one
// that runs them. Rows are grouped by theme, one file each:
//   scenario_play.cpp      the session: fresh, restart, prefs, loads, frames, time, log
//   scenario_act.cpp       acting on objects: press, call, triggers, place, drive, assign
//   scenario_ads.cpp       the ad SDK's test network: closing, finishing, clicking, what shows
//   expect_state.cpp       expectations on the game's state: scene, prefs, log, engine
//   expect_objects.cpp     expectations on objects: shown, text, fields, positions, sound
// A row cannot leave out its parse or run function: it does not compile.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/line_parser.h"
#include "platform/headless/scenario.h"

namespace headless {

class Session;

// A function a row must give: it has no empty value, so a row without it does not compile.
template <typename F>
struct Needed {
  template <typename G>
  Needed(G g) : f(g) {}  // NOLINT: rows give lambdas and functions
  F f;
};

template <typename Args>
struct Row {
  std::string_view words;    // "frame", "expect log order"
  std::string_view syntax;   // "frame [N] [dt=S]"
  std::string_view meaning;  // one line
  Needed<void (*)(LineParser&, Args&)> parse;
  Needed<void (*)(Session&, const Args&)> run;
};

// A row with its argument type put away: what the parser and the table need.
struct CommandRow {
  std::string_view words, syntax, meaning;
  std::function<Command(LineParser&)> make;
};

template <typename Args>
CommandRow row(const Row<Args>& r) {
  auto parse = r.parse.f;
  auto run = r.run.f;
  return CommandRow{r.words, r.syntax, r.meaning, [parse, run](LineParser& p) {
                      Args args{};
                      parse(p, args);
                      p.done();
                      Command c;
                      c.run = [run, args](Session& s) { run(s, args); };
                      c.frames = p.frames;
                      return c;
                    }};
}

// No arguments.
struct NoArgs {};
inline void no_args(LineParser&, NoArgs&) {}

// The rows of each theme, in the order the table lists them.
std::vector<CommandRow> play_commands();
std::vector<CommandRow> act_commands();
std::vector<CommandRow> ad_commands();
std::vector<CommandRow> state_expectations();
std::vector<CommandRow> object_expectations();

// The whole table.
const std::vector<CommandRow>& command_table();

}  // namespace headless
