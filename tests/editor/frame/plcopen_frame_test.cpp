// SPDX-License-Identifier: Apache-2.0
// The File menu's PLCopen XML commands driven as a user would: the file
// dialogs answered, the messages recorded, the opened or written files read.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

#include "editor/commands/command_ids.h"
#include "editor/document/editing.h"
#include "editor/document/library.h"
#include "editor/frame/main_frame.h"
#include "tests/editor/debug/modal_driver.h"
#include "tests/editor/frame/recording_messages.h"
#include "tests/editor/qt_test_app.h"

namespace zelta::editor {
namespace {

using testing_support::RecordingMessages;

// The source tree path comes from a build-time macro; the data files and examples are found from
// it.
const QString kSourceTree = QStringLiteral(ZELTA_SOURCE_TREE);

QString data_file(const char* name) { return kSourceTree + "/tests/interop/plcopen/data/" + name; }

// Gives an empty array when the file cannot be opened, so a missing file never matches expected
// text.
QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PlcopenFrameTest : public ::testing::Test {
 protected:
  // The Qt application must exist before any widget is made. The prototype table is filled before
  // the frame is built on doc.
  void SetUp() override {
    zelta::testing_support::ensure_qt_application();
    ASSERT_TRUE(dir.isValid());
    // The examples' own types and the standard function blocks, as the
    // editor started on an example has them.
    build_prototype_table(doc.prototypes,
                          {(kSourceTree + "/examples").toStdString(), std::string(ZELTA_BIN_TREE) + "/library"},
                          messages);
    // Settings go to an ini file inside the temporary folder, so the frame's settings stay within
    // the test's folder.
    settings = std::make_unique<QSettings>(dir.filePath("zelta.ini"), QSettings::IniFormat);
    FrameSetup setup;
    setup.program_directory = dir.path();
    setup.settings = settings.get();
    setup.messages = &messages;
    frame = std::make_unique<CMainFrame>(doc, setup);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    // Messages from startup are dropped, so each test sees only what its own commands report.
    messages.shown.clear();
  }

  // Runs COMMAND with its file dialog answered by PATH; the name the
  // dialog offered first goes to OFFERED.
  void runWithFile(int command, const QString& path, QString* offered = nullptr) {
    // This is set only if a dialog reached the handler, so the check after trigger fails when the
    // command opened no file dialog.
    bool answered = false;
    // The handler needs a file dialog. It records the first name offered and picks PATH. A failed
    // ASSERT_NE returns only from the lambda.
    testing::ModalDriver driver({[&](QDialog* dialog) {
      auto* files = qobject_cast<QFileDialog*>(dialog);
      ASSERT_NE(files, nullptr);
      // value(0) gives an empty string when nothing is selected.
      if (offered) *offered = files->selectedFiles().value(0);
      files->selectFile(path);
      dialog->accept();  // QFileDialog's own accept, which takes the selected name
      answered = true;
    }});
    frame->action(command)->trigger();
    // trigger has returned by this check, so the dialog must have been handled while the command
    // ran.
    EXPECT_TRUE(answered);
  }

  // A data file copied into the test's folder, where its schemes are written.
  QString copied(const char* name) {
    // Imported schemes are written beside the XML file, so copying it into dir puts them where
    // written() looks.
    const QString path = dir.filePath(QString::fromLatin1(name));
    // QFile::copy fails if the target already exists, so each name is copied at most once per
    // test.
    EXPECT_TRUE(QFile::copy(data_file(name), path));
    return path;
  }

  // Lists only the .y7 files directly in the test's folder, not in its subfolders.
  QStringList written() const { return QDir(dir.path()).entryList({QStringLiteral("*.y7")}, QDir::Files); }

  QTemporaryDir dir;
  std::unique_ptr<QSettings> settings;
  RecordingMessages messages;
  // doc is built with messages, so messages must be declared before it. Members are destroyed in
  // reverse order, so frame goes before doc.
  Document doc{messages};
  std::unique_ptr<CMainFrame> frame;
};

std::vector<std::string> input_names(const Scheme& s) {
  std::vector<std::string> names;
  // Inputs hold a name reference, which s.name turns into text.
  for (const Input& in : s.inputs) names.push_back(s.name(in.name));
  return names;
}

// The import writes Elements.y7 beside the XML and reports it in one message. It then opens that
// scheme unmodified and puts its name in the window title.
TEST_F(PlcopenFrameTest, ImportWritesTheSchemesBesideTheFileAndOpensTheFirst) {
  runWithFile(kPlcopenImport, copied("elements.xml"));
  ASSERT_EQ(messages.shown.size(), 1u);
  const std::string expected_line = "Elements: written to " + dir.filePath("Elements.y7").toStdString();
  EXPECT_NE(messages.shown[0].find(expected_line), std::string::npos) << messages.shown[0];
  EXPECT_EQ(written(), QStringList{"Elements.y7"});
  EXPECT_EQ(doc.scheme.path, dir.filePath("Elements.y7").toStdString());
  EXPECT_FALSE(doc.modified());
  EXPECT_EQ(input_names(doc.scheme), (std::vector<std::string>{"A", "B", "Run"}));
  ASSERT_EQ(doc.scheme.blocks.size(), 2u);
  EXPECT_EQ(doc.scheme.name(doc.scheme.blocks[0].type), "ADD");
  EXPECT_EQ(doc.scheme.name(doc.scheme.blocks[1].type), "MUL");
  ASSERT_EQ(doc.scheme.outputs.size(), 2u);
  EXPECT_EQ(doc.scheme.name(doc.scheme.outputs[0].name), "Sum");
  EXPECT_TRUE(frame->windowTitle().contains("Elements.y7")) << frame->windowTitle().toStdString();
}

// One import report carries a line for each POU: skipped ones with their reason, and warnings for
// the one kept. Only Small is written and opened.
TEST_F(PlcopenFrameTest, EachPouHasItsLineAndWarningsAreShown) {
  runWithFile(kPlcopenImport, copied("refusals.xml"));
  ASSERT_EQ(messages.shown.size(), 1u);
  const std::string& report = messages.shown[0];
  for (const char* line : {"Jumps: skipped: its body holds a jump", "InST: skipped: its body is in ST, not FBD",
                           "Small: warning: S: SINT read as INT"}) {
    EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
  }
  EXPECT_EQ(written(), QStringList{"Small.y7"});
  EXPECT_EQ(doc.scheme.path, dir.filePath("Small.y7").toStdString());
}

TEST_F(PlcopenFrameTest, ARefusedFileIsReportedAndNothingIsWrittenOrOpened) {
  const struct {
    const char* file;
    const char* reason;
  } cases[] = {
      {"malformed.xml", "malformed.xml:5: not well-formed XML"},
      {"not_plcopen.xml", "not a PLCopen XML 2.01 project"},
  };
  // The modified "Kept" scheme must survive each refusal, and no save question may be asked, so
  // the file is refused before anything would replace the open scheme.
  insert_item(doc, ItemKind::input, "Kept", "BOOL", 2, 2);
  for (const auto& c : cases) {
    messages.shown.clear();
    runWithFile(kPlcopenImport, copied(c.file));
    ASSERT_EQ(messages.shown.size(), 1u) << c.file;
    EXPECT_NE(messages.shown[0].find(c.reason), std::string::npos) << messages.shown[0];
    EXPECT_TRUE(written().isEmpty()) << c.file;
    EXPECT_EQ(messages.save_questions, 0) << c.file;
    EXPECT_EQ(input_names(doc.scheme), std::vector<std::string>{"Kept"}) << c.file;
  }
}

TEST_F(PlcopenFrameTest, AChangedSchemeIsOfferedForSavingBeforeTheImportedOneOpens) {
  insert_item(doc, ItemKind::input, "Mine", "BOOL", 2, 2);
  ASSERT_TRUE(doc.modified());
  // Cancel at the save question shows that the schemes are written before the question is asked,
  // and that only the opening is given up.
  messages.save_answer = SaveChoice::cancel;
  runWithFile(kPlcopenImport, copied("elements.xml"));
  EXPECT_EQ(messages.save_questions, 1);
  // Cancelled: the schemes are written, the changed one stays open.
  EXPECT_EQ(written(), QStringList{"Elements.y7"});
  EXPECT_EQ(input_names(doc.scheme), std::vector<std::string>{"Mine"});
  EXPECT_TRUE(doc.modified());
}

TEST_F(PlcopenFrameTest, ReplacingASchemeIsAskedFirst) {
  const QString xml = copied("elements.xml");
  const QString scheme = dir.filePath("Elements.y7");
  // The first pass declines the replacement and the second accepts it. When declined, nothing is
  // reported or opened; when accepted, the file is rewritten, the report is shown and the scheme
  // opens.
  for (const bool replace : {false, true}) {
    QFile mine(scheme);
    // The file is rewritten on each pass, so both passes start from the same "mine" content.
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("mine");
    mine.close();
    messages.asked.clear();
    messages.shown.clear();
    messages.answers = {replace};
    runWithFile(kPlcopenImport, xml);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_NE(messages.asked[0].find(scheme.toStdString()), std::string::npos) << messages.asked[0];
    EXPECT_EQ(contents(scheme) == "mine", !replace);
    EXPECT_EQ(messages.shown.size(), replace ? 1u : 0u);
    EXPECT_EQ(doc.scheme.path == scheme.toStdString(), replace);
  }
}

// The export dialog offers the open scheme's name with .xml. The written project must contain a
// POU for the scheme and one for the PumpCtl type it uses, and it must pass xmllint against the
// PLCopen schema.
TEST_F(PlcopenFrameTest, ExportWritesTheOpenSchemeAsAValidProjectUnderItsName) {
  ASSERT_TRUE(frame->openFile(kSourceTree + "/examples/pump_station.y7"));
  messages.shown.clear();
  const QString xml = dir.filePath("pump_station.xml");
  QString offered;
  runWithFile(kPlcopenExport, xml, &offered);
  // googletest builds the streamed text only on failure, when shown has an entry.
  EXPECT_TRUE(messages.shown.empty()) << messages.shown[0];
  EXPECT_EQ(QFileInfo(offered).fileName(), "pump_station.xml");
  const QByteArray text = contents(xml);
  EXPECT_TRUE(text.contains("<pou name=\"pump_station\" pouType=\"functionBlock\">")) << text.left(400).data();
  EXPECT_TRUE(text.contains("<pou name=\"PumpCtl\" pouType=\"functionBlock\">"));
  QProcess lint;
  lint.start(QStringLiteral("xmllint"), {"--noout", "--schema", QStringLiteral(ZELTA_PLCOPEN_XSD), xml});
  // An argument of -1 waits with no time limit; xmllint must be on PATH.
  ASSERT_TRUE(lint.waitForFinished(-1));
  EXPECT_EQ(lint.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().data();
}

TEST_F(PlcopenFrameTest, AnExportThatCannotBeWrittenIsReported) {
  insert_item(doc, ItemKind::input, "X", "BOOL", 2, 2);
  // The folder "gone" is never created, so the export cannot open this file for writing.
  const QString xml = dir.filePath("gone/FBD.xml");
  runWithFile(kPlcopenExport, xml);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].find("cannot write "), std::string::npos) << messages.shown[0];
  EXPECT_NE(messages.shown[0].find("gone/FBD.xml"), std::string::npos) << messages.shown[0];
  EXPECT_FALSE(QFile::exists(xml));
}

}  // namespace
}  // namespace zelta::editor
