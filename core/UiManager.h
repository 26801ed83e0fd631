#pragma once
// The HUD controller of "CarTransfer": the shared level flow, plus the coin texts and the level
// time of the success panel, and the maker's page.

#include <cstdint>

#include "core/LevelHud.h"

namespace loadspot {

class UiManager : public LevelHud {
  ENGINE_COMPONENT(UiManager)
 public:
  UiManager() : LevelHud(&CarTransport) {}

  static inline engine::Handle<UiManager> instance;
  engine::ObjectRef success;
  engine::Handle<engine::Text> CoinsText;
  engine::Handle<engine::Text> SuccessCoinsText;
  engine::Handle<engine::Text> SuccessTimeText;
  float starttime = 0.0f;

  void on_create() override;
  void on_start() override;
  void on_frame() override;

  void victory_continue();
  // Opens the maker's page in the app store (a store setting, core/StoreAddresses.h).
  void moreapps();

 protected:
  // The engine sound of the car the chase camera follows.
  engine::Object* vehicle_view() const override;

 private:
  void completeTime();
};

}  // namespace loadspot
