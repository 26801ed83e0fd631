#pragma once
// Checking a TrueType file before stb_truetype reads it. stb_truetype trusts every offset and
// count in the file: a font cut short, or one whose tables point past its end, makes it read
// outside the file. This walks every table and record it reads (the table directory, the
// character map it picks, the glyph locations and outlines, the metrics, the kerning pairs) and
// checks each against the file's size, so that a font that passes is read within its bytes.

#include <cstddef>
#include <string>

namespace desktop {

// Glyphs built from more parts than this, or nested deeper, are refused (the rasteriser keeps a
// whole outline in memory and follows parts by recursion).
inline constexpr int font_most_outline_points = 20000;
inline constexpr int font_deepest_parts = 8;

// What is wrong with the font in `data` ("its table directory ends past the file's end", ...),
// or an empty text when stb_truetype can read all of it within its `size` bytes.
std::string font_problem(const unsigned char* data, std::size_t size);

}  // namespace desktop
