// Wrapping the privacy notice into the lines its scrolling view shows.

#include <gtest/gtest.h>

#include "services/PrivacyTextScroll.h"

namespace {

TEST(WrapLines, BreaksAtBlanksLineBreaksAndLongWords) {
  struct Case {
    const char* name;
    std::string text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"fits", "short", 10, {"short"}},
      {"at a blank", "one two three", 8, {"one two", "three"}},
      {"paragraphs and an empty line", "a\n\nb\r\nc", 5, {"a", "", "b", "c"}},
      {"a word longer than the line", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"characters, not bytes", "äöü äöü", 3, {"äöü", "äöü"}},
      {"nothing", "", 5, {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(loadspot::wrap_lines(c.text, c.width), c.lines) << c.name;
}

}  // namespace
