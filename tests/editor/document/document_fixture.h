// SPDX-License-Identifier: Apache-2.0
// What the editor's document tests share: messages and signal lists that
// record what they are given, and small diagrams built in code.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/document/document.h"
#include "editor/document/library.h"
#include "editor/document/scheme_file.h"
#include "editor/document/user_messages.h"
#include "tests/core/temp_dir.h"

namespace zelta::editor::testing {

// Records every message; answers questions from a queue (OK when empty).
class RecordedMessages : public UserMessages {
 public:
  struct Message {
    std::string text;
    MessageIcon icon;
  };
  std::vector<Message> shown;
  std::deque<bool> answers;

  void show(const std::string& text, MessageIcon icon) override { shown.push_back({text, icon}); }
  bool confirm(const std::string& text, MessageIcon icon) override {
    shown.push_back({text, icon});
    if (answers.empty()) return true;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const Message& m : shown) out.push_back(m.text);
    return out;
  }
};

class RecordedSignals : public SignalList {
 public:
  std::vector<std::string> calls;

  void scheme_saved_or_loaded(int saved, const std::string& path) override {
    calls.push_back("saved_or_loaded " + std::to_string(saved) + " " + path);
  }
  void set_size(int count) override { calls.push_back("size " + std::to_string(count)); }
  void set_item(int index, const std::string& name, const std::string& type) override {
    calls.push_back("item " + std::to_string(index) + " " + name + " " + type);
  }
};

// A document with the built-in block types and whatever DIRS hold.
struct DocumentFixture {
  RecordedMessages messages;
  RecordedSignals signals;
  Document doc{messages, &signals};

  explicit DocumentFixture(const std::vector<std::string>& dirs = {}) {
    build_prototype_table(doc.prototypes, dirs, messages);
  }
};

// Sources of links, spelled as the tables hold them.
inline SourceRef from_block(int block, int pin = 0, bool inverted = false) {
  return SourceRef{static_cast<std::uint8_t>(inverted ? 1 : 0), static_cast<std::uint8_t>(block),
                   static_cast<std::uint8_t>(pin)};
}
inline SourceRef from_input(int input) { return SourceRef{0, kSourceInput, static_cast<std::uint8_t>(input)}; }
inline SourceRef from_constant(int c) { return SourceRef{0, kSourceConstant, static_cast<std::uint8_t>(c)}; }
inline SourceRef from_temp(int t) { return SourceRef{0, kSourceTemp, static_cast<std::uint8_t>(t)}; }

// Records as a file would hold them, for diagrams the editor would not make.
inline Block raw_block(Scheme& s, const std::string& type, const std::string& name, std::vector<SourceRef> pins) {
  Block b;
  b.type = find_or_add_name(s, type);
  b.name = find_or_add_name(s, name);
  b.pins = std::move(pins);
  return b;
}

inline TempVar raw_temp(Scheme& s, const std::string& name, SourceRef source) {
  TempVar t;
  t.type = find_or_add_name(s, "BOOL");
  t.name = find_or_add_name(s, name);
  t.source = source;
  return t;
}

inline void write_scheme(const std::string& path, const Scheme& s) {
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(scheme_file_bytes(s, bytes));
  testing_support::write_bytes(path, bytes);
}

// A block type file: TYPE with INPUTS boolean inputs and one output.
inline void write_type(const std::string& path, const std::string& type, int inputs) {
  Scheme s;
  s.names = {type};
  for (int i = 0; i < inputs; ++i) add_input(s, "I" + std::to_string(i), "BOOL", 0, 2 * i);
  add_output(s, "Q", "BOOL", 9, 0);
  write_scheme(path, s);
}

}  // namespace zelta::editor::testing
