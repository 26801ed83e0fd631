#pragma once
// The scene generator: writes every scene and prefab of the game (and the scenarios generated
// from the level tables) from compact tables. Its output is committed under scenes/; a test
// checks that generating again gives the same files and that no committed scene is left over.
// Each family of scenes lives in its own file and registers here; objects.h and ui.h are the
// builders they share (docs/scenes.md tells how to add a scene or a panel).

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace scenegen {

using nlohmann::ordered_json;

// Writes the files of one family under `out` (the repository's root: scenes/..., assets/...).
using Generator = std::function<void(const std::filesystem::path& out)>;

struct Family {
  std::string name;
  Generator generate;
};

std::vector<Family>& families();

struct Register {
  Register(std::string name, Generator g) { families().push_back({std::move(name), std::move(g)}); }
};

// Writes JSON the same way every time (one-space indent, keys in insertion order, newline at end).
void write_json(const std::filesystem::path& file, const ordered_json& j);
// Writes JSON compactly: a value on one line where it fits in 110 columns, else one line per
// member (two-space indent). The menu scenes, which are read by people, use it.
void write_compact_json(const std::filesystem::path& file, const ordered_json& j);

}  // namespace scenegen

