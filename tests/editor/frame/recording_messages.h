// SPDX-License-Identifier: Apache-2.0
// Messages answered by the test: every text is recorded; questions take the
// next prepared answer (OK when none is left).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "editor/frame/frame_messages.h"

namespace zelta::editor::testing_support {

class RecordingMessages : public FrameMessages {
 public:
  std::vector<std::string> shown;
  std::vector<std::string> asked;
  std::deque<bool> answers;
  SaveChoice save_answer = SaveChoice::discard;
  int save_questions = 0;

  void show(const std::string& text, MessageIcon) override { shown.push_back(text); }
  bool confirm(const std::string& text, MessageIcon) override {
    asked.push_back(text);
    if (answers.empty()) return true;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  SaveChoice ask_save_changes(const std::string&) override {
    ++save_questions;
    return save_answer;
  }
};

}  // namespace zelta::editor::testing_support
