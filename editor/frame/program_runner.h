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

  // Starts COMMAND_LINE (split into words as a shell would, without
  // interpreting anything else). False when it cannot start, or while an
  // earlier program still runs; either case is told through output().
  bool start(const QString& command_line);
  bool isRunning() const;
  // Ends the running program, if any, and waits for it.
  void stop();

 Q_SIGNALS:
  void started(const QString& command_line);
  // Standard output and standard error, merged in the order they were written.
  void output(const QString& text);
  void childEnded(int exit_code);

 private:
  void readOutput();
  QString resolveProgram(const QString& program) const;

  QString program_directory_;
  QProcess* process_ = nullptr;
  QStringDecoder decoder_{QStringDecoder::Utf8};
};

}  // namespace zelta::editor
