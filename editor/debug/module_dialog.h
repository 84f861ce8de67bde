// SPDX-License-Identifier: Apache-2.0
// "Параметры модуля отладки": which plug-in runs the diagram, on which file,
// with which extra parameters. Binding happens as the dialog opens and on
// every change of the module.
#pragma once

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;

namespace zelta::editor {

class DebugSession;

inline constexpr int kModuleDialogId = 170;
inline constexpr int kModuleListId = 1083;
inline constexpr int kFileEditId = 1088;
inline constexpr int kFileBrowseId = 1090;
inline constexpr int kParametersComboId = 1085;
inline constexpr int kModuleNameId = 1091;
inline constexpr int kModuleVersionId = 1092;

class ModuleDialog : public QDialog {
  Q_OBJECT

 public:
  // Asked by "..." for a file, starting from the field's text; an empty
  // answer keeps the field.
  using FileChooser = std::function<QString(QWidget* parent, const QString& current)>;

  explicit ModuleDialog(DebugSession& session, QWidget* parent = nullptr, FileChooser choose_file = {});

  void accept() override;

 private:
  void moduleChosen(int index);
  void showModule();

  DebugSession& session_;
  FileChooser choose_file_;
  QComboBox* modules_;
  QLineEdit* file_;
  QComboBox* parameters_;
  QLineEdit* name_;
  QLineEdit* version_;
};

// The dialog over PARENT; true for "Отладка".
bool ask_module_parameters(QWidget* parent, DebugSession& session);

}  // namespace zelta::editor
