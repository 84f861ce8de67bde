// SPDX-License-Identifier: Apache-2.0
#include "editor/document/document.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/code_page.h"
#include "core/y7_file.h"
#include "editor/document/editing.h"
#include "editor/document/scheme_file.h"
#include "tests/core/temp_dir.h"
#include "tests/editor/document/document_fixture.h"

namespace zelta::editor {
namespace {

using testing::DocumentFixture;
using testing::from_block;
using testing::from_input;
using testing::from_temp;
using testing::raw_block;
using testing::raw_temp;
using testing::write_scheme;
using testing_support::read_bytes;
using testing_support::TempDir;

// The file holds a block of a type no prototype has, an ADD with one pin where its type has two, a
// NOT fed by that ADD, and two temps. Load must repair each of these and report it.
TEST(EditorDocumentLoad, RepairsBlocksThatNoLongerMatchTheirTypes) {
  TempDir dir;
  Scheme s;
  s.names = {"PLANT"};
  add_input(s, "In", "BOOL", 0, 0);
  s.blocks.push_back(raw_block(s, "FOO", "F1", {from_input(0)}));  // no such type
  s.blocks.push_back(raw_block(s, "ADD", "", {from_block(0)}));    // one pin short
  // NOT reads block 1, the ADD. Once FOO at index 0 is removed, ADD becomes block 0, so this link
  // must come back as from_block(0), as checked below.
  s.blocks.push_back(raw_block(s, "NOT", "N1", {from_block(1)}));
  s.temps.push_back(raw_temp(s, "FromFoo", from_block(0)));
  s.temps.push_back(raw_temp(s, "FromNot", from_block(2)));
  write_scheme("plant.y7", s);
  // A temp variable naming a block the file never had: the reader takes it,
  // the repair reports it.
  auto bytes = read_bytes("plant.y7");
  bytes[bytes.size() - 3] = 7;  // the last temp's source kind
  testing_support::write_bytes("plant.y7", bytes);

  DocumentFixture f;
  EXPECT_TRUE(f.doc.load("plant.y7"));

  // One message per repair, in the order found: the unknown type, the short pin list, then the
  // temp with the bad source. FromFoo goes with FOO and gets no message of its own.
  EXPECT_EQ(f.messages.texts(),
            (std::vector<std::string>{
                "ВНИМАНИЕ!\nНеопределенный блок FOO, не имеет прототипа в библиотеке!\nНеобходимо обновить библиотеку "
                "дополнительных блоков!\nБлок будет удален из диаграммы на данный момент...",
                "ВНИМАНИЕ!\nОбнаружено несоответствие блока ADD и его прототипа в библиотеке!\nБудет произведена "
                "попытка восстановления диаграммы...",
                "ВНИМАНИЕ!\nВ переменной FromNot обнаружена ссылка на несуществующий блок!\nПеременная будет удалена "
                "из диаграммы...",
            }));
  for (const auto& m : f.messages.shown) EXPECT_EQ(m.icon, MessageIcon::stop);
  const Scheme& d = f.doc.scheme;
  ASSERT_EQ(d.blocks.size(), 2u);
  EXPECT_EQ(d.name(d.blocks[0].type), "ADD");
  // ADD's only link read FOO, which is gone, so that pin becomes unconnected. A second unconnected
  // pin pads the list to the two pins its prototype has, labelled 0 and 1.
  EXPECT_EQ(d.blocks[0].pins, (std::vector<SourceRef>{kUnconnected, kUnconnected}));
  EXPECT_EQ(d.blocks[0].input_labels, (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(d.blocks[1].pins, (std::vector<SourceRef>{from_block(0)}));
  // FromFoo loses its source along with FOO, and FromNot was pointed at no block by the byte edit
  // above, so neither temp survives.
  EXPECT_TRUE(d.temps.empty());
  // FOO's name leaves the name table along with its block.
  EXPECT_EQ(find_name(d, "FOO"), -1);
  // Repairs are not counted as edits: the repaired diagram is the clean starting point of the
  // history, with nothing to undo.
  EXPECT_TRUE(f.doc.loaded());
  EXPECT_FALSE(f.doc.modified());
  EXPECT_FALSE(f.doc.can_undo());
}

// The repairs delete blocks and temp variables; whatever read from them is
// unlinked, so that the saved file is one every reader of the format takes.
TEST(EditorDocumentLoad, RepairsLeaveNoLinkToADeletedElement) {
  TempDir dir;
  // A temp variable on block 6 of five, read through by an output, behind two
  // blocks of an unknown type; found by fuzzing.
  const std::string found =
      "WTd4AHB1bXBfc3RhdGlvbgBMUkVBTABMZXZlbABCT09MAEVuYWJsZQAyLjUAOC4wADEuMAA5LjUAUHVtcEN0bABNYWluAEhlbHBlcgBBTkQATTEA"
      "TU"
      "cAMlQAQWxhcm0AQWxhcm1GbGFnAE1vdG9yMQBNb3RvcjIAAQkACgAKAgMA/wAA/QAA/QEBCQALAAoGAwD/"
      "AAD9AgD9AAEMAA0AFAICAAAAAP8BAQwA"
      "DgAUBgIAAQAA/wEBDwAQABQMAgD/"
      "AAD9AwIBAAIAAAICAwAEAAAKAwMAEgAeAgACAAMDABMAHgYAAwADAwAQAB4MAP4ABAEABQAABAQBAAAABgYEAQ"
      "AHAAAIBAEACAAADAUDABEAAAYAAA";
  // fuzzed is sized to the encoded text, which is never shorter than the decoded bytes. Only a
  // positive result is checked, and write_bytes writes all of fuzzed, so any bytes past the
  // decoded length go to the file as zeros.
  std::vector<std::uint8_t> fuzzed(found.size());
  ASSERT_GT(
      base64_decode(fuzzed.data(), found.c_str(), static_cast<int>(fuzzed.size()), static_cast<int>(found.size())), 0);
  testing_support::write_bytes("found.y7", fuzzed);

  // An output and a block read a temp variable on a block the file lacks,
  // directly and inverted, and a second temp variable is fed by the first.
  Scheme s;
  s.names = {"LOST"};
  add_output(s, "Out", "BOOL", 20, 0);
  s.blocks.push_back(raw_block(s, "NOT", "N1", {from_temp(0)}));
  s.temps.push_back(raw_temp(s, "Gone", from_block(0)));
  s.temps.push_back(raw_temp(s, "Next", from_temp(0)));
  s.temps.push_back(raw_temp(s, "Kept", from_block(0)));
  // Block N1 reads temp 0 inverted, so the repair must keep the inversion while taking away the
  // source.
  s.blocks[0].pins[0].mode = kLinkInverted;
  // The output reads Next, which reads Gone. Removing Gone must also remove Next and leave the
  // output unconnected.
  s.outputs[0].source = from_temp(1);
  write_scheme("lost.y7", s);
  auto bytes = read_bytes("lost.y7");
  // The offset steps back over the two later temps, 8 bytes each, from the offset the previous
  // test used for the last temp.
  bytes[bytes.size() - 3 - 8 - 8] = 5;  // the first of three temps: its source kind
  testing_support::write_bytes("lost.y7", bytes);

  // Each repaired diagram is saved and read back by both the editor's reader and the core reader.
  // The core's status must stay 0.
  for (const char* file : {"found.y7", "lost.y7"}) {
    SCOPED_TRACE(file);
    DocumentFixture f;
    ASSERT_TRUE(f.doc.load(file));
    ASSERT_TRUE(f.doc.save("saved.y7"));
    Scheme back;
    EXPECT_EQ(read_scheme_file("saved.y7", back), FileRead::ok);
    zelta::Scheme core;
    const auto saved = read_bytes("saved.y7");
    zelta::read_scheme_bytes(core, saved.data(), saved.size());
    EXPECT_EQ(core.status, 0);
  }
  DocumentFixture f;
  ASSERT_TRUE(f.doc.load("lost.y7"));
  const Scheme& d = f.doc.scheme;
  // Gone and Next are removed. Kept reads block 0, which exists, so it stays.
  ASSERT_EQ(d.temps.size(), 1u);
  EXPECT_EQ(d.name(d.temps[0].name), "Kept");
  EXPECT_EQ(d.outputs[0].source, kUnconnected);
  // The pin keeps kLinkInverted but no longer names a temp. The value equals the one
  // apply_block_inputs gives a new inverted pin in editing_test.
  EXPECT_EQ(d.blocks[0].pins, (std::vector<SourceRef>{SourceRef{kLinkInverted, kSourceInput, 255}}));
}

// Extra pins beyond what the type has are left as they are, with no message. Labels are numbered
// to cover all four pins.
TEST(EditorDocumentLoad, ABlockWithMorePinsThanItsTypeIsKept) {
  TempDir dir;
  Scheme s;
  s.names = {"WIDE"};
  s.blocks.push_back(raw_block(s, "AND", "", {kUnconnected, kUnconnected, kUnconnected, kUnconnected}));
  write_scheme("wide.y7", s);
  DocumentFixture f;
  f.doc.load("wide.y7");
  EXPECT_TRUE(f.messages.shown.empty());
  EXPECT_EQ(f.doc.scheme.blocks[0].input_labels, (std::vector<std::string>{"0", "1", "2", "3"}));
}

// Each case fails to load in its own way, and every one must end the same way. There is one
// format-error message naming the file, and a fresh diagram whose only name is the file's stem in
// upper case, e.g. Pump.Y7 gives PUMP.
TEST(EditorDocumentLoad, AnUnreadableFileLeavesAnEmptyDiagramNamedAfterIt) {
  TempDir dir;
  struct Case {
    const char* file;
    std::vector<std::uint8_t> bytes;
    const char* name;
  };
  const Case cases[] = {
      {"motor.y7", {'M', 'Z', 4, 0, 0}, "MOTOR"},
      {"Pump.Y7", {'Y', '7', 9, 0, 'P', 0}, "PUMP"},                   // ends inside its name table
      {"valve.y7", {'Y', '7', 6, 0, 'V', 0, 2, 1, 0, 0, 0}, "VALVE"},  // ends before its end tag
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    testing_support::write_bytes(c.file, c.bytes);
    DocumentFixture f;
    EXPECT_FALSE(f.doc.load(c.file));
    EXPECT_EQ(f.messages.texts(), std::vector<std::string>{std::string("ВНИМАНИЕ!\nОшибка в формате файла ") + c.file});
    EXPECT_EQ(f.doc.scheme.names, std::vector<std::string>{c.name});
    // Nothing read before the failure is kept, so inputs stay empty.
    EXPECT_TRUE(f.doc.scheme.inputs.empty());
    // path keeps the file name as given, case included, as Pump.Y7 shows.
    EXPECT_EQ(f.doc.scheme.path, c.file);
  }
}

TEST(EditorDocumentLoad, PublishesTheSignalListAfterLoadAndSave) {
  TempDir dir;
  Scheme s;
  s.names = {"SIG"};
  add_input(s, "In", "BOOL", 0, 0);
  add_output(s, "Out", "INT", 9, 0);
  s.blocks.push_back(raw_block(s, "NOT", "", {from_input(0)}));
  s.temps.push_back(raw_temp(s, "Tmp", from_block(0)));
  write_scheme("sig.y7", s);
  DocumentFixture f;
  // Clearing keeps only the calls made by load.
  f.signals.calls.clear();
  f.doc.load("sig.y7");
  // The list runs inputs, then outputs, then temps, numbered across all three, each with its name
  // and data type.
  const std::vector<std::string> published = {"item 0 In BOOL", "item 1 Out INT", "item 2 Tmp BOOL"};
  // Load first publishes an empty list, then the notice with flag 0 and the path, then the full
  // list of three.
  std::vector<std::string> expected = {"size 0", "saved_or_loaded 0 sig.y7", "size 3"};
  expected.insert(expected.end(), published.begin(), published.end());
  EXPECT_EQ(f.signals.calls, expected);

  f.signals.calls.clear();
  ASSERT_TRUE(f.doc.save("copy.y7"));
  // Save publishes no empty list first: the notice carries flag 1, followed by the same list.
  expected = {"saved_or_loaded 1 sig.y7", "size 3"};
  expected.insert(expected.end(), published.begin(), published.end());
  EXPECT_EQ(f.signals.calls, expected);
}

// Saving sorts inputs and outputs by row, then column, in the live scheme and not only in the
// file. Every link that used the old indices is rewritten.
TEST(EditorDocumentSave, SortsInputsByPositionAndRenumbersLinks) {
  TempDir dir;
  DocumentFixture f;
  Scheme& s = f.doc.scheme;
  add_input(s, "A", "INT", 3, 5);
  add_input(s, "B", "INT", 1, 5);
  add_input(s, "C", "INT", 9, 2);
  add_output(s, "Y", "INT", 20, 9);
  add_output(s, "X", "INT", 20, 1);
  ASSERT_EQ(add_block(s, f.doc.prototypes, "", "SEL", 10, 2), 0);
  s.blocks[0].pins = {from_input(0), from_input(1), from_input(2)};
  s.outputs[0].source = from_block(0);

  ASSERT_TRUE(f.doc.save("sorted.y7"));

  std::vector<std::string> order;
  for (const Input& in : s.inputs) order.push_back(s.name(in.name));
  // Rows come first: C at y=2 leads. A and B share y=5 and are ordered by x, so B at 1 comes
  // before A at 3.
  EXPECT_EQ(order, (std::vector<std::string>{"C", "B", "A"}));
  // The SEL pins read A, B and C, which after sorting are inputs 2, 1 and 0.
  EXPECT_EQ(s.blocks[0].pins, (std::vector<SourceRef>{from_input(2), from_input(1), from_input(0)}));
  // X at y=1 moves ahead of Y at y=9, so Y's link to block 0 is now found at outputs[1].
  EXPECT_EQ(s.name(s.outputs[0].name), "X");
  EXPECT_EQ(s.outputs[1].source, from_block(0));

  Scheme back;
  ASSERT_EQ(read_scheme_file("sorted.y7", back), FileRead::ok);
  EXPECT_EQ(back.name(back.inputs[0].name), "C");
  // The file holds the sorted order and the renumbered links too.
  EXPECT_EQ(back.blocks[0].pins, s.blocks[0].pins);
}

// The scheme takes the file name up to its first dot, in upper case: a.y7.old gives A. The name
// .y7 has nothing before its dot and keeps the whole text, and noext has no dot at all.
TEST(EditorDocumentSave, NamesTheSchemeAfterItsFileAndDropsUnusedNames) {
  TempDir dir;
  struct Case {
    const char* file;
    const char* name;
  };
  const Case cases[] = {{"motor.Y7", "MOTOR"}, {"pump.y7", "PUMP"},
                        {"a.y7.old", "A"},     {".y7", ".Y7"},
                        {"noext", "NOEXT"},    {"насос.y7", "\xCD\xC0\xD1\xCE\xD1"}};  // НАСОС in the held code page
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    DocumentFixture f;
    add_input(f.doc.scheme, "In", "BOOL", 0, 0);
    // Unused goes into the name table, but no record refers to it.
    find_or_add_name(f.doc.scheme, "Unused");
    ASSERT_TRUE(f.doc.save(c.file));
    // The table is rebuilt as the scheme's name followed by the names records still use, so Unused
    // is dropped.
    EXPECT_EQ(f.doc.scheme.names, (std::vector<std::string>{c.name, "In", "BOOL"}));
    Scheme back;
    ASSERT_EQ(read_scheme_file(c.file, back), FileRead::ok);
    // The reader sees the same table, so the pruning happens before writing.
    EXPECT_EQ(back.names, f.doc.scheme.names);
  }
}

TEST(EditorDocumentSave, RecordsNeverShareTheSchemesOwnName) {
  TempDir dir;
  // Saved as ADD.y7 the diagram is named like the blocks' type; saved again
  // under another name, the blocks must keep their type.
  DocumentFixture f;
  // insert_block returns the new block's index.
  ASSERT_EQ(insert_block(f.doc, f.doc.prototypes.find("ADD"), "", 5, 5), 0);
  // After this save, name 0 reads ADD, the same text as both blocks' type.
  ASSERT_TRUE(f.doc.save("ADD.y7"));
  ASSERT_EQ(insert_block(f.doc, f.doc.prototypes.find("ADD"), "", 5, 9), 1);
  ASSERT_TRUE(f.doc.save("other.y7"));
  const Scheme& s = f.doc.scheme;
  // Renaming the scheme to OTHER must not change the blocks' type, so block records never point at
  // index 0, even when its text matches.
  EXPECT_EQ(s.name(0), "OTHER");
  EXPECT_EQ(s.name(s.blocks[0].type), "ADD");
  EXPECT_EQ(s.name(s.blocks[1].type), "ADD");
  // The unnamed block stays unnamed rather than picking up the scheme's name.
  EXPECT_EQ(s.name(s.blocks[0].name), "");

  // A file whose records use name 0 keeps their texts when saved.
  Scheme shared;
  shared.names = {"MOVE"};
  Block b;
  b.pins = {kUnconnected};
  // A default Block has type and name index 0, both pointing at MOVE, the scheme's own name.
  shared.blocks.push_back(b);  // type and instance name index 0
  write_scheme("shared.y7", shared);
  DocumentFixture g;
  g.doc.load("shared.y7");
  ASSERT_TRUE(g.doc.save("moved.y7"));
  // Saving copies MOVE to index 1 and points both fields there, so name 0 can become MOVED.
  EXPECT_EQ(g.doc.scheme.names, (std::vector<std::string>{"MOVED", "MOVE"}));
  EXPECT_EQ(g.doc.scheme.blocks[0].type, 1);
  EXPECT_EQ(g.doc.scheme.blocks[0].name, 1);
}

TEST(EditorDocumentSave, ConstantTextsGetTheirEqualsSignOnce) {
  TempDir dir;
  Scheme s;
  s.names = {"K"};
  add_constant(s, "5", "INT", 0, 0);
  add_constant(s, "=7", "INT", 0, 2);
  add_constant(s, "TRUE", "BOOL", 0, 4);
  // The block's instance name is TRUE, the same text as constant 2, and its pin reads constant 2
  // with mode 0.
  s.blocks.push_back(raw_block(s, "NOT", "TRUE", {SourceRef{0, kSourceConstant, 2}}));  // shares the text
  write_scheme("k.y7", s);

  DocumentFixture f;
  f.doc.load("k.y7");
  ASSERT_TRUE(f.doc.save("k.y7"));
  const Scheme& d = f.doc.scheme;
  // The leading = is added only where it is missing: 5 and TRUE gain it, and =7 is left as it is.
  EXPECT_EQ(d.name(d.constants[0].text), "=5");
  EXPECT_EQ(d.name(d.constants[1].text), "=7");
  EXPECT_EQ(d.name(d.constants[2].text), "=TRUE");
  // The block still reads TRUE after the constant's text became =TRUE.
  EXPECT_EQ(d.name(d.blocks[0].name), "TRUE");  // the block keeps its own name
  const auto first = read_bytes("k.y7");
  f.doc.load("k.y7");
  ASSERT_TRUE(f.doc.save("k.y7"));
  // A second load and save gives the same bytes, so no second = is ever added.
  EXPECT_EQ(read_bytes("k.y7"), first);
}

TEST(EditorDocumentSave, AFailedWriteKeepsTheOldFileAndReportsIt) {
  TempDir dir;
  DocumentFixture f;
  add_input(f.doc.scheme, "In", "BOOL", 0, 0);
  ASSERT_TRUE(f.doc.save("keep.y7"));
  const auto saved = read_bytes("keep.y7");
  find_or_add_name(f.doc.scheme, "In2");
  // The 70000-character name makes this save fail.
  f.doc.scheme.inputs[0].name = find_or_add_name(f.doc.scheme, std::string(70000, 'x'));
  EXPECT_FALSE(f.doc.save("keep.y7"));
  // The failed save leaves keep.y7 byte for byte as the first save wrote it.
  EXPECT_EQ(read_bytes("keep.y7"), saved);
  ASSERT_FALSE(f.messages.shown.empty());
  EXPECT_EQ(f.messages.shown.back().text, "ВНИМАНИЕ!\nОшибка записи файла keep.y7");

  f.doc.scheme.inputs[0].name = find_or_add_name(f.doc.scheme, "In");
  // A directory standing where the file should go is the second way to fail.
  std::filesystem::create_directory("folder.y7");
  EXPECT_FALSE(f.doc.save("folder.y7"));
  EXPECT_TRUE(std::filesystem::is_directory("folder.y7"));
  // The message only has to start with the text, since more may follow the file name.
  EXPECT_TRUE(f.messages.shown.back().text.starts_with("ВНИМАНИЕ!\nОшибка записи файла folder.y7"));
  // After both failures only these two entries remain, so a failed save leaves no partial or spare
  // file behind.
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "keep.y7" || name == "folder.y7") << name;
  }
}

TEST(EditorDocumentHistory, UndoAndRedoAcrossEditsLoadAndSave) {
  TempDir dir;
  DocumentFixture f;
  Document& doc = f.doc;
  // The history starts with a single snapshot holding the current state.
  EXPECT_EQ(doc.history().size(), 1);
  doc.push_snapshot();
  // push_snapshot adds nothing when the scheme equals the last snapshot.
  EXPECT_EQ(doc.history().size(), 1);  // nothing changed
  EXPECT_FALSE(doc.modified());

  insert_item(doc, ItemKind::input, "A", "BOOL", 5, 5);
  insert_item(doc, ItemKind::input, "B", "BOOL", 5, 7);
  EXPECT_TRUE(doc.modified());
  // Each undo steps back one snapshot. The document counts as modified until it is back at the
  // starting state.
  ASSERT_TRUE(doc.undo());
  EXPECT_EQ(doc.scheme.inputs.size(), 1u);
  EXPECT_TRUE(doc.modified());
  ASSERT_TRUE(doc.undo());
  EXPECT_TRUE(doc.scheme.inputs.empty());
  EXPECT_FALSE(doc.modified());
  EXPECT_FALSE(doc.undo());
  ASSERT_TRUE(doc.redo());
  EXPECT_TRUE(doc.modified());
  EXPECT_EQ(doc.scheme.inputs.size(), 1u);
  EXPECT_TRUE(doc.can_redo());

  insert_item(doc, ItemKind::output, "Y", "BOOL", 9, 5);  // drops the redo branch
  EXPECT_FALSE(doc.can_redo());
  // Three snapshots remain: the start, A, and A with Y. The snapshot with B was dropped with the
  // redo branch.
  EXPECT_EQ(doc.history().size(), 3);

  ASSERT_TRUE(doc.save("h.y7"));
  EXPECT_FALSE(doc.modified());
  // Saving makes the saved state the only snapshot, so there is nothing to undo past it.
  EXPECT_FALSE(doc.can_undo());
  EXPECT_EQ(doc.history().size(), 1);
  const int block = insert_block(doc, doc.prototypes.find("NOT"), "", 5, 9);
  ASSERT_EQ(block, 0);
  EXPECT_EQ(doc.scheme.blocks[0].input_labels, std::vector<std::string>{"0"});
  ASSERT_TRUE(doc.undo());
  EXPECT_TRUE(doc.scheme.blocks.empty());
  EXPECT_FALSE(doc.modified());
  ASSERT_TRUE(doc.redo());
  // Redo restores the block from a snapshot and links its prototype slot and labels again.
  EXPECT_EQ(doc.scheme.blocks[0].prototype, doc.prototypes.find("NOT"));  // matched again
  EXPECT_EQ(doc.scheme.blocks[0].output_labels, std::vector<std::string>{"0"});

  // Loading also resets the history to one clean snapshot.
  doc.load("h.y7");
  EXPECT_EQ(doc.history().size(), 1);
  EXPECT_FALSE(doc.modified());
  insert_item(doc, ItemKind::input, "C", "BOOL", 1, 1);
  ASSERT_TRUE(doc.undo());
  EXPECT_FALSE(doc.modified());
  // The undo returns to the loaded state, whose one input is A.
  EXPECT_EQ(doc.scheme.inputs.size(), 1u);

  // new_document resets the history and clears the loaded flag, just as a load resets the history.
  doc.new_document();
  EXPECT_EQ(doc.history().size(), 1);
  EXPECT_FALSE(doc.loaded());
  EXPECT_TRUE(doc.scheme.inputs.empty());
}

}  // namespace
}  // namespace zelta::editor
