// `loadspot privacy encipher|decipher [--pass-phrase TEXT] FILE`: writes the shipped privacy text
// format (or reads it back) for the people who ship the game.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "services/StringCipher.h"

namespace {

// Returns the exit status itself, so a caller can report and leave in one statement. Status 2
// means a bad command line or an unreadable file, 1 a failure once the file has been read.
int usage_error(const std::string& message) {
  std::fprintf(stderr,
               "loadspot privacy: %s\n"
               "Usage: loadspot privacy encipher|decipher [--pass-phrase TEXT] FILE\n",
               message.c_str());
  return 2;
}

}  // namespace

int run_privacy(const std::vector<std::string>& args) {
  if (args.empty()) return usage_error("encipher or decipher?");
  const std::string& verb = args[0];
  if (verb != "encipher" && verb != "decipher")
    return usage_error("unknown action \"" + verb + "\" (encipher or decipher)");
  std::optional<std::string> pass, file;
  // Options and FILE may come in either order. A repeated --pass-phrase replaces the earlier one,
  // while a second FILE is refused.
  for (std::size_t k = 1; k < args.size(); ++k) {
    if (args[k] == "--pass-phrase") {
      if (k + 1 >= args.size()) return usage_error("--pass-phrase needs a value");
      // The increment steps over the value, so it is not taken for FILE on the next round, and a
      // value that begins with "--" is accepted.
      pass = args[++k];
    } else if (args[k].starts_with("--")) {
      return usage_error("unknown option " + args[k]);
    } else if (file) {
      return usage_error("one FILE only");
    } else {
      file = args[k];
    }
  }
  if (!file) return usage_error(verb + " needs a FILE");
  // Tests whether the option was given, not its text: an empty --pass-phrase still replaces the
  // built-in phrase.
  const std::string phrase = pass ? *pass : loadspot::StringCipher::Cipher_Passwords();

  std::ifstream in(*file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "loadspot privacy: cannot read %s\n", file->c_str());
    return 2;
  }
  std::ostringstream content;
  content << in.rdbuf();

  if (verb == "encipher") {
    try {
      std::cout << loadspot::StringCipher::Encrypt(content.str(), phrase) << "\n";
    } catch (const std::exception& e) {
      std::fprintf(stderr, "loadspot privacy: %s\n", e.what());
      return 1;
    }
    return 0;
  }
  std::string why;
  auto plain = loadspot::StringCipher::TryDecrypt(content.str(), phrase, why);
  if (!plain) {
    std::fprintf(stderr, "loadspot privacy: %s does not decipher: %s\n", file->c_str(), why.c_str());
    return 1;
  }
  // No newline is added here, unlike after enciphering, so the output holds just the deciphered
  // text.
  std::cout << *plain;
  return std::cout.good() ? 0 : 1;
}
