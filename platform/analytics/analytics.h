#pragma once
// The analytics SDK: a local one. Events are appended to "analytics.jsonl" in the game's data
// folder, one JSON object a line ({"name": ..., "time": ...}); nothing leaves the machine.
//
// Two operations face the game:
//   check_and_fix_dependencies(done): runs on a worker thread (on the calling one where there are
//     no threads) and calls `done` there with the
//     status (the data folder must exist or be creatable, and take the events file);
//   log_event(name): records one event, on the calling thread. A failure throws AnalyticsError.

#include <filesystem>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace analytics {

enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};

// The status's name as the SDK spells it ("Available", "UnavailablePermission", ...).
std::string_view status_name(DependencyStatus status);

struct AnalyticsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Analytics {
 public:
  static constexpr const char* file_name = "analytics.jsonl";

  Analytics() = default;
  ~Analytics();
  Analytics(const Analytics&) = delete;
  Analytics& operator=(const Analytics&) = delete;

  // Where events go. Until set, the SDK has no folder: the check reports UnavailableMissing and
  // events throw.
  void set_folder(std::filesystem::path folder);
  std::filesystem::path folder() const;

  void check_and_fix_dependencies(std::function<void(DependencyStatus)> done);
  void log_event(std::string_view name);

  // Waits until every check started so far has called its `done` (tests, shutdown).
  void wait_idle();

  // Every event line of the file, for tests and tools; empty when there is none.
  std::vector<std::string> recorded_lines() const;

 private:
  DependencyStatus check(const std::filesystem::path& folder) const;

  mutable std::mutex mutex_;
  std::filesystem::path folder_;
  std::vector<std::thread> workers_;
};

// The process's SDK: its folder follows the engine's preference store (the data folder).
Analytics& sdk();

}  // namespace analytics
