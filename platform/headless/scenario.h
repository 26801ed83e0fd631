#pragma once
// The scenario language of `loadspot scenario`: scripted sessions of the game, played headless
// against the real scenes, with expectations that pass or fail. One command a line.

#include <cstdint>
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

struct Command {
  int line = 0;
  std::string verb;             // "frame", "expect", ...
  std::string what;             // for expect: "scene", "log", ...
  std::vector<Word> words;      // everything after the verb (and after `what` for expect)
  std::vector<TargetSpec> targets;
  std::vector<double> numbers;
  std::vector<Literal> literals;
  std::vector<std::string> names;
  std::optional<bool> flag;
  std::optional<double> dt;
  std::optional<int64_t> count;
};

struct Script {
  std::string file;
  std::vector<Command> commands;
};

// Parses a whole file's text. Throws ScenarioSyntaxError "FILE:LINE: ...".
Script parse_script(const std::string& file, const std::string& text);

}  // namespace headless
