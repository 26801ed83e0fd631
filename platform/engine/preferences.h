#pragma once
// The engine's preference store: small values the game keeps between sessions (volume, controls,
// the player's id, ...), saved as a human-readable JSON file.
//
// Values are 32-bit integers, 32-bit floats or texts under case-sensitive keys. Keys and texts are
// UTF-8; a write with a key or text that is not valid UTF-8 is refused (and logged), because the
// file could not hold it. Floats, including infinities and NaN, come back bit-identical (a NaN
// comes back as the default quiet NaN).
//
// Saving is durable and atomic: a crash at any moment leaves either the old or the new file whole.
// A damaged file is reported in the log, moved aside (never deleted) and the store starts empty;
// a file that cannot be read for a passing reason is left alone and not saved over.
//
// Not thread-safe: the engine uses it from the main loop only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Preferences {
 public:
  enum class Kind { none, integer, real, text };

  // In memory only: nothing touches the disk until open().
  Preferences() = default;

  // Opens the store at `file` (parent folders are created when saving) and reads the file if it
  // exists. The contents in memory are replaced by the file's; unsaved changes of a previously
  // opened file are saved to that file first. A "<file>.tmp" left over from a crash is removed.
  // A damaged file (unreadable JSON, wrong shapes, values of the wrong kind; not a regular file;
  // over the size limit) is reported once in the log with the file name and what is wrong, renamed
  // aside to "<file>.damaged-<YYYYmmdd-HHMMSS>" (with "-<n>" added when that name is taken) and the
  // store starts empty; returns false then. A file that cannot be read for a passing reason (too
  // many open files, an I/O error, no memory, no permission) is reported and left where it is; the
  // store starts empty and returns false, and no save replaces the file until it is read again:
  // each save tries, and once it reads, its values are taken, with the keys this run added that it
  // does not hold. A missing file is a fresh, empty store (returns true).
  bool open(const std::filesystem::path& file);
  // Reads the store at `file` into memory without opening it: the store stays in memory only
  // and never writes that file or its folder (a demo drive's copy of the player's store). A
  // damaged file is reported and left as it is, and the store starts empty (returns false); a
  // missing file is an empty store.
  bool read_copy(const std::filesystem::path& file);
  // The file opened last; empty for a store in memory only.
  const std::filesystem::path& file() const { return file_; }

  // The value under `key`; `fallback` when the key is absent or holds another kind.
  int32_t get_int(std::string_view key, int32_t fallback = 0) const;
  float get_float(std::string_view key, float fallback = 0.0f) const;
  std::string get_text(std::string_view key, std::string_view fallback = "") const;

  // Every write replaces the whole value, and its kind.
  void set_int(std::string_view key, int32_t value);
  void set_float(std::string_view key, float value);
  void set_text(std::string_view key, std::string_view value);

  bool has(std::string_view key) const;
  Kind kind(std::string_view key) const;
  // Every key, sorted by bytes.
  std::vector<std::string> keys() const;

  // Writes the store to its file if anything changed since the last save (the engine calls it at
  // the end of every frame). Writes "<file>.tmp", flushes it to the disk, renames it over the file
  // and flushes the folder. On failure the error is logged (once per distinct error until a save
  // works again) and the changes stay in memory so the next save tries again. A store in memory
  // only writes nothing and succeeds. Returns success.
  bool save();
  // True when there are changes the file does not have yet.
  bool dirty() const { return dirty_; }
  // How many times save() has written the file (a platform whose disk is slower to keep things,
  // such as a browser's storage, takes them further after each).
  uint64_t writes() const { return writes_; }
  // Forgets every key (a fresh install); the next save writes an empty store.
  void clear();

  // The program's own data folder: its name under the XDG data folder, and the environment
  // variable that overrides the whole path.
  struct DataFolder {
    std::string name;
    std::string override_variable;
  };
  // Where the store lives by default: $<override_variable> if set, else $XDG_DATA_HOME/<name>,
  // else $HOME/.local/share/<name>.
  static std::filesystem::path default_folder(const DataFolder& folder);
  static constexpr const char* file_name = "preferences.json";

 private:
  using Value = std::variant<int32_t, float, std::string>;

  enum class ReadResult { whole, damaged, unread };
  static ReadResult read_values(const std::filesystem::path& file,
                                std::map<std::string, Value, std::less<>>& values, std::string& problem);
  const Value* find(std::string_view key) const;
  void store(std::string_view key, Value value);
  bool accepts(std::string_view key, std::string_view text);
  void report_save_error(const std::string& message);
  bool read_again();

  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
  uint64_t writes_ = 0;
  // The damaged file could not be moved aside on open(); saving moves it first.
  bool damaged_in_place_ = false;
  // The file could not be read on open() (a passing error): it is read again before a save.
  bool unread_ = false;
  std::set<std::string> reported_save_errors_;
  std::set<std::string> refused_keys_;
};

}  // namespace engine
