// SPDX-License-Identifier: Apache-2.0
// Command-line templates of external programs and of the debug session's file
// field: "!/" (or "!\") stands for the scheme's folder, "!.!" for its file
// name, and any other "!" for the file name without its extension.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelta::editor {

struct SchemePathParts {
  std::string folder;     // up to the last "/" or "\", without it
  std::string stem;       // the file name up to its last "."
  std::string extension;  // after that "."; empty when the name has none
};

SchemePathParts split_scheme_path(std::string_view path);

// Expands TEMPLATE for the scheme at SCHEME_PATH. The three kinds of mark are
// replaced in that order, and only marks written in the template count: text
// put in from the path is never scanned again, so a folder or file name that
// itself holds "!" comes out as it is.
std::string expand_command_template(std::string_view template_text, std::string_view scheme_path);

// The same for a program to start: the template is split into words first
// (split_command_line), then each word is expanded, so that the path stays in
// its word whatever it holds. In the word a shell runs as a command
// (shell_command_word) the path is quoted for the shell.
std::vector<std::string> expand_command_words(std::string_view template_text, std::string_view scheme_path);

}  // namespace zelta::editor
