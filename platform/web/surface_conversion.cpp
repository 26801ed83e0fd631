// The browser build draws everything with WebGL and never converts SDL surfaces between pixel
// formats; the only callers SDL links in (custom cursors, window icons) are never used here. The
// link sends SDL_ConvertSurfaceFormat here (--wrap), which keeps SDL's software blitters (about
// 200 KB of code) out of the page's download.
//
// Nor does it ask for run-length encoded surfaces (SDL_SetSurfaceRLE, SDL_SetColorKey with
// SDL_RLEACCEL): SDL's encoder and its blitters for them (about 17 KB of code) stay out the same
// way. SDL tries the encoding only where a surface asked for it and blits the plain way when it
// fails; a surface is marked encoded only by the encoder itself, so the decoder is never called.

#include <SDL2/SDL.h>

extern "C" SDL_Surface* __wrap_SDL_ConvertSurfaceFormat(SDL_Surface*, Uint32, Uint32) {
  SDL_SetError("the browser build converts no surfaces (no cursors or icons from pictures)");
  return nullptr;
}

extern "C" int __wrap_SDL_RLESurface(SDL_Surface*) {
  return -1;  // not encoded: SDL chooses a plain blit
}

extern "C" void __wrap_SDL_UnRLESurface(SDL_Surface*, int) {}
