#include "platform/engine/preferences.h"

#include <fcntl.h>
#include <signal.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "platform/engine/file_read.h"
#include "platform/engine/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

using json = nlohmann::json;

void warn(const std::string& text) {
  log().warning(std::string(Log::engine_prefix) + "preferences: " + text);
}

void inform(const std::string& text) {
  log().info(std::string(Log::engine_prefix) + "preferences: " + text);
}

std::string error_text(int error) { return std::generic_category().message(error); }

// Length of the valid UTF-8 sequence at the start of `s`, 0 if it is not one (overlong forms,
// surrogates and code points past U+10FFFF are not valid).
std::size_t utf8_sequence(std::string_view s) {
  // Needs at least one byte in s, since the lead byte is read before any length check; both
  // callers loop only while text is left.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  // The range allowed for the second byte. Some lead bytes narrow it below; third and fourth bytes
  // always use the full 0x80 to 0xBF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  // Leads 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // E0 followed by less than A0 would be an overlong form, and ED followed by more than 9F would
    // be a surrogate.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    // F0 followed by less than 90 would be overlong, and F4 followed by more than 8F would pass
    // U+10FFFF.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid; this also keeps the reads below inside
  // s.
  if (s.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

bool valid_utf8(std::string_view s) {
  while (!s.empty()) {
    const std::size_t length = utf8_sequence(s);
    if (length == 0) return false;
    s.remove_prefix(length);
  }
  return true;
}

void append_hex_escape(std::string& out, const char* format, unsigned value) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, format, value);
  out += buffer;
}

// `s` as a JSON string literal. Valid UTF-8 passes through; bytes that are not (possible only in
// messages) are shown as \xNN, which is readable but not JSON.
std::string quote(std::string_view s) {
  std::string out = "\"";
  while (!s.empty()) {
    const unsigned char c = static_cast<unsigned char>(s.front());
    std::size_t length = 1;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // Control characters without a short escape of their own, which JSON does not allow raw
        // inside a string.
        if (c < 0x20) {
          append_hex_escape(out, "\\u%04x", c);
        } else if (c < 0x80) {
          out += static_cast<char>(c);
        } else if ((length = utf8_sequence(s)) != 0) {
          out.append(s.substr(0, length));
        } else {
          // The failed test above set length to 0; without this the loop would never move past the
          // bad byte.
          length = 1;
          append_hex_escape(out, "\\x%02x", c);
        }
    }
    s.remove_prefix(length);
  }
  out += '"';
  return out;
}

// Anything read from a damaged file, made safe to put in the log.
std::string printable(std::string_view s) {
  std::string out;
  for (const char ch : s) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // Valid UTF-8 is escaped here as well, unlike in quote(), so the result is pure ASCII without
    // line breaks.
    if (c < 0x20 || c >= 0x7F) {
      append_hex_escape(out, "\\x%02x", c);
    } else {
      out += ch;
    }
  }
  return out;
}

std::string float_text(float value) {
  // JSON has no numbers for NaN and the infinities, so they are written as strings, which
  // Reader::string() turns back into floats for the "float" kind. The sign and payload of a NaN
  // are not kept.
  if (std::isnan(value)) return "\"nan\"";
  if (std::isinf(value)) return value > 0 ? "\"inf\"" : "\"-inf\"";
  char buffer[64];
  // The shortest text that reads back as exactly this float.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, result.ptr);
  // Always looks like a real number ("1.0", "-0.0"), so the sign of zero survives any JSON reader.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

std::string timestamp() {
  // Local time to the second, so two calls within one second give the same text; move_aside() adds
  // a counter for that case.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
  return buffer;
}

fs::path folder_of(const fs::path& file) {
  // A bare file name has an empty parent path, which cannot be opened or created as a folder, so
  // the current folder is named explicitly.
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

fs::path with_suffix(const fs::path& file, std::string_view suffix) {
  fs::path result = file;
  // Appends to the file name itself, where the / operator would add a path component: "prefs"
  // becomes "prefs.tmp" in the same folder.
  result += std::string(suffix);
  return result;
}

// Flushes a folder's entries (a rename in it) to the disk. Returns 0 or the error.
int sync_folder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = 0;
  // Some file systems cannot sync a folder; there is nothing better to do on those.
  if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) error = errno;
  ::close(fd);
  return error;
}

// Renames `from` to `to` unless `to` exists. Returns 0, EEXIST or the error.
int rename_no_replace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
  // The kernel checks and renames in one step, so no file can appear at the target in between.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // These three errors mean that the flag is not supported here and lead to the fallback. Others,
  // EEXIST included, are final answers.
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
#endif
  // The file system cannot refuse to replace: check first (only this process moves these files).
  struct stat info {};
  // lstat() does not follow links, so even a link that points nowhere counts as an existing
  // target.
  if (::lstat(to.c_str(), &info) == 0) return EEXIST;
  if (::rename(from.c_str(), to.c_str()) != 0) return errno;
  return 0;
}

// The outcome of move_aside(): either a path with error 0, or an empty path with the error number.
struct Moved {
  fs::path aside;  // where the file is now, when error == 0
  int error = 0;
};

// Moves a damaged file aside to "<file>.damaged-<time>", never replacing an earlier one.
Moved move_aside(const fs::path& file) {
  const std::string base = file.string() + ".damaged-" + timestamp();
  // Files damaged within the same second share the base name, so the first gets it plain, the next
  // "-1", then "-2". The limit ends the search with EEXIST.
  for (int counter = 0; counter < 10000; ++counter) {
    const fs::path aside =
        counter == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(counter));
    const int error = rename_no_replace(file, aside);
    if (error == EEXIST) continue;
    if (error != 0) return {{}, error};
    sync_folder(folder_of(file));
    return {aside, 0};
  }
  return {{}, EEXIST};
}

// The largest store read: far above what the game keeps (a few hundred bytes), far below what
// would hurt to hold in memory.
constexpr std::size_t max_file_size = 4 << 20;

// Writes all of `text` to `fd`. Returns 0 or the error.
int write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    // write() may take only part of the text, so the loop drops what was written and goes on with
    // the rest.
    const ssize_t count = ::write(fd, text.data(), text.size());
    if (count < 0) {
      // A signal came before anything was written; the same bytes are tried again.
      if (errno == EINTR) continue;
      return errno;
    }
    text.remove_prefix(static_cast<std::size_t>(count));
  }
  return 0;
}

// Reads the store's file format, checking its shape as it goes:
//   {"version": 1, "values": {"Key": {"int": 3}, "Vol": {"float": 0.5}, "Id": {"text": "abc"}}}
// The first problem stops the reading and is kept in `problem`.
class Reader {
 public:
  using Values = std::map<std::string, std::variant<int32_t, float, std::string>, std::less<>>;

  // Holds a reference, so the map must outlive the reader. Entries are added while parsing goes
  // on, and after a failure it may hold the ones that came before the problem.
  explicit Reader(Values& values) : values_(values) {}

  // Empty until something fails.
  const std::string& problem() const { return problem_; }

  // Like the other callbacks, this returns false to make sax_parse() stop at once. null, booleans,
  // lists and binary data have no place in the format.
  bool null() { return unexpected("null"); }
  bool boolean(bool value) { return unexpected(value ? "true" : "false"); }
  // The parser reports integers with a minus sign here and the rest through number_unsigned(). A
  // "-0" arrives as 0 and so does not count as negative.
  bool number_integer(json::number_integer_t value) { return whole_number(value, value < 0); }
  bool number_unsigned(json::number_unsigned_t value) { return whole_number(value, false); }
  bool number_float(json::number_float_t, const json::string_t& text) {
    // The parser also delivers integers too long for 64 bits as floats. Text without a point or
    // exponent, such as 99999999999999999999, is therefore a whole number and gets a message about
    // range rather than type.
    const bool whole = text.find_first_of(".eE") == std::string::npos;
    if (at_ == At::entry_value && kind_ == "float") {
      float value = 0.0f;
      // Reads the original text instead of narrowing the parser's double, which would round twice
      // and could miss the exact float that float_text() wrote.
      const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
      if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return fail(where() + ": " + printable(text) + " is out of the float range");
      }
      return accept(value);
    }
    if (at_ == At::entry_value && kind_ == "int" && whole) {
      return fail(where() + ": " + printable(text) + " is out of the 32-bit integer range");
    }
    if (at_ == At::version && whole) return fail("unsupported version " + printable(text));
    return unexpected(whole ? "a number" : "a real number");
  }
  bool string(json::string_t& text) {
    if (at_ != At::entry_value) return unexpected("a text");
    if (kind_ == "text") return accept(text);
    // The three names that float_text() writes for values JSON numbers cannot express; other
    // strings are refused for a float.
    if (kind_ == "float") {
      if (text == "inf") return accept(std::numeric_limits<float>::infinity());
      if (text == "-inf") return accept(-std::numeric_limits<float>::infinity());
      if (text == "nan") return accept(std::numeric_limits<float>::quiet_NaN());
    }
    return unexpected("a text");
  }
  bool binary(json::binary_t&) { return unexpected("binary data"); }

  bool start_object(std::size_t) {
    // An object may begin in three places only: the file itself, the "values" member and a single
    // entry.
    switch (at_) {
      case At::top_start:
        at_ = At::top_member;
        return true;
      case At::values_start:
        at_ = At::values_member;
        return true;
      case At::entry_start:
        at_ = At::entry_member;
        return true;
      default:
        return unexpected("an object");
    }
  }
  bool end_object() {
    switch (at_) {
      case At::top_member:
        // Checked at the closing brace because the two members may come in either order.
        if (!seen_version_) return fail("there is no \"version\"");
        if (!seen_values_) return fail("there are no \"values\"");
        at_ = At::done;
        return true;
      case At::values_member:
        at_ = At::top_member;
        return true;
      case At::entry_member:
        // Reached for an entry written as {}, whose brace closes before a kind was named.
        return fail(where() + " holds no value");
      case At::entry_end:
        at_ = At::values_member;
        return true;
      default:
        return fail("unexpected end of an object");
    }
  }
  bool start_array(std::size_t) { return unexpected("a list"); }
  bool end_array() { return unexpected("the end of a list"); }

  bool key(json::string_t& name) {
    switch (at_) {
      case At::top_member:
        if (name == "version") {
          if (seen_version_) return fail("\"version\" appears twice");
          seen_version_ = true;
          at_ = At::version;
          return true;
        }
        if (name == "values") {
          if (seen_values_) return fail("\"values\" appears twice");
          seen_values_ = true;
          at_ = At::values_start;
          return true;
        }
        return fail("unexpected member " + quote(name) + " (expected \"version\" and \"values\")");
      case At::values_member:
        // Finished entries are already in the map, so a repeated key is found here and refused
        // instead of one value silently winning.
        if (values_.count(name) != 0) return fail("the key " + quote(name) + " appears twice");
        key_ = name;
        at_ = At::entry_start;
        return true;
      case At::entry_member:
        if (name != "int" && name != "float" && name != "text") {
          return fail(where() + " has the unknown kind " + quote(name) +
                      " (expected \"int\", \"float\" or \"text\")");
        }
        kind_ = name;
        at_ = At::entry_value;
        return true;
      // An entry has exactly one kind, so {"int": 3, "float": 0.5} stops at "float".
      case At::entry_end:
        return fail(where() + " holds more than one value");
      default:
        return fail("unexpected member " + quote(name));
    }
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
    // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." without the tag.
    std::string_view text = error.what();
    if (const auto end = text.find("] ");
        !text.empty() && text.front() == '[' && end != text.npos) {
      // Skips the closing bracket and the space after it, so the message starts with the
      // description.
      text.remove_prefix(end + 2);
    }
    // The parser's message can quote raw bytes from the file, so it is escaped before it reaches
    // the log.
    problem_ = printable(text);
    return false;
  }

 private:
  // What the reader expects next. For {"version": 1, "values": {"Key": {"int": 3}}} it goes
  // top_start, top_member, version, top_member, values_start, values_member, entry_start,
  // entry_member, entry_value, entry_end, values_member, top_member, done. The callbacks decide by
  // this state alone whether an item is allowed.
  enum class At {
    top_start,
    top_member,
    version,
    values_start,
    values_member,
    entry_start,
    entry_member,
    entry_value,
    entry_end,
    done
  };

  // Names the place for messages, such as values."Key" for an entry or values."Key".int once its
  // kind is known.
  std::string where() const {
    std::string place = "values." + quote(key_);
    if (at_ == At::entry_value) place += "." + kind_;
    return place;
  }

  bool fail(std::string problem) {
    problem_ = std::move(problem);
    return false;
  }

  // Words the message by the current state, so callers say only what was found. It always returns
  // false, which lets callbacks return it directly.
  bool unexpected(const std::string& what) {
    switch (at_) {
      case At::top_start:
        return fail("the file holds " + what + ", not an object");
      case At::version:
        return fail("\"version\" is " + what + ", not a whole number");
      case At::values_start:
        return fail("\"values\" is " + what + ", not an object");
      case At::entry_start:
        return fail(where() + " is " + what + ", not an object like {\"int\": 3}");
      case At::entry_value: {
        const char* wanted = kind_ == "int"     ? "an integer"
                             : kind_ == "float" ? "a number"
                                                : "a text";
        return fail(where() + " is " + what + ", not " + wanted);
      }
      default:
        return fail("unexpected " + what);
    }
  }

  template <typename Number>
  bool whole_number(Number value, bool negative) {
    if (at_ == At::version) {
      // Only version 1 is read; afterwards the reader is back among the top members.
      if (value != 1) return fail("unsupported version " + std::to_string(value));
      at_ = At::top_member;
      return true;
    }
    if (at_ != At::entry_value) return unexpected("a number");
    // A float written without a point is welcome: {"float": 3} gives 3.0.
    if (kind_ == "float") return accept(static_cast<float>(value));
    if (kind_ != "int") return unexpected("a number");
    // Each sign is compared in its own type, because an unsigned value above the int64_t range
    // would turn negative in a signed comparison. -2147483648 and 2147483647 still fit; 2147483648
    // does not.
    const bool fits = negative ? static_cast<int64_t>(value) >= std::numeric_limits<int32_t>::min()
                               : static_cast<uint64_t>(value) <=
                                     static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    if (!fits) {
      return fail(where() + ": " + std::to_string(value) + " is out of the 32-bit integer range");
    }
    return accept(static_cast<int32_t>(value));
  }

  template <typename Value>
  bool accept(Value value) {
    // The key is known to be new, since key() refused duplicates. The value's C++ type picks the
    // variant member, so callers must pass exactly int32_t, float or std::string.
    values_.emplace(key_, std::move(value));
    at_ = At::entry_end;
    return true;
  }

  Values& values_;
  At at_ = At::top_start;
  bool seen_version_ = false;
  bool seen_values_ = false;
  // The entry being read and its kind, set by key() and used when the value arrives.
  std::string key_;
  std::string kind_;
  std::string problem_;
};

}  // namespace

// Reads the store at `file` into `values`: whole (or no file: a fresh install), damaged (what is
// wrong in `problem`), or unread for a passing reason (too many open files, an I/O error, no
// memory, no permission: the file may be whole; the reason in `problem`).
Preferences::ReadResult Preferences::read_values(const fs::path& file,
                                                 std::map<std::string, Value, std::less<>>& values,
                                                 std::string& problem) {
  std::string contents;
  if (const int error = read_regular_file(file, max_file_size, contents); error == ENOENT) {
    return ReadResult::whole;  // a fresh install
  } else if (error == ENODEV) {
    problem = "it is not a regular file";
  } else if (error == EISDIR) {
    problem = "it is a folder";
  } else if (error == EFBIG) {
    problem = "it is larger than " + std::to_string(max_file_size >> 20) + " MiB";
  } else if (error != 0) {
    problem = error_text(error);
    return ReadResult::unread;
  } else if (contents.find_first_not_of(" \t\r\n") == std::string::npos) {
    problem = "the file is empty";
  } else {
    Reader::Values read;
    Reader reader(read);
    if (json::sax_parse(contents, &reader)) {
      values = std::move(read);
      return ReadResult::whole;
    }
    problem = reader.problem().empty() ? "unreadable" : reader.problem();
  }
  return ReadResult::damaged;
}

bool Preferences::read_copy(const fs::path& file) {
  if (!file_.empty() && dirty_) save();
  file_.clear();
  values_.clear();
  dirty_ = false;
  damaged_in_place_ = false;
  unread_ = false;
  std::string problem;
  const ReadResult result = read_values(file, values_, problem);
  if (result == ReadResult::whole) return true;
  values_.clear();
  warn(file.string() + (result == ReadResult::unread ? " cannot be read (" : " is damaged (") + problem +
       "); left as it is; starting with no preferences");
  return false;
}

bool Preferences::open(const fs::path& file) {
  // Changes meant for the file opened before are not dropped.
  if (!file_.empty() && dirty_) save();

  file_ = file;
  values_.clear();
  dirty_ = false;
  damaged_in_place_ = false;
  unread_ = false;
  reported_save_errors_.clear();

  // A save cut short by a crash; the file itself is whole.
  std::error_code ignored;
  fs::remove(with_suffix(file_, ".tmp"), ignored);

  std::string problem;
  const ReadResult result = read_values(file_, values_, problem);
  if (result == ReadResult::whole) return true;
  if (result == ReadResult::unread) {
    // The file may be whole: it stays where it is and is not saved over until it can be read
    // again.
    values_.clear();
    unread_ = true;
    warn(file_.string() + " cannot be read (" + problem +
         "); left as it is, and not saved over until it can be read again");
    return false;
  }

  const Moved moved = move_aside(file_);
  if (moved.error == 0) {
    warn(file_.string() + " is damaged (" + problem + "); kept it as " + moved.aside.string() +
         "; starting with no preferences");
  } else {
    // It is not overwritten: saving moves it aside first.
    damaged_in_place_ = true;
    warn(file_.string() + " is damaged (" + problem + "); cannot move it aside (" +
         error_text(moved.error) + "); starting with no preferences");
  }
  return false;
}

// Returns a pointer into the map, valid only as long as the entry stays; replacing the whole map
// ends it.
const Preferences::Value* Preferences::find(std::string_view key) const {
  const auto found = values_.find(key);
  return found == values_.end() ? nullptr : &found->second;
}

// Kinds are not converted: a key stored as a float gives the fallback here, just as a missing key
// does. The other getters follow the same rule.
int32_t Preferences::get_int(std::string_view key, int32_t fallback) const {
  const Value* value = find(key);
  const auto* number = value ? std::get_if<int32_t>(value) : nullptr;
  return number ? *number : fallback;
}

float Preferences::get_float(std::string_view key, float fallback) const {
  const Value* value = find(key);
  const auto* number = value ? std::get_if<float>(value) : nullptr;
  return number ? *number : fallback;
}

std::string Preferences::get_text(std::string_view key, std::string_view fallback) const {
  const Value* value = find(key);
  const auto* text = value ? std::get_if<std::string>(value) : nullptr;
  return text ? *text : std::string(fallback);
}

// Keeps text that is not UTF-8 out of the map. quote() would write such bytes as \xNN, which is
// not JSON, and the whole file would then be refused at the next open().
bool Preferences::accepts(std::string_view key, std::string_view text) {
  const char* problem = !valid_utf8(key)    ? "the key is not valid UTF-8"
                        : !valid_utf8(text) ? "the text is not valid UTF-8"
                                            : nullptr;
  if (!problem) return true;
  // Once per key: a caller may repeat the write every frame.
  if (refused_keys_.insert(std::string(key)).second) {
    warn("refused to store " + quote(key) + ": " + problem);
  }
  return false;
}

void Preferences::store(std::string_view key, Value value) {
  const auto found = values_.find(key);
  if (found == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    const Value& old = found->second;
    // Floats are compared by their bits. With ==, a NaN would differ from itself and mark the
    // store dirty on each write, while a change from 0.0 to -0.0 would be missed. A different
    // index means the kind changed, which counts as a change too.
    const bool same =
        old.index() == value.index() &&
        (std::holds_alternative<float>(old) ? std::bit_cast<uint32_t>(std::get<float>(old)) ==
                                                  std::bit_cast<uint32_t>(std::get<float>(value))
                                            : old == value);
    // Leaves dirty_ alone, so writing the same value over and over causes no disk writes.
    if (same) return;
    found->second = std::move(value);
  }
  dirty_ = true;
}

void Preferences::set_int(std::string_view key, int32_t value) {
  // A number has no text to check, so an empty one, which is valid, stands in.
  if (accepts(key, {})) store(key, value);
}

void Preferences::set_float(std::string_view key, float value) {
  if (accepts(key, {})) store(key, value);
}

void Preferences::set_text(std::string_view key, std::string_view value) {
  if (accepts(key, value)) store(key, std::string(value));
}

bool Preferences::has(std::string_view key) const { return find(key) != nullptr; }

Preferences::Kind Preferences::kind(std::string_view key) const {
  const Value* value = find(key);
  if (!value) return Kind::none;
  if (std::holds_alternative<int32_t>(*value)) return Kind::integer;
  if (std::holds_alternative<float>(*value)) return Kind::real;
  return Kind::text;
}

std::vector<std::string> Preferences::keys() const {
  std::vector<std::string> result;
  result.reserve(values_.size());
  // The names are copied in the map's sorted order, so a caller may change the preferences while
  // going through them.
  for (const auto& entry : values_) result.push_back(entry.first);
  return result;
}

// The file keeps its old contents until the next save(), which then writes an empty "values"
// object.
void Preferences::clear() {
  values_.clear();
  dirty_ = true;
}

// Logs each distinct message once, since saving may be retried often. The set is emptied by a
// successful save and by open().
void Preferences::report_save_error(const std::string& message) {
  if (reported_save_errors_.insert(message).second) {
    warn("cannot save " + file_.string() + ": " + message +
         "; the changes are kept and saving is tried again");
  }
}

bool Preferences::read_again() {
  std::string contents;
  const int error = read_regular_file(file_, max_file_size, contents);
  if (error == ENOENT) {
    unread_ = false;  // gone meanwhile: nothing on the disk to keep
    return true;
  }
  if (error == ENODEV || error == EISDIR || error == EFBIG) {
    damaged_in_place_ = true;  // moved aside whole by the save
    unread_ = false;
    return true;
  }
  if (error != 0) {
    report_save_error("cannot read it (" + error_text(error) + "), so it is not saved over");
    return false;
  }
  Reader::Values read;
  Reader reader(read);
  if (contents.find_first_not_of(" \t\r\n") == std::string::npos || !json::sax_parse(contents, &reader)) {
    damaged_in_place_ = true;
    unread_ = false;
    return true;
  }
  // What the file holds is the player's progress: it wins over what this run wrote without
  // knowing it (a counter raised from nothing). Keys the file does not hold are added.
  for (auto& [key, value] : values_) read.emplace(key, std::move(value));
  values_ = std::move(read);
  unread_ = false;
  inform("read " + file_.string() + " again; its values are kept, with this run's new keys added");
  return true;
}

bool Preferences::save() {
  if (!dirty_ || file_.empty()) return true;
  // A file-size limit (ulimit -f) must make a write fail, not end the game with SIGXFSZ.
  static const bool size_signal_ignored = [] {
    struct sigaction current {};
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
      ::signal(SIGXFSZ, SIG_IGN);
    return true;
  }();
  (void)size_signal_ignored;

  if (unread_ && !read_again()) return false;

  if (damaged_in_place_) {
    const Moved moved = move_aside(file_);
    if (moved.error != 0 && moved.error != ENOENT) {
      report_save_error("the damaged file is still there and cannot be moved aside (" +
                        error_text(moved.error) + ")");
      return false;
    }
    damaged_in_place_ = false;
    if (moved.error == 0)
      inform("kept the damaged " + file_.string() + " as " + moved.aside.string());
  }

  std::string text = "{\n  \"version\": 1,\n  \"values\": {";
  const char* separator = "\n    ";
  for (const auto& [key, value] : values_) {
    text += separator;
    separator = ",\n    ";
    text += quote(key);
    if (const auto* number = std::get_if<int32_t>(&value)) {
      text += ": {\"int\": " + std::to_string(*number) + "}";
    } else if (const auto* real = std::get_if<float>(&value)) {
      text += ": {\"float\": " + float_text(*real) + "}";
    } else {
      text += ": {\"text\": " + quote(std::get<std::string>(value)) + "}";
    }
  }
  text += values_.empty() ? "}\n}\n" : "\n  }\n}\n";

  const fs::path folder = folder_of(file_);
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    report_save_error("cannot create the folder " + folder.string() + ": " + error.message());
    return false;
  }

  const fs::path temporary = with_suffix(file_, ".tmp");
  const auto failed = [&](const std::string& step, int code) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    report_save_error(step + ": " + error_text(code));
    return false;
  };

  // A fresh file of this process's own: never through a link or into a file someone else put
  // there (whatever has the temporary's name is removed, not written into).
  int fd = -1, open_error = 0;
  for (int attempt = 0; attempt < 3; ++attempt) {
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    open_error = errno;
    if (fd >= 0 || open_error != EEXIST) break;
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
      open_error = errno;
      break;
    }
  }
  if (fd < 0) return failed("cannot create " + temporary.string(), open_error);
  int code = write_all(fd, text);
  if (code != 0) {
    ::close(fd);
    return failed("cannot write " + temporary.string(), code);
  }
  if (::fsync(fd) != 0) {
    code = errno;
    ::close(fd);
    return failed("cannot flush " + temporary.string() + " to the disk", code);
  }
  if (::close(fd) != 0) return failed("cannot write " + temporary.string(), errno);
  if (::rename(temporary.c_str(), file_.c_str()) != 0) {
    return failed("cannot replace " + file_.string(), errno);
  }
  // The new file is in place; it is only safe once the folder's entry is on the disk too.
  if (const int folder_error = sync_folder(folder); folder_error != 0) {
    report_save_error("cannot flush the folder " + folder.string() + ": " +
                      error_text(folder_error));
    return false;
  }

  dirty_ = false;
  ++writes_;
  if (!reported_save_errors_.empty()) {
    reported_save_errors_.clear();
    inform("saved " + file_.string() + " again");
  }
  return true;
}

// Tries the override variable, XDG_DATA_HOME, HOME, the user's passwd entry and finally the
// current folder. It only builds a path; save() creates the folder when needed.
fs::path Preferences::default_folder(const DataFolder& folder) {
  const auto variable = [](const char* name) -> std::string {
    const char* value = std::getenv(name);
    // An unset variable and an empty one are treated alike, and getenv()'s null never reaches
    // std::string.
    return value ? value : "";
  };
  // The override is taken as the complete folder; folder.name is not added to it, unlike in the
  // cases below.
  if (const std::string data = variable(folder.override_variable.c_str()); !data.empty())
    return data;
  // A relative XDG_DATA_HOME is invalid and ignored.
  if (const std::string xdg = variable("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') {
    return fs::path(xdg) / folder.name;
  }
  std::string home = variable("HOME");
  if (home.empty()) {
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    // getpwuid_r() returns 0 even when the user has no entry, so found must be checked too. The
    // strings in entry point into buffer, so pw_dir is copied to home before this block ends.
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found &&
        found->pw_dir) {
      home = found->pw_dir;
    }
  }
  if (home.empty()) {
    warn("no home folder is known (HOME is not set); keeping preferences in ./" + folder.name);
    // A relative path, so where the preferences end up depends on the working directory.
    return folder.name;
  }
  return fs::path(home) / ".local" / "share" / folder.name;
}

}  // namespace engine
