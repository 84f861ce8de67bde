// SPDX-License-Identifier: Apache-2.0
// The console bar's contents: a read-only text that external programs' output
// is appended to.
#pragma once

#include <QPlainTextEdit>

namespace zelta::editor {

inline constexpr int kConsoleControlId = 32823;

class ConsoleView : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit ConsoleView(QWidget* parent = nullptr);

  // Adds TEXT at the end, whatever the user selected, and keeps it in view.
  void appendText(const QString& text);
  void clearText();
};

}  // namespace zelta::editor
