#pragma once
// Reads the words of one scenario line after its command's own words, for the command's parse
// function: each read names what was expected, so a bad line says which word is wrong.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/scenario.h"

namespace headless {

// What one line may ask: frames of at most an hour each, ten million frames.
constexpr double max_dt = 3600.0;
constexpr int64_t max_frames = 10000000;

std::optional<int64_t> as_integer(const std::string& s);
// A finite number: "nan", "inf" and numbers past a double are not numbers here.
std::optional<double> as_number(const std::string& s);

class LineParser {
 public:
  // `prefix`: how messages name the command ("run", "expect rotation").
  LineParser(std::vector<Word> words, std::string prefix)
      : words_(std::move(words)), prefix_(std::move(prefix)) {}

  bool more() const { return pos_ < words_.size(); }
  const Word& peek() const { return words_[pos_]; }
  // The next word is this bare keyword: it is read.
  bool keyword(const char* word);
  const Word& next(const char* what);
  TargetSpec target(const char* what = "target");
  // A finite number that fits a 32-bit float.
  double number(const char* what);
  std::optional<double> optional_number(const char* what);
  bool boolean();
  std::string name(const char* what) { return next(what).text; }
  Literal literal(const char* what, bool allow_target) {
    return parse_literal(next(what), allow_target);
  }
  // A quoted text.
  std::string quoted(const std::string& message);
  std::optional<int64_t> optional_count();
  // One of `choices`, as a bare word; otherwise "\"W\": `usage`".
  std::string choice(const std::vector<std::string>& choices, const char* what,
                     const std::string& usage);
  // `dt=S`, if the next word is one.
  std::optional<double> dt_option();
  // The word at position k, for messages about it.
  const std::string& word_at(std::size_t k) const { return words_[k].text; }
  void done() const;

  // Frames the line plays, for those who weigh a script before running it.
  int64_t frames = 0;

 private:
  std::vector<Word> words_;
  std::size_t pos_ = 0;
  std::string prefix_;
};

}  // namespace headless
