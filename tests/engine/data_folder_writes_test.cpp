// The files the game writes in its data folder (the store's temporary, the log, the events
// file) are never written through a symbolic link it did not make, nor into a FIFO: whatever a
// link points at stays as it was. The log is created with the store's permissions.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/analytics/analytics.h"
#include "platform/engine/log_file.h"
#include "platform/engine/preferences.h"

namespace {

namespace fs = std::filesystem;

std::string read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DataFolderWrites : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("loadspot-writes-" + std::to_string(::getpid()));
    outside_ = folder_.string() + "-outside";
    fs::remove_all(folder_);
    fs::remove_all(outside_);
    fs::create_directories(folder_);
    fs::create_directories(outside_);
    std::ofstream(outside_ / "target") << "not the game's";
  }
  void TearDown() override {
    fs::remove_all(folder_);
    fs::remove_all(outside_);
  }
  fs::path folder_, outside_;
};

TEST_F(DataFolderWrites, NothingIsWrittenThroughALinkInTheDataFolder) {
  struct Case {
    const char* name;  // the link's name in the data folder
    std::function<bool(const fs::path& folder)> write;  // true when the game's write went ahead
  };
  const Case cases[] = {
      // A link named as the store's temporary that appears while the game runs.
      {"preferences.json.tmp",
       [](const fs::path& folder) {
         engine::Preferences prefs;
         prefs.open(folder / engine::Preferences::file_name);
         prefs.set_int("TotalCoins", 100);
         return prefs.save();
       }},
      {"loadspot.log",
       [](const fs::path& folder) {
         engine::LogFile log;
         const bool opened = log.open(folder / engine::LogFile::file_name);
         log.write({engine::LogLevel::warning, "a line"});
         return opened;
       }},
      {"analytics.jsonl",
       [](const fs::path& folder) {
         analytics::Analytics sdk;
         sdk.set_folder(folder);
         try {
           sdk.log_event("level_start");
         } catch (const analytics::AnalyticsError&) {
           return false;
         }
         return true;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const fs::path& target : {outside_ / "target", outside_ / "made"}) {
      fs::remove(folder_ / c.name);
      fs::create_symlink(target, folder_ / c.name);
      const bool wrote = c.write(folder_);
      EXPECT_EQ(read_bytes(outside_ / "target"), "not the game's");
      EXPECT_FALSE(fs::exists(outside_ / "made")) << "a file was created through the link";
      // The store replaces the link it did not make with a file of its own; the log and the
      // events file refuse it.
      if (std::string(c.name) == "preferences.json.tmp") {
        EXPECT_TRUE(wrote);
        EXPECT_NE(read_bytes(folder_ / engine::Preferences::file_name).find("TotalCoins"), std::string::npos);
      } else {
        EXPECT_FALSE(wrote);
        EXPECT_TRUE(fs::is_symlink(folder_ / c.name));
      }
    }
  }
}

TEST_F(DataFolderWrites, AFifoInPlaceOfTheLogIsRefusedAtOnceAndTheLogHasTheStoresPermissions) {
  const fs::path log_file = folder_ / engine::LogFile::file_name;
  ASSERT_EQ(::mkfifo(log_file.c_str(), 0644), 0);
  {
    engine::LogFile log;
    EXPECT_FALSE(log.open(log_file));  // returns: does not wait for a reader
  }
  fs::remove(log_file);
  const mode_t before = ::umask(0);
  {
    engine::LogFile log;
    EXPECT_TRUE(log.open(log_file));
    log.write({engine::LogLevel::info, "a line"});
  }
  engine::Preferences prefs;
  prefs.open(folder_ / engine::Preferences::file_name);
  prefs.set_int("a", 1);
  EXPECT_TRUE(prefs.save());
  ::umask(before);
  const auto mode = [](const fs::path& f) { return fs::status(f).permissions(); };
  EXPECT_EQ(mode(log_file), fs::perms(0644));
  EXPECT_EQ(mode(log_file), mode(folder_ / engine::Preferences::file_name));
}

}  // namespace
