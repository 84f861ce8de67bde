// SPDX-License-Identifier: Apache-2.0
// The main window "BXE - %s": the program lines, the menus, and the commands
// that read, write, debug, translate and send the algorithm.
#pragma once

#include <QMainWindow>
#include <optional>

#include "boolexpr/app/user.h"
#include "boolexpr/model/algorithm.h"

namespace zelta::bxe {

class ProgramEditor;

// Command ids of the menus.
constexpr int kIdNew = 100;
constexpr int kIdOpen = 101;
constexpr int kIdSave = 102;
constexpr int kIdExit = 110;
constexpr int kIdVariables = 200;
constexpr int kIdDebug = 500;
constexpr int kIdSend = 600;
constexpr int kIdHelp = 900;

constexpr const char* kNoName = "NONAME";

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // sender: the y7send program that "send" starts.
  MainWindow(User& user, QString sender, QWidget* parent = nullptr);

  Algorithm& algorithm() { return algorithm_; }
  ProgramEditor* editor() const { return editor_; }

  void newFile();
  void openFile();
  bool open(const QString& path);
  void saveFile();
  void editVariables();
  void debug();
  void send();
  void about();
  void closeWindow();

 private:
  QAction* add_action(QWidget* menu, const char* text, int id, void (MainWindow::*slot)());
  void setPath(const QString& path);
  void showAll(const std::vector<Message>& messages);
  // The algorithm as its file would read back, equations compiled; nothing
  // after showing why when it does not read.
  std::optional<Algorithm> compiled();

  User& user_;
  QString sender_;
  QString path_;
  Algorithm algorithm_;
  ProgramEditor* editor_;
};

// The about text: what the program is and its keys.
QString about_text();

}  // namespace zelta::bxe
