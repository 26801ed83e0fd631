// libFuzzer program: fuzz::scene_files (tests/fuzz/targets.h). Run it with tools/fuzz scene [SECONDS].

#include "tests/fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::scene_files(data, size);
  return 0;
}
