// SPDX-License-Identifier: Apache-2.0
#include "editor/dialogs/project_dialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/dialogs/control_ids.h"
#include "platform/version.h"

namespace zelta::editor {

namespace {

// Address shown as both the target and the visible text of the about box's link.
constexpr char kMakerPage[] = "https://zelta.invalid/";

// Builds a button box with the standard buttons in WHICH, owned by DIALOG. button() returns null
// for any standard button not in WHICH, so each guard skips renaming a button that was not asked
// for. OK and Cancel get fixed object names so they can be found by name. Accepted and rejected go
// to accept() and reject(), so the buttons close the dialog with the matching result.
QDialogButtonBox* ok_cancel(QDialog* dialog, QDialogButtonBox::StandardButtons which) {
  auto* buttons = new QDialogButtonBox(which, dialog);
  if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setObjectName(QStringLiteral("IDOK"));
  if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel)) {
    cancel->setObjectName(QStringLiteral("IDCANCEL"));
    cancel->setText(QCoreApplication::translate("Dialogs", "Отмена"));
  }
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace

// Grid layout: row 0 holds the name label and row 1 the name edit, both spanning two columns. Rows
// 2 to 4 hold one column per list (label, list, add and remove buttons). Row 5 holds the button
// box, also spanning both columns.
ProjectDialog::ProjectDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(id_name(kProjectDialogId));
  setWindowTitle(QCoreApplication::translate("Dialogs", "Текущий проект"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QCoreApplication::translate("Dialogs", "Название проекта:"), this), 0, 0, 1, 2);
  auto* name = new QLineEdit(this);
  name->setObjectName(id_name(kProjectNameId));
  grid->addWidget(name, 1, 0, 1, 2);
  const struct {
    const char* title;
    int id;
  } lists[] = {{QT_TRANSLATE_NOOP("Dialogs", "Используемые библиотеки"), kProjectLibrariesId},
               {QT_TRANSLATE_NOOP("Dialogs", "Файлы проекта"), kProjectFilesId}};
  // The bound 2 matches the two entries of lists.
  for (int i = 0; i < 2; ++i) {
    grid->addWidget(new QLabel(QCoreApplication::translate("Dialogs", lists[i].title), this), 2, i);
    auto* list = new QListWidget(this);
    list->setObjectName(id_name(lists[i].id));
    grid->addWidget(list, 3, i);
    auto* row = new QHBoxLayout;
    row->addWidget(new QPushButton(QCoreApplication::translate("Dialogs", "Добавить ..."), this));
    row->addWidget(new QPushButton(QCoreApplication::translate("Dialogs", "Удалить"), this));
    grid->addLayout(row, 4, i);
  }
  grid->addWidget(ok_cancel(this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel), 5, 0, 1, 2);
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(id_name(kAboutDialogId));
  setWindowTitle(QCoreApplication::translate("Dialogs", "О программе Zelta"));
  auto* layout = new QVBoxLayout(this);
  // The version bytes are read as UTF-8 and placed after the bold program name.
  layout->addWidget(new QLabel(QStringLiteral("<b>Zelta</b> %1").arg(QString::fromUtf8(zelta::kVersion)), this));
  layout->addWidget(
      new QLabel(QCoreApplication::translate("Dialogs", "Редактор схем на языке FBD (IEC 61131-3)"), this));
  // %1 fills both places, so the href and the shown text are the same address. With
  // setOpenExternalLinks, a click opens the address through the desktop without any slot of ours.
  auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(QString::fromUtf8(kMakerPage)), this);
  link->setObjectName(id_name(kAboutLinkId));
  link->setOpenExternalLinks(true);
  link->setCursor(Qt::PointingHandCursor);
  layout->addWidget(link);
  // Only OK is asked for, so ok_cancel finds no Cancel button and leaves it alone.
  layout->addWidget(ok_cancel(this, QDialogButtonBox::Ok));
}

}  // namespace zelta::editor
