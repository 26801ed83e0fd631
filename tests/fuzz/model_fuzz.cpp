// libFuzzer program: fuzz::model_file (tests/fuzz/targets.h). Run it with tools/fuzz model [SECONDS].

#include "tests/fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::model_file(data, size);
  return 0;
}
