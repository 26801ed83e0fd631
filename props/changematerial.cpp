/*
 * At the start, band_colour picks one of the component's own material fields from the stored
 * level, and on_start copies through that pointer into the shared material.
 */
#include "props/changematerial.h"

#include "core/Modes.h"

namespace loadspot {

namespace {
// The level read afresh for each band test: the car parking level, in whichever scene.
int32_t selected_level() {
  // With no level stored this gives 0, which selects grey.
  return engine::runtime().prefs().get_int(CarParking.selected_level_key, 0);
}
bool in_band(int32_t first, int32_t last) {
  return selected_level() >= first && selected_level() <= last;
}
}  // namespace

// Points at a member, so the result is valid only while the component lives. Level 12 fails 0 to 4
// and 5 to 9, then returns black_material.
const engine::MaterialRef* changematerial::band_colour() const {
  // Five levels a band, tested in this order.
  if (in_band(0, 4)) return &grey_material;
  if (in_band(5, 9)) return &green_material;
  if (in_band(10, 14)) return &black_material;
  if (in_band(15, 19)) return &orange_material;
  if (in_band(20, 24)) return &pink_material;
  if (in_band(25, 29)) return &yellow_material;
  if (in_band(30, 34)) return &purple_material;
  if (in_band(35, 39)) return &red_material;
  if (in_band(40, 44)) return &blue_material;
  if (in_band(45, 49)) return &green_material;
  return nullptr;
}

void changematerial::on_start() {
  const engine::MaterialRef* source = band_colour();
  if (!source) return;
  // A level outside the bands has already left quietly; an empty reference warns instead. Both
  // must be set before the copy dereferences them.
  if (!orignalmaterial || !*source) {
    warn("the shared material or the band's colour is not set; no recolouring");
    return;
  }
  orignalmaterial->copy_properties_from(**source);
}

ENGINE_REGISTER_COMPONENT(changematerial, t) {
  t.field("orignalmaterial", &changematerial::orignalmaterial)
      .field("grey_material", &changematerial::grey_material)
      .field("green_material", &changematerial::green_material)
      .field("red_material", &changematerial::red_material)
      .field("orange_material", &changematerial::orange_material)
      .field("pink_material", &changematerial::pink_material)
      .field("black_material", &changematerial::black_material)
      .field("purple_material", &changematerial::purple_material)
      .field("yellow_material", &changematerial::yellow_material)
      .field("blue_material", &changematerial::blue_material);
}

}  // namespace loadspot
