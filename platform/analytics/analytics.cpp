/*
 * Records named events as JSON lines in one file and checks whether the folder for that file can
 * be used. The mutex guards just the folder and the list of worker threads: each operation copies
 * the folder under the lock and touches the disk after that. Checks run on threads kept in the
 * list until wait_idle() joins them, while events are written on the caller's thread.
 */
#include "platform/analytics/analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/engine/file_read.h"

namespace analytics {

std::string_view status_name(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a number cast to the enum that matches none of its values.
  return "UnavailableOther";
}

namespace {

std::string utc_now() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  // The part of a second that strftime cannot print: 5007 ms since the epoch leaves 7, written as
  // ".007Z".
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[40];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
  char out[48];
  std::snprintf(out, sizeof out, "%s.%03dZ", buf, static_cast<int>(ms));
  return out;
}

// Appends `line` with one write() to a file opened for appending, so lines from concurrent
// writers never interleave and a crash leaves at most the last line cut short; then flushes it
// to the disk.
void append_line(const std::filesystem::path& file, const std::string& line) {
  int fd = -1;
  if (const int error = engine::open_for_append(file, fd); error != 0)
    throw AnalyticsError("cannot open " + file.string() + ": " + engine::append_problem(error));
  const char* data = line.data();
  std::size_t left = line.size();
  // write() may take just part of the line: if 60 of 100 bytes go out, the next pass offers the
  // other 40. An interrupted call is repeated.
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Saved first, since close() may overwrite errno.
      int err = errno;
      ::close(fd);
      throw AnalyticsError("cannot write " + file.string() + ": " + std::strerror(err));
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  ::fdatasync(fd);
  ::close(fd);
}

}  // namespace

// The workers use `this`, and destroying a std::thread that is still joinable ends the process, so
// they are joined here.
Analytics::~Analytics() { wait_idle(); }

void Analytics::set_folder(std::filesystem::path folder) {
  std::lock_guard<std::mutex> lock(mutex_);
  folder_ = std::move(folder);
}

std::filesystem::path Analytics::folder() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return folder_;
}

// Has side effects: it leaves the folder and an events file behind when they were not there
// before.
DependencyStatus Analytics::check(const std::filesystem::path& folder) const {
  if (folder.empty()) return DependencyStatus::UnavailableMissing;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // Decides in place of the creation's own error, so a plain file standing where the folder should
  // be also counts as missing.
  if (!std::filesystem::is_directory(folder, ec)) return DependencyStatus::UnavailableMissing;
  // The events file must take lines: open it for appending (creating it if needed).
  int fd = -1;
  if (const int error = engine::open_for_append(folder / file_name, fd); error != 0)
    return error == EACCES || error == EROFS || error == EPERM ? DependencyStatus::UnavailablePermission
                                                               : DependencyStatus::UnavailableOther;
  ::close(fd);
  return DependencyStatus::Available;
}

void Analytics::check_and_fix_dependencies(std::function<void(DependencyStatus)> done) {
  std::unique_lock<std::mutex> lock(mutex_);
  std::filesystem::path folder = folder_;
  // The folder is captured by value, so a later set_folder() does not affect a check already
  // started.
  auto work = [this, folder, done = std::move(done)] {
    DependencyStatus status = check(folder);
    if (done) done(status);
  };
  try {
    // Passed as a copy, which leaves `work` usable below if the thread cannot start.
    workers_.emplace_back(work);
  } catch (const std::system_error&) {
    // No threads here (a browser page without shared memory): the check runs on this thread.
    lock.unlock();
    // Run without the lock, because `done` may call folder() or set_folder(), which take the same
    // non-recursive mutex.
    work();
  }
}

void Analytics::log_event(std::string_view name) {
  if (name.empty()) throw AnalyticsError("an event needs a name");
  std::filesystem::path folder = this->folder();
  if (folder.empty()) throw AnalyticsError("no folder for events");
  nlohmann::json j;
  j["name"] = std::string(name);
  j["time"] = utc_now();
  std::string line;
  try {
    // dump() escapes a line break inside the name, so an event stays on one line; it throws on
    // invalid UTF-8.
    line = j.dump() + "\n";
  } catch (const nlohmann::json::exception& e) {
    throw AnalyticsError(std::string("event name is not UTF-8 text: ") + e.what());
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  append_line(folder / file_name, line);
}

// Takes the threads out under the lock but joins them without it, so a `done` that needs the lock
// can finish. Not to be called from a `done` on a worker, which would be joining itself.
void Analytics::wait_idle() {
  std::vector<std::thread> workers;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    workers.swap(workers_);
  }
  for (std::thread& t : workers)
    if (t.joinable()) t.join();
}

std::vector<std::string> Analytics::recorded_lines() const {
  std::vector<std::string> out;
  std::string text;
  // A read that fails, for whatever reason, gives an empty list and no error.
  if (engine::read_regular_file(folder() / file_name, std::size_t{64} << 20, text) != 0) return out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

}  // namespace analytics
