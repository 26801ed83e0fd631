/*
 * Hands a block of arbitrary bytes to the program's readers and checks what comes back. An
 * expected exception or an error text counts as an answer, while a broken rule ends in std::abort,
 * which the fuzzer or the test sees as a crash. Bytes reach the readers that want a path through
 * files in one work folder, reused from input to input, so a target has to overwrite or remove
 * what an earlier input left there. The scene and replay targets also share the one engine runtime
 * and reset it before they finish. Without LOADSPOT_HAS_DESKTOP the font and model targets do
 * nothing and the WAV target stops after the header check.
 */
#include "tests/fuzz/targets.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/autopilot/replay.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/keys.h"
#include "platform/crypto/rijndael.h"
#include "platform/engine/engine.h"
#include "platform/engine/texture.h"
#include "platform/headless/scenario.h"
#include "platform/headless/scenario_runner.h"
#include "services/ShippedFiles.h"
#include "services/StringCipher.h"
#ifdef LOADSPOT_HAS_DESKTOP
#include "platform/desktop/audio_mixer.h"
#include "platform/desktop/font.h"
#include "platform/desktop/gltf_mesh.h"
#endif

namespace fuzz {

namespace fs = std::filesystem;

namespace {

// A folder of this process's own, made once.
const fs::path& work_folder() {
  // The static's initializer runs at the first call, so later calls get the same folder with the
  // files of earlier inputs still in it.
  static const fs::path folder = [] {
    // The process id keeps fuzz programs that run side by side out of each other's files.
    fs::path f = fs::temp_directory_path() / ("loadspot-fuzz-" + std::to_string(::getpid()));
    // Process ids are used again by the system, so a folder of this name may be left from an
    // earlier process.
    fs::remove_all(f);
    fs::create_directories(f);
    return f;
  }();
  return folder;
}

void write(const fs::path& file, const std::string& text) {
  // Binary mode keeps the input's bytes as they are, and truncation drops the rest of a longer
  // earlier input. The stream closes on return, so a reader called next finds the whole text.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

// Keeps the engine's log from growing over millions of inputs.
void forget_log() { engine::log().clear(); }

}  // namespace

void scene_files(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const fs::path root = work_folder() / "scene";
  fs::create_directories(root / "scenes" / "prefabs");
  fs::create_directories(root / "assets");
  const std::string build_list = R"({"scenes": ["F", "G"]})";
  engine::Runtime& rt = engine::runtime();
  // Needed after the files under the root change and before they are used, since the runtime would
  // otherwise go on with what it read for the stage before.
  auto reload = [&] {
    rt.scenes().set_data_root(root);  // also forgets the prefabs read before
    rt.scenes().load_build_list();
  };
  write(root / "scenes" / "build.json", build_list);
  // The last stage of an earlier input left its bytes here; they must not decide how this input's
  // scene and prefab stages go.
  fs::remove(root / "assets" / "materials.json");
  // A well-formed scene whose one object gives the prefab a parent to go under.
  write(root / "scenes" / "G.json", R"({"objects": [{"name": "Holder"}]})");

  // As a scene.
  write(root / "scenes" / "F.json", text);
  // Outside the try on purpose: the build list is well-formed here and no materials file exists,
  // so a SceneError at this point would end the program as a finding.
  reload();
  try {
    rt.scenes().load_now("F");
  } catch (const engine::SceneError&) {
  }
  // As a prefab, instantiated at the root and under an object.
  write(root / "scenes" / "prefabs" / "p.json", text);
  reload();
  try {
    rt.scenes().load_now("G");
    // When this call throws, the one under Holder is skipped for this input.
    rt.scenes().instantiate("p");
    rt.scenes().instantiate("p", rt.scenes().find("/Holder"));
  } catch (const engine::SceneError&) {
  }
  rt.reset();
  // As the build list, and as the shared materials.
  write(root / "scenes" / "build.json", text);
  // Here the build list is the input itself, so the reload may refuse it and belongs inside the
  // try.
  try {
    reload();
  } catch (const engine::SceneError&) {
  }
  // The well-formed list goes back first, so that the materials file is the one thing under test
  // in the last reload.
  write(root / "scenes" / "build.json", build_list);
  write(root / "assets" / "materials.json", text);
  try {
    reload();
  } catch (const engine::SceneError&) {
  }
  rt.reset();
  forget_log();
}

void preferences_file(const uint8_t* data, std::size_t size) {
  const fs::path folder = work_folder() / "prefs";
  // Starts from an empty folder, so nothing saved for an earlier input can be read in place of
  // this one.
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path file = folder / engine::Preferences::file_name;
  write(file, std::string(reinterpret_cast<const char*>(data), size));
  engine::Preferences first;
  // The result is not checked: the bytes may well be refused, and the round trip then goes on with
  // whatever the object holds.
  first.open(file);
  // Whatever was read survives a save and a read unchanged.
  first.set_int("fuzz.saved", 1);
  if (!first.save()) std::abort();
  engine::Preferences second;
  if (!second.open(file)) std::abort();
  if (second.keys() != first.keys()) std::abort();
  for (const std::string& key : first.keys()) {
    if (first.kind(key) != second.kind(key)) std::abort();
    switch (first.kind(key)) {
      case engine::Preferences::Kind::integer:
        if (first.get_int(key) != second.get_int(key)) std::abort();
        break;
      case engine::Preferences::Kind::real: {
        // A NaN never equals itself, so two NaNs pass whatever their bits. Other values are
        // compared bit by bit, which also tells -0.0 from 0.0, where == would call them equal.
        const float a = first.get_float(key), b = second.get_float(key);
        if (!(std::isnan(a) && std::isnan(b)) && std::memcmp(&a, &b, sizeof a) != 0) std::abort();
        break;
      }
      case engine::Preferences::Kind::text:
        if (first.get_text(key) != second.get_text(key)) std::abort();
        break;
      // A key that keys() lists must have a value, so this kind contradicts the list.
      case engine::Preferences::Kind::none:
        std::abort();
    }
  }
  forget_log();
}

void scenario_file(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  headless::Script script;
  try {
    script = headless::parse_script("fuzz.scenario", text);
  } catch (const headless::ScenarioSyntaxError&) {
    return;
  }
  // Running is tried for files that ask for little play: a fuzzer's minute is not for `run 3600`.
  double frames = 0;
  // Summed as a double, so huge frame counts in the input cannot overflow the total and slip under
  // the limit.
  for (const headless::Command& c : script.commands) frames += static_cast<double>(c.frames);
  // The limit on commands is separate because commands that ask for no frames still take time.
  if (frames > 300 || script.commands.size() > 200) return;
  const fs::path file = work_folder() / "fuzz.scenario";
  write(file, text);
  headless::ScenarioOptions options;
  options.assets = LOADSPOT_TEST_DATA;
  // The run keeps its stored data inside the work folder, away from any real game's.
  options.data_dir = work_folder() / "scenario-store";
  fs::create_directories(*options.data_dir);
  std::ostringstream out;
  // The scenario may fail or be refused; a status outside 0 to 2 is what counts as broken.
  const int status = headless::run_scenarios({file.string()}, options, out);
  if (status < 0 || status > 2) std::abort();
  forget_log();
}

void wav_file(const uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  engine::ClipInfo info = engine::read_wav_info(in);
  // Written as a negated range check so that a NaN length, for which both comparisons are false,
  // aborts too.
  if (info.found && !(info.seconds >= engine::min_clip_seconds && info.seconds <= engine::max_clip_seconds))
    std::abort();
#ifdef LOADSPOT_HAS_DESKTOP
  std::string error;
  auto clip = desktop::load_wav_bytes(data, size, error);
  if (!clip) return;
  // Played at a pitch taken from the data, looping: the output stays inside -1..1.
  desktop::Mixer mixer(44100);
  float pitch = 1.0f;
  // The last four bytes become the pitch with any bit pattern, so zero, negative, infinite and NaN
  // pitches all reach the mixer. Inputs shorter than four bytes keep 1.0.
  if (size >= 4) std::memcpy(&pitch, data + size - 4, 4);
  mixer.start(1, clip, 1.0f, pitch, true);
  // Two samples per frame: 512 frames fill 1024 floats.
  std::vector<float> out(2 * 512);
  mixer.mix(out.data(), 512);
  // The negated comparison also catches a NaN sample, which a plain test for values above 1 would
  // let through.
  for (float v : out)
    if (!(std::abs(v) <= 1.0f)) std::abort();
#endif
}

void privacy_text(const uint8_t* data, std::size_t size) {
  using loadspot::StringCipher;
  const std::string pass = StringCipher::Cipher_Passwords();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string why;
  // As the file the game reads.
  const fs::path file = work_folder() / "UserContent.txt";
  write(file, bytes);
  auto text = loadspot::ShippedFiles::read(file.string(), why);
  if (!text || *text != bytes) std::abort();
  // A text that does not decipher is fine, but the refusal has to leave a reason in why.
  if (!StringCipher::TryDecrypt(*text, pass, why) && why.empty()) std::abort();
  // Base64 that decodes encodes back to the same bytes.
  if (auto decoded = crypto::base64_decode(bytes)) {
    // The bytes are compared rather than the texts, because different base64 texts can stand for
    // the same bytes.
    auto again = crypto::base64_decode(crypto::base64_encode(*decoded));
    if (!again || *again != *decoded) std::abort();
  }
  // The size is tested first, so an empty input never reads data[0]. An odd first byte goes on to
  // the round trip: 0x31 does, 0x30 stops here.
  if (size == 0 || data[0] % 2 == 0) return;
  // The rest as a plain text, enciphered under a fixed salt and vector (the key derived once).
  static const std::vector<uint8_t> salt(32, 0x5a), iv(32, 0xa5);
  // Deriving the key takes many hash rounds, too slow to repeat for each input. The salt has to be
  // declared before this line, as the derivation reads it during initialization.
  static const crypto::Rijndael cipher(crypto::pbkdf2_hmac_sha1(pass, salt, StringCipher::DerivationIterations, 32), 32);
  const std::span<const uint8_t> plain(data + 1, size - 1);
  // The layout TryDecrypt takes: 32 bytes of salt, 32 of vector, then the enciphered blocks from
  // byte 64 on.
  std::vector<uint8_t> whole = salt;
  whole.insert(whole.end(), iv.begin(), iv.end());
  const std::vector<uint8_t> enciphered = crypto::cbc_encrypt(cipher, iv, plain);
  whole.insert(whole.end(), enciphered.begin(), enciphered.end());
  auto back = crypto::cbc_decrypt(cipher, iv, enciphered);
  // With both ends given, std::equal compares the lengths as well, so a result that is too short
  // or too long fails.
  if (!back || !std::equal(back->begin(), back->end(), plain.begin(), plain.end())) std::abort();
  // Cleared so that the search for UTF-8 below sees the reason of this call and not one left from
  // above.
  why.clear();
  auto deciphered = StringCipher::TryDecrypt(crypto::base64_encode(whole), pass, why);
  if (deciphered) {
    // The cast matters where char is signed: the byte 0xC3 would be -61 as a char and never equal
    // 195.
    if (!std::equal(deciphered->begin(), deciphered->end(), plain.begin(), plain.end(),
                    [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; }))
      std::abort();
  } else if (why.find("UTF-8") == std::string::npos) {
    std::abort();  // only a text that is not UTF-8 is refused
  }
  // The enciphered blocks, damaged by the input: refused or deciphered, never more.
  std::vector<uint8_t> damaged = enciphered;
  // Works backwards from the last byte, so even a one-byte plain text changes the final block,
  // where the padding lies. The loop stops at the shorter of the two lengths.
  for (std::size_t k = 0; k < plain.size() && k < damaged.size(); ++k) damaged[damaged.size() - 1 - k] ^= plain[k];
  (void)crypto::cbc_decrypt(cipher, iv, damaged);
}

void picture_file(const uint8_t* data, std::size_t size) {
  const std::span<const unsigned char> bytes(data, size);
  engine::DecodedPicture picture;
  std::string error;
  if (engine::decode_picture(bytes, picture, error)) {
    // The product is taken as long long, so two large sides cannot overflow an int before the
    // pixel limit is checked. The buffer must hold exactly four bytes a pixel.
    if (picture.width <= 0 || picture.height <= 0 || picture.width > engine::max_picture_side ||
        picture.height > engine::max_picture_side ||
        static_cast<long long>(picture.width) * picture.height > engine::max_picture_pixels ||
        picture.rgba.size() != static_cast<std::size_t>(picture.width) * picture.height * 4)
      std::abort();
  } else if (error.empty()) {
    // A refused picture must come with a reason.
    std::abort();
  }
  // Into a texture: it takes the picture, or stays as it was.
  engine::Texture texture(16, 8, engine::TextureFormat::rgba32, false);
  std::string why;
  // Decodes the same bytes a second time through the texture. Both ways must agree, with an empty
  // error from the first meaning that the texture loads too.
  const bool loaded = texture.load_image(bytes, why);
  if (loaded != error.empty()) std::abort();
  if (texture.pixels().size() != static_cast<std::size_t>(texture.width()) * texture.height() * 4) std::abort();
  // After a refusal the texture still has the 16 by 8 size it was made with.
  if (!loaded && (texture.width() != 16 || texture.height() != 8)) std::abort();
}

void replay_file(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  autopilot::Recording recording;
  try {
    recording = autopilot::from_text(text);
  } catch (const std::runtime_error&) {
    return;
  }
  // Written again, it reads back to the same text.
  const std::string written = autopilot::to_text(recording);
  // The second text is compared with the first written one, not with the input, which may be laid
  // out differently and still mean the same recording.
  autopilot::Recording again;
  try {
    again = autopilot::from_text(written);
  } catch (const std::runtime_error&) {
    std::abort();
  }
  if (autopilot::to_text(again) != written) std::abort();
  // Played into an empty game: the stored values and a few frames of its input.
  engine::Runtime& rt = engine::runtime();
  // Stored values and seed go in before the first frame, as the frames may read both.
  autopilot::restore_prefs(recording.prefs);
  rt.random().seed(recording.seed);
  std::size_t played = 0;
  for (const autopilot::FrameInput& f : recording.frames) {
    // The count goes up before the test, so 100 frames are played and the 101st is never applied.
    if (++played > 100) break;
    // The recorded input is set before the frame that reads it and closed off after it, so that
    // each frame sees its own input.
    autopilot::apply(f);
    rt.frame(f.dt);
    engine::input().end_frame();
  }
  // The pilot and the stored values live outside this function and would otherwise act on the next
  // input.
  vehicles::DrivingControls::set_pilot(std::nullopt);
  rt.prefs().clear();
  rt.reset();
  forget_log();
}

void font_file(const uint8_t* data, std::size_t size) {
#ifdef LOADSPOT_HAS_DESKTOP
  desktop::Font font;
  // use() answers with an error text; an empty one means the font was taken.
  if (!font.use(std::vector<unsigned char>(data, data + size)).empty()) return;
  // What the UI does with it: texts measured and drawn at a few sizes, kerned pairs, and a few
  // code points the input itself names (anywhere in Unicode and past it).
  const char* text = "Loadspot 0123456789 ?! \xc3\x84\xc3\xa9\xce\xa9\xe2\x82\xac \xf0\x9f\x9a\x97 AB.";
  // Two ordinary sizes and one just past the font's largest, to try the size limit as well.
  for (const int pixels : {11, 48, desktop::Font::max_pixels + 1}) {
    (void)font.width(text, pixels);
    (void)font.ascent(pixels);
    (void)font.line_height(pixels);
  }
  // Reads at most 24 bytes, three for each code point, so up to eight rounds; a remainder of one
  // or two bytes is left out.
  for (std::size_t k = 0; k + 3 <= std::min<std::size_t>(size, 24); k += 3) {
    // The first byte is the highest. The bytes 41 00 56 in hex make 0x410056: the glyph asked for
    // is 0x010056 after the mask to 21 bits, and the kerned pair is 0x0056 with 0x4100.
    const uint32_t codepoint = static_cast<uint32_t>(data[k]) << 16 | static_cast<uint32_t>(data[k + 1]) << 8 | data[k + 2];
    (void)font.glyph(codepoint & 0x1FFFFF, 20);
    (void)font.kerning(codepoint & 0xFFFF, codepoint >> 8, 20);
  }
  font.new_frame();
#else
  (void)data;
  (void)size;
#endif
}

void model_file(const uint8_t* data, std::size_t size) {
#ifdef LOADSPOT_HAS_DESKTOP
  std::string error;
  auto mesh = desktop::load_glb({reinterpret_cast<const char*>(data), size}, "fuzz.glb", error);
  if (!mesh) return;
  // What the renderer relies on: whole triangles, every index a vertex, submeshes in the indices.
  if (mesh->indices.size() % 3 != 0) std::abort();
  // An index equal to the vertex count is already one past the end.
  for (uint32_t i : mesh->indices)
    if (i >= mesh->vertices.size()) std::abort();
  // The sum is taken as std::size_t so that a large first and count do not wrap round in a
  // narrower type and pass.
  for (const auto& s : mesh->submeshes)
    if (s.first + static_cast<std::size_t>(s.count) > mesh->indices.size()) std::abort();
#else
  (void)data;
  (void)size;
#endif
}

const std::vector<Target>& targets() {
  // The regression test walks this list to find its folders, so a target without an entry here has
  // its recorded inputs skipped.
  static const std::vector<Target> all = {{"scene", &scene_files},
                                          {"preferences", &preferences_file},
                                          {"scenario", &scenario_file},
                                          {"wav", &wav_file},
                                          {"privacy", &privacy_text},
                                          {"picture", &picture_file},
                                          {"replay", &replay_file},
                                          {"font", &font_file},
                                          {"model", &model_file}};
  return all;
}

}  // namespace fuzz
