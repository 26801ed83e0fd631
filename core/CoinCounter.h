#pragma once
// The coin total on a level HUD: shows what is stored under "TotalCoins" and follows it as coins
// are picked up or paid out. (The car transport HUD keeps its own coin text, CoinsText.)

#include <cstdint>

#include "platform/engine/engine.h"

namespace loadspot {

class CoinCounter : public engine::Component {
  ENGINE_COMPONENT(CoinCounter)
 public:
  engine::Handle<engine::Text> text;

  void on_start() override;
  void on_frame() override;

 private:
  void show(int32_t total);
  int32_t shown_ = -1;
};

}  // namespace loadspot
