// SPDX-License-Identifier: Apache-2.0
// The editor's main window: menus, toolbar, status bar, the debug panel, the
// project, console and oscillograph bars around the diagram view, and the
// commands that act on the document.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QSettings>
#include <functional>
#include <memory>

#include "editor/document/config.h"
#include "editor/document/document.h"
#include "editor/frame/diagram_editor.h"
#include "editor/frame/frame_messages.h"

class QAction;
class QPrinter;
class QDockWidget;
class QLineEdit;
class QMenu;
class QToolBar;
class QTreeWidget;

namespace zelta::editor {

class ConsoleView;
class CZeltaView;
class DebugPanel;
class DebugSession;
class LibraryTree;
class ScopeLibraryFeed;
class WindowDebugHost;
class ProgramRunner;
class ScopeLibrary;

struct FrameSetup {
  QString program_directory;
  QSettings* settings = nullptr;  // placement, bars, recent files
  FrameMessages* messages = nullptr;
  ScopeLibrary* scope = nullptr;  // loaded and bound
  ConfigPlaces config_places;     // where Zelta.cfg is written back at exit
  QString project_scheme;         // the scheme started with: its folder's types are the project's
};

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  CMainFrame(Document& doc, FrameSetup setup);
  ~CMainFrame() override;

  // Places the window as it was left (or at its first-start place) and shows it.
  void showAsLeft();

  // Replaces the diagram after the save-changes question; false when the
  // user cancelled or the file could not be read.
  bool openFile(const QString& path);
  bool saveFile(const QString& path);
  // The save-changes question when the diagram changed: false to stay.
  bool saveModified();
  // Runs an external program's command template on the current file.
  void runProgram(const QString& command_template);
  // Fills the project bar from the document's block types.
  void fillLibraryTree();
  // Marks the open scheme's own type in the project bar, or nothing.
  void markOpenType();

  QAction* action(int id) const { return actions_.value(id); }
  CZeltaView* view() const { return view_; }
  ConsoleView* console() const { return console_; }
  QTreeWidget* libraryTree() const;
  QLineEdit* libraryFilter() const { return library_filter_; }
  QToolBar* debugPanel() const { return debug_panel_; }
  QDockWidget* bar(int id) const;
  ProgramRunner& runner() { return *runner_; }
  DiagramEditor& diagramEditor() { return editor_; }
  DebugSession& debugSession() { return *debug_; }
  WindowDebugHost& debugHost() { return *debug_host_; }
  QStringList recentFiles() const;

  // How a block type's own file is opened in a new editor; tests replace it.
  std::function<void(const QString&)> open_in_new_editor;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QAction* addCommand(QMenu* menu, int id, const QString& text, const QKeySequence& key, std::function<void()> handler);
  void buildMenus();
  void buildToolbar();
  void buildStatusBar();
  void buildBars();
  // The window's placement and the bars' layout and sizes, in the profile.
  void saveLayout();
  void restoreBarSizes();
  void updateCommands();
  void updateTitle();
  void addRecentFile(const QString& path);
  void diagramChanged();
  // The debug session over the view's timer, the dialogs and the oscillograph.
  void buildDebugSession();
  // After every debug command: the view's texts, the panel and the commands.
  void debugChanged();

  void newFile();
  void openCommand();
  bool saveCommand();
  bool saveAsCommand();
  // PLCopen XML: every FBD POU of a project written as a scheme beside it,
  // the first opened; the open scheme written as a project.
  void importPlcopen();
  void exportPlcopen();
  QPoint placeAt() const;
  void insertBlock();
  void insertItem();
  void deleteSelected();
  void properties();
  void copyToClipboard();
  // The selected elements onto the clipboard as a fragment beside their
  // picture; cut deletes them after; paste places the clipboard's fragment
  // under the mouse, following it until a click as an inserted element does.
  void selectAll();
  bool copyElements();
  void cutElements();
  void pasteElements();
  void print();
  void printPreview();
  void printSetup();
  void externalPrograms();
  void openBlockType(int block);
  void librarySelectionChanged();
  // Asks for a text, then selects and shows the next element holding it.
  void findCommand();
  // The next element holding the last text looked for (asks when none).
  void findNext();
  // Reads the block types again after PATH was saved into one of their folders.
  void reloadBlockTypesAfterSaving(const QString& path);

  Document& doc_;
  FrameSetup setup_;
  DiagramEditor editor_;
  CZeltaView* view_ = nullptr;
  ConsoleView* console_ = nullptr;
  LibraryTree* tree_ = nullptr;
  QLineEdit* library_filter_ = nullptr;
  QString find_text_;
  QToolBar* toolbar_ = nullptr;
  QToolBar* debug_panel_ = nullptr;
  QMenu* context_menu_ = nullptr;
  QMenu* recent_menu_anchor_ = nullptr;
  QHash<int, QAction*> actions_;
  QHash<int, QDockWidget*> bars_;
  std::unique_ptr<ProgramRunner> runner_;
  std::unique_ptr<QPrinter> printer_;
  bool closing_saved_ = false;
  std::unique_ptr<WindowDebugHost> debug_host_;
  std::unique_ptr<ScopeLibraryFeed> scope_feed_;
  std::unique_ptr<DebugSession> debug_;
  std::unique_ptr<DebugPanel> debug_controls_;
};

}  // namespace zelta::editor
