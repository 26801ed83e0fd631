#pragma once
// Animators: an enabled flag, boolean parameters, and clips defined in the scene. A clip either
// tweens between two poses (towards "to" while its parameter is true, back to "from" while it
// is false) or loops (always, or while its parameter is true). Clips run on scaled time.
//
//   {"type": "Animator", "parameters": {"open": false},
//    "clips": [{"property": "rotation", "from": [0, 0, 0], "to": [0, 0, 80], "duration": 0.8,
//               "parameter": "open", "mode": "tween"},
//              {"property": "position", "from": [0, 0, 0], "to": [0, 0.3, 0], "duration": 1,
//               "mode": "pingpong"}]}

#include <map>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace engine {

struct AnimationClip {
  enum class Property { position, rotation, scale };
  enum class Mode { tween, loop, pingpong, once };
  Property property = Property::position;
  Mode mode = Mode::loop;
  glm::vec3 from{0.0f}, to{0.0f};
  float duration = 1.0f;
  std::string parameter;  // empty: always plays
  std::string target;     // child path below the animator's object, empty: the object itself
  float phase = 0.0f;     // 0..1 of the clip, kept while playing
};

template <>
struct Codec<AnimationClip> {
  static std::string describe() { return "a clip"; }
  static void from_json(const nlohmann::json& j, AnimationClip& out, LoadContext&);
  static Value to_value(const AnimationClip& c);
  static std::string from_value(const Value&, AnimationClip&) { return "clips are set by scenes"; }
};

template <>
struct Codec<std::map<std::string, bool>> {
  static std::string describe() { return "parameters {\"name\": true/false}"; }
  static void from_json(const nlohmann::json& j, std::map<std::string, bool>& out, LoadContext&);
  static Value to_value(const std::map<std::string, bool>& m);
  static std::string from_value(const Value&, std::map<std::string, bool>&) {
    return "parameters are set by scenes";
  }
};

class Animator : public Component {
  ENGINE_COMPONENT(Animator)
 public:
  std::map<std::string, bool> parameters;
  std::vector<AnimationClip> clips;
  float speed = 1.0f;

  void set_bool(const std::string& name, bool value);
  bool get_bool(const std::string& name) const;
  bool has_parameter(const std::string& name) const { return parameters.count(name) != 0; }

  void on_start() override;
  void on_frame() override;

 private:
  void apply(AnimationClip& clip);
  struct Rest {
    glm::vec3 position, scale;
    glm::quat rotation;
  };
  std::vector<Rest> rest_;
};

}  // namespace engine
