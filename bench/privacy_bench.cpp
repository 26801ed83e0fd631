// The privacy notice: deciphering the shipped text (PBKDF2 with 1000 rounds, Rijndael-256 CBC),
// one Rijndael-256 block, and decoding the splash picture into a texture.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/crypto/rijndael.h"
#include "platform/engine/texture.h"
#include "services/StringCipher.h"

namespace {

// Reads in binary so the bytes arrive unchanged. A file that cannot be opened gives an empty
// string, not an error.
std::string read(const std::string& file) {
  std::ifstream in(std::string(LOADSPOT_SOURCE_DIR) + "/" + file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file and the pass phrase are fetched before the loop, so the time is that of Decrypt alone.
void BM_DecipherShippedNotice(benchmark::State& state) {
  const std::string text = read("assets/shipped/loadspot/UserContent.txt");
  const std::string pass = loadspot::StringCipher::Cipher_Passwords();
  for (auto _ : state) benchmark::DoNotOptimize(loadspot::StringCipher::Decrypt(text, pass));
  state.SetLabel(std::to_string(text.size()) + " bytes of Base64");
}
BENCHMARK(BM_DecipherShippedNotice)->Unit(benchmark::kMicrosecond);

void BM_Rijndael256Block(benchmark::State& state) {
  // Key and block are both 32 bytes; AES proper fixes the block at 16, hence the explicit size
  // passed to the cipher.
  std::vector<uint8_t> key(32, 7), block(32, 1);
  crypto::Rijndael cipher(key, 32);
  for (auto _ : state) {
    // Deciphers in place, so each round's output is the next round's input.
    cipher.decrypt_block(block.data(), block.data());
    benchmark::DoNotOptimize(block.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 32);
}
BENCHMARK(BM_Rijndael256Block);

// The file is read and copied to unsigned chars outside the timing. Each round builds a new
// texture, so its construction is measured along with the decoding.
void BM_DecodeConsentPicture(benchmark::State& state) {
  const std::string jpeg = read("assets/shipped/loadspot/ConsentS1.jpg");
  std::vector<unsigned char> bytes(jpeg.begin(), jpeg.end());
  for (auto _ : state) {
    engine::Texture t(512, 512, engine::TextureFormat::dxt1, false);
    std::string error;
    benchmark::DoNotOptimize(t.load_image(bytes, error));
  }
}
BENCHMARK(BM_DecodeConsentPicture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
