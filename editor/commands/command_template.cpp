// SPDX-License-Identifier: Apache-2.0
#include "editor/commands/command_template.h"

#include "editor/commands/command_words.h"
#include "editor/commands/shell_quoting.h"

namespace zelta::editor {

namespace {

// A piece of the expansion: template text that later marks may still be found
// in, or text that came from the path and stays as it is.
struct Piece {
  std::string text;
  bool from_template;
};

using Pieces = std::vector<Piece>;

// Replaces every occurrence of one of MARKS inside template pieces.
Pieces replace_marks(const Pieces& pieces, std::initializer_list<std::string_view> marks,
                     const std::string& replacement) {
  Pieces out;
  for (const Piece& piece : pieces) {
    if (!piece.from_template) {
      out.push_back(piece);
      continue;
    }
    std::string rest = piece.text;
    for (;;) {
      std::size_t at = std::string::npos;
      std::size_t length = 0;
      for (const std::string_view mark : marks) {
        const std::size_t found = rest.find(mark);
        if (found < at) {
          at = found;
          length = mark.size();
        }
      }
      if (at == std::string::npos) break;
      if (at > 0) out.push_back({rest.substr(0, at), true});
      out.push_back({replacement, false});
      rest.erase(0, at + length);
    }
    if (!rest.empty()) out.push_back({rest, true});
  }
  return out;
}

}  // namespace

SchemePathParts split_scheme_path(std::string_view path) {
  SchemePathParts parts;
  std::string_view file = path;
  const std::size_t slash = path.find_last_of("/\\");
  if (slash != std::string_view::npos) {
    parts.folder = std::string(path.substr(0, slash));
    file = path.substr(slash + 1);
  }
  const std::size_t dot = file.find_last_of('.');
  parts.stem = std::string(file.substr(0, dot));
  if (dot != std::string_view::npos) parts.extension = std::string(file.substr(dot + 1));
  return parts;
}

namespace {

// The template's marks replaced, as pieces of template text and of path text.
Pieces expand_marks(std::string_view template_text, std::string_view scheme_path) {
  const SchemePathParts parts = split_scheme_path(scheme_path);
  // A path without a folder is relative to the current one; "/" alone would
  // name the root.
  const std::string folder =
      parts.folder.empty() && scheme_path.find_first_of("/\\") != 0 ? std::string(".") : parts.folder;
  Pieces pieces{{std::string(template_text), true}};
  pieces = replace_marks(pieces, {"!/", "!\\"}, folder + "/");
  pieces = replace_marks(pieces, {"!.!"}, parts.stem + "." + parts.extension);
  pieces = replace_marks(pieces, {"!"}, parts.stem);
  return pieces;
}

}  // namespace

std::string expand_command_template(std::string_view template_text, std::string_view scheme_path) {
  std::string result;
  for (const Piece& piece : expand_marks(template_text, scheme_path)) result += piece.text;
  return result;
}

std::vector<std::string> expand_command_words(std::string_view template_text, std::string_view scheme_path) {
  std::vector<std::string> words = split_command_line(template_text);
  const std::size_t shell_command = shell_command_word(words);
  for (std::size_t i = 0; i < words.size(); ++i) {
    ShellQuoting shell;
    std::string word;
    for (const Piece& piece : expand_marks(words[i], scheme_path)) {
      if (i != shell_command) {
        word += piece.text;
      } else if (piece.from_template) {
        shell.follow(piece.text);
        word += piece.text;
      } else {
        word += shell.quote(piece.text);
      }
    }
    words[i] = std::move(word);
  }
  return words;
}

}  // namespace zelta::editor
