#pragma once
// What libraries print straight to standard error while the game calls them (the sound back-end
// on a machine without a sound card, libwayland looking for a Wayland display, Mesa's driver
// loader) goes into the game's log as info lines instead: kept in the log file, on the terminal
// only when the player asks for every line. The messages that matter reach the player anyway,
// as the game's own words about what failed (no display, no sound).
//
//   { LibraryChatter chatter("video"); SDL_Init(SDL_INIT_VIDEO); }
//
// While one is alive, standard error is a temporary file: only short calls on the main thread
// belong inside.

#include <cstdio>
#include <string>

namespace desktop {

class LibraryChatter {
 public:
  // `source` names who is talking in the log's lines ("sound back-end", "video").
  explicit LibraryChatter(std::string source);
  ~LibraryChatter() { finish(); }
  LibraryChatter(const LibraryChatter&) = delete;
  LibraryChatter& operator=(const LibraryChatter&) = delete;

  // Standard error back where it was; what was said goes to the log. Once.
  void finish();

 private:
  void restore();

  std::string source_;
  std::FILE* file_ = nullptr;
  int saved_ = -1;
};

}  // namespace desktop
