// SPDX-License-Identifier: Apache-2.0
// Least widths that let a dialog's texts show whole. Layouts size a dialog
// to its widgets' wishes, but neither the window title nor a line edit's
// text is among them.
#pragma once

#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace zelta::editor {

// Room a title bar takes besides its text: the icon and three buttons.
inline constexpr int kTitleBarButtonsWidth = 120;

// The widest a fitted widget grows: most of the screen.
inline int widest_on_screen(const QWidget* widget) {
  const QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry().width() * 9 / 10 : 1024;
}

// DIALOG at least as wide as its title in a bold title bar font.
inline void fit_title(QDialog* dialog) {
  QFont bold = dialog->font();
  bold.setBold(true);
  const int title = QFontMetrics(bold).horizontalAdvance(dialog->windowTitle()) + kTitleBarButtonsWidth;
  dialog->setMinimumWidth(std::min(std::max(dialog->minimumWidth(), title), widest_on_screen(dialog)));
}

// EDIT at least as wide as the widest of TEXTS needs, within the screen.
inline void fit_to_text(QLineEdit* edit, const QStringList& texts) {
  const QFontMetrics metrics(edit->font());
  int widest = 0;
  for (const QString& text : texts) widest = std::max(widest, metrics.horizontalAdvance(text));
  const QMargins margins = edit->textMargins() + edit->contentsMargins();
  // The line edit's own margin around its text, 2 pixels each side, and the cursor.
  const int inner = widest + margins.left() + margins.right() + 2 * 2 + 1;
  QStyleOptionFrame option;
  option.initFrom(edit);
  option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
  const int outer = edit->style()
                        ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, edit->sizeHint().height()), edit)
                        .width();
  edit->setMinimumWidth(std::min(std::max(edit->minimumWidth(), outer), widest_on_screen(edit)));
}

}  // namespace zelta::editor
