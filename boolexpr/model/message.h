// SPDX-License-Identifier: Apache-2.0
// Messages to the user: each is one message box. The window shows them, the
// console prints them, tests answer and record them.
#pragma once

#include <string>

namespace zelta::bxe {

enum class MessageIcon { kStop, kExclamation, kInformation };

struct Message {
  std::string caption;  // UTF-8
  std::string text;     // UTF-8
  MessageIcon icon = MessageIcon::kStop;

  bool operator==(const Message&) const = default;
};

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void show(const Message& message) = 0;
};

}  // namespace zelta::bxe
