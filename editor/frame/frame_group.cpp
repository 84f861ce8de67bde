// SPDX-License-Identifier: Apache-2.0
// The main frame's commands on several elements: select all, and copy, cut
// and paste of elements through the clipboard, which other editor
// processes share.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStatusBar>

#include "editor/document/editing.h"
#include "editor/document/fragment.h"
#include "editor/frame/main_frame.h"
#include "editor/frame/zelta_view.h"

namespace zelta::editor {

void CMainFrame::selectAll() {
  if (view_->debugMode()) return;
  editor_.select_all();
  view_->viewport()->update();
}

bool CMainFrame::copyElements() {
  std::vector<std::uint8_t> bytes;
  if (!copy_fragment(doc_.scheme, bytes)) return false;
  auto* data = new QMimeData;
  // Programs that take pictures get the whole diagram, as the picture copy gives it.
  data->setImageData(editor_.model.bitmap(doc_.scheme, view_->gridShown()));
  data->setData(QString::fromLatin1(kFragmentMimeType),
                QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
  QGuiApplication::clipboard()->setMimeData(data);
  return true;
}

void CMainFrame::cutElements() {
  if (view_->debugMode() || !copyElements()) return;
  delete_selection(doc_, false);
  diagramChanged();
}

void CMainFrame::pasteElements() {
  if (view_->debugMode()) return;
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  const QString type = QString::fromLatin1(kFragmentMimeType);
  if (data == nullptr || !data->hasFormat(type)) return;
  const QByteArray bytes = data->data(type);
  Scheme fragment;
  if (!read_fragment(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()),
                     fragment)) {
    return;
  }
  const QPoint at = placeAt();
  if (paste_fragment(doc_, fragment, at.x(), at.y()) != PasteResult::pasted) return;
  editor_.keep_as_group();
  diagramChanged();
  view_->startPlacing(true);
}

}  // namespace zelta::editor
