// SPDX-License-Identifier: Apache-2.0
#include "editor/frame/console_view.h"

#include <QScrollBar>
#include <QTextCursor>

namespace zelta::editor {

// The monospaced 16-pixel font, no wrapping and an always-present vertical scrollbar keep program
// output in fixed columns. The view starts with one greeting line, which clearText later removes.
ConsoleView::ConsoleView(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName(QStringLiteral("id%1").arg(kConsoleControlId));
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(16);
  font.setWeight(QFont::Normal);
  setFont(font);
  appendText(QStringLiteral("Zelta console window\n"));
}

// The text goes in through a fresh cursor at the document's end rather than the view's own cursor,
// so a user selection is neither replaced nor extended. The view's cursor is then moved there so
// that ensureCursorVisible scrolls to the new end.
void ConsoleView::appendText(const QString& text) {
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(text);
  setTextCursor(cursor);
  ensureCursorVisible();
}

// Leaves an empty text, with no greeting line.
void ConsoleView::clearText() { setPlainText(QString()); }

}  // namespace zelta::editor
