// libFuzzer program: fuzz::replay_file (tests/fuzz/targets.h). Run it with tools/fuzz replay [SECONDS].

#include "tests/fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::replay_file(data, size);
  return 0;
}
