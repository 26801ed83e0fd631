#pragma once
// Modelled meshes: glTF 2.0 binary files (.glb) under assets/models, made by
// tools/assets/models. A renderer names one by its file name ("sedan.glb").
//
// What the game reads of a file: the triangles of every mesh the default scene's nodes place
// (with the nodes' transforms), their positions, normals, first texture coordinates and first
// vertex colours (COLOR_0: the maker bakes the occlusion of creases and corners into them; a file
// without them reads as white). The
// triangles of material k form submesh k, with that material's base colour, emission and
// roughness as the submesh's default look; a renderer's material k recolours submesh k, so the
// model's maker puts the paint first. Images are not read (textures are the materials' own).

#include <optional>
#include <string>
#include <string_view>

#include "platform/desktop/meshes.h"

namespace desktop {

// The mesh in the .glb file `bytes` (named `name` in messages), or nothing with `error` saying
// what is wrong with it.
std::optional<MeshData> load_glb(std::string_view bytes, const std::string& name,
                                 std::string& error);

// The model `name` from assets/models, loaded on first use and kept; nullptr with `error` for a
// missing or broken file (asked again, it is not read again).
const MeshData* model_mesh(std::string_view name, std::string& error);

// Whether `name` names a model file rather than a built-in mesh.
bool is_model_name(std::string_view name);

}  // namespace desktop
