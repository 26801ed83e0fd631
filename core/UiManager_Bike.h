#pragma once
// The HUD controller of "BikeTransport": the shared level flow, the police siren of the first
// levels, and pause and resume for a bike (bike camera) or a car (chase camera). Pausing leaves
// the driving controls alone in this mode. A win shows the time the level took and its best.

#include <cstdint>

#include "core/LevelHud.h"

namespace loadspot {

class UiManager_Bike : public LevelHud {
  ENGINE_COMPONENT(UiManager_Bike)
 public:
  UiManager_Bike() : LevelHud(&BikeTransport) {}

  static inline engine::Handle<UiManager_Bike> instance;
  engine::ObjectRef policesiren;
  engine::ObjectRef vexcam;  // the chase camera's object (cam is the bike camera's)
  engine::ObjectRef audiosource;
  // The completion panel's time taken and the level's best time.
  engine::Handle<engine::Text> ResultTimeText;
  engine::Handle<engine::Text> ResultBestText;

  void on_create() override;
  void on_start() override;

  void siren();
  void OnFail() override;

 protected:
  void on_won() override;
  // On a bike its siren (police levels) or its engine; on a car its engine sound.
  engine::Object* vehicle_view() const override;
  bool pause_takes_controls() const override { return false; }
  // The running level sounds the police siren (its plan row; outside the plan, a level below 0).
  bool police_level() const;
  engine::Object* chase_camera_object() const override { return vexcam.get(); }
};

}  // namespace loadspot
