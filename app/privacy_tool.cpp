// `loadspot privacy encipher|decipher [--pass-phrase TEXT] FILE`: writes the shipped privacy text
// format (or reads it back) for the people who ship the game.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/file_read.h"
#include "services/StringCipher.h"

namespace {

const char* const usage =
    "Usage: loadspot privacy encipher|decipher [--pass-phrase TEXT] FILE\n"
    "  encipher  writes FILE (a UTF-8 text) in the shipped privacy text format on standard output\n"
    "  decipher  writes the text of FILE (in that format) on standard output; exit status 1 when\n"
    "            it does not decipher\n"
    "  --pass-phrase TEXT  the pass phrase (default: the build setting Cipher_Passwords)\n"
    "Exit status 2 when the command line or FILE cannot be used, 1 when the output cannot be\n"
    "written.\n";

int usage_error(const std::string& message) {
  std::fprintf(stderr, "loadspot privacy: %s\n%s", message.c_str(), usage);
  return 2;
}

// The output reached standard output whole (a full disk or a closed pipe is an error).
int finish_output() {
  std::cout.flush();
  if (!std::cout.good() || std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "loadspot privacy: cannot write the output: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}

// The largest file read: the shipped text is a few KiB.
constexpr std::size_t max_text_bytes = std::size_t{16} << 20;

}  // namespace

int run_privacy(const std::vector<std::string>& args) {
  if (args.empty()) return usage_error("encipher or decipher?");
  for (const std::string& a : args)
    if (a == "--help" || a == "-h") {
      std::fputs(usage, stdout);
      return finish_output();
    }
  const std::string& verb = args[0];
  if (verb != "encipher" && verb != "decipher")
    return usage_error("unknown action \"" + verb + "\" (encipher or decipher)");
  std::optional<std::string> pass, file;
  for (std::size_t k = 1; k < args.size(); ++k) {
    if (args[k] == "--pass-phrase") {
      if (k + 1 >= args.size()) return usage_error("--pass-phrase needs a value");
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
  const std::string phrase = pass ? *pass : loadspot::StringCipher::Cipher_Passwords();

  // A regular file of bounded size: a folder is no empty text, /dev/zero no endless one.
  std::string content;
  if (const int error = engine::read_regular_file(*file, max_text_bytes, content); error != 0) {
    std::fprintf(stderr, "loadspot privacy: cannot read %s (%s)\n", file->c_str(),
                 engine::read_problem(error, max_text_bytes).c_str());
    return 2;
  }

  if (verb == "encipher") {
    try {
      std::cout << loadspot::StringCipher::Encrypt(content, phrase) << "\n";
    } catch (const std::exception& e) {
      std::fprintf(stderr, "loadspot privacy: %s\n", e.what());
      return 2;
    }
    return finish_output();
  }
  std::string why;
  auto plain = loadspot::StringCipher::TryDecrypt(content, phrase, why);
  if (!plain) {
    std::fprintf(stderr, "loadspot privacy: %s does not decipher: %s\n", file->c_str(), why.c_str());
    return 1;
  }
  std::cout << *plain;
  return finish_output();
}
