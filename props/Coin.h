#pragma once
// A coin on a level's route. Driving through it adds 100 to the player's coin total
// ("TotalCoins"), hides the coin (its renderer, its trigger and all its children) and shows its
// pick-up picture `sprite` for one second of game time. The coin object itself stays active so
// that the pick-up routine can finish; a new load of the scene brings the coin back.
//
// `sprite` must not be one of the coin's children: those are all hidden in the step that shows
// it. The scene gives the coin a mesh renderer and a box trigger on its own object.

#include <cstdint>

#include "platform/engine/engine.h"

namespace loadspot {

class Coin : public engine::Component {
  ENGINE_COMPONENT(Coin)
 public:
  static constexpr int32_t Value = 100;
  static constexpr double SpriteSeconds = 1.0;

  engine::ObjectRef sprite;

  void on_trigger_enter(engine::Collider& other) override;

 private:
  // The pick-up routine: shows `sprite`, hides the coin, waits one second, hides `sprite`.
  engine::Routine spriteDisable();
  engine::Collider* trigger() const;


 public:
  // The reflection table (it names the private routine too).
  static void register_ops(engine::TypeBuilder<Coin>& t);
};

}  // namespace loadspot
