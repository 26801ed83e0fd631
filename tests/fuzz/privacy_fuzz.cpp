// libFuzzer program: fuzz::privacy_text (tests/fuzz/targets.h). Run it with tools/fuzz privacy [SECONDS].

#include "tests/fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::privacy_text(data, size);
  return 0;
}
