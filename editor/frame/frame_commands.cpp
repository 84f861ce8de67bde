// SPDX-License-Identifier: Apache-2.0
// The main frame's commands on the document: files, inserting, deleting,
// properties, pictures and printing, external programs.
#include <QClipboard>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QTreeWidget>
#include <algorithm>

#include "editor/debug/debug_session.h"
#include "editor/dialogs/control_ids.h"
#include "editor/dialogs/external_programs_dialog.h"
#include "editor/dialogs/insert_block_dialog.h"
#include "editor/dialogs/insert_item_dialog.h"
#include "editor/dialogs/property_sheets.h"
#include "editor/document/block_drop.h"
#include "editor/document/editing.h"
#include "editor/document/project_types.h"
#include "editor/document/selection.h"
#include "editor/frame/console_view.h"
#include "editor/frame/main_frame.h"
#include "editor/frame/program_runner.h"
#include "editor/frame/zelta_view.h"

namespace zelta::editor {

namespace {

// Used by both file dialogs; saveAsCommand adds the ".y7" suffix when the chosen name has none.
const QString kFilter = QStringLiteral("Zelta Files (*.y7)");

// Shows nothing and answers every question with Cancel (false). It is used when the type table is
// rebuilt after a save, so no boxes appear then.
class QuietMessages : public UserMessages {
 public:
  void show(const std::string&, MessageIcon) override {}
  bool confirm(const std::string&, MessageIcon) override { return false; }
};

// The name used in the save question and the print job: "FBD" for a diagram never saved, else the
// file name without its folder.
QString display_name(const Document& doc) {
  return doc.scheme.path.empty() ? QStringLiteral("FBD")
                                 : QFileInfo(QString::fromStdString(doc.scheme.path)).fileName();
}

}  // namespace

bool CMainFrame::saveModified() {
  // True lets the caller go on. There is nothing to ask when the diagram is unmodified or no
  // messages object is set up. Choosing Save returns the save's outcome, so a cancelled Save As
  // dialog also stops the caller.
  if (!doc_.modified() || !setup_.messages) return true;
  switch (setup_.messages->ask_save_changes(display_name(doc_).toStdString())) {
    case SaveChoice::save: return saveCommand();
    case SaveChoice::discard: return true;
    case SaveChoice::cancel: return false;
  }
  // Reached only for a value outside the three choices.
  return false;
}

void CMainFrame::newFile() {
  if (!saveModified()) return;
  doc_.new_document();
  debug_->clear_file_field();
  diagramChanged();
  markOpenType();
}

bool CMainFrame::openFile(const QString& path) {
  if (path.isEmpty() || !saveModified()) return false;
  // Any debug run is ended and the debug file field cleared before loading.
  debug_->end_run();
  debug_->clear_file_field();
  debugChanged();
  // The view is refreshed and the open type marked whether or not the read succeeded; only a
  // successful read joins the recent files.
  const bool read = doc_.load(path.toStdString());
  if (read) addRecentFile(path);
  diagramChanged();
  markOpenType();
  return read;
}

void CMainFrame::openCommand() {
  const QString path =
      QFileDialog::getOpenFileName(this, QCoreApplication::translate("MainFrame", "Открыть"), QString(), kFilter);
  if (!path.isEmpty()) openFile(path);
}

bool CMainFrame::saveFile(const QString& path) {
  // The path is stored only after a successful write, so a failed Save As keeps the old name and
  // title.
  if (!doc_.save(path.toStdString())) return false;
  // The diagram is now that file's: the title and the next save follow it.
  doc_.scheme.path = path.toStdString();
  addRecentFile(path);
  reloadBlockTypesAfterSaving(path);
  updateTitle();
  updateCommands();
  return true;
}

bool CMainFrame::saveCommand() {
  if (doc_.scheme.path.empty()) return saveAsCommand();
  return saveFile(QString::fromStdString(doc_.scheme.path));
}

bool CMainFrame::saveAsCommand() {
  // A diagram never saved starts the dialog at "FBD.y7".
  const QString start = doc_.scheme.path.empty() ? QStringLiteral("FBD.y7") : QString::fromStdString(doc_.scheme.path);
  QString path =
      QFileDialog::getSaveFileName(this, QCoreApplication::translate("MainFrame", "Сохранить как"), start, kFilter);
  if (path.isEmpty()) return false;
  // For example "pump" becomes "pump.y7", while "pump.txt" is kept as typed.
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".y7");
  return saveFile(path);
}

QPoint CMainFrame::placeAt() const {
  // Under the mouse when it is over the sheet, else at cell (5, 5).
  const QPoint cursor = view_->cursorSheetPoint();
  // A negative x from cursorSheetPoint is taken to mean the mouse is not over the sheet.
  if (cursor.x() < 0) return {5, 5};
  const CellPoint at = insert_cell(cursor.x(), cursor.y(), view_->cellSize());
  return {at.x, at.y};
}

void CMainFrame::insertBlock() {
  if (view_->debugMode()) return;
  InsertBlockDialog dialog(doc_, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // Only the blocks are deselected; selected inputs, constants and outputs keep their flags. When
  // insert_block returns a negative index, nothing was inserted and the blocks stay deselected.
  for (Block& b : doc_.scheme.blocks) b.selected = false;
  const QPoint at = placeAt();
  const int index = insert_block(doc_, dialog.chosenSlot(), dialog.instanceName(), at.x(), at.y());
  if (index < 0) return;
  doc_.scheme.blocks[static_cast<std::size_t>(index)].selected = true;
  diagramChanged();
  view_->startPlacing();
}

void CMainFrame::insertItem() {
  if (view_->debugMode()) return;
  InsertItemDialog dialog(doc_, this);
  if (dialog.exec() != QDialog::Accepted) return;
  Scheme& s = doc_.scheme;
  const ItemKind kind = dialog.kind();
  // Only the table of the chosen kind is deselected, and the new record in that table is then
  // selected.
  switch (kind) {
    case ItemKind::input:
      for (Input& r : s.inputs) r.selected = false;
      break;
    case ItemKind::output:
      for (Output& r : s.outputs) r.selected = false;
      break;
    case ItemKind::constant:
      for (Constant& r : s.constants) r.selected = false;
      break;
  }
  const QPoint at = placeAt();
  const int index = insert_item(doc_, kind, dialog.name(), dialog.type(), at.x(), at.y());
  if (index < 0) return;
  const auto i = static_cast<std::size_t>(index);
  switch (kind) {
    case ItemKind::input: s.inputs[i].selected = true; break;
    case ItemKind::output: s.outputs[i].selected = true; break;
    case ItemKind::constant: s.constants[i].selected = true; break;
  }
  diagramChanged();
  view_->startPlacing();
}

void CMainFrame::deleteSelected() {
  // Nothing happens in debug mode or when nothing is selected.
  if (view_->debugMode() || !editor_.any_selected()) return;
  // A group goes after one question; elements selected one by one are
  // asked about one by one, as they always were.
  if (editor_.group_selected() && selected_count(doc_.scheme) > 1) {
    delete_selection(doc_, true);
  } else {
    delete_selected(doc_);
  }
  diagramChanged();
}

void CMainFrame::properties() {
  if (view_->debugMode()) return;
  const Scheme& s = doc_.scheme;
  // Each table's first selected record gets its own sheet, in the order blocks, inputs, constants,
  // outputs.
  const auto first = [](const auto& table) {
    for (std::size_t i = 0; i < table.size(); ++i) {
      if (table[i].selected) return static_cast<int>(i);
    }
    return -1;
  };
  // The sheet is deleted here after exec. A snapshot is pushed whatever the dialog's result, so a
  // cancelled sheet also adds an undo step.
  const auto run = [this](PropertySheet* sheet) {
    sheet->exec();
    delete sheet;
    doc_.push_snapshot();
    diagramChanged();
  };
  if (const int b = first(s.blocks); b >= 0) run(make_block_sheet(doc_, static_cast<std::size_t>(b), this));
  if (const int i = first(s.inputs); i >= 0)
    run(make_item_sheet(doc_, ItemSheetKind::input, static_cast<std::size_t>(i), this));
  if (const int c = first(s.constants); c >= 0)
    run(make_item_sheet(doc_, ItemSheetKind::constant, static_cast<std::size_t>(c), this));
  if (const int o = first(s.outputs); o >= 0)
    run(make_item_sheet(doc_, ItemSheetKind::output, static_cast<std::size_t>(o), this));
}

void CMainFrame::copyToClipboard() {
  // The whole diagram is copied, not only the selection, and the grid is included when it is
  // shown.
  QGuiApplication::clipboard()->setImage(editor_.model.bitmap(doc_.scheme, view_->gridShown()));
  statusBar()->showMessage(QCoreApplication::translate("MainFrame", "Схема скопирована в папку обмена"), 3000);
}

void CMainFrame::print() {
  // The printer is created on the first print, preview or page setup and kept. The settings chosen
  // in one of these dialogs therefore carry over to the others.
  if (!printer_) printer_ = std::make_unique<QPrinter>();
  QPrintDialog dialog(printer_.get(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  editor_.model.print(*printer_, doc_.scheme, display_name(doc_));
}

void CMainFrame::printPreview() {
  if (!printer_) printer_ = std::make_unique<QPrinter>();
  QPrintPreviewDialog dialog(printer_.get(), this);
  // The preview asks for pages through this signal whenever it needs to paint them.
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
          [this](QPrinter* printer) { editor_.model.print(*printer, doc_.scheme, display_name(doc_)); });
  dialog.exec();
}

void CMainFrame::printSetup() {
  if (!printer_) printer_ = std::make_unique<QPrinter>();
  QPageSetupDialog dialog(printer_.get(), this);
  dialog.exec();
}

void CMainFrame::externalPrograms() {
  QStringList names;
  QStringList templates;
  // Names and command templates are parallel lists from the configuration; the dialog composes the
  // command line to run.
  for (const std::string& n : doc_.config.program_names) names << QString::fromStdString(n);
  for (const std::string& c : doc_.config.program_commands) templates << QString::fromStdString(c);
  ExternalProgramsDialog dialog(names, templates, this);
  if (dialog.exec() != QDialog::Accepted) return;
  runProgram(dialog.commandLine());
}

void CMainFrame::runProgram(const QString& command_template) {
  // The template is for the file as it was named when the user chose to run.
  const QString scheme_path = QString::fromStdString(doc_.scheme.path);
  // Saving is offered, but the answer does not stop the run.
  saveModified();
  // Each run starts with an empty console.
  console_->clearText();
  runner_->run(command_template, scheme_path);
}

void CMainFrame::openBlockType(int block) {
  // The block index must be valid; a prototype of -1 means the block matched no type.
  const Block& b = doc_.scheme.blocks[static_cast<std::size_t>(block)];
  if (b.prototype < 0) return;
  const auto& type = doc_.prototypes.slots[static_cast<std::size_t>(b.prototype)];
  // A built-in type has no file of its own.
  if (!type || type->path.empty()) return;
  open_in_new_editor(QString::fromStdString(type->path));
}

void CMainFrame::librarySelectionChanged() {
  QTreeWidgetItem* item = libraryTree()->currentItem();
  if (!item) return;
  // The slot comes from the item's user data; 0 and values at or above kPrototypeSlots are
  // ignored. Unlike openBlockType, the type's file opens in this editor through openFile, which
  // offers to save first.
  const int slot = item->data(0, Qt::UserRole).toInt();
  if (slot <= 0 || slot >= kPrototypeSlots) return;
  const auto& type = doc_.prototypes.slots[static_cast<std::size_t>(slot)];
  if (!type || type->path.empty()) return;
  openFile(QString::fromStdString(type->path));
}

void CMainFrame::reloadBlockTypesAfterSaving(const QString& path) {
  // Folders are compared as canonical paths, so different spellings of the same folder still match
  // the saved file's folder.
  const QString saved_in = QFileInfo(path).canonicalPath();
  std::vector<std::string> folders = library_folders(doc_.config, setup_.program_directory.toStdString());
  if (!setup_.project_scheme.isEmpty()) folders.push_back(project_folder(setup_.project_scheme.toStdString()));
  const bool type_folder = std::any_of(folders.begin(), folders.end(), [&](const std::string& folder) {
    return QFileInfo(QString::fromStdString(folder)).canonicalFilePath() == saved_in;
  });
  if (!type_folder) {
    // A file saved outside the type folders only refreshes the open-type mark.
    markOpenType();
    return;
  }
  // Damaged files among the types were reported at start-up.
  QuietMessages quiet;
  build_block_types(doc_.prototypes, doc_.config, setup_.program_directory.toStdString(),
                    setup_.project_scheme.toStdString(), quiet);
  // The slots may have moved; the diagram's blocks follow their types.
  for (Block& b : doc_.scheme.blocks) {
    // A block whose type is no longer found after the rebuild gets prototype -1.
    if (!match_to_prototype(b, doc_.scheme, doc_.prototypes)) b.prototype = -1;
  }
  fillLibraryTree();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  // Only drags that carry URLs are accepted here.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  // Only the first URL is used, and only when it names a local file.
  if (urls.isEmpty() || !urls.first().isLocalFile()) return;
  event->acceptProposedAction();
  openFile(urls.first().toLocalFile());
}

}  // namespace zelta::editor
