// libFuzzer program: fuzz::picture_file (tests/fuzz/targets.h). Run it with tools/fuzz picture [SECONDS].

#include "tests/fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::picture_file(data, size);
  return 0;
}
