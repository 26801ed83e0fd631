#pragma once
// SHA-1, HMAC-SHA1 (RFC 2104) and PBKDF2-HMAC-SHA1 (RFC 2898) of our own, for the builds that have
// no OpenSSL (the browser build); the desktop game derives its keys with OpenSSL, and the tests
// hold the two to the same answers.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace crypto {

using Sha1Digest = std::array<uint8_t, 20>;

Sha1Digest sha1(std::span<const uint8_t> data);
Sha1Digest hmac_sha1(std::span<const uint8_t> key, std::span<const uint8_t> message);
// `length` bytes (at least 1); iterations at least 1.
std::vector<uint8_t> pbkdf2_hmac_sha1_builtin(std::string_view pass_phrase, std::span<const uint8_t> salt,
                                              int iterations, int length);

}  // namespace crypto
