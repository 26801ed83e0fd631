// libFuzzer program: fuzz::font_file (tests/fuzz/targets.h). Run it with tools/fuzz font [SECONDS].

#include "tests/fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::font_file(data, size);
  return 0;
}
