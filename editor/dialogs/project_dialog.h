// SPDX-License-Identifier: Apache-2.0
// "Текущий проект": the project name and its lists. Its buttons do nothing
// yet; OK and Cancel only close it.
#pragma once

#include <QDialog>

namespace zelta::editor {

inline constexpr int kProjectDialogId = 171;
inline constexpr int kProjectNameId = 1100;
inline constexpr int kProjectLibrariesId = 1093;
inline constexpr int kProjectFilesId = 1097;

class ProjectDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ProjectDialog(QWidget* parent = nullptr);
};

// The about box: the program's name and version and a link to the maker.
inline constexpr int kAboutDialogId = 100;
inline constexpr int kAboutLinkId = 1068;

class AboutDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AboutDialog(QWidget* parent = nullptr);
};

}  // namespace zelta::editor
