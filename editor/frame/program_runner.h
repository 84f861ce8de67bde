// SPDX-License-Identifier: Apache-2.0
// Runs one external program at a time on the scheme file, hidden, and hands
// its output to the console as it arrives.
#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringDecoder>

namespace zelta::editor {

class ProgramRunner : public QObject {
  Q_OBJECT

 public:
  // PROGRAM_DIRECTORY is searched first for a program named without a folder
  // (the editor's companions live beside it), then PATH.
  explicit ProgramRunner(QString program_directory, QObject* parent = nullptr);
  ~ProgramRunner() override;

  // Starts COMMAND_LINE, split into words (split_command_line). False when it
  // cannot start, or while an earlier program still runs; either case is told
  // through output().
  bool start(const QString& command_line);
  // Starts the program of COMMAND_TEMPLATE (command_template.h) on the scheme
  // at SCHEME_PATH: its words are the template's, each expanded by itself.
  bool run(const QString& command_template, const QString& scheme_path);
  bool isRunning() const;
  // Ends the running program, if any, and waits for it.
  void stop();

 Q_SIGNALS:
  void started(const QString& command_line);
  // Standard output and standard error, merged in the order they were written.
  void output(const QString& text);
  void childEnded(int exit_code);

 private:
  // WORDS[0] is the program, the others its arguments as they are; the
  // console and started() show COMMAND_LINE.
  bool startWords(QStringList words, const QString& command_line);
  void readOutput();
  QString resolveProgram(const QString& program) const;

  QString program_directory_;
  QProcess* process_ = nullptr;
  QStringDecoder decoder_{QStringDecoder::Utf8};
};

}  // namespace zelta::editor
