// The browser build draws everything with WebGL and never converts SDL surfaces between pixel
// formats; the only callers SDL links in (custom cursors, window icons) are never used here. The
// link sends SDL_ConvertSurfaceFormat here (--wrap), which keeps SDL's software blitters (about
// 200 KB of code) out of the page's download.

#include <SDL2/SDL.h>

extern "C" SDL_Surface* __wrap_SDL_ConvertSurfaceFormat(SDL_Surface*, Uint32, Uint32) {
  SDL_SetError("the browser build converts no surfaces (no cursors or icons from pictures)");
  return nullptr;
}
