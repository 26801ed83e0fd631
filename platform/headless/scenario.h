#pragma once
// The scenario language of `loadspot scenario`: scripted sessions of the game, played headless
// against the real scenes, with expectations that pass or fail. One command a line.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace headless {

// A line that could not be understood; the message names the bad word.
struct ScenarioSyntaxError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Word {
  std::string text;
  bool quoted = false;
};

// Splits a line into words: blanks separate them, double quotes group them (with \" and \\).
std::vector<Word> split_words(const std::string& line);

// A target: a scene object or a component.
struct TargetSpec {
  enum class Base { path, field, type, tag };
  struct Step {
    enum class Kind { child_index, parent, child_name, component };
    Kind kind;
    int index = 0;
    std::string name;
  };
  std::string text;  // as written
  Base base = Base::path;
  std::vector<std::string> path;  // Base::path: names from a root
  std::string type;               // Base::field and Base::type
  std::string field;              // Base::field
  std::optional<int> index;       // Base::field and Base::tag: [i]
  std::string tag;                // Base::tag
  std::vector<Step> steps;
};

TargetSpec parse_target(const std::string& text);

// A value written in a line: a number, boolean, quoted text, `none`, or a target.
struct Literal {
  enum class Kind { none, boolean, integer, real, text, target };
  Kind kind = Kind::none;
  bool b = false;
  int64_t i = 0;
  double d = 0.0;
  std::string s;
  TargetSpec target;
  std::string written;
};

// `allow_target`: a bare word that is not a number, boolean or none reads as a target.
Literal parse_literal(const Word& w, bool allow_target);

class Session;

// One line, ready to run: the command it is (its row's words, "frame", "expect log"), and its
// arguments bound to the command's run function.
struct Command {
  int line = 0;
  std::string words;
  std::function<void(Session&)> run;
  int64_t frames = 0;  // the frames it plays (frame, run)
};

struct Script {
  std::string file;
  std::vector<Command> commands;
};

// Parses a whole file's text. Throws ScenarioSyntaxError "FILE:LINE: ...".
Script parse_script(const std::string& file, const std::string& text);

// The commands of the language, one a line: its syntax and what it does, as docs/scenarios.md
// lists them.
void print_commands(std::ostream& out);

}  // namespace headless
