#pragma once
// Key derivation and random bytes (OpenSSL on a desktop; see sha1.h for the browser build).

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace crypto {

// PBKDF2 with HMAC-SHA1 (RFC 2898): `length` bytes from `pass_phrase` (its bytes as given).
std::vector<uint8_t> pbkdf2_hmac_sha1(std::string_view pass_phrase, std::span<const uint8_t> salt,
                                      int iterations, int length);

// `count` bytes from the system's cryptographic random source. Throws std::runtime_error when
// the source cannot deliver.
std::vector<uint8_t> random_bytes(int count);

}  // namespace crypto
