// libFuzzer program: fuzz::scenario_file (tests/fuzz/targets.h). Run it with tools/fuzz scenario [SECONDS].

#include "tests/fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::scenario_file(data, size);
  return 0;
}
