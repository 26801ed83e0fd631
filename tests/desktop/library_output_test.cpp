// What libraries and the programs the game starts print: into the game's log (or the log file),
// never onto the player's terminal.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/desktop/device.h"
#include "platform/desktop/library_chatter.h"
#include "platform/engine/log.h"

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Standard output and error of this process go to files while it lives: what reaches them is
// what a player's terminal would show.
class Terminal {
 public:
  explicit Terminal(const fs::path& dir) : out_file_(dir / "terminal.out"), err_file_(dir / "terminal.err") {
    std::fflush(stdout);
    std::fflush(stderr);
    saved_out_ = dup(STDOUT_FILENO);
    saved_err_ = dup(STDERR_FILENO);
    int out = ::open(out_file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = ::open(err_file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    ::close(out);
    ::close(err);
  }
  ~Terminal() { restore(); }
  void restore() {
    if (saved_out_ < 0) return;
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(saved_out_, STDOUT_FILENO);
    dup2(saved_err_, STDERR_FILENO);
    ::close(saved_out_);
    ::close(saved_err_);
    saved_out_ = saved_err_ = -1;
  }
  std::string out() const { return slurp(out_file_); }
  std::string err() const { return slurp(err_file_); }

 private:
  fs::path out_file_, err_file_;
  int saved_out_ = -1, saved_err_ = -1;
};

class LibraryOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("loadspot-library-output-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(LibraryOutput, WhatALibraryPrintsWhileCalledGoesIntoTheLogAsInfoLines) {
  const std::size_t from = engine::log().size();
  Terminal terminal(dir_);
  {
    desktop::LibraryChatter chatter("video");
    std::fprintf(stderr, "error: XDG_RUNTIME_DIR is invalid or not set in the environment.\n");
    const char raw[] = "a second line, written past stdio\n";
    ASSERT_EQ(write(STDERR_FILENO, raw, sizeof raw - 1), static_cast<ssize_t>(sizeof raw - 1));
  }
  std::fprintf(stderr, "the game's own message\n");
  terminal.restore();
  EXPECT_EQ(terminal.err(), "the game's own message\n") << "only what came after reached the terminal";
  const auto lines = engine::log().lines();
  ASSERT_EQ(lines.size(), from + 2);
  EXPECT_EQ(lines[from].level, engine::LogLevel::info);
  EXPECT_EQ(lines[from].text, "[engine] video: error: XDG_RUNTIME_DIR is invalid or not set in the environment.");
  EXPECT_EQ(lines[from + 1].text, "[engine] video: a second line, written past stdio");
}

// A browser started for a store page (here a stand-in for xdg-open that talks as a browser run
// as root does) writes into the file it is given, not onto the terminal, and goes on doing so
// after the game has moved on.
TEST_F(LibraryOutput, TheBrowserStartedForAPageWritesIntoTheLogFile) {
  const fs::path bin = dir_ / "bin";
  fs::create_directories(bin);
  {
    std::ofstream opener(bin / "xdg-open");
    opener << "#!/bin/sh\n"
              "echo \"opening $1\"\n"
              "echo 'Running as root without --no-sandbox is not supported.' >&2\n"
              "sleep 0.2\n"
              "echo 'still talking after the game went on' >&2\n"
              "echo done > \"$(dirname \"$0\")/finished\"\n";
  }
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (bin.string() + ":" + old_path).c_str(), 1);
  const fs::path log_file = dir_ / "loadspot.log";
  std::ofstream(log_file) << "info: before\n";

  desktop::SdlDevice device;
  device.program_output = log_file;
  bool opened = false;
  {
    Terminal terminal(dir_);
    opened = device.open_address("https://example.org/store");
    std::fprintf(stderr, "the game's own message\n");
    for (int k = 0; k < 100 && !fs::exists(bin / "finished"); ++k)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    terminal.restore();
    EXPECT_EQ(terminal.out(), "");
    EXPECT_EQ(terminal.err(), "the game's own message\n");
  }
  setenv("PATH", old_path.c_str(), 1);
  EXPECT_TRUE(opened);
  ASSERT_TRUE(fs::exists(bin / "finished")) << "the opener never ran";
  EXPECT_EQ(slurp(log_file),
            "info: before\n"
            "opening https://example.org/store\n"
            "Running as root without --no-sandbox is not supported.\n"
            "still talking after the game went on\n");
}

}  // namespace
