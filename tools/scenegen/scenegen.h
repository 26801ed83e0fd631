#pragma once
// The scene generator: writes the level layouts of the mode scenes from compact tables.
// Its output is committed under scenes/; a test checks that generating again gives the same
// files. Each family of scenes lives in its own file and registers here.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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

// Small builders for scene objects.
ordered_json object(const std::string& name, std::initializer_list<float> position = {0, 0, 0});
ordered_json& with_component(ordered_json& o, ordered_json component);
ordered_json& with_child(ordered_json& o, ordered_json child);

}  // namespace scenegen
