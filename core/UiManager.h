#pragma once
// The HUD controller of "CarTransfer": owns the level index, pauses and resumes the level, and
// keeps the coin texts and the level time of the success panel up to date.

#include <cstdint>

#include "core/LevelHud.h"

namespace loadspot {

class UiManager : public LevelHud {
  ENGINE_COMPONENT(UiManager)
 public:
  static inline engine::Handle<UiManager> instance;
  int32_t LevelIndex = 0;
  engine::ObjectRef success;
  engine::Handle<engine::Text> CoinsText;
  engine::Handle<engine::Text> SuccessCoinsText;
  engine::Handle<engine::Text> SuccessTimeText;
  float starttime = 0.0f;
  engine::ObjectRef cam;

  void on_create() override;
  void on_start() override;
  void on_frame() override;

  void PauseButton();
  void ResumeButton();
  void ResetPosition();
  void victory_continue();
  void moreapps();

  int32_t level_index() const override { return LevelIndex; }
  const Mode& mode() const override;

  // The maker's page in the app store (a build setting).
#ifdef LOADSPOT_MAKER_PAGE
  static constexpr const char* MakerPage = LOADSPOT_MAKER_PAGE;
#else
  static constexpr const char* MakerPage =
      "https://play.google.com/store/apps/developer?id=Loadspot+Games";
#endif

 private:
  void completeTime();
  void switch_car_view(bool shown);
};

}  // namespace loadspot
