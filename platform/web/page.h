#pragma once
// The game in a browser page: the desktop backend's window (SDL on a WebGL2 canvas) driven by the
// browser's frames, progress kept in the page's persistent storage, and the page told how the
// game is doing (shell.html shows the loading bar, the error view and the "turn your phone" view).
//
//   run(options)  mounts the store folder on IndexedDB, reads it back, then starts the game at
//                 the build list's first scene and hands the loop to the browser. Returns at once
//                 (main returns; the page keeps running).
//
// Every save of the preference store is followed at the end of that frame by writing the store
// folder to IndexedDB (at most one write in flight; one more follows if something changed
// meanwhile); so is the page being hidden or closed, and every 10 seconds anything else written
// there (analytics events). A phone held upright holds the game still, as a window without focus.
// The canvas's drawing buffer is the page's size times a pixel ratio of the page's choosing
// (DrawingResolution: the screen's own, capped, lowered while frames run late); the probe's
// "resolution" says which.
// Quitting (the menu's QUIT) ends the loop and the page offers to start again. The page hidden
// pauses a level being played (it shows its pause panel on the way back); the screen is kept on
// (the page's wake lock) while the game asks it never to sleep; a vibration of the device is a
// short buzz of the phone (navigator.vibrate).

#include <filesystem>
#include <functional>
#include <string>

namespace web {

struct PageOptions {
  std::filesystem::path data_root;     // the folder with scenes/ and assets/ (preloaded)
  std::filesystem::path store_folder;  // kept in IndexedDB: preferences.json, analytics
  // Runs once the store is read back, before the first scene loads.
  std::function<void()> before_start;
};

void run(const PageOptions& options);

}  // namespace web
