#pragma once
// The colour theme of the car parking levels: at the start of the scene it copies every
// property of one colour material into the shared material `orignalmaterial`, chosen by the
// band of five levels the chosen car parking level ("SelectedLevelIndexParking") is in (levels
// 45 to 49 repeat the green of 5 to 9), so that every layout object using the shared material
// takes the band's colour. A level outside 0 to 49 leaves the material as it is. It reads the
// car parking key in whatever scene it is placed.

#include <cstdint>

#include "platform/engine/engine.h"

namespace loadspot {

class changematerial : public engine::Component {
  ENGINE_COMPONENT(changematerial)
 public:
  engine::MaterialRef orignalmaterial;
  engine::MaterialRef grey_material;
  engine::MaterialRef green_material;
  engine::MaterialRef red_material;
  engine::MaterialRef orange_material;
  engine::MaterialRef pink_material;
  engine::MaterialRef black_material;
  engine::MaterialRef purple_material;
  engine::MaterialRef yellow_material;
  engine::MaterialRef blue_material;

  void on_start() override;

  // The colour source for the selected level, or nullptr when the material keeps its look.
  const engine::MaterialRef* band_colour() const;
};

}  // namespace loadspot
