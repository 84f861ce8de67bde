// SPDX-License-Identifier: Apache-2.0
// Answers a test's modal dialogs as they open, one step per dialog, in order.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>

namespace zelta::editor::testing {

class ModalDriver : public QObject {
 public:
  using Step = std::function<void(QDialog*)>;
  explicit ModalDriver(std::deque<Step> steps) : steps_(std::move(steps)) {
    connect(&poll_, &QTimer::timeout, this, [this] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      // A dialog made where the last one was is a new one once that is gone.
      if (!dialog || dialog == handled_ || steps_.empty()) return;
      handled_ = dialog;
      Step step = std::move(steps_.front());
      steps_.pop_front();
      step(dialog);
    });
    poll_.start(5);
  }
  bool done() const { return steps_.empty(); }

 private:
  std::deque<Step> steps_;
  QPointer<QDialog> handled_;
  QTimer poll_;
};

// Clicks the dialog's button of that object name ("IDOK", "IDCANCEL").
inline void click(QDialog* dialog, const char* button) {
  QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
}

}  // namespace zelta::editor::testing
