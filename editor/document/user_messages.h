// SPDX-License-Identifier: Apache-2.0
// Every warning, error and question the editor puts to its user passes through
// this interface: the window program shows message boxes, zelta-cli prints
// them, tests record and answer them. Texts are UTF-8.
#pragma once

#include <string>

namespace zelta::editor {

enum class MessageIcon { stop, exclamation, information };

class UserMessages {
 public:
  virtual ~UserMessages() = default;
  // A message with an OK button.
  virtual void show(const std::string& text, MessageIcon icon) = 0;
  // A question with OK and Cancel; true for OK.
  virtual bool confirm(const std::string& text, MessageIcon icon) = 0;
};

}  // namespace zelta::editor
