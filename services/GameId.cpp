/*
 * Logs the id and stores it for ShippedFiles::path, which puts it before each file name.
 */
#include "services/GameId.h"

#include "core/PrefKeys.h"

namespace loadspot {

void GameId::on_create() {
  engine::log().info(gameid);
  engine::runtime().prefs().set_text(PrefKeys::GameId, gameid);
}

ENGINE_REGISTER_COMPONENT(GameId, t) { t.field("gameid", &GameId::gameid); }

}  // namespace loadspot
