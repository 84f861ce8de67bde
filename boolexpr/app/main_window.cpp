// SPDX-License-Identifier: Apache-2.0
#include "boolexpr/app/main_window.h"

#include <QCoreApplication>
#include <QMenuBar>
#include <QProcess>

#include "boolexpr/app/debugger_dialog.h"
#include "boolexpr/app/program_editor.h"
#include "boolexpr/app/variables_dialog.h"
#include "boolexpr/model/algorithm_reader.h"
#include "boolexpr/model/algorithm_writer.h"
#include "boolexpr/model/debugger.h"
#include "boolexpr/model/editor_view.h"
#include "boolexpr/model/scheme_output.h"
#include "editor/view/font.h"
#include "platform/version.h"

namespace zelta::bxe {

// %1 is filled with kVersion after translation, so every translated text must keep %1.
QString about_text() {
  return QCoreApplication::translate("Bxewin",
                                     "BXE %1 — булевы уравнения для контроллера\n\n"
                                     "Клавиши редактора:\n"
                                     "  Shift-минус — поставить инверсию\n"
                                     "  минус — снять инверсию\n"
                                     "  Shift-> — поставить или сменить стрелку\n"
                                     "  плюс — логическое ИЛИ\n"
                                     "  Shift-& — логическое И\n\n"
                                     "В отладчике левая кнопка мыши уменьшает значение входа, правая — увеличивает.")
      .arg(kVersion);
}

// Each menu action gets the object name "id<number>" from the kId constants. The editor holds
// algorithm_.program by reference, so it depends on that member object staying the same for the
// window's lifetime.
MainWindow::MainWindow(User& user, QString sender, QWidget* parent)
    : QMainWindow(parent), user_(user), sender_(std::move(sender)) {
  QMenu* file = menuBar()->addMenu(QCoreApplication::translate("Bxewin", "Файл"));
  add_action(file, QT_TRANSLATE_NOOP("Bxewin", "Новый"), kIdNew, &MainWindow::newFile);
  add_action(file, QT_TRANSLATE_NOOP("Bxewin", "Открыть"), kIdOpen, &MainWindow::openFile);
  add_action(file, QT_TRANSLATE_NOOP("Bxewin", "Сохранить"), kIdSave, &MainWindow::saveFile);
  file->addSeparator();
  add_action(file, QT_TRANSLATE_NOOP("Bxewin", "Выход"), kIdExit, &MainWindow::closeWindow);
  add_action(menuBar(), QT_TRANSLATE_NOOP("Bxewin", "Переменные"), kIdVariables, &MainWindow::editVariables);
  add_action(menuBar(), QT_TRANSLATE_NOOP("Bxewin", "Отладка"), kIdDebug, &MainWindow::debug);
  add_action(menuBar(), QT_TRANSLATE_NOOP("Bxewin", "Переслать!"), kIdSend, &MainWindow::send);
  add_action(menuBar(), QT_TRANSLATE_NOOP("Bxewin", "Помощь"), kIdHelp, &MainWindow::about);
  // Created without a parent; setCentralWidget then takes ownership of the editor.
  editor_ = new ProgramEditor(algorithm_.program);
  setCentralWidget(editor_);
  editor_->setFocus();
  // An empty path makes the title "BXE - NONAME".
  setPath({});
}

void MainWindow::closeWindow() { close(); }

// The text is translated here with the "Bxewin" context, which is why callers pass
// QT_TRANSLATE_NOOP marks rather than translated strings. For example, id 100 gives the object
// name "id100".
QAction* MainWindow::add_action(QWidget* menu, const char* text, int id, void (MainWindow::*slot)()) {
  auto* action = new QAction(QCoreApplication::translate("Bxewin", text), this);
  action->setObjectName(QString("id%1").arg(id));
  connect(action, &QAction::triggered, this, slot);
  menu->addAction(action);
  return action;
}

void MainWindow::setPath(const QString& path) {
  path_ = path;
  setWindowTitle(QString("BXE - %1").arg(path.isEmpty() ? QString(kNoName) : path));
}

void MainWindow::showAll(const std::vector<Message>& messages) {
  for (const Message& message : messages) user_.show(message);
}

void MainWindow::newFile() {
  // Assigning a fresh Algorithm keeps algorithm_.program the same object, so the editor's
  // reference stays valid. The cursor then returns to the start.
  algorithm_ = Algorithm{};
  editor_->edit().set_cursor({});
  editor_->update();
  setPath({});
}

void MainWindow::openFile() {
  if (const std::optional<QString> path = user_.open_path()) open(*path);
}

// The file is read straight into algorithm_, which the editor shows, so the cursor is reset and
// the view repainted whatever the result. Messages are shown either way, but the path and title
// change only when the read succeeds.
bool MainWindow::open(const QString& path) {
  const ReadResult result = read_algorithm_file(path.toStdString(), algorithm_);
  editor_->edit().set_cursor({});
  editor_->update();
  showAll(result.messages);
  if (result.ok) setPath(path);
  return result.ok;
}

// A cancelled dialog does nothing. After a good write the file is read back through open, so the
// window shows the algorithm as the file holds it and takes the new path.
void MainWindow::saveFile() {
  const std::optional<QString> path = user_.save_path(path_);
  if (!path) return;
  if (!write_algorithm_file(path->toStdString(), algorithm_)) {
    user_.show(syntax_error_message());
    return;
  }
  open(*path);
}

// A round trip: algorithm_ is turned into file text and read back into a fresh Algorithm. Debug
// and send therefore work on what a saved file would give, and algorithm_ itself is not changed.
std::optional<Algorithm> MainWindow::compiled() {
  Algorithm algorithm;
  const ReadResult result = read_algorithm(algorithm_text(algorithm_), algorithm);
  showAll(result.messages);
  if (!result.ok) return std::nullopt;
  return algorithm;
}

void MainWindow::editVariables() {
  // The dialog works on a copy of the variables, which replaces them only when the dialog is
  // accepted.
  VariablesDialog dialog(algorithm_.variables, this);
  if (dialog.exec() == QDialog::Accepted) algorithm_.variables = dialog.variables();
}

void MainWindow::debug() {
  const std::optional<Algorithm> algorithm = compiled();
  if (!algorithm) return;
  // The debugger lives on this stack frame. exec blocks until the dialog closes, so the dialog's
  // reference to it never outlives it.
  Debugger debugger;
  std::vector<Message> messages;
  const bool started = debugger.start(*algorithm, messages);
  showAll(messages);
  if (!started) return;
  DebuggerDialog dialog(debugger, this);
  dialog.exec();
}

void MainWindow::send() {
  const std::optional<Algorithm> algorithm = compiled();
  if (!algorithm) return;
  std::vector<Message> messages;
  // An unsaved algorithm is translated under the name NONAME.
  const std::string name = path_.isEmpty() ? std::string(kNoName) : path_.toStdString();
  const std::optional<std::string> scheme =
      write_translation(*algorithm, name, {}, view::FontMeasure(kViewCell), messages);
  showAll(messages);
  if (!scheme) return;
  // startDetached does not wait for the program; it returns false when the program cannot be
  // started. The scheme text is its only argument.
  if (!QProcess::startDetached(sender_, {QString::fromStdString(*scheme)})) {
    // This text matches the "Не удаётся запустить %s" template in the QtUser message templates, so
    // it can be translated.
    user_.show(Message{"Error", "Не удаётся запустить " + sender_.toStdString(), MessageIcon::kStop});
  }
}

void MainWindow::about() {
  // The caption is passed untranslated, because QtUser::show translates each caption with the
  // "Bxewin" context.
  user_.show(Message{QT_TRANSLATE_NOOP("Bxewin", "Помощь"), about_text().toStdString(), MessageIcon::kInformation});
}

}  // namespace zelta::bxe
