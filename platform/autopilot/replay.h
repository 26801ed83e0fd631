#pragma once
// Recordings of play: the input of every frame, enough to play a session again bit for bit on
// the same build (physics runs on fixed steps from the recorded frame times). The file format
// is text, one line per frame, versioned (docs/replays.md):
//
//   loadspot-replay 1
//   game 0.1.0
//   seed 20261223
//   scene CarTransfer
//   pref int SelectedLevelIndex 4          (the store as the session began, one key a line)
//   frame <dt> [key NAME]... [pad <lx> <lt> <rt> [button NAME]...] [pointer <id> <x> <y> <down>]...
//         [press PATH] [hold PATH] [free PATH] [pilot <throttle> <brake> <steer> <handbrake>]
//   end result <RESULT> hash <HEX> frames <N>
//
// Numbers that must come back exactly (frame times, analog input) are written as hexadecimal
// floats. PATH is an object path of a Button ("/Canvas/Pause").

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/engine.h"
#include "platform/vehicles/vehicles.h"

namespace autopilot {

struct FrameInput {
  float dt = 1.0f / 60.0f;
  std::vector<std::string> keys;
  bool pad = false;
  glm::vec2 stick{0.0f};
  float left_trigger = 0.0f, right_trigger = 0.0f;
  std::vector<std::string> pad_buttons;
  std::vector<engine::Pointer> pointers;
  std::vector<std::string> presses, holds, frees;  // buttons, in the order they happened
  std::optional<vehicles::DriveInput> pilot;
};

struct PrefEntry {
  std::string kind;  // int, float, text
  std::string key;
  std::string value;  // int: decimal, float: hexadecimal float, text: JSON string
};

struct Recording {
  static constexpr int format = 1;
  std::string game;
  uint32_t seed = 20261223u;
  std::string scene;  // where the session started
  std::vector<PrefEntry> prefs;
  std::vector<FrameInput> frames;
  std::string result;  // the final state
  std::string hash;
};

std::string to_text(const Recording& r);
// Throws std::runtime_error "LINE: what is wrong".
Recording from_text(const std::string& text);

// The preference store as entries, and back.
std::vector<PrefEntry> snapshot_prefs();
void restore_prefs(const std::vector<PrefEntry>& prefs);

// A hash of every vehicle's place and turn in the running scenes (objects with a car or bike
// controller), as 16 hex digits.
std::string vehicles_hash();

// Records the input of the frames to come. capture(dt) is called just before each frame, with
// that frame's time; button events between frames are collected as they happen.
class Recorder {
 public:
  Recorder();
  ~Recorder();
  void begin(std::string scene, std::string game);
  void capture(float dt);
  Recording& recording() { return rec_; }

 private:
  static void on_button(engine::Button& b, engine::Button::Event e);
  Recording rec_;
  FrameInput pending_;
  static inline Recorder* current_ = nullptr;
};

// Sets up input for frame `n` of `r` (engine input, buttons, the pilot's input).
void apply(const FrameInput& f);

}  // namespace autopilot
