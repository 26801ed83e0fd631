/*
 * Turns bytes into base64 text and back, working on groups of three bytes and four characters.
 * Both directions pack a group into one integer and cut it into 6-bit or 8-bit pieces from the top
 * down.
 */
#include "platform/crypto/base64.h"

namespace crypto {

namespace {
constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int value_of(char ch) {
  if (ch >= 'A' && ch <= 'Z') return ch - 'A';
  if (ch >= 'a' && ch <= 'z') return ch - 'a' + 26;
  if (ch >= '0' && ch <= '9') return ch - '0' + 52;
  if (ch == '+') return 62;
  if (ch == '/') return 63;
  return -1;
}
}  // namespace

std::string base64_encode(std::span<const uint8_t> bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t k = 0;
  for (; k + 3 <= bytes.size(); k += 3) {
    // The bytes 4D 61 6E make 0x4D616E, whose 6-bit pieces 19, 22, 5 and 46 give "TWFu".
    uint32_t v = (uint32_t{bytes[k]} << 16) | (uint32_t{bytes[k + 1]} << 8) | bytes[k + 2];
    for (int s = 18; s >= 0; s -= 6) out += alphabet[(v >> s) & 63];
  }
  // One left-over byte gives two characters and "==", two give three characters and "=".
  if (std::size_t rest = bytes.size() - k) {
    uint32_t v = uint32_t{bytes[k]} << 16;
    if (rest == 2) v |= uint32_t{bytes[k + 1]} << 8;
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
    out += rest == 2 ? alphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::vector<uint8_t>> base64_decode(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char ch : text)
    if (ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n') clean += ch;
  // Counted after the blanks are gone, so wrapped text still passes.
  if (clean.size() % 4 != 0) return std::nullopt;
  std::vector<uint8_t> out;
  out.reserve(clean.size() / 4 * 3);
  for (std::size_t k = 0; k < clean.size(); k += 4) {
    const bool last = k + 4 == clean.size();
    int pads = 0;
    uint32_t v = 0;
    for (int j = 0; j < 4; ++j) {
      char ch = clean[k + j];
      int d = 0;
      if (ch == '=') {
        // Padding: only the last one or two characters of the text.
        if (!last || j < 2) return std::nullopt;
        ++pads;
      } else {
        // A character after padding, as in "QQ=Q", is refused.
        if (pads) return std::nullopt;
        d = value_of(ch);
        if (d < 0) return std::nullopt;
      }
      v = (v << 6) | static_cast<uint32_t>(d);
    }
    // Each "=" added six zero bits and drops one output byte: "QQ==" gives the single byte 0x41.
    out.push_back(static_cast<uint8_t>(v >> 16));
    if (pads < 2) out.push_back(static_cast<uint8_t>(v >> 8));
    if (pads < 1) out.push_back(static_cast<uint8_t>(v));
  }
  return out;
}

}  // namespace crypto
