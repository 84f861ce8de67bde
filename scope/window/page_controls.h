// SPDX-License-Identifier: Apache-2.0
// Small helpers the property pages share: labelled controls named by id, and
// the two buttons every page has.
#pragma once

#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include "scope/window/menu_ids.h"

namespace zelta::scope {

template <typename W>
W* named(W* widget, int id) {
  widget->setObjectName(id_name(id));
  return widget;
}

// "По умолчанию" and "Старые" in a row at the bottom of a page.
inline QHBoxLayout* defaults_row(QWidget* page, QPushButton*& defaults, QPushButton*& old) {
  auto* row = new QHBoxLayout;
  defaults = new QPushButton(QCoreApplication::translate("Scope", "По умолчанию"), page);
  defaults->setObjectName("defaults");
  old = new QPushButton(QCoreApplication::translate("Scope", "Старые"), page);
  old->setObjectName("old");
  row->addStretch();
  row->addWidget(defaults);
  row->addWidget(old);
  return row;
}

// A decimal integer typed into an edit, or `fallback` when it is none.
inline int edit_int(const QLineEdit* edit, int fallback) {
  bool ok = false;
  const int value = edit->text().trimmed().toInt(&ok);
  return ok ? value : fallback;
}

}  // namespace zelta::scope
