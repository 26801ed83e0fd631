// Sound clips in Ogg Vorbis (stb_vorbis): the browser build ships its sounds this way, a tenth
// of their WAV size; the desktop game plays either.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/desktop/audio_mixer.h"

namespace desktop {

// Decodes an Ogg Vorbis file into a mono float clip (of a stereo file, its first channel);
// nullptr with `error` on failure.
std::shared_ptr<const Clip> load_vorbis(const std::filesystem::path& file, std::string& error);
// The same from the file's bytes in memory.
std::shared_ptr<const Clip> load_vorbis_bytes(const void* data, std::size_t size, std::string& error);

}  // namespace desktop
