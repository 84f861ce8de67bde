// SPDX-License-Identifier: Apache-2.0
// The PLCopen XML commands of the File menu: the window asks for the files
// and shows the outcome; reading and writing are the exchange library's, the
// same zelta-cli runs.
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include "editor/frame/main_frame.h"
#include "interop/plcopen/exchange_files.h"

namespace zelta::editor {

namespace {

const QString kXmlFilter = QStringLiteral("PLCopen XML (*.xml)");

// Joins the lines with newlines so a message box shows one per row; an empty vector gives an empty
// string.
QString lines_text(const std::vector<std::string>& lines) {
  QStringList text;
  for (const std::string& line : lines) text << QString::fromStdString(line);
  return text.join(QLatin1Char('\n'));
}

}  // namespace

// Reads the chosen file, asks before overwriting anything, writes each imported scheme beside the
// source file, reports every result, then opens the first scheme written.
void CMainFrame::importPlcopen() {
  namespace plcopen = interop::plcopen;
  const QString path = QFileDialog::getOpenFileName(
      this, QCoreApplication::translate("MainFrame", "Импорт из PLCopen XML"), QString(), kXmlFilter);
  // A cancelled dialog gives an empty path. Without a messages object the command stops here,
  // before reading, because every outcome is reported through it.
  if (path.isEmpty() || !setup_.messages) return;
  FrameMessages& messages = *setup_.messages;
  const plcopen::ProjectFile project = plcopen::read_project_file(path.toStdString(), doc_.prototypes);
  // A failed read writes nothing and shows the reader's error text under the stop icon.
  if (!project.read) {
    messages.show(QCoreApplication::translate("MainFrame", "Файл не импортирован:\n%1")
                      .arg(QString::fromStdString(project.error))
                      .toStdString(),
                  MessageIcon::stop);
    return;
  }
  // The schemes go beside the file they came from, where the user looks for them.
  const std::string folder = QFileInfo(path).absolutePath().toStdString();
  // Asks only when some target file already exists. A "no" ends the command before anything is
  // written.
  const std::vector<std::string> replaced = plcopen::files_replaced(project.pous, folder);
  if (!replaced.empty() &&
      !messages.confirm(QCoreApplication::translate("MainFrame", "Импорт заменит файлы:\n%1\nПродолжить?")
                            .arg(lines_text(replaced))
                            .toStdString(),
                        MessageIcon::exclamation)) {
    return;
  }
  const std::vector<plcopen::WrittenPou> written = plcopen::write_imported(project.pous, folder);
  std::vector<std::string> report;
  // Pairs written[i] with project.pous[i] by position. Each scheme's warnings come just before its
  // report line; for two schemes where the first has one warning the report is "A: warning: …",
  // line(A), line(B).
  for (std::size_t i = 0; i < written.size(); ++i) {
    for (const std::string& warning : project.pous[i].warnings)
      report.push_back(written[i].name + ": warning: " + warning);
    report.push_back(plcopen::report_line(written[i]));
  }
  // An empty result switches the summary to the stop icon and ends the command after the report,
  // so nothing is reloaded or opened.
  const std::string first = plcopen::first_written(written);
  messages.show(QCoreApplication::translate("MainFrame", "Импорт из %1:\n%2")
                    .arg(QFileInfo(path).fileName(), lines_text(report))
                    .toStdString(),
                first.empty() ? MessageIcon::stop : MessageIcon::information);
  if (first.empty()) return;
  // Block types are reloaded with the new file's path before that file is opened.
  reloadBlockTypesAfterSaving(QString::fromStdString(first));
  openFile(QString::fromStdString(first));
}

void CMainFrame::exportPlcopen() {
  // An unsaved scheme proposes FBD.xml; a saved one proposes its own folder and base name, so
  // /w/pump.y7 gives /w/pump.xml. completeBaseName drops only the last suffix.
  const QFileInfo scheme(QString::fromStdString(doc_.scheme.path.empty() ? "FBD.y7" : doc_.scheme.path));
  QString path = QFileDialog::getSaveFileName(this, QCoreApplication::translate("MainFrame", "Экспорт в PLCopen XML"),
                                              scheme.dir().filePath(scheme.completeBaseName() + ".xml"), kXmlFilter);
  if (path.isEmpty()) return;
  // A name typed without a suffix gets .xml; a name with any other suffix is kept as typed.
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".xml");
  // An unsaved scheme goes out under the name of the file it is written to.
  const std::string name =
      interop::plcopen::pou_name_of(doc_.scheme.path.empty() ? path.toStdString() : doc_.scheme.path);
  std::string error;
  // Success shows nothing. A failure is shown with the exporter's error text, but only when a
  // messages object exists.
  if (interop::plcopen::export_file(doc_.scheme, name, doc_.prototypes, path.toStdString(), error) !=
          interop::plcopen::ExportStatus::ok &&
      setup_.messages) {
    setup_.messages->show(QCoreApplication::translate("MainFrame", "Схема не экспортирована:\n%1")
                              .arg(QString::fromStdString(error))
                              .toStdString(),
                          MessageIcon::stop);
  }
}

}  // namespace zelta::editor
