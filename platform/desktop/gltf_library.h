#pragma once
// The glTF library as the game uses it: geometry only, no image decoding or writing and no files
// beside a model. Every file that includes tiny_gltf.h includes it through here, so that all see
// the same settings.
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE_WRITE
#include <tiny_gltf.h>
