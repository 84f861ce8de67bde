// SPDX-License-Identifier: Apache-2.0
// Text put into a command that a shell reads, quoted for the place it is put
// in, so that the shell reads it back as it is and runs nothing of it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelta::editor {

class ShellQuoting {
 public:
  // Follows COMMAND_TEXT as the shell reads it: in or out of quotes of each
  // kind, inside $(...), backquotes or a comment.
  void follow(std::string_view command_text);
  // TEXT quoted for the place reached so far, which it leaves as it was.
  std::string quote(std::string_view text);

 private:
  enum class Place { plain, single, dollar_single, double_quoted, parenthesis, backquote, comment };
  Place place() const { return places_.empty() ? Place::plain : places_.back(); }

  std::vector<Place> places_;
  bool escaped_ = false;    // the last character followed was an escaping backslash
  bool dollar_ = false;     // the last character followed was an unescaped "$"
  bool word_start_ = true;  // outside quotes, a "#" here starts a comment
};

}  // namespace zelta::editor
