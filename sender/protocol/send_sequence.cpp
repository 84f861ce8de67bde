// SPDX-License-Identifier: Apache-2.0
#include "sender/protocol/send_sequence.h"

#include <cstdio>

#include "core/code_page.h"
#include "core/scheme.h"
#include "core/text_list.h"
#include "platform/file_lookup.h"
#include "sender/protocol/controller_address.h"
#include "sender/protocol/controller_ini.h"
#include "sender/protocol/file_transfer.h"

namespace zelta::sender {

namespace {

// Used both as the name on the controller and as the local file name, which is looked up ignoring
// case.
constexpr char kControllerIni[] = "MOX.INI";

std::string format(const char* pattern, int value) {
  char buffer[200];
  // Output longer than 199 bytes is cut by snprintf, which still ends the buffer with a NUL.
  std::snprintf(buffer, sizeof buffer, pattern, value);
  return buffer;
}

std::string format(const char* pattern, const std::string& text) {
  // The buffer holds the text plus 200 bytes for the pattern. Resizing to the count snprintf
  // reports drops the unused zero fill.
  std::string buffer(text.size() + 200, '\0');
  buffer.resize(static_cast<std::size_t>(std::snprintf(buffer.data(), buffer.size(), pattern, text.c_str())));
  return buffer;
}

std::string format(const char* pattern, int first, int second) {
  char buffer[200];
  std::snprintf(buffer, sizeof buffer, pattern, first, second);
  return buffer;
}

// The log line of a request sent again, so that a silent controller shows.
std::string repetition_line(const Repetition& repetition) {
  // `busy` picks the "controller busy" line over the "no answer" one. Both show the repetition's
  // number out of its total.
  return format(repetition.busy ? "контроллер занят, повтор %d из %d\r\n" : "нет ответа, повтор %d из %d\r\n",
                repetition.number, repetition.of);
}

// The line list's failures are shown by the caller, who knows where to.
void quiet_text_report(unsigned, const char*) {}

void report_text_error(SendOutput& output, unsigned code) {
  // Shows the numeric code together with its text in a message box.
  output.message_box("ERROR", "TextError " + std::to_string(code) + ": " + text_error_message(code) + " !!!");
}

// The link's error texts end in a line feed, which a log entry has already.
std::string without_line_feed(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

void report_connection_error(SendOutput& output, const std::string& error) {
  output.message_box("ERROR", error);
  // The error goes to the message box unchanged, and to the log without its trailing line feeds.
  output.log(format("ОШИБКА соединения (%s)\r\n", without_line_feed(error)));
}

}  // namespace

std::optional<std::string> algorithm_name(const std::string& path) {
  // Only a ".y7" or ".Y7" extension is taken. "dir/Pump.y7", for example, gives "Pump". Any other
  // path gives nothing.
  if (path.size() < 3) return std::nullopt;
  const std::string extension = path.substr(path.size() - 3);
  if (extension != ".y7" && extension != ".Y7") return std::nullopt;
  const std::string stem = path.substr(0, path.size() - 3);
  // Keeps only what follows platform::file_name_start in the path without its extension.
  return stem.substr(platform::file_name_start(stem));
}

// The same local path is the target of the fetch from the controller and the source of the rewrite
// and upload.
std::string controller_ini_path() { return platform::find_file_ignoring_case(kControllerIni); }

bool rewrite_controller_ini(const std::string& path, const std::string& algorithm, SendOutput& output) {
  output.log("Анализ инициализации\r\n");
  TextList lines(quiet_text_report);
  // A load failure is reported here as kTextFileError, because the list's own reporter stays
  // silent.
  if (!lines.load(path)) {
    report_text_error(output, kTextFileError);
    return false;
  }
  // The line feed that ends the file is not a line of its own: without this
  // every upload would add an empty line.
  if (lines.count() > 0 && lines.get(lines.count() - 1)->text.empty()) lines.remove(lines.count() - 1);
  // A file written on Windows ends its lines in CR LF: the CRs come off for the
  // update and go back on for saving, so that the file keeps its form.
  const bool carriage_returns = lines.count() > 0 && lines.get(0)->text.ends_with('\r');
  if (carriage_returns) {
    for (int i = 0; i < lines.count(); ++i) {
      if (lines.get(i)->text.ends_with('\r')) lines.get(i)->text.pop_back();
    }
  }
  // The old algorithm is removed before the scheme is opened. The file is saved only after
  // everything succeeds, so a failure leaves it on disk as fetched.
  remove_old_algorithm(lines);
  const Scheme scheme = construct(algorithm + ".y7");
  if (!scheme.ok()) {
    output.log(format("ОШИБКА открытия файла %s\r\n", algorithm));
    return false;
  }
  std::string refused_type;
  if (!append_algorithm(lines, scheme, algorithm, refused_type)) {
    // Type names come from the scheme in code page 866 and are converted for the log.
    output.log(format("ОШИБКА типов %s\r\n", cp866_to_utf8(refused_type)));
    return false;
  }
  if (carriage_returns) {
    // Every line gets a CR back, including any line that had none when loaded.
    for (int i = 0; i < lines.count(); ++i) lines.get(i)->text += '\r';
  }
  if (!lines.save(path)) {
    report_text_error(output, kTextFileError);
    return false;
  }
  output.log("Информация успешно добавлена\r\n");
  return true;
}

bool update_controller_ini(Connection& connection, const std::string& algorithm, SendOutput& output) {
  const std::string path = controller_ini_path();
  // The file is rewritten locally first. Nothing is sent when the rewrite fails.
  if (!rewrite_controller_ini(path, algorithm, output)) return false;
  output.log("Передача файла инициализации MOX.INI\r\n");
  // Sent under the fixed name, whatever case the local file's name has.
  const int sent = write_file(connection, path, kControllerIni);
  if (sent <= 0) {
    // The return code is logged unchanged, so 0 for an unreadable local file can be told apart
    // from the link's codes.
    output.log(format("ОШИБКА передачи (код возврата %d)\r\n", sent));
    return false;
  }
  output.log(format("Успешно передано %d байт\r\n", sent));
  output.log("ЗАПУСТИТЕ Konfa ДЛЯ НАСТРОЙКИ !!!\r\n");
  return true;
}

bool run_send_sequence(ProtocolState& state, const SendRequest& request, SendOutput& output) {
  Connection connection(state, request.policy, request.stop);
  // request.port is used when the address carries no ":PORT".
  const std::optional<ControllerAddress> address = split_controller_address(request.address, request.port);
  if (!address) {
    report_connection_error(output, format("bad port in %s\n", request.address));
    return false;
  }
  // An address with a bad port fails before any connection attempt.
  if (!connection.connect(address->host, address->port)) {
    report_connection_error(output, connection.error_text());
    return false;
  }
  // Retries are logged only from here on, so every request of the upload and the MOX.INI exchange
  // shows its repetitions.
  connection.observe_repetitions([&output](const Repetition& repetition) { output.log(repetition_line(repetition)); });
  output.log(format("Соединение %s\r\n", connection.peer_dotted()));
  output.log("Передача алгоритма\r\n");
  // The algorithm is sent with its local path, exactly as given, as its name on the controller.
  const int sent = write_file(connection, request.algorithm_path, request.algorithm_path);
  if (sent <= 0) {
    output.log(format("ОШИБКА передачи (код возврата %d)\r\n", sent));
    return false;
  }
  output.log(format("Успешно передано %d байт\r\n", sent));
  const std::optional<std::string> algorithm = algorithm_name(request.algorithm_path);
  // A path without a ".y7" ending yields no algorithm name. The upload alone then counts as
  // success, and MOX.INI is left alone.
  if (!algorithm) return true;
  output.log("Получение файла инициализации MOX.INI\r\n");
  // The controller's MOX.INI replaces the local copy only once it has arrived whole. That copy is
  // then rewritten and sent back.
  const int received = read_file(connection, kControllerIni, controller_ini_path());
  if (received <= 0) {
    output.log(format("ОШИБКА получения (код возврата %d)\r\n", received));
    return false;
  }
  output.log(format("Успешно получено %d байт\r\n", received));
  return update_controller_ini(connection, *algorithm, output);
}

}  // namespace zelta::sender
