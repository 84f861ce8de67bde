// SPDX-License-Identifier: Apache-2.0
// A SendOutput that keeps what the sequence reports, for the tests to read.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "sender/protocol/send_sequence.h"

namespace zelta::testing_support {

class RecordingOutput final : public sender::SendOutput {
 public:
  void log(const std::string& text) override { logs.push_back(text); }
  void message_box(const std::string& title, const std::string& text) override { boxes.emplace_back(title, text); }

  std::vector<std::string> logs;
  std::vector<std::pair<std::string, std::string>> boxes;
};

}  // namespace zelta::testing_support
