/*
 * Rebuilds the star rows from the stored records on each enabling, or when Refresh is called by
 * name.
 */
#include "frontend/LevelStars.h"

#include <string>

#include "core/LevelRecord.h"
#include "core/Modes.h"

namespace loadspot {

void LevelStars::on_enable() { Refresh(); }

void LevelStars::Refresh() {
  const ModeInfo* mode = mode_by_number(Mode);
  if (!mode) {
    warn("Mode " + std::to_string(Mode) + " is no mode of the game");
    return;
  }
  engine::Object* content = Content.get();
  if (!content) {
    warn("Content is not set");
    return;
  }
  int32_t level = 0;
  for (const auto& button : content->children()) {
    // The level advances before the row is looked for, so a button without "Stars" still uses up
    // its number.
    const int32_t best = LevelRecord::best_stars(*mode, level++);
    engine::Object* row = button->find_child("Stars");
    if (!row) continue;
    row->set_active(best > 0);
    int32_t k = 0;
    for (const auto& star : row->children()) {
      // With a best of 2, pictures 0 and 1 turn gold and picture 2 stays dim.
      if (auto* image = star->get_component<engine::Image>())
        image->color = k < best ? glm::vec4(1.0f, 0.8125f, 0.125f, 1.0f) : glm::vec4(0.25f, 0.25f, 0.3125f, 0.75f);
      ++k;
    }
  }
}

ENGINE_REGISTER_COMPONENT(LevelStars, t) {
  t.field("Mode", &LevelStars::Mode).field("Content", &LevelStars::Content).op("Refresh", &LevelStars::Refresh);
}

}  // namespace loadspot
