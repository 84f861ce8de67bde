// SPDX-License-Identifier: Apache-2.0
// The editor of program lines: draws each character with one bar per
// inversion over it and turns the keys into edits of the display form.
#pragma once

#include <QWidget>

#include "boolexpr/model/program_edit.h"

namespace zelta::bxe {

class ProgramEditor : public QWidget {
  Q_OBJECT

 public:
  ProgramEditor(std::vector<DisplayLine>& lines, QWidget* parent = nullptr);

  ProgramEdit& edit() { return edit_; }
  QSize sizeHint() const override;

  // Where character `column` of line `line` is drawn, and the height of the
  // bar of inversion level `level` over it.
  QRect charCell(int line, int column) const;
  int barY(int line, int level) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int charWidth() const;
  int lineHeight() const;
  int barRoom() const;
  bool typeText(const QString& text);

  std::vector<DisplayLine>& lines_;
  ProgramEdit edit_;
};

// What a display character looks like on the screen.
QString shown_char(unsigned char c);

}  // namespace zelta::bxe
