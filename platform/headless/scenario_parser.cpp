/*
 * Turns the text of a scenario script into a Script, a list of checked Commands, without running
 * any of them. parse_script cuts the text into lines and split_words cuts a line into words; the
 * first word becomes the verb, and parse_command reads the others through a LineParser. That
 * parser moves a cursor over the words and appends what it reads to the lists of one Command, so
 * the order of the reads fixes where each value is found later. Targets and values go through
 * parse_target and parse_literal. The first ScenarioSyntaxError ends the whole parse, with file
 * and line put before its message.
 */
#include <cctype>
#include <charconv>
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "platform/headless/scenario.h"

namespace headless {

// One index runs through the line, and each round skips blanks and reads one word, bare or quoted.
// The quoted mark is kept because later steps depend on it: true is a boolean while "true" is
// text. A pair of quotes with nothing between them still gives a word, with empty text.
std::vector<Word> split_words(const std::string& line) {
  std::vector<Word> words;
  std::size_t k = 0;
  while (k < line.size()) {
    while (k < line.size() && std::isspace(static_cast<unsigned char>(line[k]))) ++k;
    // Blanks at the end of the line stop here; going on would add an empty word that the script
    // never wrote.
    if (k >= line.size()) break;
    Word w;
    if (line[k] == '"') {
      w.quoted = true;
      ++k;
      bool closed = false;
      while (k < line.size()) {
        char ch = line[k];
        // Only an escaped quote, an escaped backslash and \n are special. Before any other
        // character the backslash stays in the text, so \t gives two characters. Both characters
        // of a pair are consumed at once, so an escaped backslash followed by n gives a backslash
        // and an n, not a line break.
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
      // A quoted text cannot go on to the next line, since parse_script cuts at line breaks before
      // the words are split; a line break in a text is written \n.
      if (!closed) throw ScenarioSyntaxError("unclosed quote in \"" + w.text);
      // Without this test, "a"b would quietly become two words.
      if (k < line.size() && !std::isspace(static_cast<unsigned char>(line[k])))
        throw ScenarioSyntaxError("a blank must follow the closing quote of \"" + w.text + "\"");
    } else {
      while (k < line.size() && !std::isspace(static_cast<unsigned char>(line[k]))) {
        // Quotes count only at the start of a word, so key="a b" is refused here instead of being
        // cut at the blank inside it.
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

// The cast is needed because isalnum is undefined for negative values, which a plain char can hold
// for bytes outside ASCII.
bool is_name_char(char ch) {
  return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_';
}

// The whole text must be the number. from_chars stops at the first character it cannot use, so the
// end pointer is compared to refuse "3x"; an empty text and a value too large for int fail through
// ec, and "-1" is read but refused by the sign test.
std::optional<int> parse_index(std::string_view s) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || v < 0) return std::nullopt;
  return v;
}

// "[3]" at the start of `rest`: returns the index and removes it.
std::optional<int> take_bracket(std::string_view& rest, const std::string& whole) {
  // An empty result means only that no bracket follows, which is allowed; a bracket that is there
  // but wrong throws.
  if (rest.empty() || rest.front() != '[') return std::nullopt;
  auto close = rest.find(']');
  if (close == std::string_view::npos) throw ScenarioSyntaxError("unclosed [ in target " + whole);
  // For "[3]" the bracket closes at position 2, so one character from position 1 is read. "[]"
  // gives an empty text, which parse_index refuses.
  auto index = parse_index(rest.substr(1, close - 1));
  if (!index) throw ScenarioSyntaxError("bad index in target " + whole);
  rest.remove_prefix(close + 1);
  return index;
}

}  // namespace

// Reads the base of the target first, then the steps that lead on from it. `rest` is a view of the
// part not yet read and shrinks from the front as pieces are taken. "/Canvas/Panel:Image" becomes
// the path base Canvas, a child step Panel and a component step Image.
TargetSpec parse_target(const std::string& text) {
  TargetSpec t;
  t.text = text;
  if (text.empty()) throw ScenarioSyntaxError("empty target");
  std::string_view rest = text;
  // Only builds the error; each caller throws it.
  auto bad = [&](const std::string& why) { return ScenarioSyntaxError(why + " in target " + text); };

  if (rest.front() == '/') {
    t.base = TargetSpec::Base::path;
    rest.remove_prefix(1);
    // Just the first name belongs to the base. The separator after it stays in `rest`, because the
    // step loop below needs it to tell a child from a component.
    auto end = rest.find_first_of("/:");
    std::string_view root = rest.substr(0, end);
    if (root.empty()) throw bad("no object name after /");
    t.path.push_back(std::string(root));
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
  } else if (rest.starts_with("tag(")) {
    t.base = TargetSpec::Base::tag;
    auto close = rest.find(')');
    if (close == std::string_view::npos) throw bad("unclosed tag(");
    // For "tag(Car)[2]" the parenthesis closes at position 7, so three characters from position 4
    // give "Car"; take_bracket then reads the index 2.
    t.tag = std::string(rest.substr(4, close - 4));
    if (t.tag.empty()) throw bad("empty tag()");
    rest.remove_prefix(close + 1);
    t.index = take_bracket(rest, text);
  } else {
    // A bare name is a type, and a dot after it makes it a field: "Car.wheels[1]" gives type Car,
    // field wheels, index 1. A bracket is read only after a field, so "Car[1]" leaves "[1]" over
    // and is refused by the step loop.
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

  // Each round takes one separator and the segment up to the next one. After ":" the segment is a
  // component name whatever it says; "parent" and "child(N)" have their special meaning only after
  // "/".
  while (!rest.empty()) {
    char sep = rest.front();
    if (sep != '/' && sep != ':') throw bad("unexpected \"" + std::string(rest) + "\"");
    rest.remove_prefix(1);
    auto end = rest.find_first_of("/:");
    std::string_view seg = rest.substr(0, end);
    // The npos case is split off because substr with npos as its start would throw.
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
    // Catches a separator at the end of the target and two in a row.
    if (seg.empty()) throw bad(std::string("nothing after ") + sep);
    TargetSpec::Step step;
    if (sep == ':') {
      step.kind = TargetSpec::Step::Kind::component;
      step.name = std::string(seg);
    } else if (seg == "parent") {
      step.kind = TargetSpec::Step::Kind::parent;
    } else if (seg.starts_with("child(") && seg.ends_with(")")) {
      // For "child(2)", eight characters long, one character from position 6 is read. The two
      // tests above guarantee at least seven characters, so the subtraction cannot wrap below
      // zero.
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

namespace {

// The whole word must be an integer that fits in 64 bits. "1.5" and integers that are too large
// give an empty result, which lets parse_literal try them as real numbers next.
std::optional<int64_t> as_integer(const std::string& s) {
  int64_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// A finite number: "nan", "inf" and numbers past a double are not numbers here.
std::optional<double> as_number(const std::string& s) {
  if (s.empty()) return std::nullopt;
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

// The order of the tests decides the kind. Quoted words come first, so "5" in quotes is text;
// integers come before reals, because 5 would pass as a real too, while 5.0 becomes a real. A
// target comes last, since nearly any word could start one: where targets are allowed, a mistyped
// number such as 12abc is read as a type name.
Literal parse_literal(const Word& w, bool allow_target) {
  Literal l;
  // The quotes are put back, so that text and a bare word of the same letters stay distinct in
  // this field too.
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

namespace {

// What one line may ask: frames of at most an hour each, ten million frames.
constexpr double max_dt = 3600.0;
constexpr int64_t max_frames = 10000000;

// A cursor over the words after the verb. Most readers take the next word, check it and append it
// to a list of the Command, while flag, count and dt hold a single value each. The Command is held
// by reference and must outlive the parser. The words are not changed after construction, so
// references from peek() and next() stay valid as long as the parser does.
class LineParser {
 public:
  LineParser(std::vector<Word> words, Command& cmd) : words_(std::move(words)), cmd_(cmd) {}

  bool more() const { return pos_ < words_.size(); }
  // Call only after more() has returned true; there is no check of its own.
  const Word& peek() const { return words_[pos_]; }
  // The message is built from what the Command holds so far, so a line that stops too early reads
  // "expect position: missing x".
  const Word& next(const char* what) {
    if (!more()) throw ScenarioSyntaxError(cmd_.verb + (cmd_.what.empty() ? "" : " " + cmd_.what) +
                                           ": missing " + what);
    return words_[pos_++];
  }
  void target(const char* what = "target") { cmd_.targets.push_back(parse_target(next(what).text)); }
  // Appends the number to the Command and also returns it, so a caller can check its range. A
  // quoted number is refused, as it is text.
  double number(const char* what) {
    const Word& w = next(what);
    auto d = w.quoted ? std::nullopt : as_number(w.text);
    if (!d) throw ScenarioSyntaxError("\"" + w.text + "\" is not a number (" + what + ")");
    // Every number reaches the game as a 32-bit float.
    if (std::abs(*d) > static_cast<double>(std::numeric_limits<float>::max()))
      throw ScenarioSyntaxError("\"" + w.text + "\" is out of range (" + what + ")");
    cmd_.numbers.push_back(*d);
    return *d;
  }
  void optional_number(const char* what) {
    if (more()) number(what);
  }
  void boolean() {
    const Word& w = next("true or false");
    if (w.quoted || (w.text != "true" && w.text != "false"))
      throw ScenarioSyntaxError("\"" + w.text + "\": expected true or false");
    cmd_.flag = w.text == "true";
  }
  void name(const char* what) { cmd_.names.push_back(next(what).text); }
  void literal(const char* what, bool allow_target) {
    cmd_.literals.push_back(parse_literal(next(what), allow_target));
  }
  void text(const char* what) {
    const Word& w = next(what);
    cmd_.names.push_back(w.text);
  }
  // With no word left, count stays unset, which keeps a missing count distinct from a written 0.
  void optional_count() {
    if (!more()) return;
    const Word& w = next("count");
    auto i = w.quoted ? std::nullopt : as_integer(w.text);
    if (!i || *i < 0) throw ScenarioSyntaxError("\"" + w.text + "\" is not a count");
    cmd_.count = *i;
  }
  // The word holding the count or the seconds, for messages about them.
  const std::string& word_at(std::size_t k) const { return words_[k].text; }
  // A word that is not a dt= option is left where it is, for done() to report as unexpected. "dt="
  // with nothing after it is an error, while dt=0 is accepted.
  void dt_option() {
    if (!more()) return;
    const Word& w = peek();
    if (w.quoted || !w.text.starts_with("dt=")) return;
    ++pos_;
    auto d = as_number(w.text.substr(3));
    if (!d || *d < 0 || *d > max_dt)
      throw ScenarioSyntaxError("\"" + w.text + "\": dt= takes seconds, from 0 to " +
                                std::to_string(static_cast<int>(max_dt)));
    cmd_.dt = *d;
  }
  void done() {
    if (more()) throw ScenarioSyntaxError("unexpected \"" + words_[pos_].text + "\"");
  }

 private:
  std::vector<Word> words_;
  std::size_t pos_ = 0;
  Command& cmd_;
};

// The verb picks the sequence of reads. Adding a read in the middle of a sequence shifts the later
// entries in names, numbers, targets or literals, so whatever uses the Command has to change with
// it.
void parse_command(Command& cmd, std::vector<Word> words) {
  LineParser p(std::move(words), cmd);
  const std::string& v = cmd.verb;
  // Empty on purpose of the grammar: these verbs take no arguments, and done() at the end refuses
  // any that follow. Without this branch they would end up as unknown commands.
  if (v == "fresh" || v == "restart" || v == "mark" || v == "log") {
  } else if (v == "pref") {
    const Word& kind = p.next("int, float or text");
    if (kind.text != "int" && kind.text != "float" && kind.text != "text")
      throw ScenarioSyntaxError("\"" + kind.text + "\": pref int, pref float or pref text");
    cmd.names.push_back(kind.text);
    p.name("key");
    const Word& value = p.next("value");
    if (kind.text == "text") {
      if (!value.quoted) throw ScenarioSyntaxError("pref text takes a quoted value, not " + value.text);
      cmd.literals.push_back(parse_literal(value, false));
    } else {
      Literal l = parse_literal(value, false);
      if (l.kind == Literal::Kind::real && std::abs(l.d) > static_cast<double>(std::numeric_limits<float>::max()))
        throw ScenarioSyntaxError("\"" + value.text + "\" is out of range (a 32-bit float)");
      // An integer is accepted for both number kinds, so "pref float key 3" is valid and its
      // literal stays an integer. A real is accepted for float only; true, none and quoted values
      // are refused for both.
      if (l.kind != Literal::Kind::integer && !(kind.text == "float" && l.kind == Literal::Kind::real))
        throw ScenarioSyntaxError("\"" + value.text + "\" is not " +
                                  (kind.text == "int" ? "an integer" : "a number"));
      cmd.literals.push_back(l);
    }
  } else if (v == "load") {
    p.name("scene");
    const std::string& scene = cmd.names.back();
    // "#3" means a position in the build list, and its digits are read here only to refuse one too
    // large for int. "#" alone, or with anything but digits after it, is left as an ordinary scene
    // name.
    if (scene.size() > 1 && scene[0] == '#' && scene.find_first_not_of("0123456789", 1) == std::string::npos) {
      int index = 0;
      auto [end, ec] = std::from_chars(scene.data() + 1, scene.data() + scene.size(), index);
      if (ec != std::errc() || end != scene.data() + scene.size())
        throw ScenarioSyntaxError("\"" + scene + "\" is out of range (build-list position)");
    }
  } else if (v == "frame") {
    // The count and dt= are each optional, so "frame", "frame 10", "frame dt=0.02" and "frame 10
    // dt=0.02" all work. The look ahead keeps dt= from being read as a bad count.
    if (p.more() && !p.peek().text.starts_with("dt=")) p.optional_count();
    p.dt_option();
    if (cmd.count && *cmd.count > max_frames)
      throw ScenarioSyntaxError("\"" + std::to_string(*cmd.count) + "\" is too many frames (at most " +
                                std::to_string(max_frames) + ")");
  } else if (v == "run") {
    p.number("seconds");
    p.dt_option();
    const double seconds = cmd.numbers[0];
    // This step of 1/60 s serves only the limit below; cmd.dt stays unset if the line gave none.
    // At 1/60 s, "run 10" counts as 600 frames, and the limit is reached at about 166,667 seconds.
    const double dt = cmd.dt.value_or(1.0 / 60.0);
    if (seconds < 0) throw ScenarioSyntaxError("\"" + p.word_at(0) + "\" is not a number of seconds (at least 0)");
    // A dt of 0 is kept out of the division, so it is not held to the frame limit here.
    if (dt > 0 && seconds / dt > static_cast<double>(max_frames))
      throw ScenarioSyntaxError("\"" + p.word_at(0) + "\" seconds are too many frames (at most " +
                                std::to_string(max_frames) + ")");
  } else if (v == "timescale") {
    p.number("time scale");
    if (cmd.numbers[0] < 0)
      throw ScenarioSyntaxError("\"" + p.word_at(0) + "\" is not a time scale (0 or more)");
  } else if (v == "press" || v == "show") {
    p.target();
  } else if (v == "call") {
    p.target();
    p.name("operation");
    if (p.more()) p.literal("argument", true);
  } else if (v == "enter" || v == "exit" || v == "collide") {
    p.target();
    p.target("other target");
  } else if (v == "place") {
    p.target();
    // Two forms share this verb, and "at" in names marks which one was read. With it, the first
    // number is the optional height over another target; without it, the first three are x, y and
    // z, and a fourth is the yaw.
    if (p.more() && p.peek().text == "at" && !p.peek().quoted) {
      p.next("at");
      cmd.names.push_back("at");
      p.target("other target");
      p.optional_number("height");
    } else {
      p.number("x");
      p.number("y");
      p.number("z");
      p.optional_number("yaw");
    }
  } else if (v == "drive") {
    p.target();
    p.number("throttle");
    p.number("steer");
    p.optional_number("brake");
  } else if (v == "set") {
    p.target();
    p.boolean();
  } else if (v == "assign") {
    p.target();
    // The field itself is what gets a value, so a target that goes on from the field, as in
    // Type.field/Child, is refused.
    if (cmd.targets[0].base != TargetSpec::Base::field || !cmd.targets[0].steps.empty())
      throw ScenarioSyntaxError("assign takes a field, Type.field or Type.field[i], not " +
                                cmd.targets[0].text);
    p.literal("value", true);
  } else if (v == "fill") {
    p.target();
    p.number("fill amount");
  } else if (v == "network") {
    const Word& w = p.next("none, mobile or wifi");
    if (w.text != "none" && w.text != "mobile" && w.text != "wifi")
      throw ScenarioSyntaxError("\"" + w.text + "\": network none, mobile or wifi");
    cmd.names.push_back(w.text);
  } else if (v == "background") {
    p.boolean();
  } else if (v == "audio") {
    const Word& what = p.next("paused or volume");
    if (what.text == "paused") {
      cmd.names.push_back("paused");
      p.boolean();
    } else if (what.text == "volume") {
      cmd.names.push_back("volume");
      // Inside this block `v` is the volume and hides the verb of the same name.
      const double v = p.number("master volume");
      if (v < 0.0 || v > 1.0) throw ScenarioSyntaxError("audio volume takes 0 to 1, not " + what.text);
    } else {
      throw ScenarioSyntaxError("\"" + what.text + "\": audio paused true|false or audio volume V");
    }
  } else if (v == "dump") {
    if (p.more()) p.target();
  } else if (v == "ad") {
    const Word& w = p.next("close, finish or click");
    if (w.quoted || (w.text != "close" && w.text != "finish" && w.text != "click"))
      throw ScenarioSyntaxError("\"" + w.text + "\": ad close, ad finish or ad click SLOT");
    // The action is the first name and, for click, the slot is the second.
    cmd.names.push_back(w.text);
    if (w.text == "click") {
      const Word& slot = p.next("banner, medium, full or native");
      if (slot.quoted || (slot.text != "banner" && slot.text != "medium" && slot.text != "full" &&
                          slot.text != "native"))
        throw ScenarioSyntaxError("\"" + slot.text + "\": ad click banner, medium, full or native");
      cmd.names.push_back(slot.text);
    }
  } else if (v == "expect") {
    const Word& what = p.next("what to expect");
    // Stored before the arguments are read, because next() puts it into its "missing" messages.
    cmd.what = what.text;
    const std::string& w = cmd.what;
    if (w == "scene") {
      p.name("scene name");
    } else if (w == "timescale") {
      p.number("time scale");
    } else if (w == "pref") {
      p.name("key");
      const Word& value = p.next("value or absent");
      // Bare absent asks that the key has no value; "absent" in quotes is an ordinary text to
      // compare with.
      if (!value.quoted && value.text == "absent") {
        cmd.names.push_back("absent");
      } else {
        cmd.literals.push_back(parse_literal(value, false));
      }
    } else if (w == "active" || w == "shown" || w == "enabled" || w == "kinematic" ||
               w == "playing") {
      p.target();
      p.boolean();
    } else if (w == "text") {
      p.target();
      // Only a bare contains is the option, which sets flag. In quotes it is the expected text
      // itself, so that word can be looked for too.
      if (p.more() && !p.peek().quoted && p.peek().text == "contains") {
        p.next("contains");
        cmd.flag = true;
      }
      p.text("text");
    } else if (w == "fill") {
      p.target();
      p.number("fill amount");
    } else if (w == "volume") {
      p.target();
      p.number("volume");
    } else if (w == "clip") {
      p.target();
      p.text("clip");
    } else if (w == "field") {
      // TARGET:Type.field[i]: a field of that one component (of several live ones of its type).
      const std::string& t = p.peek().text;
      // The dot is searched for only after the last colon, since object names before it may hold
      // dots. "/Car/Body:Engine.gears[2]" gives the target "/Car/Body:Engine" and the names
      // component, gears and 2. With no colon, the word is read below as a plain Type.field.
      const auto colon = t.rfind(':');
      const auto dot = colon == std::string::npos ? std::string::npos : t.find('.', colon);
      if (!p.peek().quoted && dot != std::string::npos) {
        p.next("target");
        std::string field = t.substr(dot + 1);
        cmd.targets.push_back(parse_target(t.substr(0, dot)));
        cmd.names.push_back("component");
        std::string index;
        if (auto open = field.find('['); open != std::string::npos) {
          if (field.back() != ']') throw ScenarioSyntaxError("unclosed [ in target " + t);
          // For "gears[2]" the bracket opens at 5 and the size is 8, so one character from
          // position 6 is taken.
          index = field.substr(open + 1, field.size() - open - 2);
          field = field.substr(0, open);
          if (index.empty() || index.find_first_not_of("0123456789") != std::string::npos)
            throw ScenarioSyntaxError("bad index in target " + t);
        }
        if (field.empty() || !std::all_of(field.begin(), field.end(), is_name_char))
          throw ScenarioSyntaxError("bad field name in target " + t);
        cmd.names.push_back(field);
        // Added even when empty, so this form has three names in every case; an empty last one
        // means that no index was written.
        cmd.names.push_back(index);
      } else {
        p.target();
        if (cmd.targets[0].base != TargetSpec::Base::field || !cmd.targets[0].steps.empty())
          throw ScenarioSyntaxError("expect field takes Type.field, Type.field[i] or TARGET:Type.field, not " +
                                    cmd.targets[0].text);
      }
      p.literal("value", true);
      p.optional_number("tolerance");
    } else if (w == "rotation") {
      p.target();
      p.number("pitch");
      p.number("yaw");
      p.number("roll");
      p.optional_number("tolerance");
    } else if (w == "pending") {
      p.target();
      p.name("operation");
      // Must stand before the plain log branch, which would otherwise take the line and refuse the
      // bare word order for not being quoted.
      p.boolean();
    } else if (w == "log" && p.more() && !p.peek().quoted && p.peek().text == "order") {
      p.next("order");
      cmd.names.push_back("order");
      // The loop below would accept an empty list, and an expectation without texts would have
      // nothing to test.
      if (!p.more()) throw ScenarioSyntaxError("expect log order: missing text");
      while (p.more()) {
        const Word& t = p.next("text");
        if (!t.quoted) throw ScenarioSyntaxError("expect log order takes quoted texts, not " + t.text);
        cmd.literals.push_back(parse_literal(t, false));
      }
    } else if (w == "log" || w == "nolog") {
      // contains and the count belong to log alone. After nolog, a bare contains is refused by the
      // test for a quoted text.
      if (w == "log" && p.more() && !p.peek().quoted && p.peek().text == "contains") {
        p.next("contains");
        cmd.names.push_back("contains");
      }
      const Word& t = p.next("text");
      if (!t.quoted) throw ScenarioSyntaxError("expect " + w + " takes a quoted text, not " + t.text);
      cmd.literals.push_back(parse_literal(t, false));
      if (w == "log") p.optional_count();
    } else if (w == "position") {
      p.target();
      p.number("x");
      p.number("y");
      p.number("z");
      p.optional_number("tolerance");
    } else if (w == "near") {
      p.target();
      p.target("other target");
      p.number("distance");
    } else if (w == "moved") {
      p.target();
      p.number("least distance");
      p.optional_number("greatest distance");
    } else if (w == "material") {
      p.target();
      // The first name tells the two forms apart: "same" compares with a field, the second target,
      // while "names" is followed by one or more material names.
      if (p.more() && !p.peek().quoted && p.peek().text == "same") {
        p.next("same");
        cmd.names.push_back("same");
        p.target("material list field");
        if (cmd.targets[1].base != TargetSpec::Base::field)
          throw ScenarioSyntaxError("expect material same takes Type.field, not " + cmd.targets[1].text);
      } else {
        cmd.names.push_back("names");
        p.name("material name");
        while (p.more()) p.name("material name");
      }
    } else if (w == "animator") {
      p.target();
      p.name("parameter or enabled");
      p.boolean();
    } else if (w == "ad") {
      const Word& slot = p.next("banner, medium, interstitial, rewarded, native or ready");
      static const std::set<std::string> slots = {"banner", "medium", "interstitial", "rewarded",
                                                  "native"};
      // A quoted "ready" is not the keyword; it falls to the other branch and is refused there as
      // an unknown slot.
      if (slot.text == "ready" && !slot.quoted) {
        cmd.names.push_back("ready");
        const Word& kind = p.next("interstitial or rewarded");
        if (kind.text != "interstitial" && kind.text != "rewarded")
          throw ScenarioSyntaxError("\"" + kind.text +
                                    "\": expect ad ready interstitial or rewarded");
        cmd.names.push_back(kind.text);
        p.boolean();
      } else {
        if (slot.quoted || !slots.count(slot.text))
          throw ScenarioSyntaxError(
              "\"" + slot.text +
              "\": expect ad banner, medium, interstitial, rewarded, native or ready");
        cmd.names.push_back(slot.text);
        p.name("placement, any or none");
      }
    } else if (w == "engine") {
      static const std::set<std::string> keys = {"timescale", "target_frame_rate", "sleep_timeout",
                                                 "master_volume", "audio_paused", "vibrations",
                                                 "opened", "quit"};
      const Word& key = p.next("engine key");
      if (!keys.count(key.text)) throw ScenarioSyntaxError("unknown engine key \"" + key.text + "\"");
      cmd.names.push_back(key.text);
      // Kept as a raw word with its quoted mark, not turned into a literal, so its form is not
      // checked here against the key.
      cmd.words.push_back(p.next("value"));
    } else {
      throw ScenarioSyntaxError("unknown expectation \"" + w + "\"");
    }
  } else {
    throw ScenarioSyntaxError("unknown command \"" + v + "\"");
  }
  // Shared by all verbs: a word that no branch has read is an error, so extra arguments are not
  // ignored.
  p.done();
}

}  // namespace

// Returns the commands in script order, each with the line it came from. Blank lines and lines
// whose first visible character is # give no command; a # further on is part of the line's words.
Script parse_script(const std::string& file, const std::string& text) {
  Script script;
  script.file = file;
  int line_no = 0;
  std::size_t start = 0;
  // The last line needs no line break: it sets start to one past the size, which ends the loop.
  // With "a\nb", start goes 0, 2, 4. If the text ends in a line break, start equals the size once
  // more and that empty line is skipped.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? text.size() + 1 : end + 1;
    // Counted before any line is skipped, so the numbers match those of the file in an editor.
    ++line_no;
    // Removes the carriage return of Windows line ends, which would otherwise be left at the end
    // of the line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t first = 0;
    while (first < line.size() && std::isspace(static_cast<unsigned char>(line[first]))) ++first;
    if (first == line.size() || line[first] == '#') continue;
    try {
      std::vector<Word> words = split_words(line);
      if (words.empty()) continue;  // blanks of every kind only (form feed, vertical tab, CR)
      Command cmd;
      cmd.line = line_no;
      if (words.front().quoted) throw ScenarioSyntaxError("a command cannot be quoted");
      cmd.verb = words.front().text;
      // With the verb removed, index 0 is the first argument, which is what word_at(0) in
      // parse_command relies on.
      words.erase(words.begin());
      parse_command(cmd, std::move(words));
      script.commands.push_back(std::move(cmd));
    } catch (const ScenarioSyntaxError& e) {
      // The helpers know only their word or target, so the place is added here, giving a message
      // that starts like "file:12: ".
      throw ScenarioSyntaxError(file + ":" + std::to_string(line_no) + ": " + e.what());
    }
  }
  return script;
}

}  // namespace headless
