/*
 * Turns a game session into line-based text and back, and feeds its recorded input to the engine
 * frame by frame. On the recording side, button events gather in a pending frame until the next
 * capture, which adds the live input state and appends the frame. On the replay side, from_text
 * checks the text and rebuilds the recording, restore_prefs puts the starting preferences back,
 * and apply overwrites the engine's input with one frame. vehicles_hash condenses the names and
 * poses of the vehicles into a short string, so that two runs can be compared.
 */
#include "platform/autopilot/replay.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace autopilot {

namespace {

// Hexadecimal floating-point text holds the value's bits exactly, so strtod reads back the same
// float. A rounded decimal could shift a frame time slightly, and a replay would drift from its
// recording.
std::string hexf(float v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%a", static_cast<double>(v));
  return buf;
}

// The message starts with the line number of the recording, as the errors thrown directly in
// from_text do. Being noreturn, it lets callers go on without a return after a refusal.
[[noreturn]] void refuse(int line, const std::string& what) {
  throw std::runtime_error(std::to_string(line) + ": " + what);
}

// A word as a message shows it: control characters (a NUL would end the message) as \xNN.
std::string shown(const std::string& s) {
  std::string out;
  for (const char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return out;
}

// A finite number (inside the range of a float): frame times and analog input are replayed, and
// a value that is not a number or is infinite would be no recorded input.
float parse_float(const std::string& s, int line, const char* what) {
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(s.c_str(), &end);
  // The whole word: a NUL inside it would end the C string early.
  if (s.empty() || end != s.c_str() + s.size()) refuse(line, "\"" + shown(s) + "\" is not a number");
  // The range is checked on the double, before the cast: converting a double beyond the float
  // range is undefined behaviour. For example, 1e39 is finite as a double but is refused here.
  if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max())
    refuse(line, std::string(what) + " \"" + shown(s) + "\" is not a finite number");
  return static_cast<float>(v);
}

// A whole number from `low` to `high`: a value out of range is refused, never wrapped.
long long parse_whole(const std::string& s, int line, const char* what, long long low, long long high) {
  char* end = nullptr;
  errno = 0;
  // strtoll clamps a number that is too large to the end of its range and reports it only through
  // errno, which is why errno is cleared first. Where the caller allows the full 64-bit range, as
  // for the pointer id, the comparison with low and high could not notice the overflow.
  const long long v = std::strtoll(s.c_str(), &end, 10);
  if (s.empty() || end != s.c_str() + s.size()) refuse(line, "\"" + shown(s) + "\" is not a whole number");
  if (errno == ERANGE || v < low || v > high)
    refuse(line, std::string(what) + " " + s + " is out of range (" + std::to_string(low) + " to " +
                     std::to_string(high) + ")");
  return v;
}

// Paths and names are written as they are; blanks in them would split the line, so they are
// written as JSON strings when needed.
std::string word(const std::string& s) {
  // A control character (a carriage return at the end would be taken for the line's end) is
  // written escaped too.
  const bool plain = !s.empty() && std::none_of(s.begin(), s.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f || c == ' ' || c == '"' || c == '\\';
  });
  return plain ? s : nlohmann::json(s).dump();
}

// Cuts a line into words at blanks, the reverse of word(): a quoted word is decoded from JSON, so
// callers see plain text and cannot tell whether it was quoted. A line that is empty or all blanks
// gives no words.
std::vector<std::string> split(const std::string& line, int line_no) {
  std::vector<std::string> out;
  std::size_t k = 0;
  while (k < line.size()) {
    while (k < line.size() && line[k] == ' ') ++k;
    if (k >= line.size()) break;
    if (line[k] == '"') {
      // A backslash skips the character after it, so an escaped quote does not end the word: in
      // "a\"b" the scan passes the middle quote and stops at the last one. A backslash at the very
      // end carries e past the line, which the next check refuses as unclosed.
      std::size_t e = k + 1;
      while (e < line.size() && line[e] != '"') e += line[e] == '\\' ? 2 : 1;
      if (e >= line.size()) refuse(line_no, "unclosed quote");
      try {
        out.push_back(nlohmann::json::parse(line.substr(k, e - k + 1)).get<std::string>());
      } catch (const nlohmann::json::exception&) {
        refuse(line_no, "a quoted word that is not a JSON string: " + line.substr(k, e - k + 1));
      }
      k = e + 1;
    } else {
      std::size_t e = line.find(' ', k);
      if (e == std::string::npos) e = line.size();
      out.push_back(line.substr(k, e - k));
      // Names and paths go back into the store and into the file written again: UTF-8 only.
      try {
        (void)nlohmann::json(out.back()).dump();
      } catch (const nlohmann::json::exception&) {
        refuse(line_no, "word " + std::to_string(out.size()) + " is not UTF-8 text");
      }
      k = e;
    }
  }
  return out;
}

// Buttons are recorded by their scene path, because a pointer means nothing in another run; apply
// finds the object again by the same path.
std::string button_path(engine::Button& b) { return b.object().path(); }

}  // namespace

std::string to_text(const Recording& r) {
  std::ostringstream o;
  o << "loadspot-replay " << Recording::format << "\n";
  o << "game " << word(r.game) << "\n";
  o << "seed " << r.seed << "\n";
  o << "scene " << word(r.scene) << "\n";
  // The value goes out without word(), since snapshot_prefs and from_text already keep it in
  // written form: a number, or a quoted JSON string for text.
  for (const PrefEntry& p : r.prefs) o << "pref " << p.kind << " " << word(p.key) << " " << p.value << "\n";
  for (const FrameInput& f : r.frames) {
    o << "frame " << hexf(f.dt);
    for (const auto& k : f.keys) o << " key " << word(k);
    // Without a gamepad the stick, triggers and pad buttons are left out of the line altogether,
    // even if the frame holds values for them.
    if (f.pad) {
      o << " pad " << hexf(f.stick.x) << " " << hexf(f.left_trigger) << " " << hexf(f.right_trigger);
      for (const auto& b : f.pad_buttons) o << " button " << word(b);
    }
    for (const auto& p : f.pointers)
      o << " pointer " << p.id << " " << hexf(p.position.x) << " " << hexf(p.position.y) << " "
        << (p.down ? 1 : 0);
    for (const auto& b : f.presses) o << " press " << word(b);
    for (const auto& b : f.holds) o << " hold " << word(b);
    for (const auto& b : f.frees) o << " free " << word(b);
    if (f.pilot)
      o << " pilot " << hexf(f.pilot->throttle) << " " << hexf(f.pilot->brake) << " "
        << hexf(f.pilot->steer) << " " << (f.pilot->handbrake ? 1 : 0);
    o << "\n";
  }
  // The closing line marks the recording as complete, and its frame count lets from_text notice
  // missing frames.
  o << "end result " << word(r.result) << " hash " << word(r.hash) << " frames " << r.frames.size() << "\n";
  return o.str();
}

// Reads line by line: the first line that is not blank must be the header, and nothing but blank
// lines may follow the end line. The scene and the end line are required; game and seed may be
// absent, and a repeated one replaces the earlier. Trouble is reported by throwing, so a caller
// never gets half a recording.
Recording from_text(const std::string& text) {
  Recording r;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  bool header = false, ended = false;
  while (std::getline(in, line)) {
    ++n;
    // Accepts files with CRLF line ends. A word that itself ends in a carriage return is not
    // harmed, because word() writes it in quotes and the line then ends in a quote.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto w = split(line, n);
    if (w.empty()) continue;  // a blank line
    // Checks for a minimum only, so that the fixed indices below stay in range; surplus words on
    // such a line are ignored.
    auto need = [&](std::size_t count) {
      if (w.size() < count) throw std::runtime_error(std::to_string(n) + ": " + w[0] + " line too short");
    };
    if (!header) {
      if (w.size() != 2 || w[0] != "loadspot-replay")
        throw std::runtime_error(std::to_string(n) + ": not a loadspot recording (no \"loadspot-replay\" line)");
      if (parse_whole(w[1], n, "the format", LLONG_MIN, LLONG_MAX) != Recording::format)
        throw std::runtime_error(std::to_string(n) + ": recording format " + w[1] + "; this game reads format " +
                                 std::to_string(Recording::format));
      header = true;
      continue;
    }
    if (ended) throw std::runtime_error(std::to_string(n) + ": text after the end line");
    if (w[0] == "game") {
      need(2);
      r.game = w[1];
    } else if (w[0] == "seed") {
      need(2);
      r.seed = static_cast<uint32_t>(parse_whole(w[1], n, "the seed", 0, UINT32_MAX));
    } else if (w[0] == "scene") {
      need(2);
      r.scene = w[1];
    } else if (w[0] == "pref") {
      need(4);
      if (w[1] != "int" && w[1] != "float" && w[1] != "text")
        throw std::runtime_error(std::to_string(n) + ": pref kind \"" + w[1] + "\"");
      std::string value = w[3];
      // split has already taken the quotes off, so text is encoded again to match the form
      // snapshot_prefs gives and restore_prefs parses. Numbers are only checked here, and their
      // text is kept as it stands.
      if (w[1] == "text") value = nlohmann::json(value).dump();
      else if (w[1] == "int") parse_whole(value, n, "the value", INT32_MIN, INT32_MAX);
      else parse_float(value, n, "the value");
      r.prefs.push_back({w[1], w[2], value});
    } else if (w[0] == "frame") {
      need(2);
      FrameInput f;
      f.dt = parse_float(w[1], n, "the frame time");
      if (f.dt < 0.0f) refuse(n, "the frame time " + w[1] + " is negative");
      // Each item names itself and moves k past its own values, so items may come in any order. In
      // "frame 0x1p-6 key up pad 0x0p+0 0x0p+0 0x0p+0" k goes from 2 (key) to 4 (pad) to 8, the
      // end of the words.
      for (std::size_t k = 2; k < w.size();) {
        const std::string& t = w[k];
        // Guards every read of an item's values, so a line cut in the middle of an item is refused
        // instead of being read past its end.
        auto arg = [&](std::size_t i) -> const std::string& {
          if (k + i >= w.size()) throw std::runtime_error(std::to_string(n) + ": " + t + " needs more values");
          return w[k + i];
        };
        if (t == "key") {
          f.keys.push_back(arg(1));
          k += 2;
        } else if (t == "pad") {
          f.pad = true;
          f.stick.x = parse_float(arg(1), n, "the stick");
          f.left_trigger = parse_float(arg(2), n, "the left trigger");
          f.right_trigger = parse_float(arg(3), n, "the right trigger");
          k += 4;
        } else if (t == "button") {
          f.pad_buttons.push_back(arg(1));
          k += 2;
        } else if (t == "pointer") {
          engine::Pointer p;
          p.id = parse_whole(arg(1), n, "the pointer id", INT64_MIN, INT64_MAX);
          p.position = {parse_float(arg(2), n, "the pointer x"), parse_float(arg(3), n, "the pointer y")};
          p.down = arg(4) == "1";
          f.pointers.push_back(p);
          k += 5;
        } else if (t == "press" || t == "hold" || t == "free") {
          (t == "press" ? f.presses : t == "hold" ? f.holds : f.frees).push_back(arg(1));
          k += 2;
        } else if (t == "pilot") {
          vehicles::DriveInput d;
          d.throttle = parse_float(arg(1), n, "the throttle");
          d.brake = parse_float(arg(2), n, "the brake");
          d.steer = parse_float(arg(3), n, "the steering");
          d.handbrake = arg(4) == "1";
          f.pilot = d;
          k += 5;
        } else {
          throw std::runtime_error(std::to_string(n) + ": unknown frame item \"" + t + "\"");
        }
      }
      r.frames.push_back(std::move(f));
    } else if (w[0] == "end") {
      // The words after "end" are pairs of name and value, hence the step of two. An empty result
      // or hash still makes a pair, because word() writes it as a quoted empty string.
      for (std::size_t k = 1; k < w.size(); k += 2) {
        if (k + 1 >= w.size()) refuse(n, "the end line's \"" + w[k] + "\" has no value");
        if (w[k] == "result") r.result = w[k + 1];
        else if (w[k] == "hash") r.hash = w[k + 1];
        else if (w[k] != "frames") refuse(n, "unknown end item \"" + w[k] + "\"");
        else if (parse_whole(w[k + 1], n, "the frame count", 0, LLONG_MAX) != static_cast<long long>(r.frames.size()))
          refuse(n, "the end line counts " + w[k + 1] + " frames, the file has " + std::to_string(r.frames.size()) +
                        " (a cut recording?)");
      }
      ended = true;
    } else {
      throw std::runtime_error(std::to_string(n) + ": unknown line \"" + w[0] + "\"");
    }
  }
  if (!header) throw std::runtime_error("1: not a loadspot recording (empty)");
  if (!ended) throw std::runtime_error(std::to_string(n) + ": no end line (a cut recording?)");
  if (r.scene.empty()) throw std::runtime_error("no scene line");
  return r;
}

// Saves each preference with its kind and its value in the text form the recording uses. Keys of
// any other kind are skipped.
std::vector<PrefEntry> snapshot_prefs() {
  std::vector<PrefEntry> out;
  engine::Preferences& p = engine::runtime().prefs();
  for (const std::string& key : p.keys()) {
    switch (p.kind(key)) {
      case engine::Preferences::Kind::integer:
        out.push_back({"int", key, std::to_string(p.get_int(key))});
        break;
      case engine::Preferences::Kind::real:
        out.push_back({"float", key, hexf(p.get_float(key))});
        break;
      case engine::Preferences::Kind::text:
        out.push_back({"text", key, nlohmann::json(p.get_text(key)).dump()});
        break;
      default:
        break;
    }
  }
  return out;
}

// Clears first, so that preferences absent from the recording do not linger and influence the
// replay. The values are converted without checks, so they must come from snapshot_prefs or
// from_text; a kind other than int or float is taken as JSON text.
void restore_prefs(const std::vector<PrefEntry>& prefs) {
  engine::Preferences& p = engine::runtime().prefs();
  p.clear();
  for (const PrefEntry& e : prefs) {
    if (e.kind == "int") p.set_int(e.key, static_cast<int32_t>(std::strtol(e.value.c_str(), nullptr, 10)));
    else if (e.kind == "float") p.set_float(e.key, static_cast<float>(std::strtod(e.value.c_str(), nullptr)));
    else p.set_text(e.key, nlohmann::json::parse(e.value).get<std::string>());
  }
}

namespace {

// Walks the tree depth first, parent before children, and mixes in only objects that carry a car
// or bike driver. Each byte is folded in by xor and multiply (FNV-1a), so order counts: the same
// vehicles among differently ordered siblings give another hash, as does a change in the last bit
// of a pose.
void hash_objects(engine::Object& o, uint64_t& h) {
  auto mix = [&](const void* data, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  };
  if (o.get_component<vehicles::CarDriver>() || o.get_component<vehicles::BikeDriver>()) {
    mix(o.name().data(), o.name().size());
    const glm::vec3 p = o.position();
    const glm::quat q = o.rotation();
    // Copying into a plain array fixes the order of the numbers, so the hash does not depend on
    // how glm lays out a quaternion in memory.
    const float v[7] = {p.x, p.y, p.z, q.w, q.x, q.y, q.z};
    mix(v, sizeof v);
  }
  for (const auto& c : o.children()) hash_objects(*c, h);
}

}  // namespace

std::string vehicles_hash() {
  uint64_t h = 14695981039346656037ull;
  for (engine::Object* root : engine::runtime().scenes().roots()) hash_objects(*root, h);
  char buf[20];
  // Padded with zeros to 16 digits, so hashes can be compared as strings.
  std::snprintf(buf, sizeof buf, "%016" PRIx64, h);
  return buf;
}

// The button observer is a single static hook, so only one recorder listens at a time: a newer one
// takes over from the older.
Recorder::Recorder() {
  current_ = this;
  engine::Button::observer = &Recorder::on_button;
}

Recorder::~Recorder() {
  // Unhooks only if this recorder is still the listening one; otherwise destroying an older
  // recorder would cut off its successor.
  if (current_ == this) {
    current_ = nullptr;
    engine::Button::observer = nullptr;
  }
}

// Starts afresh and drops button events gathered before this call. The preferences are taken now,
// so call it before play can change them, or the replay would start from other values.
void Recorder::begin(std::string scene, std::string game) {
  rec_ = Recording{};
  rec_.scene = std::move(scene);
  rec_.game = std::move(game);
  rec_.prefs = snapshot_prefs();
  pending_ = FrameInput{};
}

// Runs between captures, whenever a button reports an event, and files its path under the pending
// frame until capture collects it.
void Recorder::on_button(engine::Button& b, engine::Button::Event e) {
  if (!current_) return;
  FrameInput& f = current_->pending_;
  (e == engine::Button::Event::pressed ? f.presses : e == engine::Button::Event::held ? f.holds : f.frees)
      .push_back(button_path(b));
}

void Recorder::capture(float dt) {
  const engine::Input& in = engine::input();
  // The frame starts from the button events gathered since the last capture. Resetting pending_
  // afterwards matters: a moved-from frame has no guaranteed content, and leftovers would repeat
  // in the next frame.
  FrameInput f = std::move(pending_);
  pending_ = FrameInput{};
  f.dt = dt;
  // Only the keys listed here are recorded, and apply sets the same list. A key the game newly
  // reads must be added in both places, or replays will miss it.
  for (const char* k : {"up", "down", "left", "right", "w", "a", "s", "d", "space", "escape"})
    if (in.key(k)) f.keys.push_back(k);
  f.pad = in.gamepad_connected;
  f.stick = in.left_stick;
  f.left_trigger = in.left_trigger;
  f.right_trigger = in.right_trigger;
  f.pad_buttons.assign(in.gamepad_buttons.begin(), in.gamepad_buttons.end());
  f.pointers = in.pointers;
  f.pilot = vehicles::DrivingControls::pilot();
  rec_.frames.push_back(std::move(f));
}

void apply(const FrameInput& f) {
  // Every listed key is set, pressed or not, so a key held in the frame before is let go when this
  // frame lacks it.
  engine::Input& in = engine::input();
  for (const char* k : {"up", "down", "left", "right", "w", "a", "s", "d", "space", "escape"})
    in.set_key(k, std::find(f.keys.begin(), f.keys.end(), k) != f.keys.end());
  in.gamepad_connected = f.pad;
  in.left_stick = f.stick;
  in.left_trigger = f.left_trigger;
  in.right_trigger = f.right_trigger;
  in.gamepad_buttons = std::set<std::string>(f.pad_buttons.begin(), f.pad_buttons.end());
  in.pointers = f.pointers;
  // Looks the button up afresh for every event instead of keeping pointers. A path that leads to
  // no object, or to one without a button, is passed over silently.
  auto button = [](const std::string& path) -> engine::Button* {
    engine::Object* o = engine::runtime().scenes().find(path);
    return o ? o->get_component<engine::Button>() : nullptr;
  };
  for (const auto& p : f.holds)
    if (engine::Button* b = button(p)) b->set_held(true);
  for (const auto& p : f.frees)
    if (engine::Button* b = button(p)) b->set_held(false);
  for (const auto& p : f.presses)
    if (engine::Button* b = button(p)) b->press();
  // Called for frames without pilot input too, which hand over an empty value.
  vehicles::DrivingControls::set_pilot(f.pilot);
}

}  // namespace autopilot
