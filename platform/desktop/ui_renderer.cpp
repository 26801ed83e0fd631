/*
 * Turns the scene's UI, the overlay and their texts into coloured quads in pixels, top left first,
 * and draws them from one vertex buffer. begin() starts a list, and the drawing methods feed quads
 * to `grouping_`. Then either end() draws the list at once, or finish() tells whether it differs
 * from the one drawn last and submit() draws it and keeps it for that comparison. visit() also
 * collects the buttons and sliders with their boxes while it draws. copy() stands apart: it puts a
 * whole picture on the framebuffer and leaves the lists alone.
 */
#include "platform/desktop/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/desktop/assets.h"
#include "platform/engine/object.h"
#include "platform/engine/overlay.h"
#include "platform/engine/runtime.h"

namespace desktop {

namespace {

// Pixels count down from the top and clip space counts up, so y is flipped: on an 800x600 screen
// (200, 150) becomes (-0.5, 0.5).
const char* ui_vertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_local;
layout(location = 4) in vec3 a_fill;  // method, amount, kind (0 image, 1 text, 2 plain colour)
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
out vec3 v_fill;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_local = a_local;
  v_fill = a_fill;
  gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// The copy of a whole picture over the framebuffer: one texture read a pixel and nothing else
// (the UI's program interpolates and tests what a copy does not need, and a full-screen pass is
// the largest single cost of a frame on a software renderer).
const char* copy_vertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
uniform vec2 u_screen;
out vec2 v_uv;
void main() {
  v_uv = a_uv;
  gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// The texel goes out unchanged, alpha included, as copy() draws with blending off.
const char* copy_fragment = R"(
in vec2 v_uv;
uniform sampler2D u_tex;
out vec4 frag;
void main() { frag = texture(u_tex, v_uv); }
)";

// FILLS: the variant for batches with a fill method; the others leave that code out, since
// llvmpipe runs every instruction for every pixel. The texture is read once whatever the kind.
const char* ui_fragment = R"(
in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;  // 0..1 across the element, from its top left
in vec3 v_fill;
uniform sampler2D u_tex;
out vec4 frag;
void main() {
#ifdef FILLS
  int method = int(v_fill.x + 0.5);
  float amount = v_fill.y;
  if (method != 0 && amount <= 0.0) discard;
  if (method == 1 && v_local.x > amount) discard;
  if (method == 2 && 1.0 - v_local.y > amount) discard;
  if (method == 3 && amount < 1.0) {
    vec2 d = v_local - vec2(0.5);
    float turn = atan(d.x, -d.y) / 6.28318531;
    if (turn < 0.0) turn += 1.0;
    if (turn > amount) discard;
  }
#endif
  vec4 t = texture(u_tex, v_uv);
  if (v_fill.z > 1.5) {
    frag = v_color;  // plain colour: whatever texture the batch has is not used
  } else if (v_fill.z > 0.5) {
    frag = vec4(v_color.rgb, v_color.a * t.r);
  } else {
    frag = v_color * t;
  }
}
)";

// An unknown name gives the same result as "none"; visit() compares the name itself to warn about
// it.
Fill fill_of(const std::string& method) {
  if (method == "horizontal") return Fill::horizontal;
  if (method == "vertical") return Fill::vertical;
  if (method == "radial") return Fill::radial;
  return Fill::none;
}

// Whatever is neither left nor right is centred, with no warning.
Align align_of(const std::string& a) {
  if (a == "left") return Align::left;
  if (a == "right") return Align::right;
  return Align::center;
}

}  // namespace

// A failed compile returns before the vertex array and buffer are made, with the reason in
// `error`.
bool UiRenderer::init(std::string& error) {
  program_ = gl::make_program(ui_vertex, ui_fragment, error);
  if (!program_) return false;
  u_screen_ = gl::GetUniformLocation(program_, "u_screen");
  u_tex_ = gl::GetUniformLocation(program_, "u_tex");
  fill_failed_ = false;
  gl::GenVertexArrays(1, &vao_);
  gl::GenBuffers(1, &vbo_);
  gl::BindVertexArray(vao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(Vertex);
  // Offsets are counted in floats, in the order of UiVertex's fields: the last attribute starts at
  // float 10, byte 40, of a 52-byte vertex. A field added or moved there has to be followed here
  // and in the shader. The pointer call records the buffer bound at that moment, so `vbo_` must be
  // bound first.
  auto attr = [&](GLuint index, GLint count, std::size_t offset) {
    gl::EnableVertexAttribArray(index);
    gl::VertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offset * sizeof(float)));
  };
  attr(0, 2, 0);
  attr(1, 2, 2);
  attr(2, 4, 4);
  attr(3, 2, 8);
  attr(4, 3, 10);
  gl::BindVertexArray(0);
  return true;
}

// The first batch with a fill compiles this program, unless warm_up() did so before. A failure is
// remembered, so it is not compiled again every frame.
bool UiRenderer::fill_ready() {
  if (fill_program_) return true;
  if (fill_failed_) return false;
  std::string error;
  // The define in front switches on the fill code, so both programs share one source. They share
  // the vertex shader as well, so the same vertex array serves both.
  fill_program_ = gl::make_program(ui_vertex, (std::string("#define FILLS\n") + ui_fragment).c_str(), error);
  if (!fill_program_) {
    fill_failed_ = true;
    warn_once("the UI fill program does not compile (" + error + "); fills are drawn whole");
    return false;
  }
  // Uniform locations belong to one program, so those of `program_` cannot be used here.
  fill_u_screen_ = gl::GetUniformLocation(fill_program_, "u_screen");
  fill_u_tex_ = gl::GetUniformLocation(fill_program_, "u_tex");
  gl::UseProgram(fill_program_);
  gl::Uniform1i(fill_u_tex_, 0);
  return true;
}

// True means that a compile was tried, even if it failed; the next call returns false either way.
bool UiRenderer::warm_up() {
  if (fill_program_ || fill_failed_) return false;
  fill_ready();
  return true;
}

void UiRenderer::release() {
  if (vao_) gl::DeleteVertexArrays(1, &vao_);
  if (vbo_) gl::DeleteBuffers(1, &vbo_);
  if (program_) gl::DeleteProgram(program_);
  if (fill_program_) gl::DeleteProgram(fill_program_);
  if (copy_program_) gl::DeleteProgram(copy_program_);
  vao_ = vbo_ = program_ = fill_program_ = copy_program_ = 0;
  copy_failed_ = false;
  fill_failed_ = false;
  // The next buffer starts without storage, and a size left over from the old one would make
  // draw() and copy() write into nothing.
  vbo_bytes_ = 0;
  drawn_vertices_.clear();
  drawn_batches_.clear();
  // No real window has this size, so the next finish() reports a change even for an empty UI.
  drawn_size_ = {0, 0};
  looks_.release();
  font_.release();
}

void UiRenderer::begin(glm::ivec2 size) {
  // Until finish() sets it again, submit() repeats the last drawn list instead of taking the one
  // being built.
  finished_ = false;
  size_ = size;
  vertices_.clear();
  batches_.clear();
  grouping_.clear();
  elements_ = 0;
  // The looks at half size where they are drawn at about half size or less.
  looks_.set_half(engine::UiRect::screen_scale({static_cast<float>(size.x), static_cast<float>(size.y)}) < 0.7f);
  if (!font_tried_) {
    // One try: a font that fails is reported here once, and text() then returns at once.
    font_tried_ = true;
    std::string error;
    font_ready_ = font_.loaded() || font_.load(error);
    for (const std::string& refused : font_.refused()) warn_once(refused);
    if (!font_ready_) warn_once(error + "; texts are not drawn");
  }
  if (font_ready_) font_.new_frame();
}

void UiRenderer::end() {
  // Drawn at once and not kept as the UI drawn last: the window's own lines (a notice, the
  // pause view) over the picture leave the next frame's comparison with the game's UI intact.
  close_batch();
  draw(vertices_, batches_, size_);
  vertices_.clear();
  batches_.clear();
}

// flatten() empties its outputs before filling them, so a second call with no new quads between
// would lose the list.
void UiRenderer::close_batch() {
  grouping_.flatten(vertices_, batches_);
  grouping_.clear();
}

bool UiRenderer::finish() {
  close_batch();
  finished_ = true;
  // The upload count is part of this because a new texture may have an old one's id. The vertex
  // counts are compared before the bytes, so memcmp stays inside both lists, and an empty list
  // skips it. Comparing bytes can tell 0 from -0, which costs a redraw and nothing worse.
  bool same = size_ == drawn_size_ && batches_ == drawn_batches_ &&
              textures_.uploads() == drawn_uploads_ &&
              vertices_.size() == drawn_vertices_.size() &&
              (vertices_.empty() ||
               std::memcmp(vertices_.data(), drawn_vertices_.data(), vertices_.size() * sizeof(Vertex)) == 0);
  return !same;
}

void UiRenderer::copy(GLuint texture, glm::ivec2 size) {
  // Drawn with a program of its own, the UI's buffers and the texture's own filter: a
  // framebuffer blit would have llvmpipe compile its blitter's shaders for the first frame
  // (about 0.1 s). What the UI drew last is left as it is, so the next frame still finds an
  // unchanged UI unchanged.
  auto w = static_cast<float>(size.x), h = static_cast<float>(size.y);
  // v is 1 at the top of the screen and 0 at the bottom, since a picture rendered by GL has its
  // bottom row first. White colour, no fill and kind 0 make the UI's program, when it has to stand
  // in, return the plain texel as well.
  const Vertex v[6] = {{0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 1, 0}, {w, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 0},
                       {w, h, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 0}, {0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 1, 0},
                       {w, h, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 0}, {0, h, 0, 0, 1, 1, 1, 1, 0, 1, 0, 1, 0}};
  if (!copy_program_ && !copy_failed_) {
    std::string error;
    copy_program_ = gl::make_program(copy_vertex, copy_fragment, error);
    if (copy_program_) {
      copy_u_screen_ = gl::GetUniformLocation(copy_program_, "u_screen");
      gl::UseProgram(copy_program_);
      gl::Uniform1i(gl::GetUniformLocation(copy_program_, "u_tex"), 0);
    } else {
      copy_failed_ = true;
      warn_once("the picture copy program does not compile (" + error + "); copied with the UI's");
    }
  }
  gl::Viewport(0, 0, size.x, size.y);
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  // The picture replaces what is there; with blending on, its alpha would let the old pixels
  // through.
  gl::Disable(GL_BLEND);
  if (copy_program_) {
    gl::UseProgram(copy_program_);
    gl::Uniform2f(copy_u_screen_, w, h);
  } else {
    gl::UseProgram(program_);
    gl::Uniform2f(u_screen_, w, h);
    gl::Uniform1i(u_tex_, 0);
  }
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindTexture(GL_TEXTURE_2D, texture);
  gl::BindVertexArray(vao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
  // copy() may come before the first draw(), when the buffer has no storage yet. It takes the same
  // smallest size as draw(), so that small lists fit later without a new allocation.
  if (vbo_bytes_ < static_cast<GLsizeiptr>(sizeof v)) {
    vbo_bytes_ = 64 * 1024;
    gl::BufferData(GL_ARRAY_BUFFER, vbo_bytes_, nullptr, GL_STREAM_DRAW);
  }
  // This overwrites the start of the UI's vertices, which is harmless because draw() uploads its
  // whole list on each call.
  gl::BufferSubData(GL_ARRAY_BUFFER, 0, sizeof v, v);
  gl::DrawArrays(GL_TRIANGLES, 0, 6);
  gl::BindVertexArray(0);
}

void UiRenderer::submit() {
  // Called again without a new list (the same frame into another buffer), it draws the same.
  if (finished_) {
    // The size and the upload count are noted with the list they belong to, for the next finish()
    // to compare.
    drawn_size_ = size_;
    drawn_uploads_ = textures_.uploads();
    // Swapping hands the list over without a copy, and the old list's storage serves the next
    // frame once it is cleared below.
    std::swap(vertices_, drawn_vertices_);
    std::swap(batches_, drawn_batches_);
    vertices_.clear();
    batches_.clear();
    finished_ = false;
  }
  draw(drawn_vertices_, drawn_batches_, drawn_size_);
}

void UiRenderer::draw(const std::vector<Vertex>& vertices, const std::vector<Batch>& batches,
                      glm::ivec2 size) {
  // An empty list leaves the GL state untouched, the viewport too.
  if (vertices.empty()) return;
  gl::Viewport(0, 0, size.x, size.y);
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  gl::Enable(GL_BLEND);
  // Alpha has factors of its own so that an opaque target stays opaque: half-transparent over
  // alpha 1 gives 0.5 + 1 * 0.5 = 1. With the colour's factors it would be 0.25 + 0.5 = 0.75.
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  bool fills_wanted = false;
  for (const Batch& b : batches) fills_wanted = fills_wanted || b.fills;
  // Without a single fill the program is not even compiled. If it cannot be made, the batches with
  // fills go through the plain program and are drawn whole.
  bool fill_program = fills_wanted && fill_ready();
  // Uniforms stay with their program, so setting both programs up here leaves just a UseProgram
  // for each switch in the loop.
  if (fill_program) {
    gl::UseProgram(fill_program_);
    gl::Uniform2f(fill_u_screen_, static_cast<float>(size.x), static_cast<float>(size.y));
    gl::Uniform1i(fill_u_tex_, 0);
  }
  // Bound second, so that the current program agrees with `fills` being false when the loop
  // starts.
  gl::UseProgram(program_);
  gl::Uniform2f(u_screen_, static_cast<float>(size.x), static_cast<float>(size.y));
  gl::Uniform1i(u_tex_, 0);
  bool fills = false;
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindVertexArray(vao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
  // One upload for the whole frame; the buffer's storage is kept while it is big enough.
  const auto bytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex));
  // The storage grows and does not shrink. The smallest size, 64 KiB, holds 1260 vertices of 52
  // bytes, or 210 quads.
  if (bytes > vbo_bytes_) {
    vbo_bytes_ = std::max<GLsizeiptr>(bytes, 64 * 1024);
    gl::BufferData(GL_ARRAY_BUFFER, vbo_bytes_, nullptr, GL_STREAM_DRAW);
  }
  gl::BufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
  for (const Batch& b : batches) {
    // The font atlas may have grown since the frame began: font_.texture() uploads it now.
    GLuint texture = b.texture ? b.texture : textures_.white();
    if (font_ready_ && texture == font_.texture()) texture = font_.texture();
    gl::BindTexture(GL_TEXTURE_2D, texture);
    // Neighbouring batches of the same kind keep the program, so it is changed where the kind
    // changes.
    if (fill_program && b.fills != fills) {
      fills = b.fills;
      gl::UseProgram(fills ? fill_program_ : program_);
    }
    gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
  }
  gl::BindVertexArray(0);
  gl::Disable(GL_BLEND);
}

void UiRenderer::quad(glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 c,
                      GLuint texture, float mode, float amount, float kind, glm::vec2 l0,
                      glm::vec2 l1) {
  // Plain colour (texture 0) reads no texture, so it joins whatever batch is open; the others
  // join the latest batch of their texture that nothing drawn since lies over.
  auto v = [&](float x, float y, float u, float w, float lx, float ly) {
    return Vertex{x, y, u, w, c.r, c.g, c.b, c.a, lx, ly, mode, amount, kind};
  };
  // Two triangles that share the diagonal from p0 to p1. l0 and l1 say which part of the whole
  // element the quad covers, in 0..1, so a fill cuts through an element made of several quads as
  // if it were one.
  const Vertex q[6] = {v(p0.x, p0.y, uv0.x, uv0.y, l0.x, l0.y), v(p1.x, p0.y, uv1.x, uv0.y, l1.x, l0.y),
                       v(p1.x, p1.y, uv1.x, uv1.y, l1.x, l1.y), v(p0.x, p0.y, uv0.x, uv0.y, l0.x, l0.y),
                       v(p1.x, p1.y, uv1.x, uv1.y, l1.x, l1.y), v(p0.x, p1.y, uv0.x, uv1.y, l0.x, l1.y)};
  // One quad with a fill marks its whole batch. The others in it are unharmed, as the fill program
  // discards nothing for method 0.
  grouping_.add(q, p0, p1, texture, mode != 0.0f);
}

void UiRenderer::rect(const engine::UiRect::Box& box, glm::vec4 color, GLuint texture, Fill fill,
                      float amount, glm::vec2 uv0, glm::vec2 uv1) {
  // An invisible element adds no quad and is not counted.
  if (color.a <= 0.0f) return;
  ++elements_;
  // Sprites are stored top row first: v = 0 is the top of the picture.
  quad(box.min, box.max, uv0, uv1, color, texture, static_cast<float>(fill), amount,
       texture ? 0.0f : 2.0f);
}

void UiRenderer::nine_slice(const engine::UiRect::Box& box, glm::vec4 color, GLuint texture,
                            float corner, Fill fill, float amount, glm::vec2 uv0, glm::vec2 uv1) {
  if (color.a <= 0.0f) return;
  ++elements_;
  glm::vec2 size = box.max - box.min;
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  // Corners shrink when the box is too small for two of them: in a box 30 wide a corner of 20
  // becomes 15, and the middle column has no width left.
  glm::vec2 c{std::min(corner, size.x * 0.5f), std::min(corner, size.y * 0.5f)};
  const float xs[4] = {box.min.x, box.min.x + c.x, box.max.x - c.x, box.max.x};
  const float ys[4] = {box.min.y, box.min.y + c.y, box.max.y - c.y, box.max.y};
  const glm::vec2 d = uv1 - uv0;
  // The picture is cut at a quarter and at three quarters of its own range, which may be part of a
  // larger texture: from 0.5 to 1.0 the cuts are at 0.625 and 0.875. The corners keep their size
  // on screen while the middle stretches.
  const float us[4] = {uv0.x, uv0.x + 0.25f * d.x, uv0.x + 0.75f * d.x, uv1.x};
  const float vs[4] = {uv0.y, uv0.y + 0.25f * d.y, uv0.y + 0.75f * d.y, uv1.y};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      // Skips the columns and rows that shrinking the corners left empty.
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      glm::vec2 p0{xs[i], ys[j]}, p1{xs[i + 1], ys[j + 1]};
      // The positions are taken relative to the whole box, so the fill does not start again in
      // each piece.
      quad(p0, p1, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color, texture,
           static_cast<float>(fill), amount, 0.0f, (p0 - box.min) / size, (p1 - box.min) / size);
    }
  }
}

std::vector<std::string> wrap_text(Font& font, std::string_view text, int pixels, float max_width) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Less or equal, so that a line break at the end still gives its empty last line: "a\n" becomes
  // "a" and "". An empty text gives one empty line.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    std::string_view para = text.substr(start, end == std::string_view::npos ? end : end - start);
    // A width of zero or less turns wrapping off; line breaks still count.
    if (max_width <= 0.0f || font.width(para, pixels) <= max_width) {
      lines.emplace_back(para);
    } else {
      std::string line;
      std::size_t k = 0;
      while (k < para.size()) {
        std::size_t space = para.find(' ', k);
        std::string_view word = para.substr(k, space == std::string_view::npos ? space : space - k);
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        // Words are added while they fit. At 10 pixels a character and a limit of 70, "aaa bbb
        // ccc" gives "aaa bbb", which is just 70, and then "ccc". A word wider than the limit is
        // not broken: it starts on an empty line and runs over.
        if (!line.empty() && font.width(candidate, pixels) > max_width) {
          lines.push_back(line);
          line = std::string(word);
        } else {
          line = candidate;
        }
        if (space == std::string_view::npos) break;
        k = space + 1;
      }
      lines.push_back(line);
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

void UiRenderer::text(std::string_view s, const engine::UiRect::Box& box, int pixels,
                      glm::vec4 color, Align align, bool centre_vertically) {
  if (!font_ready_ || s.empty() || pixels <= 0 || color.a <= 0.0f) return;
  // Glyphs are asked for by pixel size, so this bounds the largest one the font has to supply.
  pixels = std::min(pixels, 400);
  ++elements_;
  // The glyphs asked for below may still add to the atlas; draw() calls texture() again before it
  // uses it.
  GLuint atlas = font_.texture();
  float width = box.max.x - box.min.x;
  // The half pixel keeps a box made exactly as wide as its text from wrapping through rounding. A
  // box of a pixel or less has no width to wrap to, so its text runs on.
  std::vector<std::string> lines = wrap_text(font_, s, pixels, width > 1.0f ? width + 0.5f : 0.0f);
  float line_h = font_.line_height(pixels);
  float block = line_h * static_cast<float>(lines.size());
  // Two lines of 20 in a box 100 high start 30 below its top. A block taller than the box gets a
  // negative offset and sticks out equally above and below.
  float y = centre_vertically ? box.min.y + ((box.max.y - box.min.y) - block) * 0.5f : box.min.y;
  // The baseline sits one ascent below the top of the line; small extra keeps it visually centred.
  float ascent = font_.ascent(pixels);
  for (const auto& line : lines) {
    float w = font_.width(line, pixels);
    float x = align == Align::left     ? box.min.x
              : align == Align::right  ? box.max.x - w
                                       : box.min.x + (width - w) * 0.5f;
    // Starting on a whole pixel, with the baseline on one as well, lines the glyphs up with the
    // screen's pixel grid.
    x = std::round(x);
    float base = std::round(y + ascent);
    uint32_t prev = 0;
    // next_codepoint() moves `k` past the bytes it reads, so the loop has no step of its own.
    for (std::size_t k = 0; k < line.size();) {
      uint32_t cp = next_codepoint(line, k);
      if (prev) x += font_.kerning(prev, cp, pixels);
      const Glyph& g = font_.glyph(cp, pixels);
      // A glyph with nothing to draw, such as a space, still moves the pen and counts for kerning.
      if (g.drawn) {
        glm::vec2 p0{x + g.x0, base + g.y0}, p1{x + g.x1, base + g.y1};
        quad(p0, p1, {g.u0, g.v0}, {g.u1, g.v1}, color, atlas, 0.0f, 1.0f, 1.0f);
      }
      x += g.advance;
      prev = cp;
    }
    y += line_h;
  }
}

// Draws an object and then its children, so children lie over their parent and later siblings over
// earlier ones. `buttons` is filled in the same order. An inactive object takes its whole subtree
// with it.
void UiRenderer::visit(const engine::Object& o, glm::vec2 screen, std::vector<ButtonTarget>& buttons) {
  if (!o.active_in_scene()) return;
  const engine::Image* image = nullptr;
  const engine::Text* text_c = nullptr;
  engine::Button* button = nullptr;
  engine::Slider* slider = nullptr;
  for (const auto& c : o.components()) {
    // Disabled components are passed over, and the first enabled one of a kind is used.
    if (!c->enabled()) continue;
    if (!slider) slider = dynamic_cast<engine::Slider*>(c.get());
    if (!image) image = dynamic_cast<const engine::Image*>(c.get());
    if (!text_c) text_c = dynamic_cast<const engine::Text*>(c.get());
    if (!button) button = dynamic_cast<engine::Button*>(c.get());
  }
  // Kept to be put back at the end: a held button's shift must reach its children but not the
  // siblings visited after it.
  const glm::vec2 shift_around = press_shift_;
  if (image || text_c || button || slider) {
    const engine::UiRect::Box box = engine::UiRect::screen_box(o, screen);
    if (button && button->interactable && button->held())
      press_shift_.y += kPressDepth * engine::UiRect::scale_of(o, screen);
    // Drawn where a held button puts it; pressed where it is laid out.
    const engine::UiRect::Box drawn{box.min + press_shift_, box.max + press_shift_};
    if (image) {
      glm::vec4 color = image->color;
      if (button && !button->interactable) {
        // A button that cannot be pressed is dimmed to 78% and made half transparent. This is
        // tested first, so such a button does not get the pressed colour as well.
        color *= glm::vec4(0.78f, 0.78f, 0.78f, 0.5f);
      } else if (button && button->held()) {
        color *= button->pressed_color;
      }
      // Stays empty for no sprite, a missing one or one still on its way; the image is then a
      // rectangle of plain colour.
      Texture t;
      if (!image->sprite.empty())
        t = textures_.find(image->sprite, false, [&] { return "object " + o.path() + ": Image"; });
      Fill fill = fill_of(image->fill_method);
      if (fill == Fill::none && image->fill_method != "none" && !image->fill_method.empty())
        warn_once("object " + o.path() + ": Image: unknown fill_method \"" + image->fill_method +
                  "\" (none, horizontal, vertical, radial); drawn whole");
      std::string_view sprite = image->sprite;
      const engine::Sprite* picture = image->picture().get();
      // A picture set at run time goes before the named sprite.
      if (picture && picture->texture) {
        // The sprite's rectangle counts from the bottom left; the texture's rows from the top.
        Texture pt = textures_.get(*picture->texture);
        // In a 100x100 texture the rectangle x 10, y 20, width 30, height 40 gives u from 0.1 to
        // 0.4. Its top is 60 above the bottom, so v runs from 0.4 to 0.8.
        const float w = static_cast<float>(pt.width), h = static_cast<float>(pt.height);
        const glm::vec4 r = picture->rect;
        rect(drawn, color, pt.id, fill, image->fill_amount(), {r.x / w, 1.0f - (r.y + r.w) / h},
             {(r.x + r.z) / w, 1.0f - r.y / h});
      } else if (t && (sprite.ends_with(".9") || sprite.ends_with(".9.png"))) {
        // The corner is a quarter of the picture's width on screen: 64 pixels at a scale of 1.5
        // give 24. When `looks_` has a version of the sprite, that one's width and part of the
        // texture are used instead.
        float scale = engine::UiRect::scale_of(o, screen);
        if (auto look = looks_.find(sprite))
          nine_slice(drawn, color, look->texture, static_cast<float>(look->width) * 0.25f * scale, fill,
                     image->fill_amount(), look->uv0, look->uv1);
        else
          nine_slice(drawn, color, t.id, static_cast<float>(t.width) * 0.25f * scale, fill,
                     image->fill_amount());
      } else {
        rect(drawn, color, t.id, fill, image->fill_amount());
      }
    }
    // After the image, so that a caption on the same object lies over it. The size is rounded
    // after scaling: 18 at 1.25 is 22.5 and becomes 23.
    if (text_c) {
      float scale = engine::UiRect::scale_of(o, screen);
      int px = static_cast<int>(std::lround(static_cast<float>(text_c->font_size) * scale));
      text(text_c->text, drawn, px, text_c->color, align_of(text_c->alignment), true);
    }
    // An object with both a button and a slider gives two entries with the same box.
    if (button) buttons.push_back({button, box, {}});
    if (slider) buttons.push_back({{}, box, slider});
  }
  for (const auto& ch : o.children()) visit(*ch, screen, buttons);
  press_shift_ = shift_around;
}

// `buttons` is built anew on each call, so the targets match the layout just drawn.
void UiRenderer::draw_scene_ui(glm::ivec2 size, std::vector<ButtonTarget>& buttons) {
  buttons.clear();
  glm::vec2 screen{static_cast<float>(size.x), static_cast<float>(size.y)};
  press_shift_ = {0.0f, 0.0f};
  for (engine::Object* root : engine::runtime().scenes().roots()) visit(*root, screen, buttons);
}

void UiRenderer::draw_overlay(glm::ivec2 size, const engine::Overlay& overlay) {
  (void)size;
  // Items are drawn in the order of the list, later ones on top. Calling this after
  // draw_scene_ui() puts the overlay over the scene's UI.
  for (const auto& item : overlay.items()) {
    engine::UiRect::Box box{item.position, item.position + item.size};
    if (item.kind == engine::Overlay::Item::Kind::box) {
      rect(box, item.color);
    } else if (item.kind == engine::Overlay::Item::Kind::image) {
      // A picture that is missing or not there yet has id 0, so rect() fills its place with the
      // item's colour.
      Texture t = textures_.get(item.text, false, "overlay image");
      rect(box, item.color, t.id);
    } else {
      text(item.text, box, item.font_size, item.color, Align::left, false);
    }
  }
}

}  // namespace desktop
