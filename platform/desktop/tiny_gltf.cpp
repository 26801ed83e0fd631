// The glTF library's code (Debian ships tiny_gltf.h; the browser build compiles it the same way).
#define TINYGLTF_IMPLEMENTATION
#include "platform/desktop/gltf_library.h"
