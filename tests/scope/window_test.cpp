// SPDX-License-Identifier: Apache-2.0
// The oscillograph window, its menu and the property pages, driven through
// their widgets.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "qt_app.h"
#include "scope/window/channel_page.h"
#include "scope/window/create_window.h"
#include "scope/window/general_page.h"
#include "scope/window/menu_ids.h"
#include "scope/window/property_sheet.h"
#include "scope/window/recording_page.h"
#include "scope/window/scope_window.h"
#include "scope/window/settings_store.h"
#include "tests/core/temp_dir.h"

namespace zelta::scope {
namespace {

using testing_support::TempDir;

// Looks a child up by the object name that id_name gives for the numeric id. EXPECT, not ASSERT,
// records a missing widget with its id and hands back null.
template <typename W>
W* find(QWidget* parent, int id) {
  W* widget = parent->findChild<W*>(id_name(id));
  EXPECT_NE(widget, nullptr) << id;
  return widget;
}

// Types into an edit and leaves it, as the user does.
void type_into(QLineEdit* edit, const QString& text) {
  // Focus and select-all make the keys replace the old text. editingFinished is emitted by hand
  // because key clicks alone press no Return and move no focus, and the pages clamp their values
  // only on that signal.
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
  emit edit->editingFinished();
}

class ScopeWidgets : public ::testing::Test {
 protected:
  void SetUp() override {
    // An application object must exist before any widget is made.
    testing_support::qt_app();
    // The settings of this test run live in its own folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(dir_.path().string()));
    // Index 1 is the only BOOL and index 3 the only INT. Later tests depend on this order, for
    // example the BOOL row with its edits disabled.
    model_.set_list_size(4);
    model_.set_list_item(0, "Level", "REAL");
    model_.set_list_item(1, "Run", "BOOL");
    model_.set_list_item(2, "Flow", "REAL");
    model_.set_list_item(3, "Mode", "INT");
  }
  // Each channel is shown with height 48 and upper bound 100. The scroll test counts the resulting
  // panels as 53 pixels each.
  void show_all() {
    std::vector<ChannelEntry> entries = model_.configuration().entries;
    for (ChannelEntry& e : entries) {
      e.shown = 1;
      e.height = 48;
      e.upper = 100;
    }
    model_.apply_entries(entries, -1);
  }

  TempDir dir_;
  Oscillograph model_;
};

TEST_F(ScopeWidgets, MenuStatesFollowTheSession) {
  struct Case {
    bool running, recording;
    bool record_enabled, channels_enabled, recording_page_enabled;
    std::vector<Page> pages;
  } cases[] = {
      {false, false, false, true, true, {Page::kChannels, Page::kRecording, Page::kGeneral}},
      {false, true, false, true, true, {Page::kChannels, Page::kRecording, Page::kGeneral}},
      {true, false, false, true, false, {Page::kChannels, Page::kGeneral}},
      {true, true, true, false, false, {Page::kGeneral}},
  };
  for (const Case& c : cases) {
    // The first and last arguments stay false in every case.
    const MenuState state = menu_state(false, c.running, c.recording, false);
    EXPECT_EQ(state.record_enabled, c.record_enabled);
    EXPECT_EQ(state.channels_enabled, c.channels_enabled);
    EXPECT_EQ(state.recording_enabled, c.recording_page_enabled);
    EXPECT_EQ(sheet_pages(c.running, c.recording), c.pages);
  }
  // The menu's general page is the second tab while a session runs.
  EXPECT_EQ(start_tab(sheet_pages(true, false), Page::kGeneral), 1);
  // While recording only the general page exists, so asking for channels gives tab 0.
  EXPECT_EQ(start_tab(sheet_pages(true, true), Page::kChannels), 0);
}

TEST_F(ScopeWidgets, MenuOfTheWindowCarriesTheStateAndTogglesTheCursor) {
  ScopeWindow window(model_, nullptr);
  window.resize(300, 200);
  // The file goes into the test's own folder, and begin(10) starts a running, recording session.
  model_.apply_recording({1, (dir_.path() / "r.sg2").string(), "", 256});
  model_.begin(10);
  window.updateMenu();
  QAction* record = window.menu().findChild<QAction*>(id_name(kIdRecordToFile));
  EXPECT_TRUE(record->isEnabled());
  EXPECT_TRUE(record->isChecked());
  EXPECT_FALSE(window.menu().findChild<QAction*>(id_name(kIdChannels))->isEnabled());
  // Triggering the checked item stops the recording while the session goes on.
  record->trigger();
  EXPECT_FALSE(model_.recording_active());
  model_.end();
  // The cursor starts hidden. The menu action shows it, and updateMenu then sets the check mark
  // from the view.
  EXPECT_FALSE(window.view().cursor_shown);
  window.menu().findChild<QAction*>(id_name(kIdCursor))->trigger();
  EXPECT_TRUE(window.view().cursor_shown);
  window.updateMenu();
  EXPECT_TRUE(window.menu().findChild<QAction*>(id_name(kIdCursor))->isChecked());
}

TEST_F(ScopeWidgets, ClickSetsTheCursorStepsBackFromTheRightEdge) {
  show_all();
  ScopeWindow window(model_, nullptr);
  // With no scroll bars the viewport takes the whole window width, which the click position is
  // computed from.
  window.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  window.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  window.resize(300, 400);
  window.show();
  QWidget* viewport = window.viewport();
  const int tick = model_.settings().tick;
  // The x lies one pixel left of three ticks in from the frame's 2 pixels at the right, which the
  // window counts as step 3 back from the right edge.
  QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(viewport->width() - 2 - 3 * tick - 1, 50));
  EXPECT_EQ(window.view().cursor, 3);
  QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(1, 50));  // on the frame: ignored
  EXPECT_EQ(window.view().cursor, 3);
}

TEST_F(ScopeWidgets, ScrollRangesFollowLayoutAndBufferSize) {
  show_all();  // four panels of 53 pixels
  ScopeWindow window(model_, nullptr);
  window.resize(100, 100);
  window.show();
  const int client_height = window.viewport()->height();
  // 4 × 53 = 212 pixels of panels minus the visible height; a viewport 80 high would give 132. One
  // page step is one panel.
  EXPECT_EQ(window.verticalScrollBar()->maximum(), 4 * 53 - client_height);
  EXPECT_EQ(window.verticalScrollBar()->pageStep(), 53);
  // Steps that fit in the viewport width after 4 pixels are taken off. The horizontal range is 32
  // minus that, with 32 expected as the model's buffer size.
  const int visible = (window.viewport()->width() - 4) / model_.settings().tick;
  ASSERT_EQ(window.horizontalScrollBar()->maximum(), 32 - visible);
  // A value beyond the maximum is clamped, and the view follows the clamped value.
  window.verticalScrollBar()->setValue(1000);
  EXPECT_EQ(window.view().vertical, window.verticalScrollBar()->maximum());
  // A page step to the right moves the view by one step.
  window.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(window.view().horizontal, 1);
}

TEST_F(ScopeWidgets, WindowDrawsItsChannels) {
  show_all();
  ScopeWindow window(model_, nullptr);
  window.resize(300, 300);
  window.show();
  const QImage& image = window.draw();
  ASSERT_FALSE(image.isNull());
  // The leftmost column is drawn in the palette's shadow colour.
  EXPECT_EQ(image.pixel(0, 10), QApplication::palette().color(QPalette::Shadow).rgb());
}

TEST_F(ScopeWidgets, ChannelPageClampsHeightsAndKeepsBoundsApart) {
  ChannelPage page(model_, nullptr);
  // Widgets by id: 1000 the list, 1008 height, 1010 upper bound, 1011 lower bound; the buttons
  // 1001 to 1006 are named by the comments beside their clicks.
  auto* list = find<QTreeWidget>(&page, 1000);
  auto* height = find<QLineEdit>(&page, 1008);
  auto* upper = find<QLineEdit>(&page, 1010);
  auto* lower = find<QLineEdit>(&page, 1011);
  // With no row selected the edits are off and empty, and so is button 1001.
  EXPECT_FALSE(height->isEnabled());  // nothing selected
  EXPECT_TRUE(height->text().isEmpty());
  EXPECT_FALSE(find<QPushButton>(&page, 1001)->isEnabled());

  list->setCurrentItem(list->topLevelItem(1));  // BOOL: no edits
  EXPECT_FALSE(upper->isEnabled());

  list->setCurrentItem(list->topLevelItem(0));
  EXPECT_EQ(upper->text(), "100.000000");  // defaults given on opening
  // On the first row the one-up button (1003) is off, while 1004, which turns off on the last row,
  // is on.
  EXPECT_FALSE(find<QPushButton>(&page, 1003)->isEnabled());
  EXPECT_TRUE(find<QPushButton>(&page, 1004)->isEnabled());
  // Heights are clamped to 32..256: 300 gives 256 and 10 gives 32.
  type_into(height, "300");
  EXPECT_EQ(height->text(), "256");
  type_into(height, "10");
  EXPECT_EQ(height->text(), "32");
  // The lower bound is set to 5 first. Upper 5 then comes back as 6, one above lower, and lower 9
  // against upper 6 comes back as 5.
  type_into(lower, "5");
  type_into(upper, "5");
  EXPECT_EQ(upper->text(), "6.000000");
  type_into(lower, "9");
  EXPECT_EQ(lower->text(), "5.000000");
  // The page's entries hold the clamped values before anything is applied.
  EXPECT_EQ(page.entries()[0].lower, 5);
  EXPECT_EQ(page.entries()[0].upper, 6);
  EXPECT_EQ(page.entries()[0].height, 32);
}

TEST_F(ScopeWidgets, ChannelPageMovesRowsAndAppliesOrderAndShownFlags) {
  ChannelPage page(model_, nullptr);
  auto* list = find<QTreeWidget>(&page, 1000);
  // The rows start as Level, Run, Flow, Mode, and row 2 is Flow.
  list->setCurrentItem(list->topLevelItem(2));
  QTest::mouseClick(find<QPushButton>(&page, 1001), Qt::LeftButton);  // to the top
  EXPECT_EQ(list->topLevelItem(0)->text(0), "Flow");
  QTest::mouseClick(find<QPushButton>(&page, 1002), Qt::LeftButton);  // to the bottom
  EXPECT_EQ(list->topLevelItem(3)->text(0), "Flow");
  // Flow is now on the last row, so 1004 is off.
  EXPECT_FALSE(find<QPushButton>(&page, 1004)->isEnabled());
  QTest::mouseClick(find<QPushButton>(&page, 1003), Qt::LeftButton);  // one up
  EXPECT_EQ(list->topLevelItem(2)->text(0), "Flow");
  QTest::mouseClick(find<QPushButton>(&page, 1005), Qt::LeftButton);  // check all
  // After the moves the rows are Level, Run, Flow, Mode, so this unchecks Run.
  list->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
  page.apply();
  // Apply writes the row order, makes the current row (2) the selection, and builds channels only
  // from the checked rows: Level, Flow, Mode, with Flow second.
  const auto& entries = model_.configuration().entries;
  EXPECT_EQ(entries[2].name, "Flow");
  EXPECT_EQ(model_.configuration().selection, 2);
  ASSERT_EQ(model_.channels().size(), 3u);
  EXPECT_EQ(model_.channels()[1].name, "Flow");
  // Apply marks the configuration as changed.
  EXPECT_TRUE(model_.configuration().dirty);
  QTest::mouseClick(find<QPushButton>(&page, 1006), Qt::LeftButton);  // uncheck all
  page.apply();
  EXPECT_TRUE(model_.channels().empty());
}

TEST_F(ScopeWidgets, GeneralPageClampsAndSavesOnlyChangedSettings) {
  model_.apply_settings(load_settings());
  EXPECT_TRUE(model_.settings().dirty);  // nothing stored yet
  show_all();
  GeneralPage page(model_, nullptr);
  auto* tick = find<QLineEdit>(&page, 1014);
  // The tick is clamped to 3..20: 25 gives 20 and 1 gives 3.
  type_into(tick, "25");
  EXPECT_EQ(tick->text(), "20");
  type_into(tick, "1");
  EXPECT_EQ(tick->text(), "3");
  // 1015 is clamped to at most 32767, then set to 40, which becomes each channel's capacity.
  type_into(find<QLineEdit>(&page, 1015), "100000");
  EXPECT_EQ(find<QLineEdit>(&page, 1015)->text(), "32767");
  type_into(find<QLineEdit>(&page, 1015), "40");
  find<QComboBox>(&page, 1013)->setCurrentIndex(kGridBands);
  // Clearing 1018 is stored as show_type 0.
  find<QCheckBox>(&page, 1018)->setChecked(false);
  page.apply();
  EXPECT_EQ(model_.settings().tick, 3);
  EXPECT_EQ(model_.channels()[0].capacity, 40);
  // Apply stores the settings, so loading them again gives settings that are not dirty.
  const Settings stored = load_settings();
  EXPECT_FALSE(stored.dirty);
  EXPECT_EQ(stored.tick, 3);
  EXPECT_EQ(stored.grid_type, kGridBands);
  EXPECT_EQ(stored.show_type, 0);
  EXPECT_EQ(stored.buffer_size, 40);
  // The raw keys of the store show the grid colour and the buffer size as they were written.
  QSettings store("Norvath", "Kelvor");
  EXPECT_EQ(store.value("OSC/Color_Grid").toLongLong(), 0xDDDDDD);
  EXPECT_EQ(store.value("OSC/Buffer_Size").toLongLong(), 40);
  // Nothing was stored before the page opened, so its opening values are the defaults too; both
  // buttons give a tick of 5.
  QTest::mouseClick(page.findChild<QPushButton*>("defaults"), Qt::LeftButton);
  EXPECT_EQ(tick->text(), "5");
  QTest::mouseClick(page.findChild<QPushButton*>("old"), Qt::LeftButton);
  EXPECT_EQ(tick->text(), "5");  // the values when the page opened
}

TEST_F(ScopeWidgets, RecordingPageClampsTheBlockLengthAndApplies) {
  RecordingPage page(model_, nullptr);
  auto* length = find<QLineEdit>(&page, 1015);
  // The block length is clamped to 32..4096.
  type_into(length, "40000");
  EXPECT_EQ(length->text(), "4096");
  type_into(length, "10");
  EXPECT_EQ(length->text(), "32");
  find<QCheckBox>(&page, 1018)->setChecked(true);
  type_into(find<QLineEdit>(&page, 1017), "out.sg2");
  // setText emits no editingFinished, yet apply still takes the text.
  find<QLineEdit>(&page, 1016)->setText("Проба");
  page.apply();
  const RecordingOptions& options = model_.configuration().recording;
  EXPECT_EQ(options.enabled, 1);
  EXPECT_EQ(options.block_length, 32);
  EXPECT_EQ(options.file_name, "out.sg2");
  EXPECT_EQ(options.text, "\xCF\xF0\xEE\xE1\xE0");  // in the editor's code page
  // The model's signal file follows the file name just applied.
  EXPECT_EQ(model_.signal_file(), "out.sg2");
}

TEST_F(ScopeWidgets, SheetHoldsThePagesOfTheSession) {
  // Idle, the sheet has three tabs and opens on the page it was asked for, the recording page, at
  // index 1.
  PropertySheet idle(model_, Page::kRecording, nullptr);
  EXPECT_EQ(idle.windowTitle(), "Свойства");
  ASSERT_EQ(idle.tabs()->count(), 3);
  EXPECT_EQ(idle.tabs()->tabText(1), "Запись в файл");
  EXPECT_EQ(idle.tabs()->currentIndex(), 1);
  // While running, the recording page is left out and the general page moves to index 1.
  model_.begin(10);
  PropertySheet running(model_, Page::kGeneral, nullptr);
  ASSERT_EQ(running.tabs()->count(), 2);
  EXPECT_EQ(running.tabs()->currentIndex(), 1);
  EXPECT_EQ(running.tabs()->tabText(1), "Общие");
  // Ends the session started above so it does not outlive the test.
  model_.end();
}

TEST_F(ScopeWidgets, SheetCallsTheRefreshCallbackOutsideARecording) {
  // Static, so the captureless lambdas can reach it; it is reset to 0 because a static keeps its
  // value across runs in one process.
  static int calls = 0;
  calls = 0;
  model_.set_refresh_callback([] { ++calls; });
  ScopeWindow window(model_, nullptr);
  // openSheet does not return until the sheet closes. A zero-delay timer, run while it waits,
  // finds the sheet among the top-level widgets and rejects it.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* sheet = qobject_cast<PropertySheet*>(w)) sheet->reject();
    }
  });
  window.openSheet(Page::kGeneral);
  // Even a rejected sheet calls the refresh callback once when no recording is active.
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace zelta::scope
