// SPDX-License-Identifier: Apache-2.0
#include "editor/document/scheme_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/core/temp_dir.h"

namespace zelta::editor {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A file of NAMES (bytes as stored) followed by RECORDS as given.
Bytes file_of(const std::vector<std::string>& names, const Bytes& records) {
  // Bytes 0 and 1 are the Y7 mark. Byte 2 is set below to where the records start, and byte 3
  // stays zero.
  Bytes out = {'Y', '7', 0, 0};
  for (const std::string& n : names) {
    out.insert(out.end(), n.begin(), n.end());
    out.push_back(0);
  }
  // For kNames this is 4 header bytes plus 25 name bytes, each name counted with its zero, so the
  // records start at 29.
  out[2] = static_cast<std::uint8_t>(out.size());
  out.insert(out.end(), records.begin(), records.end());
  return out;
}

bool reads(const Bytes& bytes, Scheme& s) { return read_scheme_bytes(bytes.data(), bytes.size(), s); }

// Index 0 is the scheme's own name. The records below refer to BOOL as 1, Start as 2, Run as 3,
// AND as 4 and the empty name as 5.
const std::vector<std::string> kNames = {"PUMP", "BOOL", "Start", "Run", "AND", ""};

TEST(EditorSchemeFile, WhatAReadAcceptsAndRefuses) {
  Bytes many_inputs;
  // Each chunk is one input record: tag 2, type BOOL and name Start as two-byte indices, low byte
  // first, then x 0 and y 0.
  for (int i = 0; i < 257; ++i) many_inputs.insert(many_inputs.end(), {2, 1, 0, 2, 0, 0, 0});
  many_inputs.push_back(0);
  struct Case {
    const char* what;
    Bytes bytes;
    bool ok;
  };
  // An input (tag 2) holds a type, a name, x and y. An output (tag 3) adds a source of three
  // bytes: mode, kind and index. Kind 255 means an input, 253 a constant, 254 a temp variable, and
  // a lower kind is a block number. A lone 0 ends the file.
  const Case cases[] = {
      {"header, empty name table and end tag", {'Y', '7', 4, 0, 0}, true},
      {"one input", file_of(kNames, {2, 1, 0, 2, 0, 1, 2, 0}), true},
      {"an unknown tag has no body", file_of(kNames, {9, 2, 1, 0, 2, 0, 1, 2, 0}), true},
      {"bad magic", {'Y', '8', 4, 0, 0}, false},
      {"too short for a header", {'Y', '7', 4}, false},
      {"name table past the end", {'Y', '7', 40, 0, 'A', 0, 0}, false},
      {"name table not ending with a zero", {'Y', '7', 6, 0, 'A', 'B', 0}, false},
      {"no end tag", file_of(kNames, {2, 1, 0, 2, 0, 1, 2}), false},
      {"record cut short", file_of(kNames, {3, 1, 0, 3, 0, 1, 2, 0}), false},
      {"block pins cut short", file_of(kNames, {1, 4, 0, 5, 0, 1, 1, 2, 0, 255, 255}), false},
      {"name index past the table", file_of(kNames, {2, 1, 0, 9, 0, 1, 2, 0}), false},
      {"link from a missing block", file_of(kNames, {1, 4, 0, 5, 0, 1, 1, 1, 0, 3, 0, 0}), false},
      {"link from a missing input", file_of(kNames, {3, 1, 0, 3, 0, 1, 2, 0, 255, 0, 0}), false},
      // A temp variable: a missing block is the load repair's, anything else missing is refused.
      {"temp variable fed by a missing block", file_of(kNames, {5, 1, 0, 3, 0, 0, 7, 0, 0}), true},
      {"temp variable fed by a missing constant", file_of(kNames, {5, 1, 0, 3, 0, 0, 253, 0, 0}), false},
      {"temp variable fed by a missing temp variable", file_of(kNames, {5, 1, 0, 3, 0, 0, 254, 1, 0}), false},
      {"temp variable fed by a missing input", file_of(kNames, {5, 1, 0, 3, 0, 0, 255, 0, 0}), false},
      {"temp variable fed by itself", file_of(kNames, {5, 1, 0, 3, 0, 0, 254, 0, 0}), true},
      {"257 inputs", file_of(kNames, many_inputs), false},
  };
  // The "record cut short" output lacks two of its three source bytes. In the "missing block" case
  // the single pin reads 0,3,0, block 3, and only one block exists.
  for (const Case& c : cases) {
    Scheme s;
    EXPECT_EQ(reads(c.bytes, s), c.ok) << c.what;
  }
}

TEST(EditorSchemeFile, ReadingFillsTheTablesAndClearsOutputInversion) {
  // Block AND (unnamed) fed by input 0 inverted, output Run fed inverted by
  // the block, and a temp variable on the block's output.
  const Bytes bytes = file_of(kNames, {2, 1, 0, 2, 0, 0, 2,                             // input Start at (0,2)
                                       1, 4, 0, 5, 0, 5, 2, 2, 1, 255, 0, 0, 255, 255,  // block AND at (5,2)
                                       3, 1, 0, 3, 0, 9, 2, 1, 0, 0,                    // output Run, inverted
                                       5, 1, 0, 3, 0, 0, 0, 0,                          // temp "Run" from block 0
                                       0});
  Scheme s;
  ASSERT_TRUE(reads(bytes, s));
  EXPECT_EQ(s.names, kNames);
  // With no .def file to read, the description comes out as name 0.
  EXPECT_EQ(s.description, "PUMP");
  ASSERT_EQ(s.blocks.size(), 1u);
  // The first pin is mode 1 (inverted), kind 255 (input) and index 0. The stored bytes 0,255,255
  // read as kUnconnected.
  EXPECT_EQ(s.blocks[0].pins, (std::vector<SourceRef>{{1, 255, 0}, kUnconnected}));
  ASSERT_EQ(s.outputs.size(), 1u);
  // The output's stored mode 1 reads back as 0, while the block pin above keeps its inversion.
  EXPECT_EQ(s.outputs[0].source, (SourceRef{0, 0, 0}));
  ASSERT_EQ(s.temps.size(), 1u);
  EXPECT_EQ(s.temps[0].source, (SourceRef{0, 0, 0}));
}

TEST(EditorSchemeFile, WritesConstantsBeforeOutputs) {
  Scheme s;
  s.names = {"T", "INT", "=5", "Y"};
  Constant c;
  c.type = 1;
  c.text = 2;
  c.x = 1;
  c.y = 2;
  s.constants.push_back(c);
  Output o;
  o.type = 1;
  o.name = 3;
  o.x = 9;
  o.y = 2;
  o.source = SourceRef{0, kSourceConstant, 0};
  s.outputs.push_back(o);
  Bytes out;
  ASSERT_TRUE(scheme_file_bytes(s, out));
  // Tag 4 for the constant is written before tag 3 for the output. The 15 is 4 header bytes plus
  // 11 name bytes, and the output source 0,253,0 points at constant 0.
  const Bytes expected = {'Y', '7', 15,  0, 'T', 0, 'I', 'N', 'T', 0, '=',
                          '5', 0,   'Y', 0, 4,   1, 0,   2,   0,   1, 2,  // constant
                          3,   1,   0,   3, 0,   9, 2,   0,   253, 0,     // output
                          0};
  EXPECT_EQ(out, expected);
}

TEST(EditorSchemeFile, NamesConvertBetweenTheHeldAndTheStoredCodePage) {
  struct Case {
    std::string held, stored, read_back;
  };
  // A held character with no stored code is written as a question mark, so its read-back differs
  // from what was held.
  const Case cases[] = {
      {"\xCD\xE0\xF1\xEE\xF1", "\x8D\xA0\xE1\xAE\xE1", "\xCD\xE0\xF1\xEE\xF1"},  // Насос
      {"\xF7\xE0\xF1", "\xE7\xA0\xE1", "\xF7\xE0\xF1"},                          // час: ч stays ч
      {"\xA8\xB8\xB9", "\xF0\xF1\xFC", "\xA8\xB8\xB9"},                          // Ё ё №
      {"a\x80z", "a?z", "a?z"},                                                  // Ђ has no stored code
  };
  for (const Case& c : cases) {
    Scheme s;
    s.names = {c.held};
    Bytes out;
    ASSERT_TRUE(scheme_file_bytes(s, out));
    // From byte 4 up to two bytes before the end lies the one name as stored, without its zero or
    // the end tag.
    EXPECT_EQ(std::string(out.begin() + 4, out.end() - 2), c.stored);
    Scheme back;
    ASSERT_TRUE(reads(out, back));
    EXPECT_EQ(back.names, std::vector<std::string>{c.read_back});
  }
}

TEST(EditorSchemeFile, TooManyNameBytesAreRefusedWhenWriting) {
  Scheme s;
  s.names = {std::string(70000, 'A')};
  Bytes out;
  // Writing returns false for a name table this large.
  EXPECT_FALSE(scheme_file_bytes(s, out));
}

TEST(EditorSchemeFile, ReadsTheCompanionAnnotationFile) {
  testing_support::TempDir dir;
  testing_support::write_bytes("pump.y7", file_of(kNames, {0}));
  // Lines are split at both CRLF and LF, and the CR is dropped.
  std::ofstream("pump.def") << "first line\r\nsecond line\n";
  Scheme s;
  ASSERT_EQ(read_scheme_file("pump.y7", s), FileRead::ok);
  EXPECT_EQ(s.path, "pump.y7");
  EXPECT_EQ(s.annotations, (std::vector<std::string>{"first line", "second line"}));
  // companion_path replaces or adds the extension on the file name only; the dot in dir.v2 is left
  // alone.
  EXPECT_EQ(companion_path("dir.v2/motor.y7"), "dir.v2/motor.def");
  EXPECT_EQ(companion_path("dir.v2/motor"), "dir.v2/motor.def");

  Scheme missing;
  EXPECT_EQ(read_scheme_file("nothing.y7", missing), FileRead::cannot_open);
  // A missing file and a directory both report cannot_open.
  EXPECT_EQ(read_scheme_file(".", missing), FileRead::cannot_open);
}

}  // namespace
}  // namespace zelta::editor
