/*
 * Reads, appends to and writes files through POSIX descriptors, reporting 0 or an errno value that
 * the matching function puts into words. Reading and appending open without blocking and then
 * check the type on the open descriptor, so the file checked is the one used. The descriptor is
 * closed before returning, except after a successful open for appending, when the caller owns it.
 */
#include "platform/engine/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>

namespace engine {

int read_regular_file(const std::filesystem::path& file, std::size_t limit, std::string& contents) {
  contents.clear();
  // Non-blocking, so that opening a FIFO with no writer returns at once.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return errno;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    // Saved first, because close may overwrite errno.
    const int error = errno;
    ::close(fd);
    return error;
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return S_ISDIR(info.st_mode) ? EISDIR : ENODEV;
  }
  // Refuses a large file before any of it is read. A file of exactly the limit passes; one byte
  // more does not.
  if (static_cast<unsigned long long>(info.st_size) > limit) {
    ::close(fd);
    return EFBIG;
  }
  contents.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[1 << 16];
  int error = 0;
  // Reads until end of file rather than trusting the size from fstat. A read interrupted by a
  // signal (EINTR) matches no branch and is simply tried again.
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count > 0) {
      contents.append(buffer, static_cast<std::size_t>(count));
      if (contents.size() > limit) {  // grew while read
        error = EFBIG;
        break;
      }
    } else if (count == 0) {
      break;
    } else if (errno != EINTR) {
      error = errno;
      break;
    }
  }
  ::close(fd);
  // A failed read leaves nothing behind, so a caller cannot mistake a part for the whole.
  if (error != 0) contents.clear();
  return error;
}

std::string read_problem(int error, std::size_t limit) {
  switch (error) {
    case 0:
      return {};
    case ENODEV:
      return "it is not a regular file";
    case EISDIR:
      return "it is a folder";
    case EFBIG:
      // Only whole mebibytes are shown as MiB: 4194304 gives "4 MiB", while 1572864 leaves a
      // remainder and is given in bytes.
      if (limit >= (std::size_t{1} << 20) && limit % (std::size_t{1} << 20) == 0)
        return "it is larger than " + std::to_string(limit >> 20) + " MiB";
      return "it is larger than " + std::to_string(limit) + " bytes";
    default:
      return std::generic_category().message(error);
  }
}

int open_for_append(const std::filesystem::path& file, int& fd) {
  fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
              0644);
  if (fd < 0) return errno;
  struct stat info {};
  // The first check that fails sets the error and skips the others. F_SETFL replaces all the
  // changeable status flags, so O_APPEND is named again and only the non-blocking mode is dropped.
  int error = 0;
  if (::fstat(fd, &info) != 0) error = errno;
  else if (!S_ISREG(info.st_mode)) error = ENODEV;
  // Writes wait for the disk as usual.
  else if (::fcntl(fd, F_SETFL, O_APPEND) != 0) error = errno;
  if (error != 0) {
    ::close(fd);
    // Keeps the caller from using the number of a closed descriptor.
    fd = -1;
  }
  return error;
}

std::string append_problem(int error) {
  switch (error) {
    case ELOOP:
      return "it is a symbolic link, and is not written through";
    case ENODEV:
      return "it is not a regular file";
    case ENXIO:  // a FIFO with no reader
      return "it is not a regular file";
    default:
      return std::generic_category().message(error);
  }
}

int write_whole_file(const std::filesystem::path& file, std::string_view bytes) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) return errno;
  int error = 0;
  // A write may take only part of the bytes: if 4 of 10 are written, the loop goes on with the
  // other 6.
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      // A count of 0 sets no errno, so EIO stands in for it and the loop cannot spin.
      error = count < 0 ? errno : EIO;
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  struct stat info {};
  // Pipes and terminals can be written too but do not support fsync, so only regular files are
  // flushed.
  if (error == 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::fsync(fd) != 0) error = errno;
  // Close can report a late write error; it counts only when nothing failed earlier, so the first
  // cause is kept.
  if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  return error;
}

std::string write_problem(int error) {
  return error == EISDIR ? "it is a folder" : std::generic_category().message(error);
}

}  // namespace engine
