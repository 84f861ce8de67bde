// SPDX-License-Identifier: Apache-2.0
#include "editor/frame/program_runner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "editor/commands/command_template.h"
#include "editor/commands/command_words.h"

namespace zelta::editor {

namespace {

// terminate gets up to one second to end the child; after kill, the runner waits up to one second
// more.
constexpr int kStopWaitMs = 1000;

}  // namespace

ProgramRunner::ProgramRunner(QString program_directory, QObject* parent)
    : QObject(parent), program_directory_(std::move(program_directory)) {}

ProgramRunner::~ProgramRunner() { stop(); }

// A null process_ means no run has started yet, or the last start failed and its process was
// deleted.
bool ProgramRunner::isRunning() const { return process_ != nullptr && process_->state() != QProcess::NotRunning; }

// A name with a '/' is used as given. A bare name is replaced by an executable file of that name
// in program_directory_ if one is there. Otherwise it is left bare, for QProcess to look up on
// PATH.
QString ProgramRunner::resolveProgram(const QString& program) const {
  if (program.contains('/') || program_directory_.isEmpty()) return program;
  const QFileInfo beside(QDir(program_directory_).filePath(program));
  if (beside.isFile() && beside.isExecutable()) return beside.filePath();
  return program;
}

namespace {

QStringList to_words(const std::vector<std::string>& words) {
  QStringList out;
  for (const std::string& word : words) out << QString::fromStdString(word);
  return out;
}

}  // namespace

// The raw line is split into words, and the same unsplit line is what started() and the error
// texts show.
bool ProgramRunner::start(const QString& command_line) {
  return startWords(to_words(split_command_line(command_line.toStdString())), command_line);
}

// The arguments come from expanding each word of the template on its own. The single expanded
// string is used only as the text shown to the user.
bool ProgramRunner::run(const QString& command_template, const QString& scheme_path) {
  const std::string templ = command_template.toStdString();
  const std::string path = scheme_path.toStdString();
  return startWords(to_words(expand_command_words(templ, path)),
                    QString::fromStdString(expand_command_template(templ, path)));
}

bool ProgramRunner::startWords(QStringList words, const QString& command_line) {
  if (isRunning()) {
    emit output(QCoreApplication::translate("MainFrame", "Программа ещё выполняется: %1\n").arg(process_->program()));
    return false;
  }
  // The finished child of the previous run is released only now, so its last
  // output was read to the end.
  delete process_;
  process_ = nullptr;
  // Without this reset, a character left half-decoded at the end of the previous child's output
  // would be joined to the new child's first bytes.
  decoder_.resetState();

  if (words.isEmpty()) {
    emit output(QStringLiteral("Unable to start %1\n").arg(command_line));
    return false;
  }
  // takeFirst removes the program name, so words now holds only the arguments.
  const QString program = resolveProgram(words.takeFirst());

  // The runner is the parent, so a process still held when the runner is destroyed goes with it.
  process_ = new QProcess(this);
  process_->setProcessChannelMode(QProcess::MergedChannels);
  process_->setInputChannelMode(QProcess::ManagedInputChannel);
  connect(process_, &QProcess::readyReadStandardOutput, this, &ProgramRunner::readOutput);
  // Any output not yet read is emitted before childEnded, so the console shows all of the child's
  // text before the end notice.
  connect(process_, &QProcess::finished, this, [this](int exit_code) {
    readOutput();
    emit childEnded(exit_code);
  });
  process_->start(program, words, QIODevice::ReadWrite);
  // On failure the process is deleted at once, so isRunning() is false again and the next start is
  // not refused.
  if (!process_->waitForStarted()) {
    delete process_;
    process_ = nullptr;
    emit output(QStringLiteral("Unable to start %1\n").arg(command_line));
    return false;
  }
  // The child reads nothing from the editor: it sees the end of its input at once.
  process_->closeWriteChannel();
  emit started(command_line);
  return true;
}

void ProgramRunner::readOutput() {
  // A finished signal can still arrive after startWords has replaced or cleared process_, so a
  // null process_ is skipped here.
  if (process_ == nullptr) return;
  const QByteArray bytes = process_->readAllStandardOutput();
  if (bytes.isEmpty()) return;
  // The decoder keeps a character cut between two reads until its rest arrives.
  const QString text = decoder_.decode(bytes);
  if (!text.isEmpty()) emit output(text);
}

// The process object is not deleted here; it is released at the next startWords or with the
// runner. The destructor calls stop so no child outlives the runner.
void ProgramRunner::stop() {
  if (!isRunning()) return;
  process_->terminate();
  if (!process_->waitForFinished(kStopWaitMs)) {
    process_->kill();
    process_->waitForFinished(kStopWaitMs);
  }
}

}  // namespace zelta::editor
