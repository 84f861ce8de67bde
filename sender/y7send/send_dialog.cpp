// SPDX-License-Identifier: Apache-2.0
#include "sender/y7send/send_dialog.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <array>

#include "platform/clock.h"
#include "sender/protocol/send_sequence.h"
#include "sender/y7send/log_entry.h"
#include "translations/filled_text.h"

namespace zelta::sender {

namespace {

// Example: 1000 gives "id1000", the object name the header's id rule describes.
QString id_name(int id) { return QStringLiteral("id%1").arg(id); }

class StopBoxes final : public MessageBoxes {
 public:
  // QMessageBox::critical is modal, so it blocks the dialog's thread until the user closes it.
  void show(QWidget* parent, const std::string& title, const std::string& text) override {
    QMessageBox::critical(parent, QString::fromStdString(title), QString::fromStdString(text));
  }
};

// The sequence's log lines without their line ends; each %s is a number,
// name or error text. The console keeps them as they are.
constexpr std::array kLogTemplates = {
    QT_TRANSLATE_NOOP("Y7send", "контроллер занят, повтор %s из %s"),
    QT_TRANSLATE_NOOP("Y7send", "нет ответа, повтор %s из %s"),
    QT_TRANSLATE_NOOP("Y7send", "ОШИБКА соединения (%s)"),
    QT_TRANSLATE_NOOP("Y7send", "Анализ инициализации"),
    QT_TRANSLATE_NOOP("Y7send", "ОШИБКА открытия файла %s"),
    QT_TRANSLATE_NOOP("Y7send", "ОШИБКА типов %s"),
    QT_TRANSLATE_NOOP("Y7send", "Информация успешно добавлена"),
    QT_TRANSLATE_NOOP("Y7send", "Передача файла инициализации MOX.INI"),
    QT_TRANSLATE_NOOP("Y7send", "ОШИБКА передачи (код возврата %s)"),
    QT_TRANSLATE_NOOP("Y7send", "Успешно передано %s байт"),
    QT_TRANSLATE_NOOP("Y7send", "ЗАПУСТИТЕ Konfa ДЛЯ НАСТРОЙКИ !!!"),
    QT_TRANSLATE_NOOP("Y7send", "Соединение %s"),
    QT_TRANSLATE_NOOP("Y7send", "Передача алгоритма"),
    QT_TRANSLATE_NOOP("Y7send", "Получение файла инициализации MOX.INI"),
    QT_TRANSLATE_NOOP("Y7send", "ОШИБКА получения (код возврата %s)"),
    QT_TRANSLATE_NOOP("Y7send", "Успешно получено %s байт"),
};

// Splits off the trailing "\r\n", fills and translates the rest against kLogTemplates, then puts
// the line ends back. Example: "Передача алгоритма\r\n" has its translation returned with "\r\n"
// after it. For text made only of line ends, npos + 1 wraps to 0, so an empty line is translated
// and all of the text is kept as its end.
std::string translated_log_line(const std::string& text) {
  const std::size_t end = text.find_last_not_of("\r\n") + 1;
  const QString line =
      translations::translated_filled("Y7send", kLogTemplates, QString::fromStdString(text.substr(0, end)));
  return line.toStdString() + text.substr(end);
}

// Hands the sequence's output from the sending thread to the dialog's thread.
class DialogOutput final : public SendOutput {
 public:
  DialogOutput(SendDialog* dialog, std::function<void(QString)> add_entry,
               std::function<void(std::string, std::string)> show_box)
      : dialog_(dialog), add_entry_(std::move(add_entry)), show_box_(std::move(show_box)) {}

  // Formatting and translation run on the sending thread. Only the insertion is queued, and it
  // uses captured copies of the entry and the callback.
  void log(const std::string& text) override {
    const QString entry = QString::fromStdString(log_entry(platform::time_of_day_ms(), translated_log_line(text)));
    QMetaObject::invokeMethod(
        dialog_, [add = add_entry_, entry] { add(entry); }, Qt::QueuedConnection);
  }
  // Queued as well, so the sending thread goes on without waiting for the box to close.
  void message_box(const std::string& title, const std::string& text) override {
    QMetaObject::invokeMethod(
        dialog_, [show = show_box_, title, text] { show(title, text); }, Qt::QueuedConnection);
  }

 private:
  SendDialog* dialog_;
  std::function<void(QString)> add_entry_;
  std::function<void(std::string, std::string)> show_box_;
};

}  // namespace

// A function-local static: one instance, made on first call and returned by every call.
MessageBoxes& standard_message_boxes() {
  static StopBoxes boxes;
  return boxes;
}

// Each widget is parented to the dialog, so Qt deletes it with the dialog.
SendDialog::SendDialog(ProtocolState& state, const std::string& algorithm, MessageBoxes& boxes, DialogSettings settings,
                       QWidget* parent)
    : QDialog(parent), state_(state), boxes_(boxes), settings_(settings) {
  setWindowTitle(QStringLiteral("Y7Send"));
  algorithm_ = new QLineEdit(QString::fromStdString(algorithm), this);
  algorithm_->setObjectName(id_name(kIdAlgorithm));
  address_ = new QLineEdit(this);
  address_->setObjectName(id_name(kIdAddress));
  address_->setToolTip(QCoreApplication::translate(
      "Y7send", "192.168.0.10 или имя контроллера; другой порт через двоеточие: 192.168.0.10:1974"));
  log_ = new QPlainTextEdit(this);
  log_->setObjectName(id_name(kIdLog));
  log_->setReadOnly(true);
  log_->setLineWrapMode(QPlainTextEdit::NoWrap);
  send_ = new QPushButton(QCoreApplication::translate("Y7send", "Отправить"), this);
  send_->setObjectName(id_name(kIdSend));
  // Enter sends from the address field. The back button is kept from becoming the default when it
  // has focus.
  send_->setDefault(true);
  auto* back = new QPushButton(QCoreApplication::translate("Y7send", "Вернуться"), this);
  back->setObjectName(id_name(kIdBack));
  back->setAutoDefault(false);

  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QCoreApplication::translate("Y7send", "Алгоритм:"), this), 0, 0);
  layout->addWidget(algorithm_, 0, 1);
  layout->addWidget(new QLabel(QCoreApplication::translate("Y7send", "IP-адрес:"), this), 1, 0);
  layout->addWidget(address_, 1, 1);
  layout->addWidget(log_, 2, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(send_);
  buttons->addWidget(back);
  layout->addLayout(buttons, 3, 0, 1, 2);
  resize(480, 320);
  // The file comes from the command line; the address is what the user types.
  address_->setFocus();

  connect(send_, &QPushButton::clicked, this, &SendDialog::startSending);
  connect(back, &QPushButton::clicked, this, &QDialog::reject);
}

// Joins the worker before the members it reaches through this are destroyed.
SendDialog::~SendDialog() { stopWorker(); }

// reject from the back button ends here, so a running send is stopped and joined before the dialog
// closes. The window's thread blocks until run_send_sequence returns.
void SendDialog::done(int result) {
  stopWorker();
  QDialog::done(result);
}

// The stop flag is what request.stop points at; the join waits for the sequence to notice it. Does
// nothing when no thread is running.
void SendDialog::stopWorker() {
  if (!worker_.joinable()) return;
  stop_ = true;
  worker_.join();
}

// Inserting at the start keeps the newest entry first; each entry brings its own line break.
void SendDialog::addLogEntry(const QString& entry) {
  QTextCursor cursor(log_->document());
  cursor.movePosition(QTextCursor::Start);
  cursor.insertText(entry);
}

// A second click while the thread runs is ignored; the button stays disabled until the finish
// handler runs.
void SendDialog::startSending() {
  if (worker_.joinable()) return;
  send_->setEnabled(false);
  // Cleared before the new thread starts, so an earlier stop does not abandon this send.
  stop_ = false;
  SendRequest request;
  request.algorithm_path = algorithm_->text().toStdString();
  request.address = address_->text().trimmed().toStdString();
  request.port = settings_.port;
  request.policy = settings_.policy;
  request.stop = &stop_;
  // Shared with the thread's lambda so that the output lives as long as the thread does.
  auto output = std::make_shared<DialogOutput>(
      this, [this](const QString& entry) { addLogEntry(entry); },
      [this](const std::string& title, const std::string& text) { boxes_.show(this, title, text); });
  worker_ = std::thread([this, request, output] {
    const bool success = run_send_sequence(state_, request, *output);
    // The finish runs on the dialog's thread. The worker has returned from the sequence by then.
    // The joinable check covers a worker already joined by stopWorker. Only after the join can a
    // new send start.
    QMetaObject::invokeMethod(
        this,
        [this, success] {
          if (worker_.joinable()) worker_.join();
          send_->setEnabled(true);
          emit finishedSending(success);
        },
        Qt::QueuedConnection);
  });
}

}  // namespace zelta::sender
