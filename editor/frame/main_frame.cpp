// SPDX-License-Identifier: Apache-2.0
#include "editor/frame/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/commands/command_ids.h"
#include "editor/debug/debug_panel.h"
#include "editor/debug/debug_session.h"
#include "editor/debug/scope_feed.h"
#include "editor/debug/window_debug_host.h"
#include "editor/dialogs/control_ids.h"
#include "editor/dialogs/project_dialog.h"
#include "editor/document/builtin_types.h"
#include "editor/frame/console_view.h"
#include "editor/frame/library_tree.h"
#include "editor/frame/program_runner.h"
#include "editor/frame/scope_library.h"
#include "editor/frame/zelta_view.h"
#include "editor/view/zoom.h"

namespace zelta::editor {

namespace {

// Recent files are stored under this group as keys File1 through File<kMruCount>.
const QString kRecentGroup = QStringLiteral("Recent File List");
// Whether a debug run shows the values of blocks' outputs beside their pins.
const QString kPinValuesKey = QStringLiteral("Settings/PinValues");

// Toolbar pictures drawn from a symbol, so the program needs no image files.
QIcon glyph_icon(const QString& glyph, const QColor& colour = Qt::black) {
  // A transparent 24×24 canvas, so only the glyph shows on the button.
  QPixmap pixmap(24, 24);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QFont font(QStringLiteral("Arial"));
  // Glyphs longer than two characters, such as "I/O", are drawn at 10 pixels so they fit the
  // 24-pixel width; shorter ones are drawn at 16.
  font.setPixelSize(glyph.size() > 2 ? 10 : 16);
  font.setBold(true);
  p.setFont(font);
  p.setPen(colour);
  p.drawText(pixmap.rect(), Qt::AlignCenter, glyph);
  return QIcon(pixmap);
}

}  // namespace

CMainFrame::CMainFrame(Document& doc, FrameSetup setup)
    : doc_(doc),
      setup_(std::move(setup)),
      editor_(doc),
      runner_(std::make_unique<ProgramRunner>(setup_.program_directory)) {
  setObjectName(QStringLiteral("CMainFrame"));
  // The default opens PATH in a detached copy of this program with the path as its only argument.
  // This is an assignable member, so the behavior can be replaced.
  open_in_new_editor = [](const QString& path) {
    QProcess::startDetached(QCoreApplication::applicationFilePath(), {path});
  };
  view_ = new CZeltaView(editor_, this);
  setCentralWidget(view_);
  // The zoom and scroll keys work from the start.
  view_->setFocus();
  // The order matters. updateCommands needs debug_, and the toolbar and context menu look up
  // actions made by buildMenus. The console connection and fillLibraryTree need the widgets made
  // by buildBars.
  buildDebugSession();
  buildMenus();
  buildToolbar();
  buildStatusBar();
  buildBars();
  setAcceptDrops(true);
  context_menu_ = new QMenu(this);
  context_menu_->setObjectName(id_name(kContextMenuId));
  // The context menu reuses the Edit menu's QAction objects, so enabling or disabling them in
  // updateCommands affects both places.
  context_menu_->addAction(action(kProperties));
  context_menu_->addSeparator();
  context_menu_->addAction(action(kDelete));
  view_->setContextMenu(context_menu_);
  connect(view_, &CZeltaView::diagramChanged, this, &CMainFrame::diagramChanged);
  connect(view_, &CZeltaView::zoomChanged, this, &CMainFrame::updateCommands);
  connect(view_, &CZeltaView::debugModeChanged, this, &CMainFrame::updateCommands);
  connect(view_, &CZeltaView::openTypeRequested, this, &CMainFrame::openBlockType);
  connect(view_, &CZeltaView::debugInputClicked, this, [this](int index) { debug_->enter_input(index); });
  // console_ exists only once buildBars has run.
  connect(runner_.get(), &ProgramRunner::output, console_, &ConsoleView::appendText);
  fillLibraryTree();
  view_->refresh();
  updateTitle();
  updateCommands();
}

CMainFrame::~CMainFrame() = default;

QDockWidget* CMainFrame::bar(int id) const { return bars_.value(id); }

QTreeWidget* CMainFrame::libraryTree() const { return tree_; }

// Creates an action owned by the frame, named from ID, and registers it in actions_ so action(id)
// finds it. A null MENU keeps it out of every menu. A null handler leaves triggered unconnected,
// so the caller wires it up.
QAction* CMainFrame::addCommand(QMenu* menu, int id, const QString& text, const QKeySequence& key,
                                std::function<void()> handler) {
  auto* act = new QAction(text, this);
  act->setObjectName(id_name(id));
  if (!key.isEmpty()) act->setShortcut(key);
  if (handler) connect(act, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
  if (menu) menu->addAction(act);
  actions_.insert(id, act);
  return act;
}

void CMainFrame::buildMenus() {
  QMenu* file = menuBar()->addMenu(QCoreApplication::translate("MainFrame", "&Файл"));
  addCommand(file, kFileNew, QCoreApplication::translate("MainFrame", "&Новый"), QKeySequence::New,
             [this] { newFile(); });
  addCommand(file, kFileOpen, QCoreApplication::translate("MainFrame", "&Открыть..."), QKeySequence::Open,
             [this] { openCommand(); });
  addCommand(file, kFileSave, QCoreApplication::translate("MainFrame", "&Сохранить"), QKeySequence::Save,
             [this] { saveCommand(); });
  addCommand(file, kFileSaveAs, QCoreApplication::translate("MainFrame", "Сохранить &как..."), {},
             [this] { saveAsCommand(); });
  file->addSeparator();
  addCommand(file, kPlcopenImport, QCoreApplication::translate("MainFrame", "Импорт из PLCopen XML..."), {},
             [this] { importPlcopen(); });
  addCommand(file, kPlcopenExport, QCoreApplication::translate("MainFrame", "Экспорт в PLCopen XML..."), {},
             [this] { exportPlcopen(); });
  file->addSeparator();
  addCommand(file, kProjectCreate, QCoreApplication::translate("MainFrame", "Создать проект..."), {}, [this] {
    ProjectDialog dialog(this);
    dialog.exec();
  });
  // The project open and close commands have no handler and stay disabled.
  addCommand(file, kProjectOpen, QCoreApplication::translate("MainFrame", "Открыть проект..."), {}, nullptr)
      ->setEnabled(false);
  addCommand(file, kProjectClose, QCoreApplication::translate("MainFrame", "Закрыть проект..."), {}, nullptr)
      ->setEnabled(false);
  file->addSeparator();
  addCommand(file, kFilePrint, QCoreApplication::translate("MainFrame", "&Печать..."), QKeySequence::Print,
             [this] { print(); });
  addCommand(file, kFilePrintPreview, QCoreApplication::translate("MainFrame", "Предварительный просмотр"), {},
             [this] { printPreview(); });
  addCommand(file, kFilePrintSetup, QCoreApplication::translate("MainFrame", "Настройка печати..."), {},
             [this] { printSetup(); });
  file->addSeparator();
  // The recent-file entries use consecutive ids from kFileMru1. updateCommands fills their text
  // and stored path; each one opens the path held in its data.
  for (int i = 0; i < kMruCount; ++i) {
    QAction* recent = addCommand(file, kFileMru1 + i, QString(), {}, nullptr);
    connect(recent, &QAction::triggered, this, [this, recent] { openFile(recent->data().toString()); });
  }
  file->addSeparator();
  addCommand(file, kAppExit, QCoreApplication::translate("MainFrame", "В&ыход"), {}, [this] { close(); });

  QMenu* edit = menuBar()->addMenu(QCoreApplication::translate("MainFrame", "&Правка"));
  addCommand(edit, kEditUndo, QCoreApplication::translate("MainFrame", "&Отменить"), QKeySequence(Qt::CTRL | Qt::Key_Z),
             [this] {
               // The view refreshes only when undo reports that it changed something; redo works
               // the same way below.
               if (doc_.undo()) diagramChanged();
             });
  QAction* redo = addCommand(edit, kEditRedo, QCoreApplication::translate("MainFrame", "&Вернуть"), {}, [this] {
    if (doc_.redo()) diagramChanged();
  });
  // Ctrl+A as the editor always had it, and the keys other programs use.
  redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_A), QKeySequence(Qt::CTRL | Qt::Key_Y),
                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  edit->addSeparator();
  addCommand(edit, kDelete, QCoreApplication::translate("MainFrame", "&Удалить"), QKeySequence(Qt::Key_Delete),
             [this] { deleteSelected(); });
  addCommand(edit, kProperties, QCoreApplication::translate("MainFrame", "&Свойства"),
             QKeySequence(Qt::ALT | Qt::Key_Return), [this] { properties(); });
  addCommand(edit, kCopyToClipboard, QCoreApplication::translate("MainFrame", "Скопировать в папку обмена"),
             QKeySequence::Copy, [this] { copyToClipboard(); });
  edit->addSeparator();
  // Ctrl+C and Ctrl+A keep their old commands.
  addCommand(edit, kSelectAll, QCoreApplication::translate("MainFrame", "Выделить все"),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), [this] { selectAll(); });
  addCommand(edit, kCopyElements, QCoreApplication::translate("MainFrame", "Копировать элементы"),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), [this] { copyElements(); });
  addCommand(edit, kCutElements, QCoreApplication::translate("MainFrame", "Вырезать элементы"),
             QKeySequence(Qt::CTRL | Qt::Key_X), [this] { cutElements(); });
  addCommand(edit, kPasteElements, QCoreApplication::translate("MainFrame", "Вставить элементы"),
             QKeySequence(Qt::CTRL | Qt::Key_V), [this] { pasteElements(); });
  edit->addSeparator();
  addCommand(edit, kFind, QCoreApplication::translate("MainFrame", "&Найти..."), QKeySequence(Qt::CTRL | Qt::Key_F),
             [this] { findCommand(); });
  addCommand(edit, kFindNext, QCoreApplication::translate("MainFrame", "Найти &далее"), QKeySequence(Qt::Key_F3),
             [this] { findNext(); });

  QMenu* insert = menuBar()->addMenu(QCoreApplication::translate("MainFrame", "&Вставить"));
  addCommand(insert, kInsertBlock, QCoreApplication::translate("MainFrame", "&Блок"), {}, [this] { insertBlock(); });
  addCommand(insert, kInsertItem, QCoreApplication::translate("MainFrame", "&Вход/Выход"), {},
             [this] { insertItem(); });

  QMenu* view = menuBar()->addMenu(QCoreApplication::translate("MainFrame", "В&ид"));
  // Each toggle flips what it shows, whatever its check mark said.
  const auto toggle = [&](int id, const QString& text, std::function<bool()> shown, std::function<void(bool)> set) {
    QAction* act = addCommand(view, id, text, {}, nullptr);
    act->setCheckable(true);
    connect(act, &QAction::triggered, this, [this, shown = std::move(shown), set = std::move(set)] {
      set(!shown());
      updateCommands();
    });
  };
  // The same toggle for a dock bar, which is looked up by its id when triggered.
  const auto bar_toggle = [&](int id, int bar_id, const QString& text) {
    toggle(
        id, text, [this, bar_id] { return bar(bar_id)->isVisible(); },
        [this, bar_id](bool on) { bar(bar_id)->setVisible(on); });
  };
  toggle(
      kViewToolbar, QCoreApplication::translate("MainFrame", "Панель инструментов"),
      [this] { return toolbar_->isVisible(); }, [this](bool on) { toolbar_->setVisible(on); });
  toggle(
      kViewStatusBar, QCoreApplication::translate("MainFrame", "Панель статуса"),
      [this] { return statusBar()->isVisible(); }, [this](bool on) { statusBar()->setVisible(on); });
  toggle(
      kToolbarLabels, QCoreApplication::translate("MainFrame", "Подписи под кнопками"),
      [this] { return toolbar_->toolButtonStyle() == Qt::ToolButtonTextUnderIcon; },
      [this](bool on) { toolbar_->setToolButtonStyle(on ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly); });
  toggle(
      kDebugPanelShow, QCoreApplication::translate("MainFrame", "Панель отладки"),
      [this] { return debug_panel_->isVisible(); }, [this](bool on) { debug_panel_->setVisible(on); });
  bar_toggle(kProjectBarShow, kProjectBarId, QCoreApplication::translate("MainFrame", "Панель проекта"));
  bar_toggle(kConsoleBarShow, kConsoleBarId, QCoreApplication::translate("MainFrame", "Панель консоли"));
  bar_toggle(kScopeBarShow, kScopeBarId, QCoreApplication::translate("MainFrame", "Панель осциллографа"));
  view->addSeparator();
  toggle(
      kShowGrid, QCoreApplication::translate("MainFrame", "Показать сетку"), [this] { return view_->gridShown(); },
      [this](bool on) { view_->setGridShown(on); });
  // Read before the toggle is made. With no settings object, or no stored value, the pin values
  // default to shown.
  editor_.model.set_pin_values_shown(!setup_.settings || setup_.settings->value(kPinValuesKey, true).toBool());
  toggle(
      kPinValuesShow, QCoreApplication::translate("MainFrame", "Значения на выходах блоков"),
      [this] { return editor_.model.pin_values_shown(); },
      [this](bool on) {
        editor_.model.set_pin_values_shown(on);
        // Each change is stored at once, so the next start reads it back.
        if (setup_.settings) setup_.settings->setValue(kPinValuesKey, on);
        // Only the viewport is repainted, because the diagram itself is unchanged.
        view_->viewport()->update();
      });
  view->addSeparator();
  addCommand(view, kZoomIn, QCoreApplication::translate("MainFrame", "Увеличить"), {}, [this] { view_->zoomIn(); });
  addCommand(view, kZoomOut, QCoreApplication::translate("MainFrame", "Уменьшить"), {}, [this] { view_->zoomOut(); });

  QMenu* run = menuBar()->addMenu(QCoreApplication::translate("MainFrame", "П&уск"));
  addCommand(run, kExternalPrograms, QCoreApplication::translate("MainFrame", "Программы обработки..."), {},
             [this] { externalPrograms(); });

  QMenu* debug = menuBar()->addMenu(QCoreApplication::translate("MainFrame", "&Отладка"));
  // Calls the given DebugSession member on debug_, then lets debugChanged bring the frame up to
  // date.
  const auto debug_command = [&](int id, const QString& text, void (DebugSession::*command)()) {
    return addCommand(debug, id, text, {}, [this, command] {
      (debug_.get()->*command)();
      debugChanged();
    });
  };
  debug_command(kDebugScheme, QCoreApplication::translate("MainFrame", "Отладка схемы"), &DebugSession::toggle)
      ->setCheckable(true);
  debug_command(kDebugStep, QCoreApplication::translate("MainFrame", "Шаг"), &DebugSession::step);
  debug_command(kDebugStart, QCoreApplication::translate("MainFrame", "Старт"), &DebugSession::run);
  debug_command(kDebugStop, QCoreApplication::translate("MainFrame", "Стоп"), &DebugSession::halt);

  QMenu* help = menuBar()->addMenu(QCoreApplication::translate("MainFrame", "&Справка"));
  addCommand(help, kAppAbout, QCoreApplication::translate("MainFrame", "&О программе Zelta..."), {}, [this] {
    AboutDialog dialog(this);
    dialog.exec();
  });
  // Every menu refreshes its enabled and checked states just before it opens, so those states need
  // no pushing on each change.
  for (QMenu* menu : menuBar()->findChildren<QMenu*>())
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::updateCommands);
}

void CMainFrame::buildToolbar() {
  toolbar_ = addToolBar(QCoreApplication::translate("MainFrame", "Панель инструментов"));
  toolbar_->setObjectName(id_name(kViewToolbar));
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  QStyle* st = style();
  // Rows with id 0 become separators. Every other id must already have an action from buildMenus,
  // or action(b.id) has nothing to give.
  const struct {
    int id;
    QIcon icon;
    const char* label;
  } buttons[] = {
      {kFileNew, st->standardIcon(QStyle::SP_FileIcon), QT_TRANSLATE_NOOP("MainFrame", "Новый")},
      {kFileOpen, st->standardIcon(QStyle::SP_DirOpenIcon), QT_TRANSLATE_NOOP("MainFrame", "Открыть")},
      {kFileSave, st->standardIcon(QStyle::SP_DialogSaveButton), QT_TRANSLATE_NOOP("MainFrame", "Сохранить")},
      {0, {}, nullptr},
      {kInsertBlock, glyph_icon(QStringLiteral("&")), QT_TRANSLATE_NOOP("MainFrame", "Блок")},
      {kInsertItem, glyph_icon(QStringLiteral("I/O"), QColor(0, 120, 0)), QT_TRANSLATE_NOOP("MainFrame", "Вход/Выход")},
      {kProperties, glyph_icon(QStringLiteral("…")), QT_TRANSLATE_NOOP("MainFrame", "Свойства")},
      {kDelete, glyph_icon(QStringLiteral("✕"), QColor(200, 0, 0)), QT_TRANSLATE_NOOP("MainFrame", "Удалить")},
      {0, {}, nullptr},
      {kZoomIn, glyph_icon(QStringLiteral("+")), QT_TRANSLATE_NOOP("MainFrame", "Увеличить")},
      {kZoomOut, glyph_icon(QStringLiteral("−")), QT_TRANSLATE_NOOP("MainFrame", "Уменьшить")},
      {kShowGrid, glyph_icon(QStringLiteral("#"), QColor(160, 160, 0)), QT_TRANSLATE_NOOP("MainFrame", "Сетка")},
      {0, {}, nullptr},
      {kExternalPrograms, glyph_icon(QStringLiteral("▶"), QColor(0, 0, 160)), QT_TRANSLATE_NOOP("MainFrame", "Пуск")},
      {kFilePrint, glyph_icon(QStringLiteral("P")), QT_TRANSLATE_NOOP("MainFrame", "Печать")},
  };
  for (const auto& b : buttons) {
    if (b.id == 0) {
      toolbar_->addSeparator();
      continue;
    }
    QAction* act = action(b.id);
    act->setIcon(b.icon);
    // The labels are only marked for translation in the table and are translated here at run time.
    // The icon text is the short label under the button; the menu text stays as it was.
    act->setIconText(QCoreApplication::translate("MainFrame", b.label));
    toolbar_->addAction(act);
  }
  debug_panel_ = new QToolBar(QCoreApplication::translate("MainFrame", "Панель отладки"), this);
  debug_panel_->setObjectName(id_name(kDebugPanelId));
  // The debug panel gets the same four debug actions as the Debug menu, so both share their state.
  debug_controls_ = std::make_unique<DebugPanel>(
      debug_panel_, std::initializer_list<QAction*>{action(kDebugScheme), action(kDebugStep), action(kDebugStart),
                                                    action(kDebugStop)});
  // On a row of its own, where its commands and counts have room.
  addToolBarBreak(Qt::TopToolBarArea);
  addToolBar(Qt::TopToolBarArea, debug_panel_);
}

void CMainFrame::buildStatusBar() {
  QStatusBar* status = statusBar();
  status->setObjectName(id_name(kViewStatusBar));
  const struct {
    int id;
    const char* text;
  } indicators[] = {{kStatusCaps, "CAP"}, {kStatusNum, "NUM"}, {kStatusScroll, "SCRL"}};
  for (const auto& ind : indicators) {
    auto* label = new QLabel(QString::fromUtf8(ind.text), status);
    label->setObjectName(id_name(ind.id));
    label->setEnabled(false);
    status->addPermanentWidget(label);
  }
  status->showMessage(QCoreApplication::translate("MainFrame", "Готово"));
}

void CMainFrame::buildBars() {
  // Registers each dock in bars_, so bar(id) and the View toggles can find it.
  const auto make_bar = [this](int id, const QString& caption, Qt::DockWidgetArea area) {
    auto* dock = new QDockWidget(caption, this);
    dock->setObjectName(id_name(id));
    addDockWidget(area, dock);
    bars_.insert(id, dock);
    return dock;
  };
  auto* project = new QWidget;
  auto* project_layout = new QVBoxLayout(project);
  project_layout->setContentsMargins(0, 0, 0, 0);
  project_layout->setSpacing(2);
  library_filter_ = new QLineEdit;
  library_filter_->setObjectName(id_name(kLibraryFilterId));
  library_filter_->setPlaceholderText(QCoreApplication::translate("MainFrame", "Фильтр"));
  library_filter_->setClearButtonEnabled(true);
  tree_ = new LibraryTree;
  tree_->setObjectName(id_name(kLibraryTreeId));
  tree_->setHeaderHidden(true);
  tree_->setRootIsDecorated(true);
  project_layout->addWidget(library_filter_);
  project_layout->addWidget(tree_);
  // Each edit of the filter text refilters the tree at once.
  connect(library_filter_, &QLineEdit::textChanged, tree_, &LibraryTree::setFilter);
  connect(tree_, &LibraryTree::typeChosen, this, &CMainFrame::librarySelectionChanged);
  // A dragged type was not opened: the mark goes back to the open one.
  connect(tree_, &LibraryTree::dragFinished, this, &CMainFrame::markOpenType);
  make_bar(kProjectBarId, QStringLiteral("Project Bar"), Qt::LeftDockWidgetArea)->setWidget(project);
  console_ = new ConsoleView;
  make_bar(kConsoleBarId, QStringLiteral("Console Bar"), Qt::BottomDockWidgetArea)->setWidget(console_);
  QDockWidget* scope_bar =
      make_bar(kScopeBarId, QCoreApplication::translate("MainFrame", "Осциллограф"), Qt::RightDockWidgetArea);
  // The scope window is made only when the scope library is loaded. Otherwise the bar stays empty
  // and, if a messages object exists, the error is shown.
  QWidget* scope_window =
      setup_.scope && setup_.scope->loaded() ? setup_.scope->functions().create_window(scope_bar) : nullptr;
  if (scope_window) {
    scope_bar->setWidget(scope_window);
  } else if (setup_.messages) {
    setup_.messages->show(kScopeWindowError, MessageIcon::stop);
  }
}

void CMainFrame::fillLibraryTree() {
  // Signals are blocked while refilling, so clearing and adding items does not emit typeChosen.
  const QSignalBlocker quiet(tree_);
  tree_->clear();
  auto* root = new QTreeWidgetItem(tree_, {QCoreApplication::translate("MainFrame", "Библиотека")});
  // The root holds 0 in its slot data and cannot be dragged; mimeData also skips it because it has
  // no type name.
  root->setData(0, Qt::UserRole, 0);
  root->setFlags(root->flags() & ~Qt::ItemIsDragEnabled);
  root->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
  // Built-in slots below kBuiltinTypeCount are not listed, and empty slots are skipped.
  for (int slot = kBuiltinTypeCount; slot < kPrototypeSlots; ++slot) {
    const auto& type = doc_.prototypes.slots[static_cast<std::size_t>(slot)];
    if (!type) continue;
    auto* item = new QTreeWidgetItem(root, {shown(type->name(0))});
    item->setData(0, Qt::UserRole, slot);
    // The raw name bytes become the drag payload read by LibraryTree::mimeData.
    item->setData(0, kTypeNameRole, QByteArray::fromStdString(type->name(0)));
    item->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
  }
  // The sort is by displayed text, so tree order differs from slot order. Each item keeps its slot
  // in UserRole.
  root->sortChildren(0, Qt::AscendingOrder);
  root->setExpanded(true);
  // Reapplies the filter that is kept in the tree to the new items.
  tree_->applyFilter();
  markOpenType();
}

void CMainFrame::markOpenType() {
  const QSignalBlocker quiet(tree_);
  // canonicalFilePath is empty for a file that does not exist, so an unsaved or missing scheme
  // marks nothing.
  const QString open = QFileInfo(QString::fromStdString(doc_.scheme.path)).canonicalFilePath();
  QTreeWidgetItem* root = tree_->topLevelItem(0);
  QTreeWidgetItem* mark = nullptr;
  // Stops at the first type whose file resolves to the same canonical path as the open scheme.
  for (int i = 0; root && !open.isEmpty() && i < root->childCount() && !mark; ++i) {
    const auto& type = doc_.prototypes.slots[static_cast<std::size_t>(root->child(i)->data(0, Qt::UserRole).toInt())];
    if (type && QFileInfo(QString::fromStdString(type->path)).canonicalFilePath() == open) mark = root->child(i);
  }
  tree_->clearSelection();
  tree_->setCurrentItem(mark);
  // With no match the current index is cleared too. A later click on any item is then a real
  // change and emits typeChosen.
  if (!mark) tree_->selectionModel()->clearCurrentIndex();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // A false result keeps the window open and skips every shutdown step below.
  if (!saveModified()) {
    event->ignore();
    return;
  }
  // Any debug run and external program are stopped before the layout and configuration are
  // written.
  debug_->end_run();
  runner_->stop();
  saveLayout();
  write_config(doc_.config, setup_.config_places);
  if (setup_.scope) setup_.scope->scheme_saved_or_loaded(1, doc_.scheme.path);
  event->accept();
}

void CMainFrame::updateTitle() {
  // An unsaved scheme is titled FBD. Qt shows the [*] placeholder only while setWindowModified is
  // true.
  const QString name =
      doc_.scheme.path.empty() ? QStringLiteral("FBD") : QFileInfo(QString::fromStdString(doc_.scheme.path)).fileName();
  setWindowTitle(QStringLiteral("%1[*] - Zelta").arg(name));
  setWindowModified(doc_.modified());
}

void CMainFrame::updateCommands() {
  // Editing commands are disabled while the view is in debug mode.
  const bool editing = !view_->debugMode();
  action(kEditUndo)->setEnabled(doc_.can_undo());
  action(kEditRedo)->setEnabled(doc_.can_redo());
  // The zoom limits are judged from the view's current cell size.
  action(kZoomIn)->setEnabled(view::can_zoom_in(view_->cellSize()));
  action(kZoomOut)->setEnabled(view::can_zoom_out(view_->cellSize()));
  action(kInsertBlock)->setEnabled(editing);
  action(kInsertItem)->setEnabled(editing);
  action(kDelete)->setEnabled(editing);
  action(kCutElements)->setEnabled(editing);
  action(kPasteElements)->setEnabled(editing);
  action(kProperties)->setEnabled(editing);
  action(kShowGrid)->setChecked(view_->gridShown());
  action(kPinValuesShow)->setChecked(editor_.model.pin_values_shown());
  action(kViewToolbar)->setChecked(toolbar_->isVisible());
  action(kViewStatusBar)->setChecked(statusBar()->isVisible());
  action(kToolbarLabels)->setChecked(toolbar_->toolButtonStyle() == Qt::ToolButtonTextUnderIcon);
  action(kDebugPanelShow)->setChecked(debug_panel_->isVisible());
  action(kProjectBarShow)->setChecked(bar(kProjectBarId)->isVisible());
  action(kConsoleBarShow)->setChecked(bar(kConsoleBarId)->isVisible());
  action(kScopeBarShow)->setChecked(bar(kScopeBarId)->isVisible());
  const QStringList recent = recentFiles();
  for (int i = 0; i < kMruCount; ++i) {
    QAction* act = action(kFileMru1 + i);
    // Entries beyond the stored count are hidden. The text shows only the file name, such as "&1
    // pump.y7", while the data keeps the full path used for opening.
    act->setVisible(i < recent.size());
    if (i < recent.size()) {
      act->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(recent[i]).fileName()));
      act->setData(recent[i]);
    }
  }
  DebugCommandState debug_state = debug_->commands();
  // The view's debug mode follows the run; editing goes by the view.
  debug_state.editing_enabled = editing;
  apply_debug_commands(debug_state, [this](int id) { return action(id); });
}

QStringList CMainFrame::recentFiles() const {
  QStringList files;
  if (!setup_.settings) return files;
  // Empty keys are skipped, so gaps in the stored list close up.
  for (int i = 1; i <= kMruCount; ++i) {
    const QString f = setup_.settings->value(kRecentGroup + QStringLiteral("/File%1").arg(i)).toString();
    if (!f.isEmpty()) files << f;
  }
  return files;
}

void CMainFrame::addRecentFile(const QString& path) {
  if (!setup_.settings || path.isEmpty()) return;
  QStringList files = recentFiles();
  // The path is made absolute, any earlier copy is removed, and the path goes first. Opening b
  // with [a, b, c] stored gives [b, a, c]. Only kMruCount keys are written; unused ones are
  // blanked, so the list is cut to that length.
  const QString full = QFileInfo(path).absoluteFilePath();
  files.removeAll(full);
  files.prepend(full);
  for (int i = 0; i < kMruCount; ++i)
    setup_.settings->setValue(kRecentGroup + QStringLiteral("/File%1").arg(i + 1),
                              i < files.size() ? files[i] : QString());
  updateCommands();
}

void CMainFrame::diagramChanged() {
  // Shared by edits, undo and redo: redraws the view, then updates the title's modified mark and
  // the command states.
  view_->refresh();
  updateTitle();
  updateCommands();
}

}  // namespace zelta::editor
