/*
 * Plays simple clips that move, turn or scale an object relative to the pose it had at the start.
 * The codecs read clips and boolean parameters from scene JSON and reject bad input with a
 * FieldError. on_start() stores one rest pose per clip, on_frame() advances each clip's phase
 * between 0 and 1 by scaled time, and apply() turns that phase into a pose. set_bool() only
 * changes a parameter; its effect shows when on_frame() next runs. rest_ and clips are matched by
 * index, so clips must not be reordered after the start.
 */
#include "platform/engine/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/runtime.h"

namespace engine {

// Everything is read into a local clip, so a thrown error leaves out as it was.
void Codec<AnimationClip>::from_json(const nlohmann::json& j, AnimationClip& out, LoadContext&) {
  if (!j.is_object()) throw FieldError("expected a clip object");
  AnimationClip c;
  // A missing key means no offset. The key loop below merely lets "from" and "to" pass; they are
  // read here.
  auto vec = [&](const char* key) {
    if (!j.contains(key)) return glm::vec3(0.0f);
    const auto& v = j[key];
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
      throw FieldError(std::string(key) + ": expected [x, y, z]");
    return glm::vec3(json_float(v[0], std::string(key) + " x"), json_float(v[1], std::string(key) + " y"),
                     json_float(v[2], std::string(key) + " z"));
  };
  for (const auto& [key, value] : j.items()) {
    if (key == "property") {
      std::string p = value.is_string() ? value.get<std::string>() : "";
      if (p == "position") c.property = AnimationClip::Property::position;
      else if (p == "rotation") c.property = AnimationClip::Property::rotation;
      else if (p == "scale") c.property = AnimationClip::Property::scale;
      else throw FieldError("property: position, rotation or scale");
    } else if (key == "mode") {
      std::string m = value.is_string() ? value.get<std::string>() : "";
      if (m == "tween") c.mode = AnimationClip::Mode::tween;
      else if (m == "loop") c.mode = AnimationClip::Mode::loop;
      else if (m == "pingpong") c.mode = AnimationClip::Mode::pingpong;
      else if (m == "once") c.mode = AnimationClip::Mode::once;
      else throw FieldError("mode: tween, loop, pingpong or once");
    } else if (key == "duration") {
      if (!value.is_number() || !(value.get<double>() > 0.0))
        throw FieldError("duration: a number of seconds above 0");
      c.duration = json_float(value, "duration");
      // Checked again as a float: 1e-50 is above 0 as a double but rounds to 0, and on_frame()
      // divides by duration.
      if (!(c.duration > 0.0f)) throw FieldError("duration: a number of seconds above 0");
    } else if (key == "parameter" || key == "target") {
      if (!value.is_string()) throw FieldError(key + ": expected a text");
      (key == "parameter" ? c.parameter : c.target) = value.get<std::string>();
    } else if (key != "from" && key != "to") {
      throw FieldError("clip: unknown key \"" + key + "\"");
    }
  }
  c.from = vec("from");
  c.to = vec("to");
  // Without a parameter a tween would count as on for good and could never run back.
  if (c.mode == AnimationClip::Mode::tween && c.parameter.empty())
    throw FieldError("a tween clip needs a \"parameter\"");
  out = c;
}

Value Codec<AnimationClip>::to_value(const AnimationClip& c) {
  return Value::text(c.parameter.empty() ? "clip" : "clip(" + c.parameter + ")");
}

// Fills a local map first, so one bad value leaves the existing parameters untouched.
void Codec<std::map<std::string, bool>>::from_json(const nlohmann::json& j,
                                                   std::map<std::string, bool>& out,
                                                   LoadContext&) {
  if (!j.is_object()) throw FieldError("expected " + describe());
  std::map<std::string, bool> m;
  for (const auto& [k, v] : j.items()) {
    if (!v.is_boolean()) throw FieldError("parameter " + k + ": expected true or false");
    m[k] = v.get<bool>();
  }
  out = std::move(m);
}

Value Codec<std::map<std::string, bool>>::to_value(const std::map<std::string, bool>& m) {
  std::vector<Value> items;
  for (const auto& [k, v] : m) items.push_back(Value::text(k + "=" + (v ? "true" : "false")));
  return Value::of_list(std::move(items));
}

// Does not create parameters: a misspelt name gives a warning and changes nothing.
void Animator::set_bool(const std::string& name, bool value) {
  auto it = parameters.find(name);
  if (it == parameters.end()) {
    log().warning(std::string(Log::engine_prefix) + "animator " + object().path() +
                  " has no parameter \"" + name + "\"");
    return;
  }
  it->second = value;
}

// An unknown name reads as false, without a warning.
bool Animator::get_bool(const std::string& name) const {
  auto it = parameters.find(name);
  return it != parameters.end() && it->second;
}

void Animator::on_start() {
  rest_.clear();
  for (const auto& clip : clips) {
    Object* o = clip.target.empty() ? &object() : object().find(clip.target);
    if (!o) {
      log().warning(std::string(Log::engine_prefix) + "animator " + object().path() +
                    ": no child \"" + clip.target + "\"");
      // A pose is stored even for a missing child, to keep the indices of later clips in step.
      // apply() looks the child up again and does nothing while it is not found.
      o = &object();
    }
    rest_.push_back(Rest{o->local_position(), o->local_scale(), o->local_rotation()});
  }
}

// Sets the pose from the rest pose rather than adding to the current one, so no error builds up
// over time. If two clips drive the same property of one object, the later one replaces the
// earlier.
void Animator::apply(AnimationClip& clip) {
  // The index comes from the address, so clip must be an element of clips, not a copy.
  std::size_t index = static_cast<std::size_t>(&clip - clips.data());
  Object* o = clip.target.empty() ? &object() : object().find(clip.target);
  if (!o || index >= rest_.size()) return;
  float t;
  switch (clip.mode) {
    // There and back within one duration: phases 0.25 and 0.75 both give t = 0.5.
    case AnimationClip::Mode::pingpong: t = clip.phase < 0.5f ? clip.phase * 2.0f : 2.0f - clip.phase * 2.0f; break;
    default: t = clip.phase; break;
  }
  glm::vec3 v = clip.from + (clip.to - clip.from) * t;
  const Rest& rest = rest_[index];
  switch (clip.property) {
    case AnimationClip::Property::position: o->set_local_position(rest.position + v); break;
    case AnimationClip::Property::rotation: o->set_local_rotation(rest.rotation * Object::euler_degrees(v)); break;
    // The value is a change on top of 1, so zero keeps the rest scale: a rest of 2 with v = 0.5
    // gives 3.
    case AnimationClip::Property::scale: o->set_local_scale(rest.scale * (glm::vec3(1.0f) + v)); break;
  }
}

void Animator::on_frame() {
  float step = runtime().time().delta * speed;
  for (auto& clip : clips) {
    bool on = clip.parameter.empty() || get_bool(clip.parameter);
    // The share of the clip covered this frame: a step of 0.02 s in a clip of 0.8 s adds 0.025, so
    // it takes 40 frames.
    float d = step / clip.duration;
    float before = clip.phase;
    switch (clip.mode) {
      case AnimationClip::Mode::tween:
        // Turning the parameter off midway runs back from the current phase without a jump.
        clip.phase = std::clamp(clip.phase + (on ? d : -d), 0.0f, 1.0f);
        break;
      case AnimationClip::Mode::loop:
      case AnimationClip::Mode::pingpong:
        // fmod keeps the overshoot: 0.99 + 0.025 goes on at 0.015. While off, the clip halts where
        // it is.
        if (on) clip.phase = std::fmod(clip.phase + d, 1.0f);
        break;
      case AnimationClip::Mode::once:
        // Stays at 1 when done, and turning the parameter off does not rewind it.
        if (on) clip.phase = std::min(clip.phase + d, 1.0f);
        break;
    }
    // A clip at rest writes nothing, which leaves the object free for other code to move. The
    // first frame is applied regardless, so that "from" shows even if the phase has not moved.
    if (clip.phase != before || runtime().time().frame_count <= 1) apply(clip);
  }
}

// rest_ and each clip's phase are left out, as they are run-time state.
ENGINE_REGISTER_COMPONENT(Animator, t) {
  t.role("animator")
      .field("parameters", &Animator::parameters)
      .field("clips", &Animator::clips)
      .field("speed", &Animator::speed);
}

}  // namespace engine
