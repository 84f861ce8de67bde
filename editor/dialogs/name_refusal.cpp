// SPDX-License-Identifier: Apache-2.0
#include "editor/dialogs/name_refusal.h"

#include <QCoreApplication>
#include <algorithm>

#include "editor/document/builtin_types.h"
#include "editor/document/editing.h"
#include "editor/document/text_1251.h"

namespace zelta::editor {

// Checks run in order: empty or accepted gives no text; a case-insensitive match with an
// elementary type or any filled prototype's name is reserved; a match with a name already in the
// scheme exists; anything else breaks the character rule.
QString name_refusal(const Document& doc, std::string_view name) {
  if (name.empty() || name_accepted(doc, name)) return {};
  const auto same = [&](std::string_view other) { return equal_ignoring_case_1251(name, other); };
  const bool type_name = std::any_of(elementary_types().begin(), elementary_types().end(), same) ||
                         std::any_of(doc.prototypes.slots.begin(), doc.prototypes.slots.end(),
                                     [&](const std::optional<Scheme>& type) { return type && same(type->name(0)); });
  if (type_name) return QCoreApplication::translate("Dialogs", kNameReserved);
  if (std::any_of(doc.scheme.names.begin(), doc.scheme.names.end(), same))
    return QCoreApplication::translate("Dialogs", kNameExists);
  return QCoreApplication::translate("Dialogs", kNameInvalid);
}

QLabel* make_refusal_label(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QStringLiteral("nameRefusal"));
  QPalette palette = label->palette();
  // The text is drawn in dark red through the label's palette, not a style sheet.
  palette.setColor(QPalette::WindowText, QColor(170, 0, 0));
  label->setPalette(palette);
  // Room for every reason from the start, so the dialog keeps its size.
  const QFontMetrics metrics(label->font());
  int widest = 0;
  for (const char* reason : {kNameReserved, kNameExists, kNameInvalid})
    widest = std::max(widest, metrics.horizontalAdvance(QCoreApplication::translate("Dialogs", reason)));
  // Widths are measured on the translated texts in the label's own font, so the reserved room fits
  // the language shown.
  label->setMinimumSize(widest, metrics.height());
  return label;
}

}  // namespace zelta::editor
