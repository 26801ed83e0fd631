/*
 * Turns a binary glTF model into one flat triangle mesh and keeps the result for later calls.
 * model_mesh finds and reads the file, load_glb parses it, and a Collector walks the nodes of one
 * scene, multiplying transforms down the tree and appending transformed vertices to one shared
 * array. Indices are gathered apart, one list per material, and finish joins the lists into
 * submeshes once the walk is done. Accessors pass through view_of before the read functions touch
 * their bytes. The first failure ends the load, leaving its message in the error string that the
 * steps share.
 */
#include "platform/desktop/gltf_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "platform/desktop/assets.h"
#include "platform/desktop/gltf_library.h"
#include "platform/engine/file_read.h"

namespace desktop {

namespace {

// 8,388,608 bytes (8 MiB), used both as the limit for the read and in the message when the read
// fails.
constexpr std::size_t max_model_file_size = 8u << 20;

// The bytes of accessor `index` as `count` elements of `components` floats (or integers for
// indices), checked against its buffer; nullptr with `error` when it does not fit.
struct View {
  // Borrowed from a buffer of the tinygltf::Model, so a View must not outlive the model.
  const unsigned char* data = nullptr;
  // stride counts bytes from the start of one element to the start of the next; interleaved
  // attributes make it larger than the element.
  std::size_t count = 0, stride = 0;
  int component = 0, components = 0;
};

// Zero marks a type that is not read, such as a matrix: it makes the element size in view_of zero,
// which refuses the accessor.
int components_of(int type) {
  switch (type) {
    case TINYGLTF_TYPE_SCALAR: return 1;
    case TINYGLTF_TYPE_VEC2: return 2;
    case TINYGLTF_TYPE_VEC3: return 3;
    case TINYGLTF_TYPE_VEC4: return 4;
    default: return 0;
  }
}

// Signed integers and doubles give zero, so view_of refuses them too and the read functions never
// have to tell them apart.
std::size_t component_size(int component) {
  switch (component) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
    default: return 0;
  }
}

bool view_of(const tinygltf::Model& m, int index, View& out, std::string& error) {
  if (index < 0 || static_cast<std::size_t>(index) >= m.accessors.size()) {
    error = "accessor " + std::to_string(index) + " does not exist";
    return false;
  }
  const tinygltf::Accessor& a = m.accessors[static_cast<std::size_t>(index)];
  out.count = a.count;
  out.component = a.componentType;
  out.components = components_of(a.type);
  const std::size_t element = component_size(a.componentType) * static_cast<std::size_t>(out.components);
  if (element == 0 || a.sparse.isSparse) {
    error = "accessor " + std::to_string(index) + " has a layout the game does not read";
    return false;
  }
  if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= m.bufferViews.size()) {
    error = "accessor " + std::to_string(index) + " has no buffer view";
    return false;
  }
  const tinygltf::BufferView& bv = m.bufferViews[static_cast<std::size_t>(a.bufferView)];
  if (bv.buffer < 0 || static_cast<std::size_t>(bv.buffer) >= m.buffers.size()) {
    error = "buffer view " + std::to_string(a.bufferView) + " has no buffer";
    return false;
  }
  const auto& buffer = m.buffers[static_cast<std::size_t>(bv.buffer)].data;
  // A byteStride of 0 means tightly packed elements.
  out.stride = bv.byteStride ? bv.byteStride : element;
  const std::size_t start = bv.byteOffset + a.byteOffset;
  // The last element needs no padding after it: 3 elements of 12 bytes at stride 16 span 2 * 16 +
  // 12 = 44 bytes, not 48.
  const std::size_t span = a.count == 0 ? 0 : (a.count - 1) * out.stride + element;
  // The order matters: each offset is compared with its limit before it is subtracted from it,
  // because these sizes are unsigned and would wrap round to huge values.
  if (out.stride < element || bv.byteOffset > buffer.size() || bv.byteLength > buffer.size() - bv.byteOffset ||
      a.byteOffset > bv.byteLength || span > bv.byteLength - a.byteOffset) {
    error = "accessor " + std::to_string(index) + " reaches past its buffer";
    return false;
  }
  out.data = buffer.data() + start;
  return true;
}

glm::vec3 read_vec3(const View& v, std::size_t k) {
  glm::vec3 p;
  // Copied rather than read through a float pointer, since the file's offsets need not be aligned
  // for floats.
  std::memcpy(&p, v.data + k * v.stride, sizeof p);
  return p;
}

// Element k of a colour accessor (three or four floats, or normalised unsigned bytes or shorts)
// as bytes from 0 to 255; a colour of three is opaque.
std::array<uint8_t, 4> read_color(const View& v, std::size_t k) {
  std::array<uint8_t, 4> out{255, 255, 255, 255};
  const unsigned char* p = v.data + k * v.stride;
  for (int c = 0; c < v.components; ++c) {
    float f = 1.0f;
    switch (v.component) {
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: f = static_cast<float>(p[c]) / 255.0f; break;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        uint16_t i;
        std::memcpy(&i, p + 2 * c, sizeof i);
        f = static_cast<float>(i) / 65535.0f;
        break;
      }
      default: std::memcpy(&f, p + 4 * c, sizeof f);
    }
    // Not a number, or out of range, reads as the nearest end of it.
    f = f >= 0.0f ? std::min(f, 1.0f) : 0.0f;
    // Rounded to the nearest step: 0.5 gives 127.5 and is stored as 128, and a normalised byte
    // comes back as it was.
    out[static_cast<std::size_t>(c)] = static_cast<uint8_t>(std::lround(f * 255.0f));
  }
  return out;
}

uint32_t read_index(const View& v, std::size_t k) {
  const unsigned char* p = v.data + k * v.stride;
  switch (v.component) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return *p;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
      uint16_t i;
      std::memcpy(&i, p, sizeof i);
      return i;
    }
    // Only four-byte integers should arrive here: view_of has refused the signed types, and
    // primitive turns floats away before it calls.
    default: {
      uint32_t i;
      std::memcpy(&i, p, sizeof i);
      return i;
    }
  }
}

// The node's transform relative to its parent: the matrix if one is given, otherwise translation,
// rotation and scale, where a missing part changes nothing.
glm::mat4 local_matrix(const tinygltf::Node& n) {
  if (n.matrix.size() == 16) {
    glm::mat4 m;
    // glTF and glm both store matrices column by column, so the sixteen numbers copy straight
    // across.
    for (int k = 0; k < 16; ++k) glm::value_ptr(m)[k] = static_cast<float>(n.matrix[static_cast<std::size_t>(k)]);
    return m;
  }
  // Multiplied in this order, scale acts on a point first and translation last: with scale 2 and
  // translation (10, 0, 0), the point (1, 0, 0) lands at (12, 0, 0).
  glm::mat4 m(1.0f);
  if (n.translation.size() == 3)
    m = glm::translate(m, glm::vec3(n.translation[0], n.translation[1], n.translation[2]));
  // glTF stores a quaternion as x, y, z, w, while glm's constructor takes w first.
  if (n.rotation.size() == 4)
    m *= glm::toMat4(glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                               static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
  if (n.scale.size() == 3) m = glm::scale(m, glm::vec3(n.scale[0], n.scale[1], n.scale[2]));
  return m;
}

// Builds one MeshData from a node tree. Call node for each root, then finish once, as finish moves
// the mesh out; after a false from node the contents are incomplete and are to be dropped.
class Collector {
 public:
  Collector(const tinygltf::Model& m, std::string& error) : m_(m), error_(error) {
    // At least one part, so that primitives of a model without materials have somewhere to go.
    parts_.resize(std::max<std::size_t>(1, m.materials.size()));
  }

  bool node(int index, const glm::mat4& parent, int depth) {
    // Roots start at depth 0 and 32 is the deepest level accepted. The limit also ends the
    // recursion when a node is its own descendant.
    if (index < 0 || static_cast<std::size_t>(index) >= m_.nodes.size() || depth > 32) {
      error_ = "node " + std::to_string(index) + " does not exist or nests too deep";
      return false;
    }
    const tinygltf::Node& n = m_.nodes[static_cast<std::size_t>(index)];
    // The parent goes on the left, so a child's own transform acts first and its ancestors'
    // follow.
    const glm::mat4 world = parent * local_matrix(n);
    if (n.mesh >= 0) {
      if (static_cast<std::size_t>(n.mesh) >= m_.meshes.size()) {
        error_ = "node " + std::to_string(index) + " names a missing mesh";
        return false;
      }
      for (const tinygltf::Primitive& p : m_.meshes[static_cast<std::size_t>(n.mesh)].primitives)
        if (!primitive(p, world)) return false;
    }
    for (int child : n.children)
      if (!node(child, world, depth + 1)) return false;
    return true;
  }

  // Lays the parts end to end in material order. With parts of 6, 0 and 3 indices the submeshes
  // start at 0, 6 and 6; the empty one is kept so that submesh k still belongs to material k.
  MeshData finish(const std::string& name) {
    mesh_.name = name;
    for (std::size_t k = 0; k < parts_.size(); ++k) {
      Submesh s;
      s.first = static_cast<uint32_t>(mesh_.indices.size());
      s.count = static_cast<uint32_t>(parts_[k].size());
      if (k < m_.materials.size()) {
        const tinygltf::Material& mat = m_.materials[k];
        const auto& c = mat.pbrMetallicRoughness.baseColorFactor;
        if (c.size() == 4) s.default_color = glm::vec4(c[0], c[1], c[2], c[3]);
        if (mat.emissiveFactor.size() == 3)
          s.default_emission = glm::vec3(mat.emissiveFactor[0], mat.emissiveFactor[1], mat.emissiveFactor[2]);
        // Roughness and shininess run opposite ways: a roughness of 0.25 becomes a shininess of
        // 0.75.
        s.default_shininess = 1.0f - static_cast<float>(mat.pbrMetallicRoughness.roughnessFactor);
      }
      mesh_.indices.insert(mesh_.indices.end(), parts_[k].begin(), parts_[k].end());
      mesh_.submeshes.push_back(s);
    }
    mesh_.fit_bounds();
    return std::move(mesh_);
  }

 private:
  // Appends one primitive's vertices, already transformed by `world`, and adds its indices to its
  // material's part. A mesh placed by two nodes is therefore stored twice.
  bool primitive(const tinygltf::Primitive& p, const glm::mat4& world) {
    // tinygltf leaves the mode at -1 when the file names none, and glTF's default is triangles.
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) {
      error_ = "a primitive is not made of triangles";
      return false;
    }
    auto attribute = [&](const char* name) {
      auto it = p.attributes.find(name);
      return it == p.attributes.end() ? -1 : it->second;
    };
    View pos, nor, uv, col;
    const int pos_index = attribute("POSITION"), nor_index = attribute("NORMAL"),
              uv_index = attribute("TEXCOORD_0"), col_index = attribute("COLOR_0");
    if (pos_index < 0) {
      error_ = "a primitive has no positions";
      return false;
    }
    if (!view_of(m_, pos_index, pos, error_)) return false;
    if (pos.components != 3 || pos.component != TINYGLTF_COMPONENT_TYPE_FLOAT) {
      error_ = "positions are not three floats";
      return false;
    }
    const bool has_normals = nor_index >= 0, has_uv = uv_index >= 0;
    // view_of runs first and fills `nor` for the checks after it. If it fails, its own message is
    // kept; the general one is for a mismatch of layout or count.
    if (has_normals && (!view_of(m_, nor_index, nor, error_) || nor.components != 3 ||
                        nor.component != TINYGLTF_COMPONENT_TYPE_FLOAT || nor.count != pos.count)) {
      if (error_.empty()) error_ = "normals do not match the positions";
      return false;
    }
    if (has_uv && (!view_of(m_, uv_index, uv, error_) || uv.components != 2 ||
                   uv.component != TINYGLTF_COMPONENT_TYPE_FLOAT || uv.count != pos.count)) {
      if (error_.empty()) error_ = "texture coordinates do not match the positions";
      return false;
    }
    // Vertex colours (the maker's baked occlusion): three or four floats, or normalised unsigned
    // bytes or shorts, one a vertex. Without them every vertex is white.
    const bool has_colors = col_index >= 0;
    if (has_colors) {
      if (!view_of(m_, col_index, col, error_)) {
        error_ = "vertex colours (COLOR_0): " + error_;
        return false;
      }
      // Whether integers are normalised is recorded in the accessor, not in the View.
      const tinygltf::Accessor& a = m_.accessors[static_cast<std::size_t>(col_index)];
      const bool normalised_integers = (col.component == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                                        col.component == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) &&
                                       a.normalized;
      if ((col.components != 3 && col.components != 4) ||
          (col.component != TINYGLTF_COMPONENT_TYPE_FLOAT && !normalised_integers)) {
        error_ = "vertex colours (COLOR_0) are not three or four floats or normalised unsigned integers";
        return false;
      }
      if (col.count != pos.count) {
        error_ = "vertex colours (COLOR_0) number " + std::to_string(col.count) + " for " +
                 std::to_string(pos.count) + " vertices";
        return false;
      }
    }
    // Tested before anything is added. The ceiling of 16,777,216 vertices keeps `base` and every
    // index built on it well inside 32 bits.
    if (mesh_.vertices.size() + pos.count > (1u << 24)) {
      error_ = "too many vertices";
      return false;
    }
    // The inverse transpose keeps normals at right angles to their surface under uneven scaling:
    // with x scaled by 2, a normal along (1, 1, 0) turns towards (0.5, 1, 0).
    const glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(world)));
    const auto base = static_cast<uint32_t>(mesh_.vertices.size());
    for (std::size_t k = 0; k < pos.count; ++k) {
      MeshVertex v;
      v.position = glm::vec3(world * glm::vec4(read_vec3(pos, k), 1.0f));
      v.normal = has_normals ? read_vec3(nor, k) : glm::vec3(0.0f, 1.0f, 0.0f);
      // The length is measured after the transform, which may change it. A normal of almost no
      // length has no direction to keep and becomes straight up.
      const float len = glm::length(normal_matrix * v.normal);
      v.normal = len > 1e-6f ? normal_matrix * v.normal / len : glm::vec3(0.0f, 1.0f, 0.0f);
      v.uv = glm::vec2(0.0f);
      if (has_uv) std::memcpy(&v.uv, uv.data + k * uv.stride, sizeof v.uv);
      if (has_colors) v.color = read_color(col, k);
      mesh_.vertices.push_back(v);
    }
    std::vector<uint32_t> indices;
    if (p.indices >= 0) {
      View ix;
      if (!view_of(m_, p.indices, ix, error_)) return false;
      if (ix.components != 1 || ix.component == TINYGLTF_COMPONENT_TYPE_FLOAT) {
        error_ = "indices are not integers";
        return false;
      }
      for (std::size_t k = 0; k < ix.count; ++k) {
        const uint32_t i = read_index(ix, k);
        // Compared with this primitive's own count, before `base` is added; a larger index could
        // otherwise land on vertices of another primitive. With base 100, index 2 becomes 102.
        if (i >= pos.count) {
          error_ = "an index points past the vertices";
          return false;
        }
        indices.push_back(base + i);
      }
    } else {
      for (std::size_t k = 0; k < pos.count; ++k) indices.push_back(base + static_cast<uint32_t>(k));
    }
    if (indices.size() % 3 != 0) {
      error_ = "a primitive's index count is not a multiple of three";
      return false;
    }
    // A mirrored node turns its triangles inside out: wind them back.
    const bool mirrored = glm::determinant(glm::mat3(world)) < 0.0f;
    // Swapping two corners reverses the winding: 0, 1, 2 becomes 0, 2, 1.
    if (mirrored)
      for (std::size_t k = 0; k + 2 < indices.size(); k += 3) std::swap(indices[k + 1], indices[k + 2]);
    // A primitive without a material, or with one out of range, joins part 0 and so shares the
    // look of material 0 if there is one.
    const std::size_t part = p.material >= 0 && static_cast<std::size_t>(p.material) < parts_.size()
                                 ? static_cast<std::size_t>(p.material)
                                 : 0;
    parts_[part].insert(parts_[part].end(), indices.begin(), indices.end());
    return true;
  }

  const tinygltf::Model& m_;
  std::string& error_;
  MeshData mesh_;
  std::vector<std::vector<uint32_t>> parts_;
};

}  // namespace

std::optional<MeshData> load_glb(std::string_view bytes, const std::string& name, std::string& error) {
  tinygltf::TinyGLTF loader;
  // Images are never decoded: a model's look is its materials' factors.
  loader.SetImageLoader(
      [](tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
         void*) { return true; },
      nullptr);
  tinygltf::Model model;
  std::string err, warn;
  // The loader takes the length as an unsigned int, so a larger size would be cut short by the
  // cast.
  if (bytes.size() > 0xffffffffu ||
      !loader.LoadBinaryFromMemory(&model, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                                   static_cast<unsigned int>(bytes.size()))) {
    error = err.empty() ? "not a glTF binary file" : err;
    while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
    return std::nullopt;
  }
  // The Collector holds references to both `model` and `error`, which must outlive it.
  Collector collect(model, error);
  // A negative defaultScene means the file chooses none; the first scene is used then.
  const int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
  if (model.scenes.empty() || static_cast<std::size_t>(scene) >= model.scenes.size()) {
    error = "the file has no scene";
    return std::nullopt;
  }
  for (int n : model.scenes[static_cast<std::size_t>(scene)].nodes)
    if (!collect.node(n, glm::mat4(1.0f), 0)) return std::nullopt;
  MeshData mesh = collect.finish(name);
  if (mesh.indices.empty()) {
    error = "the file has no triangles";
    return std::nullopt;
  }
  return mesh;
}

// Case counts, and something must come before the ending: "a.glb" passes, ".glb" and "a.GLB" do
// not.
bool is_model_name(std::string_view name) {
  return name.size() > 4 && name.substr(name.size() - 4) == ".glb";
}

// The pointer stays owned by the cache, whose entries are never removed or replaced here, so
// callers must not delete it.
const MeshData* model_mesh(std::string_view name, std::string& error) {
  // Held through the load as well, so two threads asking for the same new model cannot both read
  // it.
  static std::mutex lock;
  struct Entry {
    std::unique_ptr<MeshData> mesh;
    std::string error;
  };
  static std::map<std::string, Entry, std::less<>> loaded;
  std::lock_guard<std::mutex> guard(lock);
  auto it = loaded.find(name);
  if (it == loaded.end()) {
    Entry e;
    auto file = Assets::instance().find("models", name);
    if (!file) {
      e.error = "model \"" + std::string(name) + "\" not found in " + Assets::instance().describe("models");
    } else {
      std::string bytes;
      if (const int problem = engine::read_regular_file(*file, max_model_file_size, bytes); problem != 0) {
        e.error = "model " + file->string() + ": " + engine::read_problem(problem, max_model_file_size);
      } else if (auto mesh = load_glb(bytes, std::string(name), e.error)) {
        e.mesh = std::make_unique<MeshData>(std::move(*mesh));
      } else {
        e.error = "model " + file->string() + ": " + e.error;
      }
    }
    // Failures are stored too, with a null mesh and their message.
    it = loaded.emplace(std::string(name), std::move(e)).first;
  }
  // Written on each call, so a success clears whatever message the caller's string held.
  error = it->second.error;
  return it->second.mesh.get();
}

}  // namespace desktop
