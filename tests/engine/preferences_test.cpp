/*
 * Exercises a key-value preferences store against real files: values written, saved and read back,
 * damaged or unreadable files, failing saves, and a writer process killed in the middle of saving.
 * Each fixture test works in a fresh temporary folder and usually follows one path: open a store
 * on a file, change it, save, then open a second store on the same file to see what reached the
 * disk. Warnings are checked through the process-wide engine log, read from a position the fixture
 * remembers. Several tests alter state of the whole process, such as resource limits, environment
 * variables or folder attributes, and put it back themselves or through the fixture's teardown.
 */
#include "platform/engine/preferences.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <system_error>

#include "platform/engine/log.h"

namespace {

namespace fs = std::filesystem;
using engine::Preferences;

// A file that cannot be opened reads as an empty string, the same as an empty file, so tests that
// must tell them apart ask fs::exists as well.
std::string read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Replaces the whole contents. The length comes from the string, so NUL bytes inside it are
// written too.
void write_bytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Comparing bit patterns tells -0.0f from 0.0f, which == calls equal, and lets a NaN match itself,
// which == never does.
uint32_t bits(float value) { return std::bit_cast<uint32_t>(value); }

// Both stores hold the same keys with the same kinds and values (floats bit for bit).
void expect_same(const Preferences& actual, const Preferences& expected) {
  // An ASSERT here leaves only this helper, not the test that called it; a caller that must stop
  // has to ask HasFatalFailure().
  ASSERT_EQ(actual.keys(), expected.keys());
  for (const std::string& key : expected.keys()) {
    SCOPED_TRACE("key " + key);
    ASSERT_EQ(actual.kind(key), expected.kind(key));
    // All three getters are asked whatever the kind is: the two that do not fit give their default
    // fallback in both stores, so they compare equal and only the fitting one tests anything.
    EXPECT_EQ(actual.get_int(key), expected.get_int(key));
    EXPECT_EQ(bits(actual.get_float(key)), bits(expected.get_float(key)));
    EXPECT_EQ(actual.get_text(key), expected.get_text(key));
  }
}

// Gives each test its own folder and store path, and a view of the log limited to what that test
// caused. The log is shared by the whole process, hence the remembered position instead of a
// cleared log.
class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "loadspot-prefs-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so it needs the string's own
    // modifiable buffer, and folder_ can only be set afterwards.
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    folder_ = name;
    file_ = folder_ / Preferences::file_name;
    log_start_ = engine::log().size();
  }

  void TearDown() override {
    // Comes first: while a folder is immutable neither its entries nor its permissions can be
    // changed, so the steps below would fail.
    for (const fs::path& folder : locked_) set_locked(folder, false);
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(folder_, ignored)) {
      // The body runs before the iterator steps into the folder, so the owner's rights are back by
      // the time its entries are listed.
      if (entry.is_directory(ignored)) fs::permissions(entry.path(), fs::perms::owner_all, ignored);
    }
    fs::permissions(folder_, fs::perms::owner_all, ignored);
    fs::remove_all(folder_, ignored);
  }

  // Warnings written to the log since the test began (or since the last call).
  std::vector<std::string> new_warnings() {
    std::vector<std::string> warnings;
    for (const engine::LogLine& line : engine::log().lines_since(log_start_)) {
      if (line.level == engine::LogLevel::warning) warnings.push_back(line.text);
    }
    // Moves the position past everything seen, other levels included, so a later call returns only
    // newer warnings. Tests also call this just to discard warnings from their preparation.
    log_start_ = engine::log().size();
    return warnings;
  }

  // Names in `folder` starting with `prefix`, sorted.
  static std::vector<std::string> names_starting(const fs::path& folder,
                                                 const std::string& prefix) {
    // Looks at the folder's direct entries only; an empty prefix lists them all. Directory order
    // is unspecified, so the names are sorted to make two listings comparable.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Makes `folder` refuse any change to its entries: read-only, or for root (who writes anywhere)
  // immutable. Returns false when the file system cannot do that.
  bool lock(const fs::path& folder) {
    if (!set_locked(folder, true)) return false;
    // Remembered only after locking worked, so that TearDown can undo it even when the test stops
    // early.
    locked_.push_back(folder);
    return true;
  }

  // Locks or unlocks through permissions for an ordinary user and through the immutable attribute
  // for root, whom permissions do not stop. Unlocking a folder twice does no harm, which matters
  // because a test may unlock one that TearDown will unlock again.
  static bool set_locked(const fs::path& folder, bool locked) {
    if (::geteuid() != 0) {
      std::error_code error;
      // Read and execute stay on, so files inside a locked folder can still be listed and opened;
      // only adding, renaming and removing entries is refused.
      fs::permissions(folder,
                      locked ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_all,
                      error);
      return !error;
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    // The present flags are read first so that only the immutable bit changes. A file system
    // without these flags, or a process lacking the right to set them, ends in false, and the
    // caller leaves out its check.
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
      flags = locked ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
      done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
  }

  fs::path folder_;
  fs::path file_;
  // Log position from which new_warnings() reads next.
  std::size_t log_start_ = 0;
  // Folders that lock() made unchangeable, for TearDown to release.
  std::vector<fs::path> locked_;
};

TEST_F(PreferencesTest, ReadGivesTheFallbackUnlessTheKeyHoldsThatKind) {
  Preferences prefs;
  prefs.set_int("i", 7);
  prefs.set_float("f", 2.5f);
  prefs.set_text("t", "x");

  struct Case {
    const char* key;
    Preferences::Kind kind;
  };
  // One key per kind plus one that is missing. For "i" the expected reads are 7, then the
  // fallbacks -1.5 and "dflt"; for "absent" all three are fallbacks.
  const Case cases[] = {{"absent", Preferences::Kind::none},
                        {"i", Preferences::Kind::integer},
                        {"f", Preferences::Kind::real},
                        {"t", Preferences::Kind::text}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(prefs.kind(c.key), c.kind);
    EXPECT_EQ(prefs.has(c.key), c.kind != Preferences::Kind::none);
    EXPECT_EQ(prefs.get_int(c.key, 42), c.kind == Preferences::Kind::integer ? 7 : 42);
    EXPECT_EQ(prefs.get_float(c.key, -1.5f), c.kind == Preferences::Kind::real ? 2.5f : -1.5f);
    EXPECT_EQ(prefs.get_text(c.key, "dflt"), c.kind == Preferences::Kind::text ? "x" : "dflt");
  }
  EXPECT_EQ(prefs.get_int("absent"), 0);
  // Compared by bits, so the default must be positive zero and not -0.0f.
  EXPECT_EQ(bits(prefs.get_float("absent")), bits(0.0f));
  EXPECT_EQ(prefs.get_text("absent"), "");
}

TEST_F(PreferencesTest, WriteReplacesTheValueAndItsKind) {
  Preferences prefs;
  ASSERT_TRUE(prefs.open(file_));
  prefs.set_int("k", 1);
  prefs.set_text("k", "one");
  EXPECT_EQ(prefs.kind("k"), Preferences::Kind::text);
  // The integer 1 was replaced by a text, so reading an integer gives the fallback: a key has one
  // value of one kind, not one value per kind.
  EXPECT_EQ(prefs.get_int("k", -1), -1);
  prefs.set_float("k", 1.0f);
  EXPECT_EQ(prefs.get_text("k", "none"), "none");
  EXPECT_EQ(prefs.keys(), std::vector<std::string>{"k"});
  ASSERT_TRUE(prefs.save());

  Preferences again;
  ASSERT_TRUE(again.open(file_));
  EXPECT_EQ(again.kind("k"), Preferences::Kind::real);
  EXPECT_EQ(again.get_float("k"), 1.0f);
}

TEST_F(PreferencesTest, KeysAreCaseSensitiveAndListedSorted) {
  Preferences prefs;
  prefs.set_int("volume", 1);
  prefs.set_int("Volume", 2);
  prefs.set_int("VOLUME", 3);
  prefs.set_int("a", 4);
  EXPECT_EQ(prefs.get_int("volume"), 1);
  EXPECT_EQ(prefs.get_int("Volume"), 2);
  EXPECT_EQ(prefs.get_int("VOLUME"), 3);
  EXPECT_FALSE(prefs.has("vOLUME"));
  // The order is by byte value: capitals come before small letters, so "VOLUME" precedes "Volume"
  // ('O' before 'o') and both precede "a".
  EXPECT_EQ(prefs.keys(), (std::vector<std::string>{"VOLUME", "Volume", "a", "volume"}));
}

TEST_F(PreferencesTest, RoundTripThroughTheFileIsExact) {
  using limits = std::numeric_limits<float>;
  // Values that careless printing or parsing would change: 0.1f has no exact binary form, the last
  // one differs from 1.0f in its lowest bit only, some are subnormal, and infinities have no JSON
  // number.
  const float floats[] = {0.1f,
                          -0.0f,
                          0.0f,
                          1.0f,
                          100.0f,
                          1e20f,
                          3.14159265f,
                          16777215.0f,
                          limits::min(),
                          limits::max(),
                          limits::lowest(),
                          limits::denorm_min(),
                          -1.17e-40f,
                          limits::epsilon(),
                          limits::infinity(),
                          -limits::infinity(),
                          std::nextafter(1.0f, 2.0f)};
  // The extremes matter for the kind as well: 2147483647 passed through a float would come back as
  // 2147483648.
  const int32_t ints[] = {
      0, -1, 1, 1 << 24, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
  // The explicit length 10 counts the NUL, 3 + 1 + 6 characters; without it the string would end
  // after "nul". The last text looks like a stored value and must stay plain text.
  const std::string texts[] = {"",
                               "plain",
                               "say \"hi\"",
                               "back\\slash and /slash",
                               "line\nbreak\ttab\r\b\f",
                               std::string("nul\0inside", 10),
                               "\x01\x1f\x7f",
                               "Ünïcødé 🚗 駐車",
                               "{\"int\": 3}"};

  Preferences written;
  ASSERT_TRUE(written.open(file_));
  for (std::size_t i = 0; i < std::size(floats); ++i)
    written.set_float("f" + std::to_string(i), floats[i]);
  for (std::size_t i = 0; i < std::size(ints); ++i)
    written.set_int("i" + std::to_string(i), ints[i]);
  for (std::size_t i = 0; i < std::size(texts); ++i)
    written.set_text("t" + std::to_string(i), texts[i]);
  // Keys need the same escaping as texts, and the empty string is a key like any other.
  for (const std::string key : {"", "key \"quoted\"", "Ключ", "a\\b", "tab\tkey"}) {
    written.set_text(key, "value of " + key);
  }
  written.set_float("nan", std::numeric_limits<float>::quiet_NaN());
  ASSERT_TRUE(written.save());

  Preferences read;
  ASSERT_TRUE(read.open(file_));
  EXPECT_TRUE(std::isnan(read.get_float("nan")));
  // NaN has many bit patterns and only being NaN is promised, which the line above checked. Taking
  // over the pattern that was read lets the bit comparison below pass for this key; the file was
  // saved before, so it is unaffected.
  written.set_float("nan", read.get_float("nan"));
  expect_same(read, written);
  // Loading values must not count as changing them, or each open would lead to a needless write.
  EXPECT_FALSE(read.dirty());
  EXPECT_TRUE(new_warnings().empty());
}

TEST_F(PreferencesTest, FileIsPlainJsonInTheStoreFormat) {
  Preferences prefs;
  ASSERT_TRUE(prefs.open(file_));
  prefs.set_int("Key", 3);
  prefs.set_float("Vol", 0.5f);
  prefs.set_float("Whole", 2.0f);
  prefs.set_text("GameId", "abc");
  ASSERT_TRUE(prefs.save());

  const std::string text = read_bytes(file_);
  const auto expected = nlohmann::json::parse(R"({"version": 1, "values": {
      "Key": {"int": 3}, "Vol": {"float": 0.5}, "Whole": {"float": 2.0}, "GameId": {"text": "abc"}}})");
  // Parsed values are compared, so the order of keys and the spacing are free. Numbers compare by
  // value, 2 equal to 2.0, which is why the kind of number needs its own check below.
  EXPECT_EQ(nlohmann::json::parse(text), expected);
  // A float stays a real number in the file (2.0, not 2), whatever reads it.
  EXPECT_TRUE(nlohmann::json::parse(text)["values"]["Whole"]["float"].is_number_float());

  // Written by hand: other order and spacing, an integer where a float is expected.
  write_bytes(file_,
              "{ \"values\" : { \"Vol\":{\"float\":1},\n\"Id\":{\"text\":\"\\u00e9\"} },"
              " \"version\":1 }");
  Preferences hand;
  ASSERT_TRUE(hand.open(file_));
  EXPECT_EQ(hand.get_float("Vol"), 1.0f);
  EXPECT_EQ(hand.get_text("Id"), "é");
}

// Each row is written as the store's file and opened. The open must fail with one warning that
// names the file, the problem and the new name; the bytes must survive under that name, and the
// store must remain usable.
TEST_F(PreferencesTest, DamagedFileIsReportedKeptAsideAndTheStoreStartsEmpty) {
  // One hundred thousand opening brackets where an integer belongs. The reader has to refuse them
  // with an ordinary report instead of exhausting the stack by descending into them.
  const std::string deep =
      std::string(R"({"version": 1, "values": {"a": {"int": )") + std::string(100000, '[');
  struct Case {
    // Also the name of the row's subfolder, so it must be unique and contain no slash.
    const char* name;
    std::string contents;
    const char* what;  // part of the report that says where and what
  };
  // The rows go from text that is no JSON, through a wrong outer shape, to wrong single values.
  // The number rows sit just past a limit: 2147483648 is one more than the largest int32_t, 1e39
  // exceeds the largest float (about 3.4e38) and 1e400 even the largest double.
  const Case cases[] = {
      {"empty", "", "empty"},
      {"blank", " \n\t", "empty"},
      {"binary junk", std::string("\x00\xff\xfe\x13junk", 8), "parse error at line 1"},
      {"cut short", R"({"version": 1, "values": {"a": {"int": 3})", "parse error"},
      {"trailing junk", R"({"version": 1, "values": {}} x)", "parse error"},
      {"invalid UTF-8", "{\"version\": 1, \"values\": {\"a\": {\"text\": \"\xc3\x28\"}}}",
       "parse error"},
      {"lone surrogate", R"({"version": 1, "values": {"a": {"text": "\ud800"}}})", "parse error"},
      {"not an object", "[1, 2]", "not an object"},
      {"no version", R"({"values": {}})", "\"version\""},
      {"no values", R"({"version": 1})", "\"values\""},
      {"newer version", R"({"version": 2, "values": {}})", "version 2"},
      {"version as text", R"({"version": "1", "values": {}})", "\"version\""},
      {"unknown member", R"({"version": 1, "values": {}, "extra": 0})", "\"extra\""},
      {"values a list", R"({"version": 1, "values": []})", "\"values\""},
      {"bare value", R"({"version": 1, "values": {"a": 3}})", R"(values."a")"},
      {"no value", R"({"version": 1, "values": {"a": {}}})", R"(values."a" holds no value)"},
      {"two values", R"({"version": 1, "values": {"a": {"int": 1, "text": "x"}}})",
       R"(values."a" holds more than one value)"},
      {"unknown kind", R"({"version": 1, "values": {"a": {"bool": true}}})", "\"bool\""},
      {"int too big", R"({"version": 1, "values": {"a": {"int": 2147483648}}})",
       R"(values."a".int: 2147483648 is out)"},
      {"int too small", R"({"version": 1, "values": {"a": {"int": -2147483649}}})",
       R"(values."a".int: -2147483649 is out)"},
      {"int past 64 bits", R"({"version": 1, "values": {"a": {"int": 99999999999999999999999}}})",
       R"(values."a".int: 99999999999999999999999 is out)"},
      {"fraction as int", R"({"version": 1, "values": {"a": {"int": 1.5}}})", R"(values."a".int)"},
      {"text as int", R"({"version": 1, "values": {"a": {"int": "3"}}})", R"(values."a".int)"},
      {"float too big", R"({"version": 1, "values": {"a": {"float": 1e39}}})",
       R"(values."a".float: 1e39 is out)"},
      {"float past double", R"({"version": 1, "values": {"a": {"float": 1e400}}})", "1e400"},
      {"word as float", R"({"version": 1, "values": {"a": {"float": "fast"}}})",
       R"(values."a".float)"},
      {"number as text", R"({"version": 1, "values": {"a": {"text": 3}}})", R"(values."a".text)"},
      {"key twice", R"({"version": 1, "values": {"a": {"int": 1}, "a": {"int": 2}}})",
       R"("a" appears twice)"},
      {"deep nesting", deep, R"(values."a".int)"},
  };

  // "preferences.json.damaged-YYYYmmdd-HHMMSS"
  const auto is_aside_name = [](const std::string& name) {
    const std::string prefix = "preferences.json.damaged-";
    // The min keeps substr from throwing when a name is shorter than the prefix; the stamp is then
    // empty and fails the length check.
    const std::string stamp = name.substr(std::min(name.size(), prefix.size()));
    const auto digits = [&](std::size_t from, std::size_t count) {
      return std::all_of(stamp.begin() + from, stamp.begin() + from + count,
                         [](char c) { return c >= '0' && c <= '9'; });
    };
    // The length test must stand before the digit tests: those index up to 15 characters (8
    // digits, a dash, 6 digits) and would run past the end of a shorter stamp.
    return name.rfind(prefix, 0) == 0 && stamp.size() == 15 && digits(0, 8) && stamp[8] == '-' &&
           digits(9, 6);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder per row, so files kept aside by earlier rows do not enter this row's count.
    const fs::path folder = folder_ / c.name;
    fs::create_directories(folder);
    const fs::path file = folder / Preferences::file_name;
    write_bytes(file, c.contents);

    Preferences prefs;
    EXPECT_FALSE(prefs.open(file));
    EXPECT_TRUE(prefs.keys().empty());
    EXPECT_FALSE(prefs.dirty());

    const auto warnings = new_warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(c.what), std::string::npos) << warnings[0];
    EXPECT_EQ(warnings[0].rfind(engine::Log::engine_prefix, 0), 0u) << warnings[0];

    EXPECT_FALSE(fs::exists(file));
    // The dot at the end leaves out the store's own name but covers a temporary file too, so a
    // count of one also shows that none was left behind.
    const auto asides = names_starting(folder, "preferences.json.");
    ASSERT_EQ(asides.size(), 1u);
    EXPECT_TRUE(is_aside_name(asides[0])) << asides[0];
    EXPECT_NE(warnings[0].find(asides[0]), std::string::npos) << warnings[0];
    // Compared inside EXPECT_TRUE, so a mismatch does not print the contents, which may be binary
    // or very long.
    EXPECT_TRUE(read_bytes(folder / asides[0]) == c.contents);

    // The store stays bound to the path after a failed open: a save writes a fresh file there and
    // leaves the damaged one beside it alone.
    prefs.set_int("a", 5);
    ASSERT_TRUE(prefs.save());
    Preferences again;
    EXPECT_TRUE(again.open(file));
    EXPECT_EQ(again.get_int("a"), 5);
    EXPECT_TRUE(read_bytes(folder / asides[0]) == c.contents);
  }
}

// Names kept aside carry a time in whole seconds, so several damaged files within one second want
// the same name. All contents must survive, including files that already hold such a name.
TEST_F(PreferencesTest, DamagedFilesKeptAsideNeverReplaceEachOther) {
  // Names already taken (by something else) for this second and the next.
  const auto stamp = [](std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return std::string(buffer);
  };
  const std::time_t now = std::time(nullptr);
  // Two seconds are covered because the clock may tick over between here and the opens below.
  for (const std::time_t when : {now, now + 1}) {
    write_bytes(folder_ / ("preferences.json.damaged-" + stamp(when)), "decoy");
  }

  std::vector<std::string> damaged = {"junk one", "junk two", "junk three"};
  for (const std::string& contents : damaged) {
    // The path is free again on each round, since the open before it moved the previous junk away.
    write_bytes(file_, contents);
    Preferences prefs;
    EXPECT_FALSE(prefs.open(file_));
  }

  std::vector<std::string> kept;
  for (const std::string& name : names_starting(folder_, "preferences.json.damaged-")) {
    kept.push_back(read_bytes(folder_ / name));
  }
  // Contents are compared instead of names, because how a clash is resolved is left open: three
  // damaged files and two decoys must make five.
  std::vector<std::string> expected = damaged;
  expected.insert(expected.end(), {"decoy", "decoy"});
  std::sort(kept.begin(), kept.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(kept, expected);
}

TEST_F(PreferencesTest, LeftoverTemporaryFileFromACrashIsIgnored) {
  Preferences prefs;
  ASSERT_TRUE(prefs.open(file_));
  prefs.set_int("a", 1);
  ASSERT_TRUE(prefs.save());
  const fs::path temporary = folder_ / "preferences.json.tmp";
  // A temporary file cut off in the middle, with a newer value for "a" and a key the real file
  // lacks. Seeing 2 or "b" later would mean it had been read.
  write_bytes(temporary, R"({"version": 1, "values": {"a": {"int": 2}, "b")");

  Preferences again;
  EXPECT_TRUE(again.open(file_));
  EXPECT_EQ(again.get_int("a"), 1);
  EXPECT_FALSE(again.has("b"));
  // Opening also clears the leftover away, without a warning.
  EXPECT_FALSE(fs::exists(temporary));
  EXPECT_TRUE(new_warnings().empty());
}

// A copy of the store read for a demo drive: the player's values come along, but nothing of the
// folder changes, whatever is written and saved, and a damaged file stays where and as it is.
TEST_F(PreferencesTest, ACopyInMemoryNeverTouchesTheFileOrItsFolder) {
  {
    Preferences player;
    ASSERT_TRUE(player.open(file_));
    player.set_int("TotalCoins", 120);
    player.set_float("MusicVolume", 0.25f);
    ASSERT_TRUE(player.save());
  }
  // An ordinary open would delete this leftover, so its survival shows that read_copy() changes
  // nothing in the folder.
  write_bytes(folder_ / "preferences.json.tmp", "left over");
  const std::string before = read_bytes(file_);
  const auto names_before = names_starting(folder_, "");

  Preferences demo;
  ASSERT_TRUE(demo.read_copy(file_));
  EXPECT_EQ(demo.get_int("TotalCoins"), 120);
  EXPECT_EQ(demo.get_float("MusicVolume"), 0.25f);
  // With no file attached, save() has nothing to write and reports success, so the changes below
  // stay in memory.
  EXPECT_TRUE(demo.file().empty());
  demo.set_int("TotalCoins", 520);
  demo.set_int("UnlockedLevels", 3);
  EXPECT_TRUE(demo.save());
  EXPECT_EQ(read_bytes(file_), before);
  EXPECT_EQ(names_starting(folder_, ""), names_before) << "the leftover of a crash is the player's game's";

  write_bytes(file_, R"({"version": 1, "values": {"a": )");
  Preferences damaged;
  EXPECT_FALSE(damaged.read_copy(file_));
  EXPECT_TRUE(damaged.keys().empty());
  EXPECT_EQ(read_bytes(file_), R"({"version": 1, "values": {"a": )");
  EXPECT_EQ(names_starting(folder_, ""), names_before);
  const auto warnings = new_warnings();
  // One warning for the whole test so far: the good copy made none and the damaged one made this
  // one.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("left as it is"), std::string::npos) << warnings[0];

  Preferences fresh;
  // A missing file is no error for a copy either; it gives an empty store.
  EXPECT_TRUE(fresh.read_copy(folder_ / "nothing-here.json"));
  EXPECT_TRUE(fresh.keys().empty());
}

// Something other than a small regular file in the store's place: a FIFO (which would block the
// start for ever), a link to /dev/zero (endless), a folder, a file far too large. Each is reported,
// moved aside whole, and the store starts empty and saves a fresh file.
TEST_F(PreferencesTest, WhatIsNoSmallRegularFileIsKeptAsideWithoutReadingIt) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* problem;
  };
  // The link counts as what it points to, a device. The huge file has 5 << 20 = 5242880 bytes,
  // above the limit of 4194304 that the report calls 4 MiB.
  const Case cases[] = {
      {"fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, "it is not a regular file"},
      {"/dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, "it is not a regular file"},
      {"folder", [](const fs::path& f) { fs::create_directory(f); }, "it is a folder"},
      {"huge", [](const fs::path& f) { std::ofstream(f) << std::string(5 << 20, ' '); }, "it is larger than 4 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every row uses the same path, so the folder is emptied first and exactly one file kept aside
    // can be expected. Removing a link leaves its target alone.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    c.make(file_);
    Preferences prefs;
    EXPECT_FALSE(prefs.open(file_));
    auto warnings = new_warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(std::string("is damaged (") + c.problem + ")"), std::string::npos) << warnings[0];
    EXPECT_EQ(names_starting(folder_, "preferences.json.damaged-").size(), 1u);
    prefs.set_int("a", 1);
    EXPECT_TRUE(prefs.save());
    Preferences again;
    EXPECT_TRUE(again.open(file_));
    EXPECT_EQ(again.get_int("a"), 1);
  }
}

// A read that fails for a passing reason (too many open files; an I/O error) says nothing about
// the file: it stays where it is, whole, and no save of that run replaces it. Once it reads again,
// its values win over what the run wrote without knowing them, and the run's new keys are added.
TEST_F(PreferencesTest, APassingReadErrorNeverMovesTheStoreAsideNorSavesOverIt) {
  struct Case {
    const char* what;
    std::function<void()> break_it;
    std::function<void()> fix_it;  // empty: it stays broken
    const char* error;
  };
  // The original limits, which both lambdas of the first row capture: one lowers a copy, the other
  // restores these.
  rlimit files{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &files), 0);
  const Case cases[] = {
      {"too many open files",
       [&] {
         rlimit few = files;
         // Descriptors must stay below this number. With 0, 1 and 2 in use the next open would
         // need 3 and fails with EMFILE. Only the soft limit drops, so it can be raised again
         // without privileges.
         few.rlim_cur = 3;
         ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
       },
       [&] { ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &files), 0); }, "Too many open files"},
      {"an I/O error",
       [&] {
         fs::remove(file_);
         // Opening this file works, but reading at offset 0 means reading unmapped address 0,
         // which gives EIO.
         fs::create_symlink("/proc/self/mem", file_);
       },
       {}, "Input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    {
      Preferences before;
      before.open(file_);
      before.set_int("TotalCoins", 5000);
      before.set_int("UnlockedLevels", 7);
      ASSERT_TRUE(before.save());
    }
    const std::string stored = read_bytes(file_);
    (void)new_warnings();

    // UBSan checks the type behind a virtual call once, through a pipe: the error texts' first
    // such call is made here, while files can still be opened.
    (void)std::generic_category().message(EMFILE);
    c.break_it();
    Preferences prefs;
    // The results are kept in variables and checked only after fix_it, because the checks read
    // files themselves and an early exit would leave the limit lowered for later tests.
    const bool opened = prefs.open(file_);
    prefs.set_int("TotalCoins", 100);  // a coin picked up from nothing
    prefs.set_int("NewKey", 1);
    const bool saved = prefs.save();
    if (c.fix_it) c.fix_it();
    EXPECT_FALSE(opened);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(prefs.dirty());
    auto warnings = new_warnings();
    // One warning from the failed open and one from the refused save.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find(std::string("cannot be read (") + c.error + "); left as it is"), std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[1].find("so it is not saved over"), std::string::npos) << warnings[1];
    EXPECT_TRUE(names_starting(folder_, "preferences.json.damaged").empty());
    // The I/O error row ends here: its file was replaced by a link, so there are no old values to
    // return to.
    if (!c.fix_it) continue;
    EXPECT_EQ(read_bytes(file_), stored);

    // The file can be read now, so this save merges first: the stored 5000 wins over the 100
    // written blindly, UnlockedLevels 7 comes back and NewKey is added. The running store takes
    // over the merged values too, as the next line checks.
    ASSERT_TRUE(prefs.save());
    EXPECT_EQ(prefs.get_int("TotalCoins"), 5000);
    Preferences after;
    ASSERT_TRUE(after.open(file_));
    EXPECT_EQ(after.get_int("TotalCoins"), 5000);
    EXPECT_EQ(after.get_int("UnlockedLevels"), 7);
    EXPECT_EQ(after.get_int("NewKey"), 1);
  }
}

// Under a file-size limit the save fails like a full disk: reported, the old file whole, the
// changes kept; the game is not ended by SIGXFSZ.
TEST_F(PreferencesTest, SaveUnderAFileSizeLimitFailsWithoutASignal) {
  {
    Preferences old;
    old.open(file_);
    old.set_text("old", "kept");
    ASSERT_TRUE(old.save());
  }
  const std::string before = read_bytes(file_);
  Preferences prefs;
  ASSERT_TRUE(prefs.open(file_));
  // Four times the 1024 bytes allowed below, so the write cannot complete.
  prefs.set_text("big", std::string(4096, 'x'));
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // Nothing but the save runs under the limit, which covers every file the process writes; the
  // result is checked once the limit is restored. The default action of SIGXFSZ would end the
  // process here.
  const bool saved_ok = prefs.save();
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
  EXPECT_FALSE(saved_ok);
  EXPECT_TRUE(prefs.dirty());
  EXPECT_EQ(read_bytes(file_), before);
  auto warnings = new_warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("File too large"), std::string::npos) << warnings[0];
  // The change was kept, so the same store can save it once there is room.
  EXPECT_TRUE(prefs.save());
}

TEST_F(PreferencesTest, DamagedFileThatCannotBeMovedAsideIsNeverOverwritten) {
  write_bytes(file_, "junk");
  // Locked after the junk is written and before the open, so the file can be read but not renamed.
  if (!lock(folder_)) GTEST_SKIP() << "cannot make a folder refuse changes here";
  Preferences prefs;
  EXPECT_FALSE(prefs.open(file_));
  auto warnings = new_warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("cannot move it aside"), std::string::npos) << warnings[0];

  prefs.set_int("a", 1);
  // The junk still holds the store's path, so the save must refuse instead of replacing it.
  EXPECT_FALSE(prefs.save());
  EXPECT_TRUE(prefs.dirty());
  EXPECT_EQ(read_bytes(file_), "junk");

  ASSERT_TRUE(set_locked(folder_, false));
  // Once the folder allows changes, this save moves the junk aside first and then writes, so both
  // contents exist afterwards.
  EXPECT_TRUE(prefs.save());
  const auto asides = names_starting(folder_, "preferences.json.damaged-");
  ASSERT_EQ(asides.size(), 1u);
  EXPECT_EQ(read_bytes(folder_ / asides[0]), "junk");
  Preferences again;
  EXPECT_TRUE(again.open(file_));
  EXPECT_EQ(again.get_int("a"), 1);
}

TEST_F(PreferencesTest, FailedSaveIsReportedOnceAndTheChangesStay) {
  // Writes a good file with the key "old" in `folder`.
  const auto save_old = [](const fs::path& folder) {
    const fs::path file = folder / Preferences::file_name;
    Preferences old;
    old.open(file);
    old.set_int("old", 1);
    old.save();
    return file;
  };
  struct Case {
    const char* name;
    // Prepares `folder` so saving to the returned file fails; nothing when it cannot here.
    std::function<std::optional<fs::path>(const fs::path& folder)> break_it;
    std::function<void(const fs::path& folder)> fix_it;
  };
  // Three ways to fail: the target folder cannot be created below a regular file, the temporary
  // name is held by a folder that is not empty and so cannot simply be removed, and the folder
  // accepts no new entries. The first row has no earlier file, the other two start from a good
  // one.
  const Case cases[] = {
      {"parent is a regular file",
       [](const fs::path& folder) {
         write_bytes(folder / "blocker", "not a folder");
         return std::optional(folder / "blocker" / "sub" / Preferences::file_name);
       },
       [](const fs::path& folder) { fs::remove(folder / "blocker"); }},
      {"temporary name taken by a folder",
       [&](const fs::path& folder) {
         const fs::path file = save_old(folder);
         fs::create_directories(folder / "preferences.json.tmp" / "inside");
         return std::optional(file);
       },
       [](const fs::path& folder) { fs::remove_all(folder / "preferences.json.tmp"); }},
      {"folder refuses changes",
       [&](const fs::path& folder) -> std::optional<fs::path> {
         // The good file must be written before the folder is locked.
         const fs::path file = save_old(folder);
         if (!lock(folder)) return std::nullopt;
         return file;
       },
       [](const fs::path& folder) { ASSERT_TRUE(set_locked(folder, false)); }},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = folder_ / c.name;
    fs::create_directories(folder);
    const std::optional<fs::path> broken = c.break_it(folder);
    if (!broken) continue;  // not possible on this file system
    const fs::path file = *broken;
    const std::string before = fs::exists(file) ? read_bytes(file) : "";

    Preferences prefs;
    prefs.open(file);
    // Discards whatever the open reported, so that the count below covers the save alone.
    new_warnings();
    prefs.set_int("new", 2);
    EXPECT_FALSE(prefs.save());
    EXPECT_TRUE(prefs.dirty());
    auto warnings = new_warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
    EXPECT_EQ(fs::exists(file) ? read_bytes(file) : "", before);

    EXPECT_FALSE(prefs.save());  // the same error again is not repeated
    EXPECT_TRUE(prefs.dirty());
    EXPECT_TRUE(new_warnings().empty());

    c.fix_it(folder);
    EXPECT_TRUE(prefs.save());
    EXPECT_FALSE(prefs.dirty());
    Preferences again;
    ASSERT_TRUE(again.open(file));
    EXPECT_EQ(again.get_int("new"), 2);
    // The old key must survive exactly where an old file existed; in the first row there was none.
    EXPECT_EQ(again.has("old"), !before.empty());
  }
}

TEST_F(PreferencesTest, SaveWritesChangesOnly) {
  Preferences memory;
  memory.set_int("a", 1);
  EXPECT_TRUE(memory.save());  // in memory only: nothing to write
  EXPECT_TRUE(fs::is_empty(folder_));

  Preferences prefs;
  ASSERT_TRUE(prefs.open(file_));
  EXPECT_FALSE(prefs.dirty());
  // Saving without changes succeeds and touches nothing.
  EXPECT_TRUE(prefs.save());
  EXPECT_FALSE(fs::exists(file_));  // a fresh store writes nothing until it changes

  prefs.set_int("a", 1);
  prefs.set_float("f", -0.0f);
  EXPECT_TRUE(prefs.dirty());
  ASSERT_TRUE(prefs.save());
  EXPECT_FALSE(prefs.dirty());
  prefs.set_int("a", 1);  // the same value again: no change
  prefs.set_float("f", -0.0f);
  EXPECT_FALSE(prefs.dirty());
  prefs.set_float("f", 0.0f);  // another float, though equal to it
  EXPECT_TRUE(prefs.dirty());

  prefs.clear();
  EXPECT_TRUE(prefs.keys().empty());
  // An emptied store is written as a file without values; the file is not removed.
  ASSERT_TRUE(prefs.save());
  Preferences again;
  ASSERT_TRUE(again.open(file_));
  EXPECT_TRUE(again.keys().empty());
  EXPECT_TRUE(fs::exists(file_));
}

TEST_F(PreferencesTest, OpeningAnotherFileKeepsUnsavedChangesOfTheFirst) {
  const fs::path other = folder_ / "other" / Preferences::file_name;
  Preferences prefs;
  ASSERT_TRUE(prefs.open(file_));
  prefs.set_int("first", 1);
  // Opening another file first saves the pending change to the old one, then starts from the new
  // file's contents, here nothing.
  ASSERT_TRUE(prefs.open(other));
  EXPECT_FALSE(prefs.has("first"));
  EXPECT_EQ(prefs.file(), other);

  Preferences first;
  ASSERT_TRUE(first.open(file_));
  EXPECT_EQ(first.get_int("first"), 1);
}

TEST_F(PreferencesTest, RefusesKeysAndTextsTheFileCannotHold) {
  Preferences prefs;
  ASSERT_TRUE(prefs.open(file_));
  prefs.set_text("name", "ok");
  // Repeats the refused writes as a game loop would, to show that the warning does not come back
  // with each frame. The byte 0xff never occurs in UTF-8, and 0xc3 at the end begins a character
  // that is not finished.
  for (int frame = 0; frame < 3; ++frame) {
    prefs.set_text("name", "bad \xff byte");
    prefs.set_int("key\xc3", 1);
  }
  // A refused write leaves the earlier value in place, and a refused key is not added.
  EXPECT_EQ(prefs.get_text("name"), "ok");
  EXPECT_EQ(prefs.keys(), std::vector<std::string>{"name"});
  const auto warnings = new_warnings();
  ASSERT_EQ(warnings.size(), 2u);  // once per key, not once per frame
  EXPECT_NE(warnings[0].find("\"name\""), std::string::npos) << warnings[0];
  // The report shows the bad byte as the readable characters \xc3, so the log line itself stays
  // valid text.
  EXPECT_NE(warnings[1].find("key\\xc3"), std::string::npos) << warnings[1];

  ASSERT_TRUE(prefs.save());
  Preferences again;
  EXPECT_TRUE(again.open(file_));
  EXPECT_EQ(again.get_text("name"), "ok");
}

TEST_F(PreferencesTest, DefaultFolderFollowsTheEnvironment) {
  const char* names[] = {"LOADSPOT_DATA_DIR", "XDG_DATA_HOME", "HOME"};
  // Copies, because the pointer getenv returns may not outlive a later setenv. An empty optional
  // stands for a variable that was not set, so it can be removed again at the end.
  std::optional<std::string> saved[3];
  for (int i = 0; i < 3; ++i) {
    if (const char* value = std::getenv(names[i])) saved[i] = value;
  }

  struct Case {
    const char* values[3];  // nullptr: not set
    const char* folder;
  };
  // The first usable variable wins: the program's own folder is taken as it is, the XDG folder
  // gets the program's name added, and HOME gets the usual path below it. An empty value counts as
  // not set, and a relative XDG path is skipped.
  const Case cases[] = {
      {{"/data/ls", "/xdg", "/home/u"}, "/data/ls"},
      {{"", "/xdg", "/home/u"}, "/xdg/loadspot"},
      {{nullptr, "/xdg", "/home/u"}, "/xdg/loadspot"},
      {{nullptr, nullptr, "/home/u"}, "/home/u/.local/share/loadspot"},
      {{nullptr, "", "/home/u"}, "/home/u/.local/share/loadspot"},
      {{nullptr, "relative/xdg", "/home/u"}, "/home/u/.local/share/loadspot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    for (int i = 0; i < 3; ++i) {
      if (c.values[i]) {
        ::setenv(names[i], c.values[i], 1);
      } else {
        ::unsetenv(names[i]);
      }
    }
    EXPECT_EQ(Preferences::default_folder({"loadspot", "LOADSPOT_DATA_DIR"}), fs::path(c.folder));
  }

  for (int i = 0; i < 3; ++i) {
    if (saved[i]) {
      ::setenv(names[i], saved[i]->c_str(), 1);
    } else {
      ::unsetenv(names[i]);
    }
  }
}

// What the writer below stores for `counter`: every key derived from it, the number of keys and
// the length of the payload changing from one save to the next.
void write_state(Preferences& prefs, int32_t counter) {
  // Without this, extra keys of a larger earlier state would remain and the state would no longer
  // follow from the counter alone.
  prefs.clear();
  prefs.set_int("counter", counter);
  std::string payload;
  // For counter 25 the payload holds 25 copies, and as 25 % 23 = 2 the extras are extra.0 = 25 and
  // extra.1 = 24. The remainders make the file grow and shrink between saves, so a mix of two
  // states would show.
  for (int32_t i = 0; i < counter % 61; ++i) payload += std::to_string(counter) + " \"é🚗\\ ";
  prefs.set_text("payload", payload);
  prefs.set_float("ratio", static_cast<float>(counter) / 7.0f);
  for (int32_t i = 0; i < counter % 23; ++i)
    prefs.set_int("extra." + std::to_string(i), counter ^ i);
}

// Saves forever (until killed), reporting each counter saved through `report`.
[[noreturn]] void run_writer(const fs::path& file, int report) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  Preferences prefs;
  // The exit codes 2, 3 and 4 tell a failed open, save or report apart in the parent's message.
  // _exit keeps the forked copy from running the test program's own exit handlers and flushing its
  // buffers.
  if (!prefs.open(file)) ::_exit(2);
  // Continues from the counter on disk, so the numbers keep rising across all the kills.
  int32_t counter = prefs.get_int("counter", 0);
  for (int saves = 0; saves < 1000000; ++saves) {
    write_state(prefs, ++counter);
    if (!prefs.save()) ::_exit(3);
    // Reported only after the save returned, so a counter in the pipe always stands for a
    // completed save. A write this small goes into a pipe whole, so the parent never reads half a
    // counter.
    if (::write(report, &counter, sizeof counter) != sizeof counter) ::_exit(4);
  }
  ::_exit(0);
}

// Linux lists one entry per thread of the process in this folder.
std::size_t thread_count() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/task")) ++count;
  return count;
}

TEST_F(PreferencesTest, KilledWhileSavingLeavesTheLastOrTheNextStateWhole) {
  ASSERT_EQ(thread_count(), 1u) << "the writer is forked; other threads could hold locks it needs";
  // The seed is put in the trace, so a failure shows which random choices led to it.
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);

  int32_t on_disk = 0;  // the counter the file held after the last kill
  for (int attempt = 0; attempt < 200; ++attempt) {
    SCOPED_TRACE("kill " + std::to_string(attempt));
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipe_ends[0]);
      // Does not return, so the child never runs the parent's part of the loop.
      run_writer(file_, pipe_ends[1]);
    }
    ::close(pipe_ends[1]);

    // Let it complete a few saves (none: kill it while it opens), then kill it a moment later.
    const int saves_before_kill = std::uniform_int_distribution<int>(0, 40)(random);
    // The writer may die before its first save, in which case the file should still hold the state
    // of the last round.
    int32_t reported = on_disk;
    bool child_alive = true;
    for (int saves = 0; saves < saves_before_kill && child_alive; ++saves) {
      pollfd ready{pipe_ends[0], POLLIN, 0};
      if (::poll(&ready, 1, 20000) != 1) break;  // stuck: killed below, the checks fail
      // The parent has closed its own writing end, so a dead writer shows as end of file, a read
      // of 0 bytes, and ends the loop.
      child_alive = ::read(pipe_ends[0], &reported, sizeof reported) == sizeof reported;
    }
    // Most delays are at most 0.6 ms, to strike close to a save; every fifth may last up to 5 ms,
    // to reach other moments.
    const int delay_us = attempt % 5 == 0 ? std::uniform_int_distribution<int>(0, 5000)(random)
                                          : std::uniform_int_distribution<int>(0, 600)(random);
    ::usleep(static_cast<useconds_t>(delay_us));
    ::kill(child, SIGKILL);
    int status = 0;
    // The child is waited for before the pipe is drained, so nothing more can arrive and the last
    // counter read is final.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Saves completed after the last read.
    for (int32_t value = 0; ::read(pipe_ends[0], &value, sizeof value) == sizeof value;) {
      reported = value;
    }
    ::close(pipe_ends[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself, status " << status;

    if (!fs::exists(file_)) {
      // No file is acceptable only while no save has ever completed.
      ASSERT_EQ(reported, 0) << "a completed save is not on the disk";
      continue;
    }
    const std::string text = read_bytes(file_);
    // Checked before the open below, which would move a damaged file aside and so hide the
    // evidence.
    ASSERT_TRUE(nlohmann::json::accept(text)) << text;
    Preferences found;
    ASSERT_TRUE(found.open(file_)) << text;
    // The fallback -1 can match neither accepted value. If save 17 was the last reported, the file
    // may hold 17, or 18 when the writer died after replacing the file but before reporting it.
    const int32_t counter = found.get_int("counter", -1);
    // The last save reported complete, or the one under way when the writer died.
    ASSERT_TRUE(counter == reported || counter == reported + 1)
        << "file holds " << counter << ", last completed save " << reported;
    // Rebuilt in memory from the counter alone, so every key of the file can be checked and not
    // just the counter.
    Preferences expected;
    write_state(expected, counter);
    expect_same(found, expected);
    // Needed because a fatal failure inside expect_same() ends only that helper; without it the
    // loop would go on killing writers.
    if (HasFatalFailure()) return;
    on_disk = counter;
  }
  // Over all rounds no open, in the writers or here, may have found a damaged file.
  EXPECT_TRUE(names_starting(folder_, "preferences.json.damaged").empty());
  EXPECT_TRUE(new_warnings().empty());
  std::cout << "[          ] " << on_disk << " saves, 200 kills\n";
}

}  // namespace
