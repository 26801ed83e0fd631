// scenegen [--only FAMILY] OUT_DIR: writes the generated scenes under OUT_DIR (normally the
// repository's root).

#include <cstdio>
#include <fstream>
#include <string>

#include "tools/scenegen/scenegen.h"

namespace scenegen {

// The list is built on the first call, so code running during static initialisation in another
// file gets a constructed list whatever the order of the files.
std::vector<Family>& families() {
  static std::vector<Family> list;
  return list;
}

void write_json(const std::filesystem::path& file, const ordered_json& j) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << j.dump(1, ' ') << "\n";
  // One check covers both steps: a stream that failed to open stays failed through the write.
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

namespace {

// One line per value that fits in kWidth columns (with its indent), else one line per item.
constexpr std::size_t kWidth = 110;

std::string one_line(const ordered_json& j) {
  std::string s;
  if (j.is_object()) {
    s = "{";
    bool first = true;
    for (const auto& [key, value] : j.items()) {
      if (!first) s += ", ";
      first = false;
      s += ordered_json(key).dump(-1, ' ', true) + ": " + one_line(value);
    }
    return s + "}";
  }
  if (j.is_array()) {
    s = "[";
    bool first = true;
    for (const auto& value : j) {
      if (!first) s += ", ";
      first = false;
      s += one_line(value);
    }
    return s + "]";
  }
  return j.dump(-1, ' ', true);
}

// Tries the whole value on one line first and splits only objects and arrays that are too wide, so
// a long string stays whole. At indent 4 a value of up to 106 characters stays on one line; its
// key is not counted.
std::string compact(const ordered_json& j, std::size_t indent) {
  std::string s = one_line(j);
  if (s.size() + indent <= kWidth || !j.is_structured()) return s;
  const std::string pad(indent + 2, ' ');
  const bool object = j.is_object();
  std::string out = object ? "{\n" : "[\n";
  bool first = true;
  // For an array `items()` gives the index as key, hence the object test before a key is written.
  for (const auto& [key, value] : j.items()) {
    if (!first) out += ",\n";
    first = false;
    out += pad;
    if (object) out += ordered_json(key).dump(-1, ' ', true) + ": ";
    out += compact(value, indent + 2);
  }
  return out + "\n" + std::string(indent, ' ') + (object ? "}" : "]");
}

}  // namespace

void write_compact_json(const std::filesystem::path& file, const ordered_json& j) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << compact(j, 0) << "\n";
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace scenegen

int main(int argc, char** argv) {
  std::string only;
  std::filesystem::path out;
  for (int k = 1; k < argc; ++k) {
    std::string a = argv[k];
    if (a == "--only" && k + 1 < argc) {
      only = argv[++k];
    } else if (a == "--help") {
      std::puts("scenegen [--only FAMILY] OUT_DIR");
      return 0;
    } else {
      out = a;
    }
  }
  if (out.empty()) {
    std::fputs("scenegen: give the folder to write into (the repository's root)\n", stderr);
    return 2;
  }
  int written = 0;
  for (const auto& f : scenegen::families()) {
    if (!only.empty() && f.name != only) continue;
    try {
      f.generate(out);
      ++written;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "scenegen: %s: %s\n", f.name.c_str(), e.what());
      // The first failure ends the run; files written before it stay.
      return 1;
    }
  }
  // A name that matched nothing exits with 2, like a missing folder; 1 means a generator failed.
  if (!only.empty() && written == 0) {
    std::fprintf(stderr, "scenegen: no family \"%s\"\n", only.c_str());
    return 2;
  }
  return 0;
}
