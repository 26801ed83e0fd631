// The privacy text format: the Rijndael cipher against published vectors, Base64, and the
// StringCipher round trips and failures.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/crypto/base64.h"
#include "platform/crypto/keys.h"
#include "platform/crypto/rijndael.h"
#include "platform/crypto/sha1.h"
#include "services/StringCipher.h"

namespace {

std::vector<uint8_t> hex(const std::string& h) {
  std::vector<uint8_t> out;
  for (std::size_t k = 0; k + 1 < h.size(); k += 2)
    out.push_back(static_cast<uint8_t>(std::stoi(h.substr(k, 2), nullptr, 16)));
  return out;
}

struct Vector {
  const char* name;
  const char* key;
  const char* plain;
  const char* enciphered;
};

// 256-bit blocks: the vectors of the Rijndael designers' reference set as Gladman lists them
// (key 2b7e..., the digits of pi as plain text) for 128-, 192- and 256-bit keys, and the first
// variable-key vector of the NESSIE set for Rijndael-256/256.
const Vector block256[] = {
    {"key 128", "2b7e151628aed2a6abf7158809cf4f3c",
     "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8",
     "7d15479076b69a46ffb3b3beae97ad8313f622f67fedb487de9f06b9ed9c8f19"},
    {"key 192", "2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da5",
     "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8",
     "5d7101727bb25781bf6715b0e6955282b9610e23a43c2eb062699f0ebf5887b2"},
    {"key 256", "2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe",
     "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8",
     "a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a"},
    {"key 256 variable key 1", "8000000000000000000000000000000000000000000000000000000000000000",
     "0000000000000000000000000000000000000000000000000000000000000000",
     "e62abce069837b65309be4eda2c0e149fe56c07b7082d3287f592c4a4927a277"},
};

TEST(Rijndael, Block256MatchesTheReferenceVectors) {
  for (const Vector& v : block256) {
    SCOPED_TRACE(v.name);
    crypto::Rijndael cipher(hex(v.key), 32);
    std::vector<uint8_t> plain = hex(v.plain), out(32), back(32);
    cipher.encrypt_block(plain.data(), out.data());
    EXPECT_EQ(out, hex(v.enciphered));
    cipher.decrypt_block(out.data(), back.data());
    EXPECT_EQ(back, plain);
  }
}

TEST(Rijndael, OtherBlockLengthsMatchTheirVectors) {
  // AES (FIPS-197, appendix C.3) and Gladman's 192-bit block with a 256-bit key: the same code
  // with other row shifts and round counts.
  struct Case {
    int block;
    const char *key, *plain, *enciphered;
  } cases[] = {
      {16, "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
       "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
      {24, "2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe",
       "3243f6a8885a308d313198a2e03707344a4093822299f31d",
       "0ebacf199e3315c2e34b24fcc7c46ef4388aa475d66c194c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    crypto::Rijndael cipher(hex(c.key), c.block);
    std::vector<uint8_t> plain = hex(c.plain), out(plain.size());
    cipher.encrypt_block(plain.data(), out.data());
    EXPECT_EQ(out, hex(c.enciphered));
  }
}

TEST(Rijndael, RefusesOtherLengths) {
  std::vector<uint8_t> key(20);
  EXPECT_THROW(crypto::Rijndael(key, 32), std::invalid_argument);
  key.resize(32);
  EXPECT_THROW(crypto::Rijndael(key, 20), std::invalid_argument);
}

TEST(Rijndael, CbcPadsAndChains) {
  crypto::Rijndael cipher(hex("2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe"), 32);
  std::vector<uint8_t> iv(32, 0x5a);
  for (std::size_t n : {0u, 1u, 31u, 32u, 33u, 64u, 95u, 1000u}) {
    SCOPED_TRACE(n);
    std::vector<uint8_t> plain(n);
    for (std::size_t k = 0; k < n; ++k) plain[k] = static_cast<uint8_t>(k * 7 + 1);
    std::vector<uint8_t> enc = crypto::cbc_encrypt(cipher, iv, plain);
    EXPECT_EQ(enc.size(), (n / 32 + 1) * 32);
    auto back = crypto::cbc_decrypt(cipher, iv, enc);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, plain);
  }
  // Equal blocks of plain text encipher differently: the blocks are chained.
  std::vector<uint8_t> same(64, 0x11);
  std::vector<uint8_t> enc = crypto::cbc_encrypt(cipher, iv, same);
  EXPECT_NE(std::vector<uint8_t>(enc.begin(), enc.begin() + 32),
            std::vector<uint8_t>(enc.begin() + 32, enc.begin() + 64));
  // Damaged padding, a length that is not whole blocks, an empty text: nothing.
  enc.back() ^= 0x01;
  EXPECT_FALSE(crypto::cbc_decrypt(cipher, iv, enc));
  enc.pop_back();
  EXPECT_FALSE(crypto::cbc_decrypt(cipher, iv, enc));
  EXPECT_FALSE(crypto::cbc_decrypt(cipher, iv, std::vector<uint8_t>()));
}

TEST(Base64, EncodesAndDecodesStrictly) {
  struct Case {
    const char* plain;
    const char* text;
  } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}};
  for (const Case& c : cases) {
    std::string p = c.plain;
    std::vector<uint8_t> bytes(p.begin(), p.end());
    EXPECT_EQ(crypto::base64_encode(bytes), c.text);
    EXPECT_EQ(crypto::base64_decode(c.text), bytes);
  }
  EXPECT_EQ(crypto::base64_decode("Zm9v\r\nYmFy\n"), (std::vector<uint8_t>{'f', 'o', 'o', 'b', 'a', 'r'}));
  for (const char* bad : {"Zm9", "Zm=v", "Z===", "Zm9v!A==", "=Zm9", "Zg==Zg=="})
    EXPECT_FALSE(crypto::base64_decode(bad)) << bad;
}

TEST(Pbkdf2, MatchesRfc6070) {
  // RFC 6070, the PBKDF2-HMAC-SHA1 test vectors ("password", "salt", 2 and 4096 rounds).
  std::vector<uint8_t> salt = {'s', 'a', 'l', 't'};
  EXPECT_EQ(crypto::pbkdf2_hmac_sha1("password", salt, 2, 20), hex("ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957"));
  EXPECT_EQ(crypto::pbkdf2_hmac_sha1("password", salt, 4096, 20), hex("4b007901b765489abead49d926f721d065a429c1"));
}

TEST(Pbkdf2, TheBuiltInDerivationAgreesWithOpenSsl) {
  // The browser build derives keys with our own SHA-1: the RFC 6070 vectors (a long pass phrase
  // and salt over several blocks, a NUL inside both, an output longer than one digest), SHA-1's
  // own vectors around the padding boundary, and OpenSSL's answers for lengths 0 to 130.
  struct Case {
    std::string pass, salt;
    int iterations, length;
    const char* expected;
  };
  const Case cases[] = {
      {"password", "salt", 1, 20, "0c60c80f961f0e71f3a9b524af6012062fe037a6"},
      {"password", "salt", 4096, 20, "4b007901b765489abead49d926f721d065a429c1"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
      {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> salt(c.salt.begin(), c.salt.end());
    EXPECT_EQ(crypto::pbkdf2_hmac_sha1_builtin(c.pass, salt, c.iterations, c.length), hex(c.expected)) << c.pass;
  }
  auto digest = [](const std::string& text) {
    crypto::Sha1Digest d = crypto::sha1(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    return std::vector<uint8_t>(d.begin(), d.end());
  };
  EXPECT_EQ(digest(""), hex("da39a3ee5e6b4b0d3255bfef95601890afd80709"));
  EXPECT_EQ(digest("abc"), hex("a9993e364706816aba3e25717850c26c9cd0d89d"));
  EXPECT_EQ(digest("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            hex("84983e441c3bd26ebaae4aa1f95129e5e54670f1"));
  std::vector<uint8_t> salt;
  std::string pass;
  for (int n = 0; n <= 130; ++n) {
    ASSERT_EQ(crypto::pbkdf2_hmac_sha1_builtin(pass, salt, 3, 41), crypto::pbkdf2_hmac_sha1(pass, salt, 3, 41)) << n;
    salt.push_back(static_cast<uint8_t>(n * 37));
    pass.push_back(static_cast<char>('a' + n % 26));
  }
  EXPECT_THROW(crypto::pbkdf2_hmac_sha1_builtin("p", salt, 0, 20), std::invalid_argument);
}

TEST(StringCipher, RoundTripsTextsOfEveryLength) {
  for (std::size_t n : {0u, 1u, 31u, 32u, 33u, 64u, 200u}) {
    std::string plain;
    for (std::size_t k = 0; k < n; ++k) plain += static_cast<char>('a' + k % 26);
    std::string enc = loadspot::StringCipher::Encrypt(plain, "0123456789abcdef");
    EXPECT_EQ(loadspot::StringCipher::Decrypt(enc, "0123456789abcdef"), plain) << n;
  }
  std::string text = "Grüße — 駐車 🚗";
  EXPECT_EQ(loadspot::StringCipher::Decrypt(loadspot::StringCipher::Encrypt(text, "pass"), "pass"), text);
}

TEST(StringCipher, SaltAndVectorAreFreshEachTime) {
  std::string a = loadspot::StringCipher::Encrypt("same", "pass");
  std::string b = loadspot::StringCipher::Encrypt("same", "pass");
  EXPECT_NE(a, b);
  EXPECT_NE(a.substr(0, 43), b.substr(0, 43));  // the salt, in Base64
}

TEST(StringCipher, ReadsTheFormatWrittenByHand) {
  // Salt, vector and ciphertext put together here from the published pieces, as any other
  // implementation of the format does: RFC 2898 key, Rijndael-256 CBC, PKCS#7, Base64.
  std::vector<uint8_t> salt(32), iv(32);
  for (int k = 0; k < 32; ++k) salt[k] = static_cast<uint8_t>(k), iv[k] = static_cast<uint8_t>(255 - k);
  std::vector<uint8_t> key = crypto::pbkdf2_hmac_sha1("LoadspotNotice26", salt, 1000, 32);
  crypto::Rijndael cipher(key, 32);
  std::string plain = "Nothing leaves the machine.";
  std::vector<uint8_t> enc = crypto::cbc_encrypt(
      cipher, iv, std::vector<uint8_t>(plain.begin(), plain.end()));
  std::vector<uint8_t> all = salt;
  all.insert(all.end(), iv.begin(), iv.end());
  all.insert(all.end(), enc.begin(), enc.end());
  EXPECT_EQ(loadspot::StringCipher::Decrypt(crypto::base64_encode(all), "LoadspotNotice26"), plain);
}

TEST(StringCipher, EveryFailureGivesTheEmptyText) {
  const std::string good = loadspot::StringCipher::Encrypt("the privacy notice", "right pass phrase");
  std::vector<uint8_t> bytes = *crypto::base64_decode(good);
  std::vector<uint8_t> padding = bytes;
  padding.back() ^= 0x80;  // the last block deciphers to other bytes: the padding breaks
  struct Case {
    const char* name;
    std::string text;
    std::string pass;
  } cases[] = {
      {"not Base64", "this is not base64!", "right pass phrase"},
      {"empty", "", "right pass phrase"},
      {"under 64 bytes", crypto::base64_encode(std::vector<uint8_t>(63, 1)), "right pass phrase"},
      {"exactly salt and vector", crypto::base64_encode(std::vector<uint8_t>(64, 1)), "right pass phrase"},
      {"not whole blocks", crypto::base64_encode(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)), "right pass phrase"},
      {"wrong pass phrase", good, "wrong pass phrase"},
      {"bad padding", crypto::base64_encode(padding), "right pass phrase"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(loadspot::StringCipher::Decrypt(c.text, c.pass), "") << c.name;
    std::string why;
    EXPECT_FALSE(loadspot::StringCipher::TryDecrypt(c.text, c.pass, why)) << c.name;
    EXPECT_FALSE(why.empty()) << c.name;
  }
  EXPECT_EQ(loadspot::StringCipher::Decrypt(good, "right pass phrase"), "the privacy notice");
}

// The pass phrase the build sets is the one the shipped privacy text was enciphered with: the
// game shows the notice, not the empty text of a failed deciphering.
TEST(StringCipher, TheBuildsPassPhraseOpensTheShippedText) {
  const auto read = [](const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::filesystem::path source = LOADSPOT_SOURCE_DIR;
  const std::string shipped = read(source / "assets" / "shipped" / "loadspot" / "UserContent.txt");
  const std::string notice = read(source / "docs" / "privacy-notice.txt");
  ASSERT_FALSE(shipped.empty());
  ASSERT_FALSE(notice.empty());
  std::string why;
  const auto plain = loadspot::StringCipher::TryDecrypt(shipped, loadspot::StringCipher::Cipher_Passwords(), why);
  ASSERT_TRUE(plain) << why;
  EXPECT_EQ(*plain, notice);
}

}  // namespace
