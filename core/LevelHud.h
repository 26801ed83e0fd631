#pragma once
// The flow of a level that the transport HUD controllers (UiManager, UiManager_Bike) share:
// restart, home, next level, the success and failure panels, the click sound and the upright
// reset of the player's car. Each HUD class keeps its own level index field and class-wide
// `instance`, and says which mode it serves through mode().

#include <cstdint>
#include <string>
#include <vector>

#include "core/LevelSetup.h"
#include "platform/engine/engine.h"
#include "platform/vehicles/vehicles.h"

namespace loadspot {

class LevelHud : public engine::Component {
  ENGINE_COMPONENT(LevelHud)
 public:
  // What differs between the modes' HUDs.
  struct Mode {
    const char* selected_level_key;  // "SelectedLevelIndex", ...
    const char* scene;               // the mode scene the next level loads
    int32_t levels;                  // number of levels of the mode
    const char* setup_type;          // the set-up controller class of the scene
  };

  engine::ObjectRef Pause;
  engine::ObjectRef Reset;
  engine::ObjectRef PausePannel;
  engine::ObjectRef CompletePannel;
  engine::ObjectRef FailPannel;
  engine::ObjectRef ParkingImage;
  engine::ObjectRef Timer;
  std::vector<std::string> Messages;
  engine::ObjectRef TutorialText;
  engine::ObjectRef Tutorial;
  int32_t NumContainer = 0;
  engine::ObjectRef audio;

  void RestartButton();
  void HomeButton();
  void NextLevelButton();
  void SuccessPannel();
  void OnTimesUp();
  virtual void OnFail();

  virtual int32_t level_index() const = 0;
  virtual const Mode& mode() const = 0;

  // The running set-up controller of this mode's scene, or nullptr.
  LevelSetup* setup() const;

 protected:
  // Plays the sound source on `audio`.
  void click();
  // Reads the mode's selected-level key and writes "Level No=" to the log.
  int32_t read_level_index() const;
  // Deactivates the set-up's car driving controls.
  void stop_car_controls();
  // The car that the chase camera on `camera_object` follows, or nullptr.
  static vehicles::CarDriver* followed_car(engine::Object* camera_object) {
    auto* camera = camera_object ? camera_object->get_component<vehicles::ChaseCamera>() : nullptr;
    return camera ? camera->followed() : nullptr;
  }
  // Runs the upright reset on that car.
  static void reset_followed_car(engine::Object* camera_object) {
    if (vehicles::CarDriver* car = followed_car(camera_object)) car->upright_reset();
  }
  // Child `index` of that car's object.
  static engine::Object* followed_car_child(engine::Object* camera_object, std::size_t index) {
    vehicles::CarDriver* car = followed_car(camera_object);
    return car ? car->object().child(index) : nullptr;
  }
  static void set_active(engine::Object* o, bool active) {
    if (o) o->set_active(active);
  }

 private:
  void TutorailStart();
};

}  // namespace loadspot
