#pragma once
// The Rijndael block cipher with every block and key length of its design (128, 192 or 256
// bits each), of which AES is the 128-bit-block subset. The privacy notice the game ships is
// enciphered with 256-bit blocks, which no packaged library offers, hence this small
// table-driven implementation. Plus CBC chaining with PKCS#7 padding.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace crypto {

class Rijndael {
 public:
  static constexpr int max_block_bytes = 32;

  // `key`: 16, 24 or 32 bytes; `block_bytes`: 16, 24 or 32. Anything else throws
  // std::invalid_argument.
  Rijndael(std::span<const uint8_t> key, int block_bytes);

  int block_bytes() const { return 4 * nb_; }
  int rounds() const { return nr_; }
  // One block of block_bytes(); `in` and `out` may be the same.
  void encrypt_block(const uint8_t* in, uint8_t* out) const;
  void decrypt_block(const uint8_t* in, uint8_t* out) const;

 private:
  int nb_, nk_, nr_;
  // 4 * nb_ * (nr_ + 1) bytes used, column by column as in the state.
  std::array<uint8_t, 4 * 8 * 15> round_keys_{};
};

// CBC with PKCS#7 padding: whole blocks out, a full block of padding when `plain` fills its last
// block. `iv` has the cipher's block length (std::invalid_argument otherwise).
std::vector<uint8_t> cbc_encrypt(const Rijndael& cipher, std::span<const uint8_t> iv,
                                 std::span<const uint8_t> plain);
// Nothing when the length is not a positive number of blocks, `iv` has the wrong length or the
// padding is not PKCS#7.
std::optional<std::vector<uint8_t>> cbc_decrypt(const Rijndael& cipher, std::span<const uint8_t> iv,
                                                std::span<const uint8_t> enciphered);

}  // namespace crypto
