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

// A small scenario file of the engine's, for a file that exists and reads.
std::string first_engine_scenario() {
  for (const auto& e : fs::directory_iterator(LOADSPOT_SOURCE_DIR "/tests/scenarios/engine"))
    if (e.path().extension() == ".scenario") return e.path().filename().string();
  return "none";
}

// Runs the built program through the shell, one process per call, and judges it from outside by
// its exit status, its two output streams and the log file it leaves. The fixture gives each test
// its own temporary directory, which holds the captured streams and the data folder passed to the
// program. A test may plant files there first, then calls the runner, then reads the log. The log
// outlives a single run within a test, while the captured streams are overwritten by the next run.
struct Outcome {
  int status = -1;
  std::string out, err;
};

// A file that cannot be opened yields an empty string, so a missing log shows up as a failed
// search in the test, not as an error here.
std::string slurp(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time apart, and the test name
    // separates tests within one process. Leftovers under the same name are removed before the
    // directory is made.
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
  // The program with `args` as they are (a sub-command first), through the shell; `env` goes
  // before it (as for env(1)); its standard output to a full disk if asked.
  Outcome run_raw(const std::string& args, const std::string& env = "", bool output_to_full_disk = false) {
    const std::string out = output_to_full_disk ? "/dev/full" : (dir_ / "out").string();
    std::string cmd = (env.empty() ? std::string() : "env " + env + " ") + "'" + LOADSPOT_PROGRAM + "' " + args +
                      " > '" + out + "' 2> '" + (dir_ / "err").string() + "'";
    fs::remove(dir_ / "out");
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
      {"--headless --data-dir ''", "--data-dir needs a value, not an empty text"},
      {"--screenshot x.png --scene Main --size 16384x16384", "--size takes WIDTHxHEIGHT from 64x64 to 8192x8192"},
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

// Every sub-command explains itself; the files it is given are read within bounds (a folder,
// /dev/zero, a read error are each a message and status 2, not an empty file or the memory
// filled); every file it writes is checked, and a write that fails is a message and a status
// that is not 0.
TEST_F(Program, SubCommandsHelpAndCheckWhatTheyReadAndWrite) {
  const std::string data = "--assets '" LOADSPOT_SOURCE_DIR "'";
  const std::string scenario = LOADSPOT_SOURCE_DIR "/tests/scenarios/engine/" + first_engine_scenario();
  fs::create_directories(dir_ / "folder");
  const std::string folder = "'" + (dir_ / "folder").string() + "'";
  struct Case {
    std::string args;
    int status;
    std::string text;  // in the output or the errors
    bool output_to_full_disk = false;
  };
  const Case cases[] = {
      {"scenario --help", 0, "Usage:"},
      {"autoplay --help", 0, "Usage: loadspot autoplay"},
      {"replay --help", 0, "Usage: loadspot replay"},
      {"privacy --help", 0, "Usage: loadspot privacy"},
      {"privacy encipher " + folder, 2, "cannot read " + (dir_ / "folder").string() + " (it is a folder)"},
      {"privacy decipher /dev/zero", 2, "cannot read /dev/zero (it is not a regular file)"},
      {"scenario " + data + " /dev/zero", 2, "/dev/zero: cannot be read (it is not a regular file)"},
      {"scenario " + data + " /proc/self/mem", 2, "/proc/self/mem: cannot be read (Input/output error)"},
      {"replay " + data + " /dev/zero", 2, "cannot read /dev/zero (it is not a regular file)"},
      {"privacy encipher '" + scenario + "'", 1, "cannot write the output: No space left on device", true},
      {"autoplay " + data + " --mode Parking --level 1 --report /dev/full", 1,
       "cannot write the report /dev/full (No space left on device)"},
      {"autoplay " + data + " --mode Parking --level 1 --report " + folder, 1, "(it is a folder)"},
      {"autoplay " + data + " --mode Parking --level 1 --maps /dev/null", 1,
       "cannot write /dev/null/Parking-01.png (Not a directory)"},
      {"autoplay " + data + " --mode Parking --level 1 --record /dev/full", 1,
       "cannot write the recording /dev/full (No space left on device)"},
      {"--data-dir '" + (dir_ / "data").string() + "' --headless --frames 3 --record /dev/full", 1,
       "cannot write the recording /dev/full (No space left on device)"},
      {"--data-dir '" + (dir_ / "data").string() + "' --screenshot /dev/full --scene Main --frames 2", 1,
       "cannot write /dev/full (No space left on device)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Outcome r = run_raw(c.args, "", c.output_to_full_disk);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE((r.out + r.err).find(c.text), std::string::npos) << r.out << r.err;
  }
}

// The hint to start a virtual display follows only the want of a display: with one named (the
// test's own) and too few files to open, the window fails for that, said without the hint.
TEST_F(Program, TheNoDisplayHintFollowsOnlyAMissingDisplay) {
#ifdef LOADSPOT_SANITIZED
  GTEST_SKIP() << "UBSan checks the types behind virtual calls through a pipe, which too few files "
                  "to open turns into false findings";
#endif
  for (const char* limit : {"5", "7"}) {
    SCOPED_TRACE(std::string("ulimit -n ") + limit);
    const std::string script = std::string("ulimit -n ") + limit + "; exec '" + LOADSPOT_PROGRAM + "' --data-dir '" +
                               (dir_ / "data").string() + "' --frames 2";
    std::ofstream(dir_ / "few-files.sh") << script << "\n";
    const int raw =
        std::system(("sh '" + (dir_ / "few-files.sh").string() + "' 2> '" + (dir_ / "err").string() + "'").c_str());
    const std::string err = slurp(dir_ / "err");
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1) << err;
    EXPECT_NE(err.find("loadspot: the "), std::string::npos) << err;
    EXPECT_EQ(err.find("There is no display here"), std::string::npos) << err;
  }
}

// A closed terminal (SIGHUP) ends the window game as SIGTERM does: through its own ending, which
// saves the progress, and with status 0, not killed by the signal.
TEST_F(Program, AHangUpEndsTheWindowGameWithItsLastSave) {
  const fs::path data = dir_ / "data";
  const std::string script = "'" + std::string(LOADSPOT_PROGRAM) + "' --data-dir '" + data.string() +
                             "' --scene Parking --level 5 --frames 100000 & pid=$!; "
                             "for i in $(seq 200); do [ -s '" + (data / "preferences.json").string() +
                             "' ] && break; sleep 0.05; done; sleep 0.5; kill -HUP $pid; wait $pid";
  std::ofstream(dir_ / "hang-up.sh") << script << "\n";
  const int raw = std::system(("sh '" + (dir_ / "hang-up.sh").string() + "' > /dev/null 2>&1").c_str());
  ASSERT_TRUE(WIFEXITED(raw)) << raw;
  EXPECT_EQ(WEXITSTATUS(raw), 0) << "the game ended by the signal (status 128 + 1)";
  EXPECT_NE(slurp(data / "preferences.json").find("\"SelectedLevelIndexParking\": {\"int\": 4}"), std::string::npos)
      << slurp(data / "preferences.json");
}

TEST_F(Program, TheLogFileIsRotatedAndBounded) {
  fs::create_directories(dir_ / "data");
  {
    // The inner block closes the stream, so all 1,048,576 bytes are on disk before the program
    // starts.
    std::ofstream full(dir_ / "data" / "loadspot.log");
    full << std::string(1 << 20, 'x');
  }
  // Each old log holds its own number, so its content shows where it went: "1" must turn up in .2
  // and "2" in .3, while "3" disappears.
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
