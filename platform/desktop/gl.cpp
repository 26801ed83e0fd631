/*
 * Defines the OpenGL function pointers, fills them through SDL and builds shader programs with
 * them. The pointers start out null, so load() has to run, with a context current, before
 * make_program(). A shader that fails to compile or a program that fails to link comes back as 0
 * with the reason in error.
 */
#include "platform/desktop/gl.h"

#include <SDL2/SDL.h>

#include <vector>

namespace gl {

#define DESKTOP_GL_DEFINE(type, name) type name = nullptr;
DESKTOP_GL_FUNCTIONS(DESKTOP_GL_DEFINE)
#undef DESKTOP_GL_DEFINE

std::string load() {
  std::string missing;
#define DESKTOP_GL_LOAD(type, name)                                              \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));             \
  if (!name) missing += (missing.empty() ? "" : ", ") + std::string("gl" #name);
  // Each name is tried even after a failure, so the message lists all the missing functions at
  // once.
  DESKTOP_GL_FUNCTIONS(DESKTOP_GL_LOAD)
#undef DESKTOP_GL_LOAD
  return missing.empty() ? std::string() : "OpenGL functions not found: " + missing;
}

namespace {
GLuint compile(GLenum kind, const char* source, std::string& error) {
  GLuint s = CreateShader(kind);
  // GLSL reads the two strings as one text, so whatever must come first, such as a #version line,
  // belongs in the prelude.
  const char* sources[] = {profile.shader_prelude, source};
  ShaderSource(s, 2, sources, nullptr);
  CompileShader(s);
  GLint ok = 0;
  GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    GetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so text.data() is a valid string even when the log is empty.
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1));
    GetShaderInfoLog(s, static_cast<GLsizei>(text.size()), nullptr, text.data());
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
            " shader: " + text.data();
    DeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

GLuint make_program(const char* vertex, const char* fragment, std::string& error) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertex, error);
  if (!vs) return 0;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, error);
  if (!fs) {
    DeleteShader(vs);
    return 0;
  }
  GLuint p = CreateProgram();
  AttachShader(p, vs);
  AttachShader(p, fs);
  LinkProgram(p);
  // Attached shaders are only marked for deletion here and go when the program does.
  DeleteShader(vs);
  DeleteShader(fs);
  GLint ok = 0;
  GetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    GetProgramiv(p, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1));
    GetProgramInfoLog(p, static_cast<GLsizei>(text.size()), nullptr, text.data());
    error = std::string("shader program: ") + text.data();
    DeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace gl
