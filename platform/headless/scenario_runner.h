#pragma once
// Runs scenario files: each in a fresh process state (empty preference store, class-wide state
// as at process start, no scene), printing "FILE:LINE: expected ..., found ..." for each failed
// expectation and one closing line "N passed, M failed".

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace headless {

struct ScenarioOptions {
  std::optional<std::filesystem::path> data_dir;  // where the store lives (emptied per file)
  std::filesystem::path assets;                   // the data root: scenes/, assets/
};

// Returns 0 when every expectation passed, 1 when some failed, 2 when a file could not be read
// or a line could not be understood.
int run_scenarios(const std::vector<std::string>& files, const ScenarioOptions& options,
                  std::ostream& out);

}  // namespace headless
