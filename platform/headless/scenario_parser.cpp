#include <cctype>
#include <charconv>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/headless/line_parser.h"
#include "platform/headless/scenario.h"
#include "platform/headless/scenario_commands.h"

namespace headless {

std::vector<Word> split_words(const std::string& line) {
  std::vector<Word> words;
  std::size_t k = 0;
  while (k < line.size()) {
    while (k < line.size() && std::isspace(static_cast<unsigned char>(line[k]))) ++k;
    if (k >= line.size()) break;
    Word w;
    if (line[k] == '"') {
      w.quoted = true;
      ++k;
      bool closed = false;
      while (k < line.size()) {
        char ch = line[k];
        if (ch == '\\' && k + 1 < line.size() && (line[k + 1] == '"' || line[k + 1] == '\\')) {
          w.text += line[k + 1];
          k += 2;
        } else if (ch == '\\' && k + 1 < line.size() && line[k + 1] == 'n') {
          w.text += '\n';  // a line break in a text
          k += 2;
        } else if (ch == '"') {
          ++k;
          closed = true;
          break;
        } else {
          w.text += ch;
          ++k;
        }
      }
      if (!closed) throw ScenarioSyntaxError("unclosed quote in \"" + w.text);
      if (k < line.size() && !std::isspace(static_cast<unsigned char>(line[k])))
        throw ScenarioSyntaxError("a blank must follow the closing quote of \"" + w.text + "\"");
    } else {
      while (k < line.size() && !std::isspace(static_cast<unsigned char>(line[k]))) {
        if (line[k] == '"')
          throw ScenarioSyntaxError("a quote inside the word \"" + line.substr(k) +
                                    "\": quote the whole word");
        w.text += line[k++];
      }
    }
    words.push_back(std::move(w));
  }
  return words;
}

namespace {

bool is_name_char(char ch) {
  return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_';
}

std::optional<int> parse_index(std::string_view s) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || v < 0) return std::nullopt;
  return v;
}

// "[3]" at the start of `rest`: returns the index and removes it.
std::optional<int> take_bracket(std::string_view& rest, const std::string& whole) {
  if (rest.empty() || rest.front() != '[') return std::nullopt;
  auto close = rest.find(']');
  if (close == std::string_view::npos) throw ScenarioSyntaxError("unclosed [ in target " + whole);
  auto index = parse_index(rest.substr(1, close - 1));
  if (!index) throw ScenarioSyntaxError("bad index in target " + whole);
  rest.remove_prefix(close + 1);
  return index;
}

}  // namespace

TargetSpec parse_target(const std::string& text) {
  TargetSpec t;
  t.text = text;
  if (text.empty()) throw ScenarioSyntaxError("empty target");
  std::string_view rest = text;
  auto bad = [&](const std::string& why) { return ScenarioSyntaxError(why + " in target " + text); };

  if (rest.front() == '/') {
    t.base = TargetSpec::Base::path;
    rest.remove_prefix(1);
    auto end = rest.find_first_of("/:");
    std::string_view root = rest.substr(0, end);
    if (root.empty()) throw bad("no object name after /");
    t.path.push_back(std::string(root));
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
  } else if (rest.starts_with("tag(")) {
    t.base = TargetSpec::Base::tag;
    auto close = rest.find(')');
    if (close == std::string_view::npos) throw bad("unclosed tag(");
    t.tag = std::string(rest.substr(4, close - 4));
    if (t.tag.empty()) throw bad("empty tag()");
    rest.remove_prefix(close + 1);
    t.index = take_bracket(rest, text);
  } else {
    std::size_t k = 0;
    while (k < rest.size() && is_name_char(rest[k])) ++k;
    if (k == 0) throw bad("\"" + std::string(rest.substr(0, 1)) + "\" cannot start a name");
    t.type = std::string(rest.substr(0, k));
    rest.remove_prefix(k);
    if (!rest.empty() && rest.front() == '.') {
      rest.remove_prefix(1);
      k = 0;
      while (k < rest.size() && is_name_char(rest[k])) ++k;
      if (k == 0) throw bad("no field name after " + t.type + ".");
      t.field = std::string(rest.substr(0, k));
      rest.remove_prefix(k);
      t.base = TargetSpec::Base::field;
      t.index = take_bracket(rest, text);
    } else {
      t.base = TargetSpec::Base::type;
    }
  }

  while (!rest.empty()) {
    char sep = rest.front();
    if (sep != '/' && sep != ':') throw bad("unexpected \"" + std::string(rest) + "\"");
    rest.remove_prefix(1);
    auto end = rest.find_first_of("/:");
    std::string_view seg = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
    if (seg.empty()) throw bad(std::string("nothing after ") + sep);
    TargetSpec::Step step;
    if (sep == ':') {
      step.kind = TargetSpec::Step::Kind::component;
      step.name = std::string(seg);
    } else if (seg == "parent") {
      step.kind = TargetSpec::Step::Kind::parent;
    } else if (seg.starts_with("child(") && seg.ends_with(")")) {
      auto index = parse_index(seg.substr(6, seg.size() - 7));
      if (!index) throw bad("bad index in " + std::string(seg));
      step.kind = TargetSpec::Step::Kind::child_index;
      step.index = *index;
    } else {
      step.kind = TargetSpec::Step::Kind::child_name;
      step.name = std::string(seg);
    }
    t.steps.push_back(std::move(step));
  }
  return t;
}

std::optional<int64_t> as_integer(const std::string& s) {
  int64_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<double> as_number(const std::string& s) {
  if (s.empty()) return std::nullopt;
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

Literal parse_literal(const Word& w, bool allow_target) {
  Literal l;
  l.written = w.quoted ? "\"" + w.text + "\"" : w.text;
  if (w.quoted) {
    l.kind = Literal::Kind::text;
    l.s = w.text;
  } else if (w.text == "true" || w.text == "false") {
    l.kind = Literal::Kind::boolean;
    l.b = w.text == "true";
  } else if (w.text == "none") {
    l.kind = Literal::Kind::none;
  } else if (auto i = as_integer(w.text)) {
    l.kind = Literal::Kind::integer;
    l.i = *i;
  } else if (auto d = as_number(w.text)) {
    l.kind = Literal::Kind::real;
    l.d = *d;
  } else if (allow_target) {
    l.kind = Literal::Kind::target;
    l.target = parse_target(w.text);
  } else {
    throw ScenarioSyntaxError("\"" + w.text + "\" is not a number, true/false, none or quoted text");
  }
  return l;
}

const Word& LineParser::next(const char* what) {
  if (!more()) throw ScenarioSyntaxError(prefix_ + ": missing " + what);
  return words_[pos_++];
}

bool LineParser::keyword(const char* word) {
  if (!more() || peek().quoted || peek().text != word) return false;
  ++pos_;
  return true;
}

TargetSpec LineParser::target(const char* what) { return parse_target(next(what).text); }

double LineParser::number(const char* what) {
  const Word& w = next(what);
  auto d = w.quoted ? std::nullopt : as_number(w.text);
  if (!d) throw ScenarioSyntaxError("\"" + w.text + "\" is not a number (" + what + ")");
  // Every number reaches the game as a 32-bit float.
  if (std::abs(*d) > static_cast<double>(std::numeric_limits<float>::max()))
    throw ScenarioSyntaxError("\"" + w.text + "\" is out of range (" + what + ")");
  return *d;
}

std::optional<double> LineParser::optional_number(const char* what) {
  if (!more()) return std::nullopt;
  return number(what);
}

bool LineParser::boolean() {
  const Word& w = next("true or false");
  if (w.quoted || (w.text != "true" && w.text != "false"))
    throw ScenarioSyntaxError("\"" + w.text + "\": expected true or false");
  return w.text == "true";
}

std::string LineParser::quoted(const std::string& message) {
  const Word& t = next("text");
  if (!t.quoted) throw ScenarioSyntaxError(message + ", not " + t.text);
  return t.text;
}

std::optional<int64_t> LineParser::optional_count() {
  if (!more()) return std::nullopt;
  const Word& w = next("count");
  auto i = w.quoted ? std::nullopt : as_integer(w.text);
  if (!i || *i < 0) throw ScenarioSyntaxError("\"" + w.text + "\" is not a count");
  return i;
}

std::string LineParser::choice(const std::vector<std::string>& choices, const char* what,
                               const std::string& usage) {
  const Word& w = next(what);
  if (w.quoted || std::find(choices.begin(), choices.end(), w.text) == choices.end())
    throw ScenarioSyntaxError("\"" + w.text + "\": " + usage);
  return w.text;
}

std::optional<double> LineParser::dt_option() {
  if (!more()) return std::nullopt;
  const Word& w = peek();
  if (w.quoted || !w.text.starts_with("dt=")) return std::nullopt;
  ++pos_;
  auto d = as_number(w.text.substr(3));
  if (!d || *d < 0 || *d > max_dt)
    throw ScenarioSyntaxError("\"" + w.text + "\": dt= takes seconds, from 0 to " +
                              std::to_string(static_cast<int>(max_dt)));
  return d;
}

void LineParser::done() const {
  if (more()) throw ScenarioSyntaxError("unexpected \"" + words_[pos_].text + "\"");
}

namespace {

// Words that start several commands and none alone: what a line missing the next word, or
// giving a wrong one, is told.
struct Group {
  std::string_view word;
  const char* missing;
  const char* wrong;  // after the wrong word, or "unknown ..." when it starts with a space
};
constexpr Group groups[] = {
    {"expect", "what to expect", " unknown expectation"},
    {"pref", "int, float or text", "pref int, pref float or pref text"},
    {"audio", "paused or volume", "audio paused true|false or audio volume V"},
    {"ad", "close, finish or click", "ad close, ad finish or ad click SLOT"},
};

std::vector<std::string_view> split_row_words(std::string_view words) {
  std::vector<std::string_view> out;
  while (!words.empty()) {
    auto space = words.find(' ');
    out.push_back(words.substr(0, space));
    words = space == std::string_view::npos ? std::string_view{} : words.substr(space + 1);
  }
  return out;
}

// The row whose words begin the line, the longest such; how many words they are.
std::pair<const CommandRow*, std::size_t> find_row(const std::vector<Word>& words) {
  const CommandRow* best = nullptr;
  std::size_t best_n = 0;
  for (const CommandRow& r : command_table()) {
    auto rw = split_row_words(r.words);
    if (rw.size() > words.size() || rw.size() <= best_n) continue;
    bool match = true;
    for (std::size_t k = 0; k < rw.size() && match; ++k)
      match = !words[k].quoted && words[k].text == rw[k];
    if (match) {
      best = &r;
      best_n = rw.size();
    }
  }
  return {best, best_n};
}

Command parse_command(std::vector<Word> words) {
  if (words.front().quoted) throw ScenarioSyntaxError("a command cannot be quoted");
  auto [row, n] = find_row(words);
  const std::string first = words.front().text;
  if (!row) {
    for (const Group& g : groups) {
      if (g.word != first) continue;
      if (words.size() < 2) throw ScenarioSyntaxError(first + ": missing " + g.missing);
      const std::string& w = words[1].text;
      if (g.wrong[0] == ' ') throw ScenarioSyntaxError(std::string(g.wrong + 1) + " \"" + w + "\"");
      throw ScenarioSyntaxError("\"" + w + "\": " + g.wrong);
    }
    throw ScenarioSyntaxError("unknown command \"" + first + "\"");
  }
  // Messages name the command as "run" or "expect rotation".
  std::string prefix = first;
  if (first == "expect") prefix += " " + words[1].text;
  words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(n));
  LineParser p(std::move(words), prefix);
  Command c = row->make(p);
  c.words = std::string(row->words);
  return c;
}

}  // namespace

Script parse_script(const std::string& file, const std::string& text) {
  Script script;
  script.file = file;
  int line_no = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? text.size() + 1 : end + 1;
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t first = 0;
    while (first < line.size() && std::isspace(static_cast<unsigned char>(line[first]))) ++first;
    if (first == line.size() || line[first] == '#') continue;
    try {
      std::vector<Word> words = split_words(line);
      if (words.empty()) continue;  // blanks of every kind only (form feed, vertical tab, CR)
      Command cmd = parse_command(std::move(words));
      cmd.line = line_no;
      script.commands.push_back(std::move(cmd));
    } catch (const ScenarioSyntaxError& e) {
      throw ScenarioSyntaxError(file + ":" + std::to_string(line_no) + ": " + e.what());
    }
  }
  return script;
}

}  // namespace headless
