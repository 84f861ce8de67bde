// SPDX-License-Identifier: Apache-2.0
// The dialog "Y7Send": the algorithm file, the controller's address, the log
// (newest entry first) and the send button. The send sequence runs on a thread
// of its own; its log lines and message boxes come back to the window's thread
// as they happen, so the window stays responsive.
#pragma once

#include <QDialog>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "sender/protocol/connection.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zelta::sender {

// Control ids of the dialog; each is also the control's object name ("id1000").
constexpr int kIdAlgorithm = 1000;
constexpr int kIdAddress = 1001;
constexpr int kIdSend = 1002;
constexpr int kIdLog = 1003;
constexpr int kIdBack = 2;

// How the dialog shows a message box; tests answer and record them.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  virtual void show(QWidget* parent, const std::string& title, const std::string& text) = 0;
};

// The real one: a box with a stop icon.
MessageBoxes& standard_message_boxes();

struct DialogSettings {
  std::uint16_t port = kControllerPort;
  RetryPolicy policy;
};

class SendDialog : public QDialog {
  Q_OBJECT

 public:
  SendDialog(ProtocolState& state, const std::string& algorithm, MessageBoxes& boxes, DialogSettings settings = {},
             QWidget* parent = nullptr);
  ~SendDialog() override;

  bool sending() const { return worker_.joinable(); }

 signals:
  // The send sequence has ended (successfully or not).
  void finishedSending(bool success);

 protected:
  void done(int result) override;

 private:
  void startSending();
  void addLogEntry(const QString& entry);
  void stopWorker();

  ProtocolState& state_;
  MessageBoxes& boxes_;
  DialogSettings settings_;
  QLineEdit* algorithm_ = nullptr;
  QLineEdit* address_ = nullptr;
  QPlainTextEdit* log_ = nullptr;
  QPushButton* send_ = nullptr;
  std::atomic<bool> stop_{false};
  std::thread worker_;
};

}  // namespace zelta::sender
