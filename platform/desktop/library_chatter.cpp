/*
 * Points the standard error descriptor at a temporary file, then finish restores the saved
 * descriptor and replays the file into the log line by line.
 */
#include "platform/desktop/library_chatter.h"

#include <unistd.h>

#include "platform/engine/log.h"

namespace desktop {

LibraryChatter::LibraryChatter(std::string source) : source_(std::move(source)) {
  // Text buffered earlier must go to the old destination before the descriptor changes.
  std::fflush(stderr);
  file_ = std::tmpfile();
  saved_ = file_ ? dup(STDERR_FILENO) : -1;
  if (saved_ < 0 || dup2(fileno(file_), STDERR_FILENO) < 0) restore();
}

void LibraryChatter::finish() {
  // Null after the first call, so the destructor adds nothing.
  if (!file_) return;
  std::fflush(stderr);
  restore();
  std::rewind(file_);
  char line[512];
  while (std::fgets(line, sizeof line, file_)) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (!text.empty())
      engine::log().info(std::string(engine::Log::engine_prefix) + source_ + ": " + text);
  }
  std::fclose(file_);
  file_ = nullptr;
}

void LibraryChatter::restore() {
  if (saved_ >= 0) {
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
  }
}

}  // namespace desktop
