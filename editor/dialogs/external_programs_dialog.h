// SPDX-License-Identifier: Apache-2.0
// "Внешние программы обработки": choose an external program and edit its
// command line before it runs.
#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;

namespace zelta::editor {

inline constexpr int kExternalProgramsDialogId = 159;
inline constexpr int kProgramNameComboId = 1061;
inline constexpr int kCommandLineEditId = 1063;

class ExternalProgramsDialog : public QDialog {
  Q_OBJECT

 public:
  // NAMES and TEMPLATES are the configuration's parallel lists.
  ExternalProgramsDialog(QStringList names, QStringList templates, QWidget* parent = nullptr);

  // The command line as the user left it, before its marks are expanded.
  QString commandLine() const;

 private:
  void showTemplateOf(int index);

  QStringList templates_;
  QComboBox* names_box_;
  QLineEdit* command_line_;
};

}  // namespace zelta::editor
