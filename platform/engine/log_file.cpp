/*
 * Appends log lines to one file, flushing after each, and tracks the length in size_ so that the
 * file is rotated before a line would carry it past the limit. open() must come first, since it
 * sets the path and limits that write() and rotate() use. A null out_ means closed or given up,
 * and write() then drops its lines quietly.
 */
#include "platform/engine/log_file.h"

#include <unistd.h>

#include "platform/engine/file_read.h"

namespace engine {

namespace {
const char* level_word(LogLevel level) {
  switch (level) {
    case LogLevel::warning: return "warning";
    case LogLevel::error: return "error";
    default: return "info";
  }
}
}  // namespace

LogFile::~LogFile() { close(); }

std::filesystem::path LogFile::older(const std::filesystem::path& file, int n) {
  return std::filesystem::path(file.string() + "." + std::to_string(n));
}

bool LogFile::open(const std::filesystem::path& file, std::size_t max_bytes, int keep) {
  close();
  file_ = file;
  max_bytes_ = max_bytes < 1024 ? 1024 : max_bytes;
  keep_ = keep < 1 ? 1 : keep;
  std::error_code ec;
  if (!file.parent_path().empty()) std::filesystem::create_directories(file.parent_path(), ec);
  auto size = std::filesystem::file_size(file, ec);
  // A file that does not exist yet makes file_size() report an error and counts as empty.
  size_ = ec ? 0 : static_cast<std::size_t>(size);
  if (size_ >= max_bytes_) rotate();
  if (!out_) out_ = open_file();
  if (!out_) {
    std::fprintf(stderr, "loadspot: the log file %s cannot be written (%s); the log stays on screen only\n",
                 file.string().c_str(), problem_.c_str());
    return false;
  }
  return true;
}

std::FILE* LogFile::open_file() {
  // Never through a link nor into a FIFO (which would hold the game until someone reads it).
  int fd = -1;
  if (const int error = open_for_append(file_, fd); error != 0) {
    problem_ = append_problem(error);
    return nullptr;
  }
  std::FILE* out = ::fdopen(fd, "a");
  if (!out) {
    problem_ = append_problem(errno);
    ::close(fd);
  }
  return out;
}

void LogFile::rotate() {
  if (out_) std::fclose(out_);
  out_ = nullptr;
  std::error_code ec;
  std::filesystem::remove(older(file_, keep_), ec);
  // Highest number first, so that no rename lands on a file still waiting to move: with keep_ 3,
  // .3 is removed, .2 becomes .3, then .1 becomes .2.
  for (int n = keep_ - 1; n >= 1; --n) {
    if (std::filesystem::exists(older(file_, n), ec))
      std::filesystem::rename(older(file_, n), older(file_, n + 1), ec);
  }
  std::filesystem::rename(file_, older(file_, 1), ec);
  size_ = 0;
  out_ = open_file();
}

void LogFile::write(const LogLine& line) {
  if (!out_) return;
  std::string text = std::string(level_word(line.level)) + ": " + line.text + "\n";
  // An empty file takes even a line longer than the limit, since rotating would gain nothing.
  if (size_ + text.size() > max_bytes_ && size_ > 0) {
    rotate();
    if (!out_) return;
  }
  std::fwrite(text.data(), 1, text.size(), out_);
  std::fflush(out_);
  size_ += text.size();
}

void LogFile::close() {
  if (out_) std::fclose(out_);
  out_ = nullptr;
}

}  // namespace engine
