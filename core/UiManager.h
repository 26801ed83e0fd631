#pragma once
// The HUD controller of "CarTransfer": the shared level flow, plus the coin texts and the level
// time of the success panel, and the maker's page. A win also fills the second success view
// (`success`, opened by CONTINUE) with the whole result: the coins this level brought, the time
// it took and the level's best time, which it keeps in the store (core/LevelRecord).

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
  // The second success view's texts.
  engine::Handle<engine::Text> ResultCoinsText;
  engine::Handle<engine::Text> ResultTimeText;
  engine::Handle<engine::Text> ResultBestText;

  void on_create() override;
  void on_start() override;
  void on_frame() override;

  void victory_continue();
  // Opens the maker's page in the app store (a store setting, core/StoreAddresses.h).
  void moreapps();

 protected:
  void on_won() override;
  // The engine sound of the car the chase camera follows.
  engine::Object* vehicle_view() const override;

 private:
  void completeTime();
  int32_t coins_at_start_ = 0;
};

}  // namespace loadspot
