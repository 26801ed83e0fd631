#pragma once
// The HUD controller of a parking scene: it owns the level index of the running parking level
// and its flow (pause, resume, restart, home, next level, the success and failure panels) and
// serves the HUD buttons with a click sound and the upright reset of the car.
//
// UiManager_CarParking ("Parking") and UiManager_BikeParking ("BikeParking") derive from it;
// each keeps its own level index field and start effect, and says which mode it serves:
//   class UiManager_Mode : public ParkingHud {
//     ENGINE_COMPONENT(UiManager_Mode)
//    public:
//     static inline engine::Handle<UiManager_Mode> instance;
//     int32_t LevelIndexMode = 0;
//     void on_create() override;          // instance = this, then ParkingHud::on_create()
//     int32_t level_index() const override { return LevelIndexMode; }
//    protected:
//     const Mode& mode() const override;  // keys, scene, set-up class
//     void set_level_index(int32_t l) override { LevelIndexMode = l; }
//   };
//   ENGINE_REGISTER_COMPONENT(UiManager_Mode, t) {
//     t.base<ParkingHud>().static_field("instance", &UiManager_Mode::instance)
//         .field("LevelIndexMode", &UiManager_Mode::LevelIndexMode);
//   }

#include <cstdint>

#include "core/LevelSetup.h"
#include "platform/engine/engine.h"

namespace loadspot {

class ParkingHud : public engine::Component {
  ENGINE_COMPONENT(ParkingHud)
 public:
  engine::ObjectRef Pause;
  engine::ObjectRef Reset;
  engine::ObjectRef PausePannel;
  engine::ObjectRef CompletePannel;
  engine::ObjectRef FailPannel;
  // Holds the parking gauge (a fill image) that the bay fills.
  engine::ObjectRef ParkingImage;
  // The countdown's display.
  engine::ObjectRef Timer;
  // The object of the vehicle package's chase camera.
  engine::ObjectRef cam;
  // Its sound source is the click.
  engine::ObjectRef audio;

  // Reads the mode's selected level and logs it.
  void on_create() override;

  void PauseButton();
  void ResumeButton();
  void RestartButton();
  void HomeButton();
  void NextLevelButton();
  void ResetPosition();
  // The bay has the vehicle parked: the completion panel replaces the level's layout.
  void SuccessPannel();
  // A crash or a fall ended the level.
  void OnFail();
  // The countdown ran out.
  void OnTimesUp();

  virtual int32_t level_index() const = 0;
  // The gauge image inside ParkingImage (on the object itself, else the first in its children).
  engine::Image* gauge() const;
  // The mode's set-up controller, or nullptr when none runs.
  LevelSetup* setup() const;

 protected:
  struct Mode {
    const char* selected_level_key;  // the mode's selected-level key
    const char* scene;               // the mode scene, loaded again by the next-level step
    const char* setup_type;          // the class name of the mode's set-up controller
    int32_t levels;                  // levels of the mode
  };
  virtual const Mode& mode() const = 0;
  virtual void set_level_index(int32_t level) = 0;

  // Plays the click sound.
  void click();
  // Switches the set-up's driving controls on or off (nothing when no set-up runs).
  void set_controls(bool on);
  static void set_active(const engine::ObjectRef& o, bool active);
};

}  // namespace loadspot
