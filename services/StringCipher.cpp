/*
 * Packs text into a self-contained Base64 string and unpacks it again with the same pass phrase.
 * Encrypt puts the salt and vector in front of the enciphered bytes, and TryDecrypt cuts them off
 * by position to derive the same key, so the two must agree on order, lengths and rounds. Decrypt
 * wraps TryDecrypt and drops the reason for a failure.
 */
#include "services/StringCipher.h"

#include <span>
#include <vector>

#include "platform/crypto/base64.h"
#include "platform/crypto/keys.h"
#include "platform/crypto/rijndael.h"

#ifndef LOADSPOT_CIPHER_PASSWORDS
#error "LOADSPOT_CIPHER_PASSWORDS comes from the build setting Cipher_Passwords"
#endif

namespace loadspot {

namespace {

// 256 / 8 = 32 bytes: the one length used for salt, vector, key and cipher block.
constexpr std::size_t block = StringCipher::Keysize / 8;

bool valid_utf8(const std::vector<uint8_t>& s) {
  std::size_t k = 0;
  while (k < s.size()) {
    const uint8_t c = s[k];
    std::size_t n = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++k;
      continue;
    } else if ((c & 0xe0) == 0xc0) {
      n = 1, cp = c & 0x1fu;
    } else if ((c & 0xf0) == 0xe0) {
      n = 2, cp = c & 0x0fu;
    } else if ((c & 0xf8) == 0xf0) {
      n = 3, cp = c & 0x07u;
    } else {
      return false;
    }
    // The lead byte needs n more bytes. k is below the size here, so the subtraction cannot wrap;
    // a lead byte in last place gives 1 <= 1 and is refused.
    if (s.size() - k <= n) return false;
    for (std::size_t j = 1; j <= n; ++j) {
      if ((s[k + j] & 0xc0) != 0x80) return false;
      // Each following byte adds six bits: C3 A9 starts with cp = 3 and gives (3 << 6) | 0x29 =
      // 0xE9.
      cp = (cp << 6) | (s[k + j] & 0x3fu);
    }
    // No overlong forms, no surrogates, nothing past U+10FFFF.
    if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) ||
        cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
      return false;
    k += n + 1;
  }
  return true;
}

}  // namespace

std::string StringCipher::Decrypt(std::string_view cipherText, std::string_view passPhrase) {
  std::string why;
  return TryDecrypt(cipherText, passPhrase, why).value_or(std::string());
}

std::optional<std::string> StringCipher::TryDecrypt(std::string_view cipherText,
                                                    std::string_view passPhrase, std::string& why) {
  auto bytes = crypto::base64_decode(cipherText);
  if (!bytes) {
    why = "not Base64 text";
    return std::nullopt;
  }
  // Must come before the subspan calls, whose behaviour is undefined past the end.
  if (bytes->size() < 2 * block) {
    why = std::to_string(bytes->size()) + " bytes, fewer than the " + std::to_string(2 * block) +
          " of salt and vector";
    return std::nullopt;
  }
  std::span<const uint8_t> all(*bytes);
  std::span<const uint8_t> salt = all.subspan(0, block);
  std::span<const uint8_t> iv = all.subspan(block, block);
  std::span<const uint8_t> enciphered = all.subspan(2 * block);
  // Padding fills even an empty text up to a whole block, so no enciphered bytes means damage. 96
  // bytes in all leave 32 and pass; 100 leave 36 and fail.
  if (enciphered.empty() || enciphered.size() % block != 0) {
    why = "the enciphered part is not a whole number of 32-byte blocks";
    return std::nullopt;
  }
  try {
    std::vector<uint8_t> key = crypto::pbkdf2_hmac_sha1(passPhrase, salt, DerivationIterations,
                                                        static_cast<int>(block));
    crypto::Rijndael cipher(key, static_cast<int>(block));
    auto plain = crypto::cbc_decrypt(cipher, iv, enciphered);
    // A wrong key can still yield valid padding by chance; the UTF-8 check catches most such
    // results.
    if (!plain || !valid_utf8(*plain)) {
      why = "wrong pass phrase or damaged text (the padding or the UTF-8 text does not check)";
      return std::nullopt;
    }
    return std::string(plain->begin(), plain->end());
  } catch (const std::exception& e) {
    why = e.what();
    return std::nullopt;
  }
}

// The text should be UTF-8: nothing checks it here, but TryDecrypt refuses anything else.
std::string StringCipher::Encrypt(std::string_view plainText, std::string_view passPhrase) {
  std::vector<uint8_t> salt = crypto::random_bytes(static_cast<int>(block));
  std::vector<uint8_t> iv = crypto::random_bytes(static_cast<int>(block));
  std::vector<uint8_t> key =
      crypto::pbkdf2_hmac_sha1(passPhrase, salt, DerivationIterations, static_cast<int>(block));
  crypto::Rijndael cipher(key, static_cast<int>(block));
  std::span<const uint8_t> plain(reinterpret_cast<const uint8_t*>(plainText.data()), plainText.size());
  std::vector<uint8_t> out = salt;
  out.insert(out.end(), iv.begin(), iv.end());
  std::vector<uint8_t> enciphered = crypto::cbc_encrypt(cipher, iv, plain);
  out.insert(out.end(), enciphered.begin(), enciphered.end());
  return crypto::base64_encode(out);
}

std::string StringCipher::Cipher_Passwords() { return LOADSPOT_CIPHER_PASSWORDS; }

}  // namespace loadspot
