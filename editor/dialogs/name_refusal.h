// SPDX-License-Identifier: Apache-2.0
// Why the name rule refuses a name, in words shown beside the name field of
// the insert dialogs, where a refusal only keeps OK disabled.
#pragma once

#include <QLabel>
#include <QString>
#include <string_view>

#include "editor/document/document.h"

namespace zelta::editor {

inline constexpr char kNameReserved[] =
    QT_TRANSLATE_NOOP("Dialogs", "Зарезервированное слово: так называется тип данных или блока");
inline constexpr char kNameExists[] = QT_TRANSLATE_NOOP("Dialogs", "Такое имя в схеме уже есть");
inline constexpr char kNameInvalid[] =
    QT_TRANSLATE_NOOP("Dialogs", "Недопустимое имя: буквы, цифры и _, первой не цифра");

// The reason NAME (code page 1251) is refused; empty when it is accepted or
// nothing is typed yet.
QString name_refusal(const Document& doc, std::string_view name);

// The label that shows the reason under a name field.
QLabel* make_refusal_label(QWidget* parent);

}  // namespace zelta::editor
