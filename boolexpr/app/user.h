// SPDX-License-Identifier: Apache-2.0
// What the window asks of its user: message boxes and file names. The real
// one opens dialogs; tests answer and record.
#pragma once

#include <QString>
#include <optional>

#include "boolexpr/model/message.h"

class QWidget;

namespace zelta::bxe {

class User : public MessageSink {
 public:
  virtual std::optional<QString> open_path() = 0;
  virtual std::optional<QString> save_path(const QString& current) = 0;
};

class QtUser : public User {
 public:
  void set_parent(QWidget* parent) { parent_ = parent; }
  void show(const Message& message) override;
  std::optional<QString> open_path() override;
  std::optional<QString> save_path(const QString& current) override;

 private:
  QWidget* parent_ = nullptr;
};

}  // namespace zelta::bxe
