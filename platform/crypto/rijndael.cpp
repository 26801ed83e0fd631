/*
 * Enciphers and deciphers single blocks and, on top of that, whole messages in CBC mode. The
 * look-up tables are worked out at compile time from field arithmetic, so no table is typed in by
 * hand. The constructor expands the key into one round key per round plus one for the start; after
 * that the cipher object is only read. The block functions load the bytes column by column into a
 * state of four rows, run the rounds and write it back.
 */
#include "platform/crypto/rijndael.h"

#include <cstring>
#include <stdexcept>

namespace crypto {

namespace {

// Arithmetic in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr uint8_t xtime(uint8_t a) { return static_cast<uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1b : 0)); }

// Shift and add: for each set bit of b the matching doubling of a is added in, and adding is XOR.
// With b = 3 the result is a ^ xtime(a).
constexpr uint8_t mul(uint8_t a, uint8_t b) {
  uint8_t r = 0;
  while (b) {
    if (b & 1) r ^= a;
    a = xtime(a);
    b >>= 1;
  }
  return r;
}

// Powers and logarithms of the generator 3, so an inverse is one look-up: a^-1 = 3^(255 - log a).
struct Logs {
  uint8_t exp[256], log[256];
};

// Steps x through the 255 powers of 3, which meet every non-zero byte once. Zero has no logarithm;
// its entry stays 0 and inverse() must not use it.
constexpr Logs make_logs() {
  Logs l{};
  uint8_t x = 1;
  for (int k = 0; k < 255; ++k) {
    l.exp[k] = x;
    l.log[x] = static_cast<uint8_t>(k);
    x = static_cast<uint8_t>(x ^ xtime(x));  // x * 3
  }
  l.exp[255] = l.exp[0];
  return l;
}

constexpr Logs L = make_logs();

// Zero maps to itself by definition of the S-box. The remainder folds 255 back to 0 for a = 1. For
// a = 2 the logarithm is 25, and exp[230] is 0x8d, the inverse of 2.
constexpr uint8_t inverse(uint8_t a) {
  if (a == 0) return 0;
  return L.exp[(255 - L.log[a]) % 255];
}

constexpr uint8_t rotl8(uint8_t x, int s) { return static_cast<uint8_t>((x << s) | (x >> (8 - s))); }

struct Tables {
  uint8_t sbox[256], inv_sbox[256];
  uint8_t mul2[256], mul3[256], mul9[256], mul11[256], mul13[256], mul14[256];
};

// Each S-box entry is the field inverse XORed with four of its rotations and 0x63. The inverse box
// is filled from the same pass, so the two cannot disagree. mul2 and mul3 serve the column mixing
// of encryption, the other four that of decryption.
constexpr Tables make_tables() {
  Tables t{};
  for (int i = 0; i < 256; ++i) {
    uint8_t b = inverse(static_cast<uint8_t>(i));
    uint8_t s = static_cast<uint8_t>(b ^ rotl8(b, 1) ^ rotl8(b, 2) ^ rotl8(b, 3) ^ rotl8(b, 4) ^ 0x63);
    t.sbox[i] = s;
    t.inv_sbox[s] = static_cast<uint8_t>(i);
    uint8_t a = static_cast<uint8_t>(i);
    t.mul2[i] = mul(a, 2);
    t.mul3[i] = mul(a, 3);
    t.mul9[i] = mul(a, 9);
    t.mul11[i] = mul(a, 11);
    t.mul13[i] = mul(a, 13);
    t.mul14[i] = mul(a, 14);
  }
  return t;
}

constexpr Tables T = make_tables();
// A slip in the arithmetic above stops the build here: 0x53 has the inverse 0xca and must become
// 0xed.
static_assert(T.sbox[0x00] == 0x63 && T.sbox[0x53] == 0xed && T.inv_sbox[0x63] == 0x00);

// How far row r moves left, by block length in columns (4, 6 or 8).
int shift_of(int nb, int row) {
  if (row == 0) return 0;
  if (nb == 8) return row == 1 ? 1 : row == 2 ? 3 : 4;
  return row;
}

using State = uint8_t[4][8];  // [row][column]

void add_round_key(State& s, const uint8_t* key, int nb) {
  for (int c = 0; c < nb; ++c)
    for (int r = 0; r < 4; ++r) s[r][c] ^= key[4 * c + r];
}

// Rows rotate within the nb columns in use. Row 0 stays put, so the loop starts at 1. The copy in
// `row` is needed because a cell would otherwise be overwritten before it is read.
void shift_rows(State& s, int nb, bool inverse_direction) {
  for (int r = 1; r < 4; ++r) {
    uint8_t row[8];
    const int shift = shift_of(nb, r);
    for (int c = 0; c < nb; ++c) {
      int from = inverse_direction ? (c - shift + nb) % nb : (c + shift) % nb;
      row[c] = s[r][from];
    }
    std::memcpy(s[r], row, static_cast<std::size_t>(nb));
  }
}

}  // namespace

Rijndael::Rijndael(std::span<const uint8_t> key, int block_bytes) {
  if (key.size() != 16 && key.size() != 24 && key.size() != 32)
    throw std::invalid_argument("Rijndael keys have 16, 24 or 32 bytes");
  if (block_bytes != 16 && block_bytes != 24 && block_bytes != 32)
    throw std::invalid_argument("Rijndael blocks have 16, 24 or 32 bytes");
  nb_ = block_bytes / 4;
  nk_ = static_cast<int>(key.size()) / 4;
  // The longer of block and key sets the rounds: 4 words each give 10, and 8 words in either give
  // 14. That is at most 8 * 15 words, which is what round_keys_ holds.
  nr_ = (nb_ > nk_ ? nb_ : nk_) + 6;
  const int words = nb_ * (nr_ + 1);
  uint8_t* w = round_keys_.data();
  std::memcpy(w, key.data(), key.size());
  uint8_t rcon = 1;
  for (int i = nk_; i < words; ++i) {
    uint8_t temp[4];
    std::memcpy(temp, w + 4 * (i - 1), 4);
    // The first word of every key-length group is rotated by one byte, substituted and given the
    // round constant. `first` keeps temp[0], which is overwritten before its last use.
    if (i % nk_ == 0) {
      uint8_t first = temp[0];
      temp[0] = static_cast<uint8_t>(T.sbox[temp[1]] ^ rcon);
      temp[1] = T.sbox[temp[2]];
      temp[2] = T.sbox[temp[3]];
      temp[3] = T.sbox[first];
      rcon = xtime(rcon);
    } else if (nk_ > 6 && i % nk_ == 4) {
      // Keys of 32 bytes get one more substitution in the middle of each group.
      for (uint8_t& b : temp) b = T.sbox[b];
    }
    for (int k = 0; k < 4; ++k) w[4 * i + k] = static_cast<uint8_t>(w[4 * (i - nk_) + k] ^ temp[k]);
  }
}

// The whole block is read into the state before anything is written, which is what lets `in` and
// `out` be the same.
void Rijndael::encrypt_block(const uint8_t* in, uint8_t* out) const {
  State s;
  for (int c = 0; c < nb_; ++c)
    for (int r = 0; r < 4; ++r) s[r][c] = in[4 * c + r];
  add_round_key(s, round_keys_.data(), nb_);
  for (int round = 1; round <= nr_; ++round) {
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < nb_; ++c) s[r][c] = T.sbox[s[r][c]];
    shift_rows(s, nb_, false);
    // The last round has no column mixing; decrypt_block relies on that.
    if (round != nr_) {
      for (int c = 0; c < nb_; ++c) {
        uint8_t a0 = s[0][c], a1 = s[1][c], a2 = s[2][c], a3 = s[3][c];
        s[0][c] = static_cast<uint8_t>(T.mul2[a0] ^ T.mul3[a1] ^ a2 ^ a3);
        s[1][c] = static_cast<uint8_t>(a0 ^ T.mul2[a1] ^ T.mul3[a2] ^ a3);
        s[2][c] = static_cast<uint8_t>(a0 ^ a1 ^ T.mul2[a2] ^ T.mul3[a3]);
        s[3][c] = static_cast<uint8_t>(T.mul3[a0] ^ a1 ^ a2 ^ T.mul2[a3]);
      }
    }
    add_round_key(s, round_keys_.data() + 4 * nb_ * round, nb_);
  }
  for (int c = 0; c < nb_; ++c)
    for (int r = 0; r < 4; ++r) out[4 * c + r] = s[r][c];
}

// Undoes encrypt_block step by step with the round keys taken from last to first. The column
// mixing is undone after the key is added, because encryption mixed before adding it.
void Rijndael::decrypt_block(const uint8_t* in, uint8_t* out) const {
  State s;
  for (int c = 0; c < nb_; ++c)
    for (int r = 0; r < 4; ++r) s[r][c] = in[4 * c + r];
  add_round_key(s, round_keys_.data() + 4 * nb_ * nr_, nb_);
  for (int round = nr_ - 1; round >= 0; --round) {
    shift_rows(s, nb_, true);
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < nb_; ++c) s[r][c] = T.inv_sbox[s[r][c]];
    add_round_key(s, round_keys_.data() + 4 * nb_ * round, nb_);
    if (round != 0) {
      for (int c = 0; c < nb_; ++c) {
        uint8_t a0 = s[0][c], a1 = s[1][c], a2 = s[2][c], a3 = s[3][c];
        s[0][c] = static_cast<uint8_t>(T.mul14[a0] ^ T.mul11[a1] ^ T.mul13[a2] ^ T.mul9[a3]);
        s[1][c] = static_cast<uint8_t>(T.mul9[a0] ^ T.mul14[a1] ^ T.mul11[a2] ^ T.mul13[a3]);
        s[2][c] = static_cast<uint8_t>(T.mul13[a0] ^ T.mul9[a1] ^ T.mul14[a2] ^ T.mul11[a3]);
        s[3][c] = static_cast<uint8_t>(T.mul11[a0] ^ T.mul13[a1] ^ T.mul9[a2] ^ T.mul14[a3]);
      }
    }
  }
  for (int c = 0; c < nb_; ++c)
    for (int r = 0; r < 4; ++r) out[4 * c + r] = s[r][c];
}

std::vector<uint8_t> cbc_encrypt(const Rijndael& cipher, std::span<const uint8_t> iv,
                                 std::span<const uint8_t> plain) {
  const std::size_t n = static_cast<std::size_t>(cipher.block_bytes());
  if (iv.size() != n) throw std::invalid_argument("the vector must be one block long");
  // Between 1 and n: with 32-byte blocks, 40 bytes get 24 more, and 64 bytes get a full 32.
  const std::size_t pad = n - plain.size() % n;
  std::vector<uint8_t> out(plain.begin(), plain.end());
  out.insert(out.end(), pad, static_cast<uint8_t>(pad));
  uint8_t chain[Rijndael::max_block_bytes];
  std::memcpy(chain, iv.data(), n);
  for (std::size_t at = 0; at < out.size(); at += n) {
    for (std::size_t k = 0; k < n; ++k) out[at + k] ^= chain[k];
    cipher.encrypt_block(out.data() + at, out.data() + at);
    // The enciphered block is XORed into the next plain one, so blocks must go in order.
    std::memcpy(chain, out.data() + at, n);
  }
  return out;
}

std::optional<std::vector<uint8_t>> cbc_decrypt(const Rijndael& cipher, std::span<const uint8_t> iv,
                                                std::span<const uint8_t> enciphered) {
  const std::size_t n = static_cast<std::size_t>(cipher.block_bytes());
  if (iv.size() != n || enciphered.empty() || enciphered.size() % n != 0) return std::nullopt;
  std::vector<uint8_t> out(enciphered.size());
  // Points at the previous enciphered block in the input, which stays unchanged because the output
  // has its own buffer.
  const uint8_t* chain = iv.data();
  for (std::size_t at = 0; at < enciphered.size(); at += n) {
    cipher.decrypt_block(enciphered.data() + at, out.data() + at);
    for (std::size_t k = 0; k < n; ++k) out[at + k] ^= chain[k];
    chain = enciphered.data() + at;
  }
  const uint8_t pad = out.back();
  // The last byte tells the padding's length; checking it here keeps the loop's start from falling
  // below zero.
  if (pad == 0 || pad > n) return std::nullopt;
  for (std::size_t k = out.size() - pad; k < out.size(); ++k)
    if (out[k] != pad) return std::nullopt;
  out.resize(out.size() - pad);
  return out;
}

}  // namespace crypto
