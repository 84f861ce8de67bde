// SPDX-License-Identifier: Apache-2.0
// Messages to the user go through here, so tests can answer and record them.
#pragma once

#include <QString>

class QWidget;

namespace zelta::scope {

class Messages {
 public:
  virtual ~Messages() = default;
  // A failure, shown with a stop icon.
  virtual void stop(QWidget* parent, const QString& text) = 0;
};

// Message boxes when there is an application to show them, else standard error.
Messages& user_messages();

}  // namespace zelta::scope
