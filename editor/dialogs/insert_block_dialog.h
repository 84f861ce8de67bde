// SPDX-License-Identifier: Apache-2.0
// "Вставить новый блок": choose a block type from the built-in functions,
// the library or the project, see its preview and name the new instance.
#pragma once

#include <QDialog>
#include <QSize>
#include <string>

#include "editor/document/document.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QFontMetrics;

namespace zelta::editor {

inline constexpr int kInsertBlockDialogId = 132;
inline constexpr int kBuiltinSourceId = 1008;
inline constexpr int kLibrarySourceId = 1009;
inline constexpr int kProjectSourceId = 1010;
inline constexpr int kBlockListId = 1000;
inline constexpr int kPreviewFrameId = 1015;
inline constexpr int kInstanceNameId = 1016;

// The preview's cell in pixels.
inline constexpr int kPreviewCell = 15;

// Size of the preview rectangle of TYPE in the dialog's font.
QSize preview_block_size(const Scheme& type, const QFontMetrics& metrics);

class InsertBlockDialog : public QDialog {
  Q_OBJECT

 public:
  InsertBlockDialog(const Document& doc, QWidget* parent = nullptr);

  // The chosen type's slot, or -1.
  int chosenSlot() const;
  // The instance name, code page 1251 (empty for a built-in function).
  std::string instanceName() const;
  int source() const { return source_; }

 private:
  void chooseSource(int source);
  void chooseEntry();
  void nameEdited();

  const Document& doc_;
  int source_ = 0;
  QRadioButton* sources_[3];
  QComboBox* list_;
  QWidget* preview_;
  QLineEdit* name_;
  QLabel* refusal_;
  QPushButton* ok_;
};

}  // namespace zelta::editor
