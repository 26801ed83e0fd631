// Scenario commands of the session: fresh starts, the store, loads, frames and time, the device,
// and the log.

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/engine/engine.h"
#include "platform/headless/scenario_commands.h"
#include "platform/headless/scenario_session.h"

namespace headless {

namespace {

using engine::Object;

struct PrefArgs {
  std::string key;
  Literal value;
};

// KEY V for `pref int` and `pref float`: an integer, or for a float any number.
void parse_pref_number(LineParser& p, PrefArgs& a, bool real) {
  a.key = p.name("key");
  const Word& value = p.next("value");
  Literal l = parse_literal(value, false);
  if (l.kind == Literal::Kind::real &&
      std::abs(l.d) > static_cast<double>(std::numeric_limits<float>::max()))
    throw ScenarioSyntaxError("\"" + value.text + "\" is out of range (a 32-bit float)");
  if (l.kind != Literal::Kind::integer && !(real && l.kind == Literal::Kind::real))
    throw ScenarioSyntaxError("\"" + value.text + "\" is not " + (real ? "a number" : "an integer"));
  a.value = l;
}

struct LoadArgs {
  std::string scene;
  std::optional<int> position;  // load #N
};

struct FrameArgs {
  int64_t count = 1;
  double dt = 1.0 / 60.0;
};

struct SecondsArgs {
  double seconds = 0;
  double dt = 1.0 / 60.0;
};

struct ValueArgs {
  double value = 0;
};

struct FlagArgs {
  bool flag = false;
};

struct NetworkArgs {
  engine::Reachability reach = engine::Reachability::wifi;
};

struct DumpArgs {
  std::optional<TargetSpec> target;
};

}  // namespace

std::vector<CommandRow> play_commands() {
  return {
      row<NoArgs>({
          .words = "fresh",
          .syntax = "fresh",
          .meaning = "a fresh start: an empty store, class-wide state as at start, no scene",
          .parse = no_args,
          .run = [](Session& s, const NoArgs&) { s.fresh(); },
      }),
      row<NoArgs>({
          .words = "restart",
          .syntax = "restart",
          .meaning = "the next run of the game: a fresh start that keeps the store",
          .parse = no_args,
          .run = [](Session& s, const NoArgs&) { s.restart(); },
      }),
      row<PrefArgs>({
          .words = "pref int",
          .syntax = "pref int KEY V",
          .meaning = "stores a whole number (32 bits)",
          .parse = [](LineParser& p, PrefArgs& a) { parse_pref_number(p, a, false); },
          .run =
              [](Session&, const PrefArgs& a) {
                if (a.value.i < INT32_MIN || a.value.i > INT32_MAX)
                  throw LineError("pref int: " + a.value.written + " does not fit 32 bits");
                engine::runtime().prefs().set_int(a.key, static_cast<int32_t>(a.value.i));
              },
      }),
      row<PrefArgs>({
          .words = "pref float",
          .syntax = "pref float KEY V",
          .meaning = "stores a number (a 32-bit float)",
          .parse = [](LineParser& p, PrefArgs& a) { parse_pref_number(p, a, true); },
          .run =
              [](Session&, const PrefArgs& a) {
                const Literal& l = a.value;
                engine::runtime().prefs().set_float(
                    a.key, static_cast<float>(l.kind == Literal::Kind::integer ? l.i : l.d));
              },
      }),
      row<PrefArgs>({
          .words = "pref text",
          .syntax = "pref text KEY \"V\"",
          .meaning = "stores a text",
          .parse =
              [](LineParser& p, PrefArgs& a) {
                a.key = p.name("key");
                const Word& value = p.next("value");
                if (!value.quoted)
                  throw ScenarioSyntaxError("pref text takes a quoted value, not " + value.text);
                a.value = parse_literal(value, false);
              },
          .run = [](Session&, const PrefArgs& a) { engine::runtime().prefs().set_text(a.key, a.value.s); },
      }),
      row<LoadArgs>({
          .words = "load",
          .syntax = "load SCENE|#N",
          .meaning = "loads a scene by name or by its position in the build list, at once",
          .parse =
              [](LineParser& p, LoadArgs& a) {
                a.scene = p.name("scene");
                const std::string& s = a.scene;
                if (s.size() > 1 && s[0] == '#' && s.find_first_not_of("0123456789", 1) == std::string::npos) {
                  int index = 0;
                  auto [end, ec] = std::from_chars(s.data() + 1, s.data() + s.size(), index);
                  if (ec != std::errc() || end != s.data() + s.size())
                    throw ScenarioSyntaxError("\"" + s + "\" is out of range (build-list position)");
                  a.position = index;
                }
              },
          .run =
              [](Session&, const LoadArgs& a) {
                if (a.position) engine::runtime().scenes().load_now(*a.position);
                else if (a.scene.size() > 1 && a.scene[0] == '#')
                  throw LineError("load: bad position " + a.scene);
                else engine::runtime().scenes().load_now(a.scene);
              },
      }),
      row<FrameArgs>({
          .words = "frame",
          .syntax = "frame [N] [dt=S]",
          .meaning = "plays N frames (1) of S seconds (1/60) each",
          .parse =
              [](LineParser& p, FrameArgs& a) {
                if (p.more() && !p.peek().text.starts_with("dt="))
                  if (auto n = p.optional_count()) a.count = *n;
                if (auto dt = p.dt_option()) a.dt = *dt;
                if (a.count > max_frames)
                  throw ScenarioSyntaxError("\"" + std::to_string(a.count) +
                                            "\" is too many frames (at most " +
                                            std::to_string(max_frames) + ")");
                p.frames = a.count;
              },
          .run = [](Session& s, const FrameArgs& a) { s.frames(a.count, a.dt); },
      }),
      row<SecondsArgs>({
          .words = "run",
          .syntax = "run S [dt=S]",
          .meaning = "plays S seconds (0 or more) in frames of dt (1/60)",
          .parse =
              [](LineParser& p, SecondsArgs& a) {
                a.seconds = p.number("seconds");
                if (auto dt = p.dt_option()) a.dt = *dt;
                if (a.seconds < 0)
                  throw ScenarioSyntaxError("\"" + p.word_at(0) + "\" is not a number of seconds (at least 0)");
                if (a.dt > 0 && a.seconds / a.dt > static_cast<double>(max_frames))
                  throw ScenarioSyntaxError("\"" + p.word_at(0) + "\" seconds are too many frames (at most " +
                                            std::to_string(max_frames) + ")");
                p.frames = a.dt > 0 ? static_cast<int64_t>(std::ceil(a.seconds / a.dt - 1e-9)) : 0;
              },
          .run =
              [](Session& s, const SecondsArgs& a) {
                if (a.dt <= 0.0) throw LineError("run: dt must be above 0");
                s.frames(static_cast<int64_t>(std::ceil(a.seconds / a.dt - 1e-9)), a.dt);
              },
      }),
      row<ValueArgs>({
          .words = "timescale",
          .syntax = "timescale V",
          .meaning = "sets the game's time scale (0 or more)",
          .parse =
              [](LineParser& p, ValueArgs& a) {
                a.value = p.number("time scale");
                if (a.value < 0)
                  throw ScenarioSyntaxError("\"" + p.word_at(0) + "\" is not a time scale (0 or more)");
              },
          .run = [](Session&, const ValueArgs& a) { engine::runtime().time().time_scale = static_cast<float>(a.value); },
      }),
      row<FlagArgs>({
          .words = "audio paused",
          .syntax = "audio paused true|false",
          .meaning = "pauses or resumes the sound system, as a component or the device would",
          .parse = [](LineParser& p, FlagArgs& a) { a.flag = p.boolean(); },
          .run = [](Session&, const FlagArgs& a) { engine::runtime().audio().set_paused(a.flag); },
      }),
      row<FlagArgs>({
          .words = "background",
          .syntax = "background true|false",
          .meaning = "the game goes to the background (a phone's page hidden) or comes back",
          .parse = [](LineParser& p, FlagArgs& a) { a.flag = p.boolean(); },
          .run = [](Session&, const FlagArgs& a) { engine::runtime().application_paused(a.flag); },
      }),
      row<ValueArgs>({
          .words = "audio volume",
          .syntax = "audio volume V",
          .meaning = "sets the sound system's master volume (0 to 1)",
          .parse =
              [](LineParser& p, ValueArgs& a) {
                a.value = p.number("master volume");
                if (a.value < 0.0 || a.value > 1.0)
                  throw ScenarioSyntaxError("audio volume takes 0 to 1, not " + p.word_at(0));
              },
          .run = [](Session&, const ValueArgs& a) { engine::runtime().audio().set_master_volume(static_cast<float>(a.value)); },
      }),
      row<NetworkArgs>({
          .words = "network",
          .syntax = "network none|mobile|wifi",
          .meaning = "what the device reaches",
          .parse =
              [](LineParser& p, NetworkArgs& a) {
                std::string n = p.choice({"none", "mobile", "wifi"}, "none, mobile or wifi",
                                         "network none, mobile or wifi");
                a.reach = n == "none"     ? engine::Reachability::none
                          : n == "mobile" ? engine::Reachability::mobile
                                          : engine::Reachability::wifi;
              },
          .run = [](Session&, const NetworkArgs& a) { engine::runtime().device().set_reachability(a.reach); },
      }),
      row<NoArgs>({
          .words = "mark",
          .syntax = "mark",
          .meaning = "from here on for the log expectations and `expect moved`",
          .parse = no_args,
          .run =
              [](Session& s, const NoArgs&) {
                s.mark_log = engine::log().size();
                s.marked.clear();
                engine::walk_objects(engine::Walk::all,
                                     [&](Object& o) { s.marked[Session::key_of(o.id())] = o.position(); });
              },
      }),
      row<NoArgs>({
          .words = "log",
          .syntax = "log",
          .meaning = "prints the log lines written since the last `log`",
          .parse = no_args,
          .run =
              [](Session& s, const NoArgs&) {
                for (const engine::LogLine& line : engine::log().lines_since(s.printed_log))
                  s.out() << line.text << "\n";
                s.printed_log = engine::log().size();
              },
      }),
      row<DumpArgs>({
          .words = "dump",
          .syntax = "dump [TARGET]",
          .meaning = "prints the scene, the store and the objects (or one object) as JSON",
          .parse =
              [](LineParser& p, DumpArgs& a) {
                if (p.more()) a.target = p.target();
              },
          .run =
              [](Session& s, const DumpArgs& a) {
                engine::Runtime& rt = engine::runtime();
                nlohmann::json j;
                if (a.target) {
                  j = s.dump_object(s.object_of(*a.target));
                } else {
                  engine::Scene* active = rt.scenes().active();
                  j["scene"] = active ? nlohmann::json(active->name()) : nlohmann::json(nullptr);
                  j["timescale"] = rt.time().time_scale;
                  nlohmann::json prefs = nlohmann::json::object();
                  for (const std::string& key : rt.prefs().keys()) {
                    switch (rt.prefs().kind(key)) {
                      case engine::Preferences::Kind::integer: prefs[key] = rt.prefs().get_int(key); break;
                      case engine::Preferences::Kind::real: prefs[key] = rt.prefs().get_float(key); break;
                      case engine::Preferences::Kind::text: prefs[key] = rt.prefs().get_text(key); break;
                      case engine::Preferences::Kind::none: break;
                    }
                  }
                  j["preferences"] = prefs;
                  nlohmann::json objects = nlohmann::json::array();
                  for (Object* root : rt.scenes().roots()) objects.push_back(s.dump_object(*root));
                  j["objects"] = objects;
                }
                s.out() << j.dump(2) << "\n";
              },
      }),
  };
}

}  // namespace headless
