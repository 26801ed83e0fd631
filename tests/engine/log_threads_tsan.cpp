// Built with ThreadSanitizer (tests/engine/tsan.cmake): the engine's log takes lines from several
// threads at once while the main thread reads it, and the analytics SDK's start-up check reports
// from its worker thread as BeaconInitial does. Exit status 0 when every line arrived; TSan
// makes any data race fail the run.

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics/analytics.h"
#include "platform/engine/log.h"

int main() {
  engine::Log& log = engine::log();
  std::size_t sunk = 0;
  log.set_sink([&sunk](const engine::LogLine&) { ++sunk; });
  const std::size_t from = log.size();
  constexpr int threads = 4, each = 500;
  std::vector<std::thread> writers;
  for (int t = 0; t < threads; ++t)
    writers.emplace_back([&log, t] {
      for (int k = 0; k < each; ++k) log.info("worker " + std::to_string(t) + " line " + std::to_string(k));
    });

  analytics::Analytics sdk;
  sdk.set_folder(std::filesystem::temp_directory_path() / "loadspot-tsan");
  for (int k = 0; k < 8; ++k)
    sdk.check_and_fix_dependencies([&log](analytics::DependencyStatus status) {
      log.error(status == analytics::DependencyStatus::Available ? "BeaconApp is Ready"
                                                                 : "BeaconApp is Not to use");
    });

  // The main loop reads meanwhile.
  std::size_t seen = 0;
  for (int k = 0; k < 200; ++k) {
    auto lines = log.lines();
    seen = lines.size();
  }
  (void)seen;
  for (auto& w : writers) w.join();
  sdk.wait_idle();
  const std::size_t expected = static_cast<std::size_t>(threads * each + 8);
  if (log.size() - from != expected || sunk != expected) {
    std::fprintf(stderr, "expected %zu lines, found %zu (sink %zu)\n", expected, log.size() - from, sunk);
    return 1;
  }
  std::filesystem::remove_all(std::filesystem::temp_directory_path() / "loadspot-tsan");
  std::puts("log and analytics threads: no race, every line arrived");
  return 0;
}
