#pragma once
// Base64 (RFC 4648, the standard alphabet with "=" padding).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace crypto {

std::string base64_encode(std::span<const uint8_t> bytes);
// Blanks and line breaks anywhere are skipped. Nothing for any other character outside the
// alphabet, a length that is not a multiple of four, or padding anywhere but at the end.
std::optional<std::vector<uint8_t>> base64_decode(std::string_view text);

}  // namespace crypto
