/*
 * Computes SHA-1 digests and builds HMAC and PBKDF2 on them. Sha1 collects input in a 64-byte
 * block and mixes each full block into five running words; finish() pads and reads them out.
 * hmac_sha1 runs two such hashes, and the key derivation calls it once per iteration for each 20
 * bytes of output.
 */
#include "platform/crypto/sha1.h"

#include <cstring>
#include <stdexcept>

namespace crypto {

namespace {

uint32_t rotl(uint32_t v, int n) { return (v << n) | (v >> (32 - n)); }

class Sha1 {
 public:
  void add(std::span<const uint8_t> data) {
    for (uint8_t b : data) {
      block_[fill_++] = b;
      if (fill_ == 64) {
        compress();
        fill_ = 0;
      }
    }
    length_ += data.size();
  }
  // Pads the message and returns the digest. The padding goes through add() and changes the state,
  // so a Sha1 object serves for one message.
  Sha1Digest finish() {
    // Taken before the padding, which add() also counts.
    const uint64_t bits = length_ * 8;
    const uint8_t one = 0x80, zero = 0;
    // A block with no room for the length spills over: after 60 bytes the marker and zeros fill
    // that block, and 56 zeros start the next.
    add({&one, 1});
    while (fill_ != 56) add({&zero, 1});
    uint8_t tail[8];
    for (int k = 0; k < 8; ++k) tail[k] = static_cast<uint8_t>(bits >> (56 - 8 * k));
    add(tail);
    Sha1Digest out;
    for (int k = 0; k < 20; ++k) out[k] = static_cast<uint8_t>(h_[k / 4] >> (24 - 8 * (k % 4)));
    return out;
  }

 private:
  void compress() {
    uint32_t w[80];
    for (int t = 0; t < 16; ++t)
      w[t] = uint32_t(block_[4 * t]) << 24 | uint32_t(block_[4 * t + 1]) << 16 |
             uint32_t(block_[4 * t + 2]) << 8 | uint32_t(block_[4 * t + 3]);
    // Stretches the 16 big-endian message words to 80, one for each step below.
    for (int t = 16; t < 80; ++t) w[t] = rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3], e = h_[4];
    for (int t = 0; t < 80; ++t) {
      uint32_t f, k;
      if (t < 20) {
        f = (b & c) | (~b & d);
        k = 0x5A827999;
      } else if (t < 40) {
        f = b ^ c ^ d;
        k = 0x6ED9EBA1;
      } else if (t < 60) {
        f = (b & c) | (b & d) | (c & d);
        k = 0x8F1BBCDC;
      } else {
        f = b ^ c ^ d;
        k = 0xCA62C1D6;
      }
      uint32_t next = rotl(a, 5) + f + e + k + w[t];
      e = d;
      d = c;
      c = rotl(b, 30);
      b = a;
      a = next;
    }
    // Added to the old values, not stored over them, so each block depends on those before it.
    h_[0] += a;
    h_[1] += b;
    h_[2] += c;
    h_[3] += d;
    h_[4] += e;
  }

  uint32_t h_[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  uint8_t block_[64] = {};
  std::size_t fill_ = 0;
  uint64_t length_ = 0;
};

}  // namespace

Sha1Digest sha1(std::span<const uint8_t> data) {
  Sha1 h;
  h.add(data);
  return h.finish();
}

Sha1Digest hmac_sha1(std::span<const uint8_t> key, std::span<const uint8_t> message) {
  uint8_t block[64] = {};
  // Long keys are replaced by their digest; shorter ones are filled up with zeros.
  if (key.size() > 64) {
    Sha1Digest k = sha1(key);
    std::memcpy(block, k.data(), k.size());
  } else if (!key.empty()) {
    std::memcpy(block, key.data(), key.size());
  }
  uint8_t inner_pad[64], outer_pad[64];
  for (int k = 0; k < 64; ++k) {
    inner_pad[k] = block[k] ^ 0x36;
    outer_pad[k] = block[k] ^ 0x5c;
  }
  Sha1 inner;
  inner.add(inner_pad);
  inner.add(message);
  Sha1Digest inner_digest = inner.finish();
  Sha1 outer;
  outer.add(outer_pad);
  outer.add(inner_digest);
  return outer.finish();
}

std::vector<uint8_t> pbkdf2_hmac_sha1_builtin(std::string_view pass_phrase, std::span<const uint8_t> salt,
                                              int iterations, int length) {
  if (iterations < 1 || length < 1) throw std::invalid_argument("PBKDF2 needs iterations and a length");
  std::span<const uint8_t> key(reinterpret_cast<const uint8_t*>(pass_phrase.data()), pass_phrase.size());
  std::vector<uint8_t> out;
  out.reserve(static_cast<std::size_t>(length));
  std::vector<uint8_t> first(salt.begin(), salt.end());
  first.resize(salt.size() + 4);
  for (uint32_t index = 1; out.size() < static_cast<std::size_t>(length); ++index) {
    // The block number, big-endian and counted from 1, follows the salt.
    for (int k = 0; k < 4; ++k) first[salt.size() + k] = static_cast<uint8_t>(index >> (24 - 8 * k));
    Sha1Digest u = hmac_sha1(key, first);
    Sha1Digest t = u;
    // Starts at 1 because the HMAC above was the first iteration.
    for (int n = 1; n < iterations; ++n) {
      u = hmac_sha1(key, u);
      for (int k = 0; k < 20; ++k) t[k] ^= u[k];
    }
    // The last block may be cut: 32 bytes take 20 from the first and 12 from the second.
    for (int k = 0; k < 20 && out.size() < static_cast<std::size_t>(length); ++k) out.push_back(t[k]);
  }
  return out;
}

}  // namespace crypto
