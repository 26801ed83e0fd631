#pragma once
// Plays a scenario given as text on the small test scenes of tests/data, as `loadspot scenario`
// would play a file of it: the exit status and what it printed, with the temporary file's name
// shown as "x.scenario".

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/headless/scenario_runner.h"

namespace scenario_text {

struct Outcome {
  int status;
  std::string output;
};

inline Outcome run(const std::string& text) {
  namespace fs = std::filesystem;
  fs::path file = fs::temp_directory_path() / ("loadspot-" + std::to_string(::getpid()) + ".scenario");
  std::ofstream(file) << text;
  headless::ScenarioOptions options;
  options.assets = LOADSPOT_TEST_DATA;
  std::ostringstream out;
  int status = headless::run_scenarios({file.string()}, options, out);
  fs::remove(file);
  std::string s = out.str();
  const std::string prefix = file.string();
  for (std::size_t at; (at = s.find(prefix)) != std::string::npos;) s.replace(at, prefix.size(), "x.scenario");
  return {status, s};
}

}  // namespace scenario_text
