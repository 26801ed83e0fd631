// Every input a fuzz target once failed on (tests/fuzz/regressions/TARGET/), and the hand-made
// inputs of the bad-input classes found before fuzzing, replayed through the same code as the
// fuzz programs: each must be answered, not crash.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/fuzz/targets.h"

namespace {

namespace fs = std::filesystem;

TEST(FuzzRegressions, EveryRecordedInputIsAnswered) {
  const fs::path root = fs::path(LOADSPOT_FUZZ_DIR) / "regressions";
  std::size_t replayed = 0;
  for (const fuzz::Target& target : fuzz::targets()) {
    const fs::path folder = root / target.name;
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      SCOPED_TRACE(entry.path().string());
      std::ifstream in(entry.path(), std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0u) << "no regression inputs under " << root;
}

}  // namespace
