// libFuzzer program: fuzz::wav_file (tests/fuzz/targets.h). Run it with tools/fuzz wav [SECONDS].

#include "tests/fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::wav_file(data, size);
  return 0;
}
