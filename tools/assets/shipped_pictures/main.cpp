// shipped_pictures: draws the pictures the game ships for its first scene (the splash and the two
// consent screens, box not ticked and ticked) and writes them as JPEG files.
//
//   shipped_pictures OUTDIR [--scale N] [--fonts DIR] [--png] [--textures DIR]
//
// --textures DIR also writes half-size PNG copies (splash.png, consent_unticked.png,
// consent_ticked.png): the pictures the first scene shows of its own, before (or without) the
// shipped ones.
//
// The consent screens are laid out on the UI's 1280x720 reference screen: the first scene puts
// its tick-box button over the box drawn here (see TickBox below). --scale N writes pictures N
// times smaller (the small test pictures).

#include <stb_image_write.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Shapes and text are placed in these full-size pixels whatever scale is asked for; bytes()
// shrinks the finished picture.
constexpr int W = 1280, H = 720;

// Channels run from 0 to 1 and are mixed as they are; bytes() turns them into 0 to 255.
struct Colour {
  float r, g, b;
};

// Where the consent screens draw their tick box, in reference pixels (the scene's button sits
// on it).
struct {
  // The tick and the labels beside the box are placed from these values and move with it. The card
  // and the paragraphs above have fixed places and do not.
  int x = 240, y = 516, size = 56;
} TickBox;

// An opaque RGB picture held as floats, row by row from the top and black at first. Shapes and
// glyphs all reach the pixels through blend(), so what is drawn later covers what was drawn
// earlier.
class Canvas {
 public:
  Canvas() : px_(static_cast<std::size_t>(W) * H * 3, 0.0f) {}

  // Mixes `c` over the pixel with `a` as its share. Pixels off the canvas are dropped here, which
  // lets the shape loops run past the edges without clipping of their own.
  void blend(int x, int y, Colour c, float a) {
    if (x < 0 || y < 0 || x >= W || y >= H || a <= 0.0f) return;
    float* p = &px_[(static_cast<std::size_t>(y) * W + x) * 3];
    a = std::min(a, 1.0f);
    p[0] = p[0] * (1 - a) + c.r * a;
    p[1] = p[1] * (1 - a) + c.g * a;
    p[2] = p[2] * (1 - a) + c.b * a;
  }

  void vertical_gradient(Colour top, Colour bottom) {
    for (int y = 0; y < H; ++y) {
      // Dividing by H - 1 makes t exactly 1 on the last row, so the bottom colour is reached.
      float t = static_cast<float>(y) / (H - 1);
      Colour c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
               top.b + (bottom.b - top.b) * t};
      for (int x = 0; x < W; ++x) blend(x, y, c, 1.0f);
    }
  }

  // A rectangle with rounded corners of radius `r`, edges smoothed.
  void round_rect(float x0, float y0, float x1, float y1, float r, Colour c, float alpha = 1.0f) {
    for (int y = static_cast<int>(y0) - 1; y <= static_cast<int>(y1) + 1; ++y)
      for (int x = static_cast<int>(x0) - 1; x <= static_cast<int>(x1) + 1; ++x) {
        float px = x + 0.5f, py = y + 0.5f;
        // qx and qy measure how far the pixel's centre lies outside the rectangle shrunk by r on
        // each side, and are 0 within it. Their length minus r is the signed distance to the
        // rounded edge.
        float qx = std::max({x0 + r - px, px - (x1 - r), 0.0f});
        float qy = std::max({y0 + r - py, py - (y1 - r), 0.0f});
        float d = std::sqrt(qx * qx + qy * qy) - r;  // <0 inside
        // Coverage falls from 1 to 0 across one pixel around the edge. For a circle of radius 12,
        // a pixel centre 11.5 from the middle gets 1, one at 12 gets 0.5 and one at 12.5 gets 0.
        blend(x, y, c, alpha * std::clamp(0.5f - d, 0.0f, 1.0f));
      }
  }

  void circle(float cx, float cy, float r, Colour c) { round_rect(cx - r, cy - r, cx + r, cy + r, r, c); }

  // A thick line with round ends.
  void line(float ax, float ay, float bx, float by, float width, Colour c) {
    float minx = std::min(ax, bx) - width, maxx = std::max(ax, bx) + width;
    float miny = std::min(ay, by) - width, maxy = std::max(ay, by) + width;
    float dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    for (int y = static_cast<int>(miny); y <= static_cast<int>(maxy); ++y)
      for (int x = static_cast<int>(minx); x <= static_cast<int>(maxx); ++x) {
        float px = x + 0.5f - ax, py = y + 0.5f - ay;
        // The nearest point of the segment, as a fraction from a to b. Clamping it makes pixels
        // beyond an end measure to that end, which gives the round caps. The two ends must differ,
        // because len2 is the divisor.
        float t = std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f);
        float ex = px - t * dx, ey = py - t * dy;
        float d = std::sqrt(ex * ex + ey * ey) - width / 2;
        blend(x, y, c, std::clamp(0.5f - d, 0.0f, 1.0f));
      }
  }

  // Shrinks by averaging each scale x scale block, which also smooths the edges further. `scale`
  // must divide W and H: 2 gives 640x360, each value the mean of four samples.
  std::vector<unsigned char> bytes(int scale) const {
    const int w = W / scale, h = H / scale;
    std::vector<unsigned char> out(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int k = 0; k < 3; ++k) {
          float sum = 0;
          for (int sy = 0; sy < scale; ++sy)
            for (int sx = 0; sx < scale; ++sx)
              sum += px_[((static_cast<std::size_t>(y) * scale + sy) * W + x * scale + sx) * 3 + k];
          float v = sum / (scale * scale);
          // Rounds to the nearest step, so 0.5 becomes 127.5 and then 128. The limits are long to
          // match what lround returns.
          out[(static_cast<std::size_t>(y) * w + x) * 3 + k] =
              static_cast<unsigned char>(std::clamp(std::lround(v * 255.0f), 0L, 255L));
        }
    return out;
  }

 private:
  std::vector<float> px_;
};

// Keeps the font file's bytes in memory, because stb_truetype's info_ points into data_ instead of
// copying it. A copied Font would still point into the first one's bytes. open() must have
// succeeded before anything is measured or drawn.
class Font {
 public:
  bool open(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return stbtt_InitFont(&info_, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0)) != 0;
  }

  // Adds up the same advances, without kerning, by which draw() moves, so text centred by this
  // width lands where it was measured.
  float width(const std::string& text, float pixels) const {
    float scale = stbtt_ScaleForPixelHeight(&info_, pixels), x = 0;
    for (char32_t cp : codepoints(text)) {
      int advance = 0, lsb = 0;
      stbtt_GetCodepointHMetrics(&info_, static_cast<int>(cp), &advance, &lsb);
      x += advance * scale;
    }
    return x;
  }

  // Draws `text` with its top at `y`.
  void draw(Canvas& canvas, const std::string& text, float x, float y, float pixels, Colour c) const {
    float scale = stbtt_ScaleForPixelHeight(&info_, pixels);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info_, &ascent, &descent, &gap);
    // Glyph offsets count from the baseline, so the font's ascent is added to turn the caller's
    // top edge into one.
    float baseline = y + ascent * scale;
    for (char32_t cp : codepoints(text)) {
      int advance = 0, lsb = 0;
      stbtt_GetCodepointHMetrics(&info_, static_cast<int>(cp), &advance, &lsb);
      int w = 0, h = 0, xoff = 0, yoff = 0;
      // The fraction of x goes to the rasteriser and the whole part to the pixel column, which
      // keeps letter spacing even. At x = 100.4 the glyph is drawn shifted by 0.4 from column 100.
      float shift = x - std::floor(x);
      unsigned char* bitmap = stbtt_GetCodepointBitmapSubpixel(&info_, scale, scale, shift, 0.0f,
                                                               static_cast<int>(cp), &w, &h, &xoff, &yoff);
      // A space has an empty bitmap of size 0 by 0, so nothing is drawn for it and only x moves
      // on.
      for (int by = 0; by < h; ++by)
        for (int bx = 0; bx < w; ++bx)
          canvas.blend(static_cast<int>(std::floor(x)) + xoff + bx,
                       static_cast<int>(std::lround(baseline)) + yoff + by, c,
                       bitmap[by * w + bx] / 255.0f);
      stbtt_FreeBitmap(bitmap, nullptr);
      x += advance * scale;
    }
  }

  // Wraps `text` at `max_width`; returns the y under the last line.
  float paragraph(Canvas& canvas, const std::string& text, float x, float y, float pixels,
                  float max_width, Colour c) const {
    std::string line, word;
    // Draws the gathered line and moves y down by 1.35 times the text size, 35.1 pixels for size
    // 26.
    auto flush = [&] {
      draw(canvas, line, x, y, pixels, c);
      y += pixels * 1.35f;
      line.clear();
    };
    // Runs one step past the end so that the last word is handled as if a space followed it. The
    // size is tested first, before text[k] is read.
    for (std::size_t k = 0; k <= text.size(); ++k) {
      if (k == text.size() || text[k] == ' ') {
        std::string next = line.empty() ? word : line + " " + word;
        // A word that would overrun starts a new line. The first word of a line is taken even if
        // it is wider than max_width, since there is nothing before it to break after.
        if (!line.empty() && width(next, pixels) > max_width) {
          flush();
          line = word;
        } else {
          line = next;
        }
        word.clear();
      } else {
        word += text[k];
      }
    }
    if (!line.empty()) flush();
    return y;
  }

 private:
  // Decodes UTF-8, which the input is expected to be: the lead byte tells how many bytes follow,
  // and each adds six bits. The ellipsis, E2 80 A6, starts as 2, becomes 0x80 and ends as 0x2026.
  static std::vector<char32_t> codepoints(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t k = 0; k < s.size();) {
      unsigned char c = static_cast<unsigned char>(s[k]);
      int n = c < 0x80 ? 0 : c < 0xe0 ? 1 : c < 0xf0 ? 2 : 3;
      char32_t cp = n == 0 ? c : n == 1 ? (c & 0x1f) : n == 2 ? (c & 0x0f) : (c & 0x07);
      // The size test stops a sequence cut off at the end of the string from reading past it.
      for (int j = 1; j <= n && k + j < s.size(); ++j) cp = (cp << 6) | (s[k + j] & 0x3f);
      out.push_back(cp);
      k += static_cast<std::size_t>(n) + 1;
    }
    return out;
  }

  std::vector<unsigned char> data_;
  stbtt_fontinfo info_{};
};

const Colour navy{0.07f, 0.10f, 0.19f}, ink{0.11f, 0.13f, 0.18f}, paper{0.96f, 0.97f, 0.98f},
    amber{1.0f, 0.72f, 0.16f}, green{0.16f, 0.62f, 0.33f}, grey{0.42f, 0.45f, 0.52f},
    white{1.0f, 1.0f, 1.0f};

// Paints from back to front: the gradient replaces every pixel, so it comes first, and the wheels
// come after the chassis bar they overlap.
void splash(Canvas& c, const Font& bold, const Font& regular) {
  c.vertical_gradient({0.10f, 0.16f, 0.30f}, {0.03f, 0.05f, 0.10f});
  // The road and a car transporter with two cars on its decks.
  c.round_rect(0, 520, W, 560, 0, {0.16f, 0.17f, 0.20f});
  // Eight dashes, 80 long with gaps of 80, from x = 40 to 1240, leaving 40 free at both sides.
  for (int x = 40; x < W; x += 160) c.round_rect(x, 536, x + 80, 544, 3, {0.85f, 0.85f, 0.80f});
  c.round_rect(300, 380, 850, 400, 4, {0.55f, 0.58f, 0.62f});  // lower deck
  c.round_rect(300, 300, 850, 316, 4, {0.55f, 0.58f, 0.62f});  // upper deck
  c.round_rect(300, 300, 312, 480, 2, {0.45f, 0.47f, 0.50f});
  c.round_rect(838, 300, 850, 480, 2, {0.45f, 0.47f, 0.50f});
  c.round_rect(860, 330, 1010, 480, 18, amber);                // cab
  c.round_rect(900, 350, 990, 410, 10, {0.60f, 0.80f, 0.95f});  // window
  c.round_rect(300, 460, 1010, 490, 6, {0.25f, 0.26f, 0.30f});
  for (float x : {370.0f, 470.0f, 700.0f, 800.0f, 950.0f}) {
    c.circle(x, 505, 30, {0.08f, 0.08f, 0.09f});
    c.circle(x, 505, 12, {0.60f, 0.62f, 0.66f});
  }
  // Each car's body ends on the top edge of its deck, at y = 300 and 380, and its roof shape
  // reaches 12 pixels into the body so that the two join.
  c.round_rect(350, 250, 560, 300, 20, {0.85f, 0.20f, 0.22f});  // car on the upper deck
  c.round_rect(400, 228, 510, 262, 14, {0.85f, 0.20f, 0.22f});
  c.round_rect(600, 330, 810, 380, 20, {0.20f, 0.50f, 0.90f});  // car on the lower deck
  c.round_rect(650, 308, 760, 342, 14, {0.20f, 0.50f, 0.90f});
  const std::string title = "LOADSPOT";
  // The size given to width() must be the one given to draw(), or the text is off centre.
  bold.draw(c, title, (W - bold.width(title, 120)) / 2, 60, 120, white);
  const std::string sub = "Drive them on. Park them right.";
  regular.draw(c, sub, (W - regular.width(sub, 34)) / 2, 196, 34, amber);
  const std::string wait = "Loading…";
  regular.draw(c, wait, (W - regular.width(wait, 28)) / 2, 620, 28, {0.75f, 0.78f, 0.85f});
}

// Both states share one layout, so the two pictures differ only in the box's colours, the tick and
// the hint under the label.
void consent(Canvas& c, const Font& bold, const Font& regular, bool ticked) {
  c.vertical_gradient({0.10f, 0.16f, 0.30f}, {0.03f, 0.05f, 0.10f});
  c.round_rect(170, 40, 1110, 680, 28, paper);
  bold.draw(c, "Your privacy in Loadspot", 220, 70, 40, ink);
  const char* paragraphs[] = {
      "Your progress, coins and settings stay on this device: in preferences.json in the game's "
      "data folder, or in a web browser in its storage for this page.",
      "No game events are collected; the game keeps only a log of what it does, for finding "
      "faults.",
      "The adverts are Loadspot's own house ads. No ad network is contacted.",
      "Nothing leaves this device unless you choose to. You can withdraw your consent under "
      "Privacy in the menu.",
  };
  // 26 of the picture's 720 rows: 12 CSS pixels on a phone held sideways.
  float y = 134;
  // Each paragraph starts 8 pixels below the end of the one before. Nothing here checks against
  // the tick box at y = 516: from 134, ten lines of 35.1 and three gaps end at 509, and an
  // eleventh would run into the box.
  for (const char* p : paragraphs) y = regular.paragraph(c, p, 220, y, 26, 860, ink) + 8;
  const float x0 = static_cast<float>(TickBox.x), y0 = static_cast<float>(TickBox.y);
  const float s = static_cast<float>(TickBox.size);
  c.round_rect(x0, y0, x0 + s, y0 + s, 10, ticked ? green : grey);
  // Inset by 5 pixels, this leaves a grey frame round white when not ticked; when ticked both
  // layers are green and no frame shows.
  c.round_rect(x0 + 5, y0 + 5, x0 + s - 5, y0 + s - 5, 6, ticked ? green : white);
  if (ticked) {
    // The two strokes share the point (24, 40) within the box, where their round ends form the
    // corner of the tick.
    c.line(x0 + 14, y0 + 29, x0 + 24, y0 + 40, 7, white);
    c.line(x0 + 24, y0 + 40, x0 + 43, y0 + 16, 7, white);
  }
  bold.draw(c, "I have read this and agree", x0 + s + 24, y0 + 10, 30, ink);
  regular.draw(c, ticked ? "Press OK to play." : "Tap the box to agree.", x0 + s + 24,
               y0 + 46, 26, grey);
}

// Read by write(), so main sets it while parsing the arguments, before the first picture is
// written.
bool png_too = false;

bool write_png(const std::filesystem::path& file, const Canvas& c, int scale) {
  std::vector<unsigned char> px = c.bytes(scale);
  if (!stbi_write_png(file.string().c_str(), W / scale, H / scale, 3, px.data(), W / scale * 3)) {
    std::fprintf(stderr, "shipped_pictures: cannot write %s\n", file.string().c_str());
    return false;
  }
  return true;
}

// Writes the JPEG and, with --png, a copy beside it under the same name. The result tells only
// whether the JPEG was written.
bool write(const std::filesystem::path& file, const Canvas& c, int scale) {
  std::vector<unsigned char> px = c.bytes(scale);
  if (png_too) {
    std::filesystem::path png = file;
    png.replace_extension(".png");
    stbi_write_png(png.string().c_str(), W / scale, H / scale, 3, px.data(), W / scale * 3);
  }
  if (!stbi_write_jpg(file.string().c_str(), W / scale, H / scale, 3, px.data(), 90)) {
    std::fprintf(stderr, "shipped_pictures: cannot write %s\n", file.string().c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out, textures;
  int scale = 1;
  std::filesystem::path font_dir = "/usr/share/fonts/truetype/dejavu";
  for (int k = 1; k < argc; ++k) {
    std::string a = argv[k];
    // An option that lacks its value fails the k + 1 test, falls through to the last branch and
    // ends with the usage text.
    if (a == "--scale" && k + 1 < argc) {
      // Text that is not a number gives 0, which the check after the loop rejects.
      scale = std::atoi(argv[++k]);
    } else if (a == "--png") {
      png_too = true;  // also PNG copies, to look at
    } else if (a == "--textures" && k + 1 < argc) {
      textures = argv[++k];
    } else if (a == "--fonts" && k + 1 < argc) {
      font_dir = argv[++k];
    } else if (!a.starts_with("--") && out.empty()) {
      out = a;
    } else {
      std::fprintf(stderr, "usage: shipped_pictures OUTDIR [--scale N] [--fonts DIR] [--png] [--textures DIR]\n");
      return 2;
    }
  }
  // scale < 1 is tested before the remainders, so there is no division by zero. A scale of 4
  // passes and gives 320x180; 3 is refused, since 1280 leaves 2.
  if (out.empty() || scale < 1 || W % scale || H % scale) {
    std::fprintf(stderr, "usage: shipped_pictures OUTDIR [--scale N] (N divides 1280 and 720)\n");
    return 2;
  }
  Font bold, regular;
  if (!bold.open(font_dir / "DejaVuSans-Bold.ttf") || !regular.open(font_dir / "DejaVuSans.ttf")) {
    std::fprintf(stderr, "shipped_pictures: the DejaVu fonts are missing in %s (fonts-dejavu-core)\n",
                 font_dir.string().c_str());
    return 1;
  }
  std::error_code ec;
  // With an error code the call does not throw; if the directory cannot be made, writing the first
  // picture fails and reports it.
  std::filesystem::create_directories(out, ec);
  Canvas s, c1, c2;
  splash(s, bold, regular);
  consent(c1, bold, regular, false);
  consent(c2, bold, regular, true);
  // The && stops at the first picture that fails, and the exit code is then 1.
  bool ok = write(out / "UserSplash.jpg", s, scale) && write(out / "ConsentS1.jpg", c1, scale) &&
            write(out / "ConsentS2.jpg", c2, scale);
  // These copies are half size, 640x360, whatever --scale says, and are written only once all
  // three JPEGs have succeeded.
  if (ok && !textures.empty()) {
    std::filesystem::create_directories(textures, ec);
    ok = write_png(textures / "splash.png", s, 2) && write_png(textures / "consent_unticked.png", c1, 2) &&
         write_png(textures / "consent_ticked.png", c2, 2);
  }
  return ok ? 0 : 1;
}
