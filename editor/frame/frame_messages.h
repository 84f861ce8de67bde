// SPDX-License-Identifier: Apache-2.0
// The questions the frame puts to its user besides the document's messages:
// whether to save changes. Tests answer them without a window.
#pragma once

#include <string>

#include "editor/document/user_messages.h"

class QWidget;

namespace zelta::editor {

enum class SaveChoice { save, discard, cancel };

class FrameMessages : public UserMessages {
 public:
  // Asked before the diagram named NAME (UTF-8) is replaced or closed.
  virtual SaveChoice ask_save_changes(const std::string& name) = 0;
};

// Message boxes over PARENT.
class BoxMessages : public FrameMessages {
 public:
  void set_parent(QWidget* parent) { parent_ = parent; }
  void show(const std::string& text, MessageIcon icon) override;
  bool confirm(const std::string& text, MessageIcon icon) override;
  SaveChoice ask_save_changes(const std::string& name) override;

 private:
  QWidget* parent_ = nullptr;
};

}  // namespace zelta::editor
