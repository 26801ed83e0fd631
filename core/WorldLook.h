#pragma once
// A level's surroundings: on each level object, the sky, the sun and the colours of the shared
// scenery materials (ground, buildings, roofs, leaves...) of that level's theme (a town by day,
// a harbour in the evening, an industrial yard under cloud, dusk...). When the level object
// becomes active the look is put on the scene: every camera's sky, the scene's light, and the
// listed materials (shared: every renderer that lists one changes with it).

#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace loadspot {

class WorldLook : public engine::Component {
  ENGINE_COMPONENT(WorldLook)
 public:
  std::string theme;                           // its name, for the log and the tests
  glm::vec3 sky{0.53f, 0.74f, 0.92f};          // at the horizon, and the haze
  glm::vec3 sky_top{0.26f, 0.47f, 0.82f};      // overhead
  glm::vec3 sun_color{1.0f, 0.97f, 0.9f};
  float sun_intensity = 1.0f;
  float ambient = 0.4f;
  // materials[k] takes colors[k] (its alpha kept); a name the scene does not have is reported.
  std::vector<std::string> materials;
  std::vector<glm::vec3> colors;
  // The vehicles' lamps in this light: lamp_materials[k] glows with lamp_emissions[k] and takes
  // lamp_alphas[k] as its colour's alpha (the headlights' glasses and the light they throw on
  // the road ahead: dim by day, bright at dusk).
  std::vector<std::string> lamp_materials;
  std::vector<glm::vec3> lamp_emissions;
  std::vector<float> lamp_alphas;

  void on_enable() override;
  // Puts the look on the scene now.
  void apply();
};

}  // namespace loadspot
