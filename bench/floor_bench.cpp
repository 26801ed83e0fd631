// The floor under a frame of the game: the least a frame of a window of that size can cost on this
// machine's driver. Each frame clears the window, draws one textured full-screen quad and
// presents it; nothing else. Measured as desktop_bench measures a scene (60 frames of warm-up,
// glFinish after each frame, processor time of the whole process with every drawing thread),
// so that the two stand side by side:
//   xvfb-run -a -s "-screen 0 1280x720x24" floor_bench [--size WxH] [--frames N]
//       [--render-scale F] [--copy]
// --render-scale F draws the clear and the quad into a buffer of that fraction of the window and
// stretches it over the window (the one pass a smaller picture needs to reach the window);
// --copy draws at full size into a buffer and copies that to the window (a frame drawn
// offscreen, then copied). Prints one line like desktop_bench's.

#include <SDL2/SDL.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/desktop/gl.h"

namespace {

double process_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double at(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  auto k = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(k, v.size() - 1)];
}

const char* vertex = R"(
layout(location = 0) in vec2 a_position;
out vec2 v_uv;
void main() {
  v_uv = a_position * 0.5 + 0.5;
  gl_Position = vec4(a_position, 0.0, 1.0);
}
)";

const char* fragment = R"(
in vec2 v_uv;
uniform sampler2D u_tex;
out vec4 frag;
void main() { frag = texture(u_tex, v_uv); }
)";

struct Target {
  GLuint fbo = 0, color = 0;
};

Target make_target(int w, int h) {
  Target t;
  gl::GenFramebuffers(1, &t.fbo);
  gl::BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  gl::GenTextures(1, &t.color);
  gl::BindTexture(GL_TEXTURE_2D, t.color);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  int width = 1280, height = 720, frames = 600, warmup = 60;
  float scale = 1.0f;
  bool copy = false;
  for (int k = 1; k < argc; ++k) {
    std::string a = argv[k];
    std::string v = k + 1 < argc ? argv[k + 1] : "";
    if (a == "--copy") {
      copy = true;
    } else if (a == "--size" && std::sscanf(v.c_str(), "%dx%d", &width, &height) == 2) {
      ++k;
    } else if (a == "--frames") {
      frames = std::max(1, std::atoi(v.c_str()));
      ++k;
    } else if (a == "--render-scale") {
      scale = std::clamp(std::strtof(v.c_str(), nullptr), 0.25f, 1.0f);
      ++k;
    } else {
      std::fprintf(stderr, "floor_bench: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "floor_bench: no display (%s)\n", SDL_GetError());
    return 2;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, gl::profile.major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gl::profile.minor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "floor_bench: no OpenGL context (%s)\n", SDL_GetError());
    return 1;
  }
  SDL_GL_MakeCurrent(window, context);
  if (std::string missing = gl::load(); !missing.empty()) {
    std::fprintf(stderr, "floor_bench: %s\n", missing.c_str());
    return 1;
  }
  SDL_GL_SetSwapInterval(0);
  std::string error;
  GLuint program = gl::make_program(vertex, fragment, error);
  if (!program) {
    std::fprintf(stderr, "floor_bench: %s\n", error.c_str());
    return 1;
  }
  gl::UseProgram(program);
  gl::Uniform1i(gl::GetUniformLocation(program, "u_tex"), 0);

  // A picture to draw: 256x256 with some colour in it, filtered as the game's textures are.
  std::vector<unsigned char> pixels(256 * 256 * 4);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      unsigned char* p = &pixels[static_cast<std::size_t>(y * 256 + x) * 4];
      p[0] = static_cast<unsigned char>(x), p[1] = static_cast<unsigned char>(y),
      p[2] = static_cast<unsigned char>((x ^ y) & 0xFF), p[3] = 255;
    }
  GLuint texture = 0;
  gl::GenTextures(1, &texture);
  gl::BindTexture(GL_TEXTURE_2D, texture);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  gl::GenerateMipmap(GL_TEXTURE_2D);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

  const float quad[12] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  GLuint vao = 0, vbo = 0;
  gl::GenVertexArrays(1, &vao);
  gl::GenBuffers(1, &vbo);
  gl::BindVertexArray(vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo);
  gl::BufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);

  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  const int sw = std::max(1, static_cast<int>(std::lround(w * scale)));
  const int sh = std::max(1, static_cast<int>(std::lround(h * scale)));
  const bool offscreen = scale < 1.0f || copy;
  Target buffer = offscreen ? make_target(sw, sh) : Target{};

  std::vector<double> cpu, wall;
  for (int n = 0; n < warmup + frames; ++n) {
    auto start = std::chrono::steady_clock::now();
    double cpu_start = process_cpu_ms();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, buffer.fbo);
    gl::Viewport(0, 0, offscreen ? sw : w, offscreen ? sh : h);
    gl::ClearColor(0.4f, 0.6f, 0.9f, 1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl::BindTexture(GL_TEXTURE_2D, texture);
    gl::DrawArrays(GL_TRIANGLES, 0, 6);
    if (offscreen) {
      // The picture to the window: one more full-size pass, as a frame drawn elsewhere needs.
      gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
      gl::Viewport(0, 0, w, h);
      gl::BindTexture(GL_TEXTURE_2D, buffer.color);
      gl::DrawArrays(GL_TRIANGLES, 0, 6);
    }
    SDL_GL_SwapWindow(window);
    gl::Finish();
    if (n >= warmup) {
      cpu.push_back(process_cpu_ms() - cpu_start);
      wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  }
  const char* renderer = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
  std::printf(
      "floor at %dx%d, %d frames (%s, render scale %.2f%s): wall median %.2f ms; processor time "
      "median %.2f ms, lowest tenth %.2f ms\n",
      w, h, frames, renderer ? renderer : "unknown", static_cast<double>(scale),
      copy ? ", drawn offscreen and copied" : "", at(wall, 0.5), at(cpu, 0.5), at(cpu, 0.1));
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
