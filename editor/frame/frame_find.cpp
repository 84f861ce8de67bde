// SPDX-License-Identifier: Apache-2.0
// The main frame's Find and Find Next: the search is the document's, the
// frame asks for the text, selects what was found and scrolls to it.
#include <QCoreApplication>
#include <QInputDialog>
#include <QStatusBar>

#include "editor/dialogs/control_ids.h"
#include "editor/document/find.h"
#include "editor/frame/main_frame.h"
#include "editor/frame/zelta_view.h"
#include "editor/view/painter.h"

namespace zelta::editor {

void CMainFrame::findCommand() {
  bool ok = false;
  const QString text = QInputDialog::getText(this, QCoreApplication::translate("MainFrame", "Найти"),
                                             QCoreApplication::translate("MainFrame", "Имя или тип блока:"),
                                             QLineEdit::Normal, find_text_, &ok);
  if (!ok || text.isEmpty()) return;
  find_text_ = text;
  findNext();
}

void CMainFrame::findNext() {
  if (find_text_.isEmpty()) {
    findCommand();
    return;
  }
  Scheme& scheme = doc_.scheme;
  const std::optional<ElementRef> found = find_next(scheme, held(find_text_), first_selected(scheme));
  if (!found) {
    statusBar()->showMessage(QCoreApplication::translate("MainFrame", "«%1» не найдено").arg(find_text_));
    return;
  }
  select_only(scheme, *found);
  const CellBox box = element_box(scheme, *found);
  view_->showSheetRect(view::cell_rect(box.x, box.y, box.width, box.height, view_->cellSize()));
  view_->viewport()->update();
  statusBar()->clearMessage();
}

}  // namespace zelta::editor
