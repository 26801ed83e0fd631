// The UI font: a damaged font file is refused before the rasteriser reads it, naming what is
// wrong, and the next font is taken.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/desktop/assets.h"
#include "platform/desktop/font.h"

namespace {

namespace fs = std::filesystem;

// The tests need this font at this exact path: its folder is also listed for more fonts, and
// listing a folder that does not exist throws.
const fs::path dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A file that cannot be opened gives an empty vector, not an error, so a missing file shows up
// only in the checks made on the result.
std::vector<unsigned char> bytes_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Font, SoundFontsAreTakenAndDrawn) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(fs::path(LOADSPOT_FUZZ_DIR) / "seeds" / "font"))
    if (e.path().extension() == ".ttf") files.push_back(e.path());
  for (const auto& e : fs::directory_iterator(dejavu.parent_path()))
    if (e.path().extension() == ".ttf") files.push_back(e.path());
  // Without a minimum count, folders holding no fonts would let the loop below pass having tested
  // nothing.
  ASSERT_GT(files.size(), 4u);
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    desktop::Font font;
    EXPECT_EQ(font.use(bytes_of(file)), "");
    // Ends the whole test at the first font that does not load, so the files after it are not
    // tried.
    ASSERT_TRUE(font.loaded());
    EXPECT_GT(font.width("AB?", 24), 0.0f);
    EXPECT_TRUE(font.glyph('A', 24).drawn);
  }
}

TEST(Font, DamagedFontsAreRefusedNamingWhatIsWrong) {
  const fs::path damaged = fs::path(LOADSPOT_FUZZ_DIR) / "regressions" / "font";
  struct Case {
    const char* file;
    const char* problem;
  };
  const Case cases[] = {
      {"dejavu-cut-at-1000.ttf", "ends past the file's end"},
      {"dejavu-cut-at-10000.ttf", "ends past the file's end"},
      {"dejavu-cut-at-100000.ttf", "ends past the file's end"},
      {"glyf-past-the-end.ttf", "its table \"glyf\" ends past the file's end"},
      {"directory-past-the-end.ttf", "its table directory ends past the file's end"},
      {"cmap-subtable-outside.ttf", "its character map lies outside its table"},
      {"glyph-made-of-itself.ttf", "glyph 3 is made of itself"},
      {"hmtx-too-short.ttf", "its glyph widths (\"hmtx\") end past their table"},
      {"kern-pairs-past-the-end.ttf", "its kerning is cut short"},
      {"gpos-classes-past-the-end.ttf", "its kerning is cut short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    desktop::Font font;
    const std::string problem = font.use(bytes_of(damaged / c.file));
    // Matches a part of the message, so the text around the expected words may vary.
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    EXPECT_FALSE(font.loaded());
  }
}

TEST(Font, ADamagedUiFontIsPassedOverForTheNext) {
  const fs::path root = fs::temp_directory_path() / "loadspot-font-test";
  // A run that ended at a failed ASSERT leaves its folder behind, because the removal at the end
  // is skipped.
  fs::remove_all(root);
  fs::create_directories(root / "fonts");
  const std::vector<unsigned char> whole = bytes_of(dejavu);
  // The write below reads 10000 bytes from this buffer, so it must hold more than that, both to
  // stay in bounds and to make the copy a truly cut font.
  ASSERT_GT(whole.size(), 10000u);
  // The temporary stream closes at the end of this statement, so the cut file is complete on disk
  // before the font is loaded.
  std::ofstream(root / "fonts" / "ui.ttf", std::ios::binary).write(reinterpret_cast<const char*>(whole.data()), 10000);
  desktop::Assets::instance().set_extra_roots({root});
  desktop::Assets::instance().set_source_tree(false);
  desktop::Font font;
  std::string error;
  const bool loaded = font.load(error);
  // The asset settings are shared by the whole process, so they are put back before the first
  // ASSERT that could leave the test early.
  desktop::Assets::instance().set_extra_roots({});
  desktop::Assets::instance().set_source_tree(true);
  ASSERT_TRUE(loaded) << error;
  EXPECT_NE(font.file(), root / "fonts" / "ui.ttf");
  // Must stop here when the list is empty, since front() is read next.
  ASSERT_FALSE(font.refused().empty());
  EXPECT_NE(font.refused().front().find((root / "fonts" / "ui.ttf").string() + " is not used: "), std::string::npos)
      << font.refused().front();
  EXPECT_TRUE(font.glyph('A', 24).drawn);
  fs::remove_all(root);
}

}  // namespace
