/*
 * Turns a single list of function types and names into a set of function pointers in namespace gl,
 * so that declaring them and any other use of the list cannot drift apart. The build target picks
 * the header and the matching Profile, and both branches give the profile the same fields, so code
 * using it needs no condition of its own. A context of that profile has to be current before
 * load() is called, and the pointers have to be filled before make_program or any drawing code can
 * call through them.
 */
#pragma once
// OpenGL entry points, loaded through SDL once a context exists: OpenGL 3.3 core on a desktop,
// OpenGL ES 3.0 in a browser (WebGL2), the same calls and the same shader bodies on both.
// Call them as gl::Clear(...), gl::DrawElements(...).

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <GL/glcorearb.h>
#endif

#include <string>

// X(type, name without the "gl" prefix)
#define DESKTOP_GL_FUNCTIONS(X)                                   \
  X(PFNGLVIEWPORTPROC, Viewport)                                  \
  X(PFNGLSCISSORPROC, Scissor)                                    \
  X(PFNGLCLEARPROC, Clear)                                        \
  X(PFNGLCLEARCOLORPROC, ClearColor)                              \
  X(PFNGLENABLEPROC, Enable)                                      \
  X(PFNGLDISABLEPROC, Disable)                                    \
  X(PFNGLBLENDFUNCPROC, BlendFunc)                                \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                \
  X(PFNGLDEPTHMASKPROC, DepthMask)                                \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                                \
  X(PFNGLCULLFACEPROC, CullFace)                                  \
  X(PFNGLFRONTFACEPROC, FrontFace)                                \
  X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                        \
  X(PFNGLGETSTRINGPROC, GetString)                                \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                            \
  X(PFNGLGETERRORPROC, GetError)                                  \
  X(PFNGLREADPIXELSPROC, ReadPixels)                              \
  X(PFNGLREADBUFFERPROC, ReadBuffer)                              \
  X(PFNGLDRAWBUFFERSPROC, DrawBuffers)                            \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                            \
  X(PFNGLFINISHPROC, Finish)                                      \
  X(PFNGLFLUSHPROC, Flush)                                        \
  X(PFNGLGENTEXTURESPROC, GenTextures)                            \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                      \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                            \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                              \
  X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                        \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                        \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                        \
  X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                      \
  X(PFNGLCREATESHADERPROC, CreateShader)                          \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                          \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                        \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                            \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                  \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                        \
  X(PFNGLATTACHSHADERPROC, AttachShader)                          \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                            \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                          \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                \
  X(PFNGLDELETESHADERPROC, DeleteShader)                          \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                        \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                              \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)              \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)              \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                \
  X(PFNGLUNIFORM2FPROC, Uniform2f)                                \
  X(PFNGLUNIFORM3FPROC, Uniform3f)                                \
  X(PFNGLUNIFORM4FPROC, Uniform4f)                                \
  X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                  \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                  \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                    \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                    \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)              \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                              \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                              \
  X(PFNGLBUFFERDATAPROC, BufferData)                              \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                        \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                        \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)            \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)    \
  X(PFNGLDRAWELEMENTSPROC, DrawElements)                          \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                              \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                    \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                    \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)          \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)    \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)      \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)              \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                  \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                  \
  X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)            \
  X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample) \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)            \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)

namespace gl {

// The context the window asks for and what every shader body is compiled after.
struct Profile {
  // The context version, kept as two numbers: 3 and 3 on a desktop, 3 and 0 in a browser. It has
  // to agree with the version line of the prelude, since a context may refuse shaders written for
  // a newer language.
  int major, minor;
  // True for OpenGL ES. The version numbers alone do not tell the two kinds of context apart, so
  // code that depends on the kind should test this.
  bool es;
  // Text that goes in front of a shader body. It holds the version line, which GLSL wants before
  // anything but blanks and comments, so a body must not bring its own. The closing line break
  // keeps the body's first line separate.
  const char* shader_prelude;
  // A readable name for people; nothing in this header depends on its wording.
  const char* name;
};
#ifdef __EMSCRIPTEN__
// ES fragment shaders have no default precision for floats, so without the precision lines a body
// that declares a plain float would not compile there. Setting ints to high as well gives vertex
// and fragment shaders the same range.
inline constexpr Profile profile{3, 0, true, "#version 300 es\nprecision highp float;\nprecision highp int;\n",
                                 "OpenGL ES 3.0 (WebGL2)"};
#else
// Desktop GLSL needs no precision lines, so the prelude is the version line alone and the same
// bodies follow it unchanged.
inline constexpr Profile profile{3, 3, false, "#version 330 core\n", "OpenGL 3.3 core"};
#endif

// Makes one declaration per entry: X(PFNGLCLEARPROC, Clear) becomes extern PFNGLCLEARPROC Clear.
// These are declarations only, so each pointer has to be defined exactly once in a source file, or
// the program will not link.
#define DESKTOP_GL_DECLARE(type, name) extern type name;
// A new entry point needs just one more line in the list to be declared here. Being variables in a
// namespace and without the gl prefix, the names do not clash with functions the system headers
// may declare.
DESKTOP_GL_FUNCTIONS(DESKTOP_GL_DECLARE)
#undef DESKTOP_GL_DECLARE

// Loads every entry point of the current context. Returns "" or what is missing.
std::string load();

// Compiles and links a program from vertex and fragment sources; 0 and `error` set on failure.
GLuint make_program(const char* vertex, const char* fragment, std::string& error);

}  // namespace gl
