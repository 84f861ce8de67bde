// SPDX-License-Identifier: Apache-2.0
// The property sheets of the selected elements: "Параметры блока" with its
// pages "Основные", "Входы" and "Выходы"; "Параметры входа" and "Параметры
// константы" with the page "Вход"; "Параметры выхода" with "Выход". Apply
// and OK hand each page's values to the document's editing operations; a
// refused value keeps the sheet open.
#pragma once

#include <QDialog>
#include <QWidget>
#include <vector>

#include "editor/document/document.h"

class QTabWidget;

namespace zelta::editor {

inline constexpr int kBlockMainPageId = 149;
inline constexpr int kBlockInputsPageId = 150;
inline constexpr int kBlockOutputsPageId = 151;
inline constexpr int kInputPageId = 152;
inline constexpr int kOutputPageId = 153;

inline constexpr int kBlockNameId = 1017;
inline constexpr int kBlockTypeId = 1019;
inline constexpr int kBlockXId = 1020;
inline constexpr int kBlockYId = 1021;
inline constexpr int kInputPinId = 1022;
inline constexpr int kInputPinTypeId = 1023;
inline constexpr int kInputCountId = 1024;
inline constexpr int kInvertedId = 1025;
inline constexpr int kOutputPinId = 1026;
inline constexpr int kOutputPinTypeId = 1027;
inline constexpr int kTempAttachedId = 1028;
inline constexpr int kTempNameId = 1029;
inline constexpr int kTempTypeId = 1031;
inline constexpr int kItemNameEditId = 1044;
inline constexpr int kItemTypeComboId = 1041;
inline constexpr int kItemXId = 1042;
inline constexpr int kItemYId = 1043;
inline constexpr int kOutputNameEditId = 1045;
inline constexpr int kOutputTypeComboId = 1046;
inline constexpr int kOutputXId = 1047;
inline constexpr int kOutputYId = 1049;

class PropertyPage : public QWidget {
 public:
  using QWidget::QWidget;
  // Hands the page's values to the document; false when one was refused.
  virtual bool apply() = 0;
  // Shows the document's current values again.
  virtual void reload() = 0;
};

class PropertySheet : public QDialog {
  Q_OBJECT

 public:
  PropertySheet(const QString& caption, QWidget* parent);
  void addPage(PropertyPage* page, const QString& title);
  // Every page in order; stops at the first refusal.
  bool applyAll();

 private:
  QTabWidget* tabs_;
  std::vector<PropertyPage*> pages_;
};

enum class ItemSheetKind { input, constant, output };

// The sheet for block B.
PropertySheet* make_block_sheet(Document& doc, std::size_t b, QWidget* parent);
// The sheet for input, constant or output INDEX.
PropertySheet* make_item_sheet(Document& doc, ItemSheetKind kind, std::size_t index, QWidget* parent);

}  // namespace zelta::editor
