#pragma once
// Reading a whole file that the game was given (its store, a scene, a sound, a shipped text or
// picture, a file named on the command line) without trusting what is there: only a regular file
// is read, and only up to a limit, so that a FIFO, a device or a huge file in its place is refused
// at once instead of blocking or filling memory. And writing: appending to a file of the data
// folder never through a link or into a FIFO; writing a file the user named whole, with every
// error reported.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Reads all of `file` into `contents`. Returns 0 or the error: ENOENT when there is none,
// EISDIR for a folder, ENODEV for anything else that is not a regular file (pipe, device,
// socket), EFBIG when it holds more than `limit` bytes, or what the system said.
int read_regular_file(const std::filesystem::path& file, std::size_t limit, std::string& contents);

// The reason read_regular_file gave, in words for a log line ("it is a folder", "it is larger
// than 4 MiB", ...).
std::string read_problem(int error, std::size_t limit);

// Opens `file` for appending, creating it (rw-r--r-- before the umask, as the store) when it is
// not there. Never through a symbolic link (ELOOP) and never anything but a regular file (ENODEV:
// a FIFO would block the game); returns 0 with `fd` set, or the error.
int open_for_append(const std::filesystem::path& file, int& fd);

// The reason open_for_append gave, in words ("it is a symbolic link", ...).
std::string append_problem(int error);

// Writes `bytes` as the whole of `file` (a file the user named: a report, a recording, a
// picture), created rw-r--r-- before the umask or replaced; a regular file is flushed to the disk.
// Returns 0 or the error (a full disk, a folder in its place, ...): nothing that fails passes for
// written.
int write_whole_file(const std::filesystem::path& file, std::string_view bytes);

// The reason write_whole_file gave, in words.
std::string write_problem(int error);

}  // namespace engine
