// The game's components register themselves from their own files; this file keeps the game
// library non-empty while a folder has no component yet.
namespace loadspot {
[[maybe_unused]] static const int game_library_anchor = 0;
}
