#pragma once
// The HUD controller of "BikeTransport": owns the level index, shows the police siren in the
// first levels, and pauses and resumes the level for a bike (bike camera) or a car (chase camera).

#include <cstdint>

#include "core/LevelHud.h"

namespace loadspot {

class UiManager_Bike : public LevelHud {
  ENGINE_COMPONENT(UiManager_Bike)
 public:
  static inline engine::Handle<UiManager_Bike> instance;
  int32_t LevelIndexBike = 0;
  engine::ObjectRef policesiren;
  engine::ObjectRef cam;     // the bike camera's object
  engine::ObjectRef vexcam;  // the chase camera's object
  engine::ObjectRef audiosource;

  void on_create() override;
  void on_start() override;

  void PauseButton();
  void ResumeButton();
  void ResetPosition();
  void siren();
  void OnFail() override;

  int32_t level_index() const override { return LevelIndexBike; }
  const Mode& mode() const override;

 private:
  // The view object that pause hides and resume shows again: on a bike, child 3 (levels 0 to
  // 4) or child 2 of its child 0; on a car, its child 7.
  engine::Object* vehicle_view() const;
};

}  // namespace loadspot
