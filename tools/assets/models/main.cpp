// Writes the game's modelled meshes into OUT (assets/models): make_models OUT.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "model_kit.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_models OUT\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  // With ec passed in, a failure here does not throw; a folder that could not be made shows up as
  // failed writes below.
  std::filesystem::create_directories(out, ec);
  int failed = 0;
  std::vector<models::Entry> all = models::vehicle_models();
  for (const models::Entry& e : models::scenery_models()) all.push_back(e);
  for (const models::Entry& e : models::trailer_models()) all.push_back(e);
  for (const models::Entry& e : all) {
    std::string error;
    // One failed model does not stop the rest: failures are counted, and one or more makes the
    // exit code 1.
    if (!e.make().write(out / e.file, e.file, error)) {
      std::fprintf(stderr, "make_models: %s: %s\n", e.file, error.c_str());
      ++failed;
    } else {
      std::printf("%s\n", (out / e.file).c_str());
    }
  }
  return failed ? 1 : 0;
}
