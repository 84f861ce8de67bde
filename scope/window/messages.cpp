// SPDX-License-Identifier: Apache-2.0
#include "scope/window/messages.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

namespace zelta::scope {

namespace {

// Uses a critical message box when a widget application exists. Otherwise it prints the text as
// one line to standard error in the local 8-bit encoding.
class BoxMessages : public Messages {
 public:
  void stop(QWidget* parent, const QString& text) override {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
      QMessageBox::critical(parent, QString(), text);
      return;
    }
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  }
};

}  // namespace

Messages& user_messages() {
  // The function-local static is built on the first call and shared by every caller.
  static BoxMessages messages;
  return messages;
}

}  // namespace zelta::scope
