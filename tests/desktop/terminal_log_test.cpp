// The program as the player starts it: what reaches the terminal, what goes into the log file in
// the data folder, which start-up options the window and the headless mode honour, how levels
// are numbered on the command line, and that a demo drive and a screenshot leave the data
// folder alone.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string out, err;
};

std::string slurp(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("loadspot-terminal-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The program with `args` after --data-dir DIR/data; `env` goes before it (as for env(1)).
  Outcome run(const std::string& args, const std::string& env = "") {
    return run_raw("--data-dir '" + (dir_ / "data").string() + "' " + args, env);
  }
  Outcome run_raw(const std::string& args, const std::string& env = "") {
    std::string cmd = (env.empty() ? std::string() : "env " + env + " ") + "'" + LOADSPOT_PROGRAM + "' " + args +
                      " > '" + (dir_ / "out").string() + "' 2> '" + (dir_ / "err").string() + "'";
    Outcome r;
    int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(dir_ / "out");
    r.err = slurp(dir_ / "err");
    return r;
  }
  std::string log_file() { return slurp(dir_ / "data" / "loadspot.log"); }

  fs::path dir_;
};

TEST_F(Program, TheWindowKeepsInfoLinesOffTheTerminalAndInTheLogFile) {
  Outcome r = run("--scene CarTransfer --level 1 --frames 20");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "") << "info lines reached the terminal";
  EXPECT_EQ(r.err.find("Level No="), std::string::npos) << r.err;
  // Every line the game wrote is in the file, with its level.
  EXPECT_NE(log_file().find("info: Level No=0\n"), std::string::npos) << log_file();
}

// The window from the first scene, as a player starts it: the analytics' "BeaconApp is Ready" is
// logged at error level but asks nothing of the player, so it stays off the terminal.
TEST_F(Program, AStartShowsNothingThePlayerNeedNotActOn) {
  Outcome r = run("--frames 240");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.find("BeaconApp"), std::string::npos) << r.err;
  EXPECT_NE(log_file().find("error: BeaconApp is Ready\n"), std::string::npos) << log_file();
}

// Without a display SDL tries Wayland too, and libwayland prints its own complaint about
// XDG_RUNTIME_DIR: the terminal has the game's message alone, the library's line is in the log.
TEST_F(Program, WithoutADisplayTheTerminalHasTheGamesMessageAndNoLibraryNoise) {
  Outcome r = run("--frames 5", "-u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("xvfb-run"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("XDG_RUNTIME_DIR"), std::string::npos) << r.err;
  const std::string log = log_file();
  if (const auto at = log.find("XDG_RUNTIME_DIR"); at != std::string::npos) {
    const auto line_start = log.rfind('\n', at);
    EXPECT_EQ(log.compare(line_start == std::string::npos ? 0 : line_start + 1, 6, "info: "), 0) << log;
  }
}

TEST_F(Program, VerboseShowsEveryLineOnTheTerminal) {
  Outcome r = run("--verbose --scene CarTransfer --level 4 --frames 5");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Level No=3\n"), std::string::npos) << r.out;
}

TEST_F(Program, HeadlessPlaysTheNamedSceneAtTheNamedLevel) {
  Outcome r = run("--headless --scene Parking --level 8 --frames 3");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_NE(log_file().find("Level No Parking=7"), std::string::npos) << log_file();
}

TEST_F(Program, StartOptionsThatCannotBeHonouredAreRefusedWithAMessage) {
  struct Case {
    const char* args;
    const char* message;
  } cases[] = {
      {"--headless --scene Nowhere", "scene \"Nowhere\" is not in the build list"},
      {"--headless --level 2", "--level needs --scene NAME"},
      {"--headless --scene Main --level 2", "--level is for the mode scenes"},
      // Levels count from 1, as the level lists show them; a number outside says what they are.
      {"--headless --scene CarTransfer --level 0", "--level 0: levels count from 1, as the level lists show them: CarTransfer has levels 1 to 20"},
      {"--headless --scene BikeParking --level 51", "BikeParking has levels 1 to 50"},
      {"--scene BikeTransport --level 21 --frames 1", "BikeTransport has levels 1 to 20"},
      {"--screenshot x.png --scene Parking --level 0", "Parking has levels 1 to 50"},
      {"--autoplay --scene CarTransfer --level 0", "CarTransfer has levels 1 to 20"},
      {"--headless --level 0", "CarTransfer 1 to 20, BikeTransport 1 to 20, Parking 1 to 50, BikeParking 1 to 50"},
  };
  for (const Case& c : cases) {
    Outcome r = run(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
  }
}

TEST_F(Program, AutoplayCountsLevelsFrom1) {
  Outcome none = run_raw("autoplay --mode Parking --level 0");
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("--level 0: levels count from 1, as the level lists show them: Parking has levels 1 to 50"),
            std::string::npos)
      << none.err;
  Outcome past = run_raw("autoplay --mode CarTransfer --level 21");
  EXPECT_EQ(past.status, 2);
  EXPECT_NE(past.err.find("CarTransfer has levels 1 to 20"), std::string::npos) << past.err;
}

// Every file of a folder with its bytes and its time of change.
std::vector<std::string> snapshot(const fs::path& folder) {
  std::vector<std::string> entries;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    std::string entry = fs::relative(e.path(), folder).string() + " " +
                        std::to_string(e.last_write_time().time_since_epoch().count());
    if (e.is_regular_file()) entry += " " + slurp(e.path());
    entries.push_back(entry);
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

// A demo drive (the attract mode) and a screenshot start from the player's progress but never
// write the data folder: not the progress (the level they show, coins, unlocked levels), not the
// log. The player here was at level 6 with 120 coins.
TEST_F(Program, ADemoDriveAndAScreenshotLeaveTheDataFolderAsItIs) {
  const fs::path data = dir_ / "data";
  fs::create_directories(data);
  std::ofstream(data / "preferences.json")
      << R"({"version": 1, "values": {"SelectedLevelIndex": {"int": 5}, "TotalCoins": {"int": 120}, )"
      << R"("UnlockedLevels": {"int": 5}}})" << "\n";
  std::ofstream(data / "loadspot.log") << "info: the player's last session\n";
  const auto before = snapshot(data);
  struct Case {
    const char* what;
    std::string args;
  } cases[] = {
      {"attract mode", "--autoplay --scene CarTransfer --level 1 --frames 240"},
      {"screenshot", "--screenshot '" + (dir_ / "shot.png").string() + "' --scene CarTransfer --level 1 --frames 30"},
      {"screenshot of the menu", "--screenshot '" + (dir_ / "main.png").string() + "' --scene Main --frames 5"},
  };
  for (const Case& c : cases) {
    Outcome r = run(c.args);
    EXPECT_EQ(r.status, 0) << c.what << ": " << r.err;
    EXPECT_EQ(snapshot(data), before) << c.what << " changed the data folder";
  }
  EXPECT_TRUE(fs::exists(dir_ / "shot.png"));
  // Played for real, the same level is stored as the player's choice.
  Outcome played = run("--scene CarTransfer --level 1 --frames 5");
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_NE(slurp(data / "preferences.json").find(R"("SelectedLevelIndex": {"int": 0})"), std::string::npos)
      << slurp(data / "preferences.json");
}

TEST_F(Program, TheLogFileIsRotatedAndBounded) {
  fs::create_directories(dir_ / "data");
  {
    std::ofstream full(dir_ / "data" / "loadspot.log");
    full << std::string(1 << 20, 'x');
  }
  for (int k = 1; k <= 3; ++k) std::ofstream(dir_ / "data" / ("loadspot.log." + std::to_string(k))) << k;
  Outcome r = run("--headless --frames 2");
  ASSERT_EQ(r.status, 0) << r.err;
  // The full file became .1, the older ones moved up, the oldest was dropped.
  EXPECT_EQ(fs::file_size(dir_ / "data" / "loadspot.log.1"), std::size_t{1} << 20);
  EXPECT_EQ(slurp(dir_ / "data" / "loadspot.log.2"), "1");
  EXPECT_EQ(slurp(dir_ / "data" / "loadspot.log.3"), "2");
  EXPECT_FALSE(fs::exists(dir_ / "data" / "loadspot.log.4"));
  EXPECT_LT(fs::file_size(dir_ / "data" / "loadspot.log"), std::size_t{1} << 20);
}

}  // namespace
