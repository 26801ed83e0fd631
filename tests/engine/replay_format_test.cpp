// Recordings: every frame's input comes back exactly from the text, and damaged or foreign files
// are refused with the line and what is wrong.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/autopilot/replay.h"

namespace {

// The recording goes through to_text and from_text and is then compared with EXPECT_EQ, without a
// tolerance even on floats, so a text form that drops the last bit of a number fails here. The
// values are picked to be awkward to write: inexact fractions, words with blanks and quotes, and
// button paths.
TEST(ReplayFormat, FramesComeBackBitForBit) {
  autopilot::Recording r;
  r.game = "0.1.0";
  r.seed = 77;
  r.scene = "Parking";
  r.prefs = {{"int", "SelectedLevelIndexParking", "25"}, {"text", "Name with blank", "\"a \\\"b\\\"\""}};
  autopilot::FrameInput f;
  f.dt = 1.0f / 60.0f;
  f.keys = {"up", "space"};
  f.pad = true;
  f.stick = {0.1f, 0.0f};
  f.left_trigger = 0.3f;
  // This is the float directly above 0.7f, about 0.70000005. Written with six significant digits
  // it would become 0.7 and read back as the neighbour below.
  f.right_trigger = std::nextafter(0.7f, 1.0f);
  f.pad_buttons = {"a"};
  f.pointers = {{3, {10.5f, 20.25f}, true}};
  f.presses = {"/Canvas/Pause Button"};
  f.holds = {"/Canvas/Controls/Throttle"};
  f.pilot = vehicles::DriveInput{0.123456789f, 0.5f, -1.0f / 3.0f, true};
  // The second frame is left at its defaults and has no pilot. It must come back with the pilot
  // absent, not with a pilot whose controls are zero.
  r.frames = {f, autopilot::FrameInput{}};
  r.result = "won";
  r.hash = "0123456789abcdef";
  const autopilot::Recording back = autopilot::from_text(autopilot::to_text(r));
  ASSERT_EQ(back.frames.size(), 2u);
  const autopilot::FrameInput& g = back.frames[0];
  EXPECT_EQ(g.dt, f.dt);
  EXPECT_EQ(g.keys, f.keys);
  EXPECT_EQ(g.right_trigger, f.right_trigger);
  EXPECT_EQ(g.stick.x, f.stick.x);
  EXPECT_EQ(g.pointers.at(0).position.y, 20.25f);
  EXPECT_EQ(g.presses, f.presses);
  EXPECT_EQ(g.holds, f.holds);
  // The lines below dereference the optional, so the test has to stop here if the pilot was lost.
  ASSERT_TRUE(g.pilot);
  EXPECT_EQ(g.pilot->throttle, f.pilot->throttle);
  EXPECT_EQ(g.pilot->steer, f.pilot->steer);
  EXPECT_TRUE(g.pilot->handbrake);
  EXPECT_FALSE(back.frames[1].pilot);
  EXPECT_EQ(back.prefs.at(1).key, "Name with blank");
  EXPECT_EQ(back.prefs.at(1).value, r.prefs[1].value);
  EXPECT_EQ(back.seed, 77u);
  EXPECT_EQ(back.result, "won");
  EXPECT_EQ(back.hash, r.hash);
}

TEST(ReplayFormat, BlankLinesAreSkippedAndAnEmptyHashIsWrittenBack) {
  // The text mixes a line of spaces, an empty line and a lone carriage return between real lines,
  // and its end line has no hash item. The frame time 0x1p-6 is a hexadecimal float, 1/64 =
  // 0.015625 seconds.
  autopilot::Recording r =
      autopilot::from_text("loadspot-replay 1\n   \nscene Parking\n\r\nframe 0x1p-6\nend result won frames 1\n");
  EXPECT_EQ(r.frames.size(), 1u);
  EXPECT_EQ(r.hash, "");
  // The writer has to put an empty hash in a form the reader takes: the word "hash" with nothing
  // after it is refused, as the last case of the table below shows.
  const autopilot::Recording back = autopilot::from_text(autopilot::to_text(r));
  EXPECT_EQ(back.hash, "");
  EXPECT_EQ(back.result, "won");
}

// A carriage return at the end of a name used to be written bare and read back as the line's end.
TEST(ReplayFormat, NamesWithControlCharactersComeBackWhole) {
  // The control characters stand at the end of a name and in the middle of one. A bare carriage
  // return after the scene name would sit right before the newline and look like part of a "\r\n"
  // line end.
  autopilot::Recording r;
  r.scene = "Parking\r";
  r.result = "won\x7f";
  r.frames.emplace_back();
  r.frames[0].presses = {"/Canvas/\x01Pause\r"};
  const autopilot::Recording back = autopilot::from_text(autopilot::to_text(r));
  EXPECT_EQ(back.scene, r.scene);
  EXPECT_EQ(back.result, r.result);
  EXPECT_EQ(back.frames.at(0).presses, r.frames[0].presses);
}

TEST(ReplayFormat, DamagedFilesAreRefusedNamingTheLine) {
  struct Case {
    std::string text;
    const char* message;
  };
  using namespace std::string_literals;
  // The numeric cases sit just past a limit: 4294967296 is 2^32, one above the largest 32-bit
  // seed, and 2147483648 is 2^31, one above the largest int32_t. The texts with a NUL need the "s"
  // suffix, since a plain literal would be cut at the NUL when it becomes a std::string and the
  // case would test a shorter file.
  const Case cases[] = {
      {"", "not a loadspot recording"},
      {"something else\n", "1: not a loadspot recording"},
      {"loadspot-replay 9\n", "1: recording format 9; this game reads format 1"},
      {"loadspot-replay 1\nscene Parking\nframe 0x1p-6\n", "3: no end line"},
      {"loadspot-replay 1\nscene Parking\nframe 0x1p-6 wobble 3\nend result won hash 0 frames 1\n",
       "3: unknown frame item \"wobble\""},
      {"loadspot-replay 1\nscene Parking\nframe fast\nend result won hash 0 frames 1\n", "3: \"fast\" is not a number"},
      {"loadspot-replay 1\nscene Parking\nframe 0x1p-6\nend result won hash 0 frames 2\n",
       "4: the end line counts 2 frames, the file has 1"},
      {"loadspot-replay 1\nscene Parking\nframe 0x1p-6 pilot 1 0\nend result won hash 0 frames 1\n",
       "3: pilot needs more values"},
      {"loadspot-replay 1\nend result won hash 0 frames 0\n", "no scene line"},
      // Values out of range are refused, never wrapped or replayed as no input.
      {"loadspot-replay 1\nscene Parking\nframe nan\nend result won hash 0 frames 1\n",
       "3: the frame time \"nan\" is not a finite number"},
      {"loadspot-replay 1\nscene Parking\nframe 1e400\nend result won hash 0 frames 1\n",
       "3: the frame time \"1e400\" is not a finite number"},
      {"loadspot-replay 1\nscene Parking\nframe -0x1p-6\nend result won hash 0 frames 1\n",
       "3: the frame time -0x1p-6 is negative"},
      {"loadspot-replay 1\nscene Parking\nframe 0x1p-6 pad inf 0 0\nend result won hash 0 frames 1\n",
       "3: the stick \"inf\" is not a finite number"},
      {"loadspot-replay 1\nseed 4294967296\nscene Parking\nend result won hash 0 frames 0\n",
       "2: the seed 4294967296 is out of range (0 to 4294967295)"},
      {"loadspot-replay 1\nscene Parking\npref int Level 2147483648\nend result won hash 0 frames 0\n",
       "3: the value 2147483648 is out of range"},
      {"loadspot-replay 1\nscene Parking\npref float Volume loud\nend result won hash 0 frames 0\n",
       "3: \"loud\" is not a number"},
      // A NUL inside a number: the whole word is the value, not what comes before the NUL.
      {"loadspot-replay 1\nscene Parking\npref int Level 7\0 9\nend result won hash 0 frames 0\n"s,
       "3: \"7\\x00\" is not a whole number"},
      {"loadspot-replay 1\nscene Parking\nframe 0x1p-6\0\nend result won hash 0 frames 1\n"s,
       "3: \"0x1p-6\\x00\" is not a number"},
      // Words that could not be written back.
      {"loadspot-replay 1\nscene Parking\nframe 0x1p-6 press \"\\q\"\nend result won hash 0 frames 1\n",
       "3: a quoted word that is not a JSON string"},
      {"loadspot-replay 1\nscene Parking\nframe 0x1p-6 press /A\xff\nend result won hash 0 frames 1\n",
       "3: word 4 is not UTF-8 text"},
      {"loadspot-replay 1\nscene Parking\nend result won lash 0 frames 0\n", "3: unknown end item \"lash\""},
      {"loadspot-replay 1\nscene Parking\nend result won hash\n", "3: the end line's \"hash\" has no value"},
  };
  // The trace prints the whole text with a failure, as the cases share the same few checks.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      autopilot::from_text(c.text);
      // Reached only when from_text returned, so a damaged file that is accepted counts as a
      // failure and the loop goes on to the next case.
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      // A search for a part, not equality, leaves the wording around it free. An exception of
      // another type is not caught here and ends the test.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
