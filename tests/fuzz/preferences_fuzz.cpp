// libFuzzer program: fuzz::preferences_file (tests/fuzz/targets.h). Run it with tools/fuzz preferences [SECONDS].

#include "tests/fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::preferences_file(data, size);
  return 0;
}
