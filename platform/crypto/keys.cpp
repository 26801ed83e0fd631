/*
 * Derives keys from pass phrases and fetches random bytes, through OpenSSL where the build has it
 * and otherwise through the project's own PBKDF2 and getentropy. Both branches define the same two
 * functions, so callers need not know which one was built.
 */
#include "platform/crypto/keys.h"

#include <stdexcept>
#include <string>

#ifdef LOADSPOT_HAS_OPENSSL
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#else
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/crypto/sha1.h"
#endif

namespace crypto {

#ifdef LOADSPOT_HAS_OPENSSL

std::vector<uint8_t> pbkdf2_hmac_sha1(std::string_view pass_phrase, std::span<const uint8_t> salt,
                                      int iterations, int length) {
  std::vector<uint8_t> key(static_cast<std::size_t>(length));
  // The lengths are passed along, so a zero byte inside the phrase does not end it.
  if (PKCS5_PBKDF2_HMAC_SHA1(pass_phrase.data(), static_cast<int>(pass_phrase.size()), salt.data(),
                             static_cast<int>(salt.size()), iterations, length, key.data()) != 1)
    throw std::runtime_error("PBKDF2 failed");
  return key;
}

std::vector<uint8_t> random_bytes(int count) {
  std::vector<uint8_t> out(static_cast<std::size_t>(count));
  if (RAND_bytes(out.data(), count) != 1) {
    char why[256];
    // The reason comes from OpenSSL's own error queue, not from errno.
    ERR_error_string_n(ERR_get_error(), why, sizeof why);
    throw std::runtime_error(std::string("no random bytes: ") + why);
  }
  return out;
}

#else  // the browser build: our own PBKDF2, random bytes from the page's crypto.getRandomValues

std::vector<uint8_t> pbkdf2_hmac_sha1(std::string_view pass_phrase, std::span<const uint8_t> salt,
                                      int iterations, int length) {
  try {
    return pbkdf2_hmac_sha1_builtin(pass_phrase, salt, iterations, length);
  } catch (const std::invalid_argument&) {
    // Turned into the exception type that the OpenSSL branch throws.
    throw std::runtime_error("PBKDF2 failed");
  }
}

std::vector<uint8_t> random_bytes(int count) {
  std::vector<uint8_t> out(static_cast<std::size_t>(count < 0 ? 0 : count));
  // getentropy refuses more than 256 bytes a call, so 600 bytes are fetched as 256, 256 and 88.
  for (std::size_t at = 0; at < out.size(); at += 256) {
    std::size_t n = std::min<std::size_t>(256, out.size() - at);
    if (getentropy(out.data() + at, n) != 0)
      throw std::runtime_error(std::string("no random bytes: ") + std::strerror(errno));
  }
  return out;
}

#endif

}  // namespace crypto
