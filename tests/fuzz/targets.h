#pragma once
// What each fuzz target does with one input. The libFuzzer programs call these; the ordinary
// tests call them on every file under tests/fuzz/regressions/TARGET/, so that an input that once
// crashed keeps being tried. Each returns normally for any input: a refusal is an answer, a
// crash, hang, leak or abort is a finding.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// The bytes as a scene file, as a prefab instantiated into a scene, as the build list and as the
// shared materials file.
void scene_files(const uint8_t* data, std::size_t size);
// The bytes as preferences.json: opened, then saved and read back unchanged.
void preferences_file(const uint8_t* data, std::size_t size);
// The bytes as a scenario file: parsed, and when it asks for few frames, run on the test scenes.
void scenario_file(const uint8_t* data, std::size_t size);
// The bytes as a WAV file: the engine's header reader, and (with the desktop backend) SDL's
// decoder and the mixer.
void wav_file(const uint8_t* data, std::size_t size);

// The bytes as the shipped privacy text: read from its file and deciphered with the game's pass
// phrase; and, after a first byte choosing, the rest as a plain text enciphered in the same
// format, which must decipher back to itself when it is UTF-8 text and be refused otherwise.
void privacy_text(const uint8_t* data, std::size_t size);
// The bytes as a picture file (PNG or JPEG): decoded within the size bounds, into a texture.
void picture_file(const uint8_t* data, std::size_t size);
// The bytes as an autopilot recording: parsed; what parses is written again and must read back
// the same, and its frames of input are applied to an empty game.
void replay_file(const uint8_t* data, std::size_t size);

// The bytes as the UI font: checked and taken, then texts measured and their glyphs drawn into
// the atlas at a few sizes, with kerning (with the desktop backend; nothing without it).
void font_file(const uint8_t* data, std::size_t size);

// The bytes as a model (a glTF binary file): loaded into a mesh, which must hold whole triangles
// of its own vertices, or refused with a reason (with the desktop backend; nothing without it).
void model_file(const uint8_t* data, std::size_t size);

struct Target {
  const char* name;
  void (*run)(const uint8_t*, std::size_t);
};
// Every target, by the name of its folder under tests/fuzz/regressions and of its program.
const std::vector<Target>& targets();

}  // namespace fuzz
