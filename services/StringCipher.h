#pragma once
// The format of the shipped privacy text: Base64 of salt (32 bytes), vector (32 bytes) and
// ciphertext; the key is 32 bytes of PBKDF2-HMAC-SHA1 over the pass phrase's UTF-8 bytes with
// that salt and 1000 rounds; the cipher is Rijndael with a 256-bit block, CBC, PKCS#7 padding;
// the plain text is UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace loadspot {

class StringCipher {
 public:
  static constexpr int Keysize = 256;  // bits, of the key and of the block
  static constexpr int DerivationIterations = 1000;

  // The plain text, or the empty text when `cipherText` is not Base64, is shorter than salt and
  // vector, or does not decipher with `passPhrase` (bad padding, not UTF-8 text).
  static std::string Decrypt(std::string_view cipherText, std::string_view passPhrase);
  // The same, telling a failure from an empty text: nothing, with `why` saying what is wrong.
  static std::optional<std::string> TryDecrypt(std::string_view cipherText,
                                               std::string_view passPhrase, std::string& why);
  // Fresh salt and vector from the system's cryptographic random source; throws
  // std::runtime_error when it cannot deliver.
  static std::string Encrypt(std::string_view plainText, std::string_view passPhrase);

  // The pass phrase the game's shipped text is enciphered with: the build setting
  // Cipher_Passwords.
  static std::string Cipher_Passwords();
};

}  // namespace loadspot
