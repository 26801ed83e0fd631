// The program as the player starts it: what reaches the terminal, what goes into the log file in
// the data folder, and which start-up options the window and the headless mode honour.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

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

  Outcome run(const std::string& args) {
    std::string cmd = std::string("'") + LOADSPOT_PROGRAM + "' --data-dir '" + (dir_ / "data").string() +
                      "' " + args + " > '" + (dir_ / "out").string() + "' 2> '" +
                      (dir_ / "err").string() + "'";
    Outcome r;
    int raw = std::system(cmd.c_str());
    // system() returns a wait status, not the exit code: exit code 2 has to be unpacked with
    // WEXITSTATUS. Anything but a normal exit becomes -1, which no test here expects.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(dir_ / "out");
    r.err = slurp(dir_ / "err");
    return r;
  }
  std::string log_file() { return slurp(dir_ / "data" / "loadspot.log"); }

  fs::path dir_;
};

TEST_F(Program, TheWindowKeepsInfoLinesOffTheTerminalAndInTheLogFile) {
  Outcome r = run("--scene CarTransfer --level 0 --frames 20");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "") << "info lines reached the terminal";
  EXPECT_EQ(r.err.find("Level No="), std::string::npos) << r.err;
  // Every line the game wrote is in the file, with its level.
  EXPECT_NE(log_file().find("info: Level No=0\n"), std::string::npos) << log_file();
}

TEST_F(Program, VerboseShowsEveryLineOnTheTerminal) {
  Outcome r = run("--verbose --scene CarTransfer --level 3 --frames 5");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Level No=3\n"), std::string::npos) << r.out;
}

TEST_F(Program, HeadlessPlaysTheNamedSceneAtTheNamedLevel) {
  Outcome r = run("--headless --scene Parking --level 7 --frames 3");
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
  };
  for (const Case& c : cases) {
    Outcome r = run(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
  }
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
