// SPDX-License-Identifier: Apache-2.0
#include "editor/commands/command_words.h"

#include <array>

namespace zelta::editor {

namespace {

// The six C-locale whitespace characters, tested directly so that no locale is involved.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

bool names_a_shell(std::string_view word) {
  constexpr std::array<std::string_view, 8> kShells = {"sh", "bash", "dash", "ash", "ksh", "mksh", "zsh", "yash"};
  const std::size_t slash = word.find_last_of('/');
  // Only the part after the last '/' is compared: "/usr/bin/bash" matches, but "bash5" does not.
  const std::string_view name = slash == std::string_view::npos ? word : word.substr(slash + 1);
  for (const std::string_view shell : kShells) {
    if (name == shell) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> split_command_line(std::string_view command_line) {
  std::vector<std::string> words;
  std::string word;
  int quotes = 0;
  bool quoted = false;
  for (const char c : command_line) {
    // Quotes are counted until another character comes: in a""b the pair toggles nothing and gives
    // "ab", while """ adds one literal quote.
    if (c == '"') {
      if (++quotes == 3) {
        quotes = 0;
        word += c;
      }
      continue;
    }
    // One quote opens or closes a group; two in a row change nothing.
    if (quotes == 1) quoted = !quoted;
    quotes = 0;
    if (!quoted && is_blank(c)) {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  // A group still open at the end of the input simply ends with the last word.
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

std::size_t shell_command_word(const std::vector<std::string>& words) {
  std::size_t shell = 0;
  while (shell < words.size() && !names_a_shell(words[shell])) ++shell;
  bool command_option = false;
  std::size_t at = shell + 1;
  for (; at < words.size(); ++at) {
    const std::string& word = words[at];
    if (word == "-" || word == "--") {
      // After "-" or "--" the next word is the operand, even one that starts with '-'.
      ++at;
      break;
    }
    // The first word that is not an option is the operand, and the scan stops at it.
    if (word.size() < 2 || (word[0] != '-' && word[0] != '+')) break;
    if (word.starts_with("--")) continue;  // bash's long options take no value
    // A 'c' anywhere in a '-' bundle counts: for {"sh", "-ec", "echo !"} the result is 2; "+c"
    // does not count.
    if (word[0] == '-' && word.find('c') != std::string::npos) command_option = true;
    // -o and -O name an option in the next word.
    if (word.back() == 'o' || word.back() == 'O') ++at;
  }
  return command_option && at < words.size() ? at : words.size();
}

}  // namespace zelta::editor
