#pragma once
// The log kept on disk: every line of the engine's log, appended to one file in the data folder.
// The file is bounded: once it holds `max_bytes`, it moves to "<name>.1" (the older ones one
// number up, the last of `keep` dropped) and a fresh file begins. Nothing here stops the game:
// a file that cannot be written is given up on with one message to standard error.

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/engine/log.h"

namespace engine {

class LogFile {
 public:
  static constexpr const char* file_name = "loadspot.log";

  LogFile() = default;
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Opens (appends to) `file`; rotates first if it is already full. False when it cannot be
  // written (said on standard error).
  bool open(const std::filesystem::path& file, std::size_t max_bytes = 1 << 20, int keep = 3);
  void write(const LogLine& line);
  void close();
  bool is_open() const { return out_ != nullptr; }
  const std::filesystem::path& path() const { return file_; }

  // "<file>.<n>", the n-th older file.
  static std::filesystem::path older(const std::filesystem::path& file, int n);

 private:
  void rotate();
  std::FILE* open_file();

  std::filesystem::path file_;
  std::FILE* out_ = nullptr;
  std::string problem_;
  std::size_t size_ = 0, max_bytes_ = 0;
  int keep_ = 0;
};

}  // namespace engine
