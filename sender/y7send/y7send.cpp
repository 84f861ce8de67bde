// y7send FILE: the dialog that sends an algorithm to a controller.
// y7send --to ADDRESS[:PORT] [--port N] FILE: the same sequence for scripts.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/file_size_signal.h"
#include "platform/program_path.h"
#include "platform/version.h"
#include "sender/protocol/send_sequence.h"
#include "sender/y7send/log_entry.h"
#include "sender/y7send/send_dialog.h"
#include "translations/program_language.h"
#include "translations/translators.h"

namespace {

constexpr char kUsage[] =
    "usage: y7send [--lang en|ru] FILE                    the dialog\n"
    "       y7send --to ADDRESS[:PORT] [--port N] FILE    without a window: the log on standard output,\n"
    "                                                     exit status 0 when every step succeeded\n"
    "The port is 1973 unless the address or --port names another.\n";

// The log oldest first on standard output, message boxes on standard error.
class ConsoleOutput final : public zelta::sender::SendOutput {
 public:
  void log(const std::string& text) override {
    std::fputs(zelta::sender::without_carriage_returns(text).c_str(), stdout);
    std::fflush(stdout);
  }
  void message_box(const std::string& title, const std::string& text) override {
    std::fprintf(stderr, "%s: %s", title.c_str(), text.c_str());
    if (text.empty() || text.back() != '\n') std::fputc('\n', stderr);
  }
};

bool parse_port(const std::string& text, std::uint16_t& port) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < 1 || value > 65535) return false;
  port = static_cast<std::uint16_t>(value);
  return true;
}

int run_for_script(int argc, char** argv) {
  zelta::sender::SendRequest request;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--to" && i + 1 < argc) {
      request.address = argv[++i];
    } else if (arg == "--port" && i + 1 < argc) {
      if (!parse_port(argv[++i], request.port)) {
        std::fputs(kUsage, stderr);
        return 2;
      }
    } else if (request.algorithm_path.empty() && !arg.starts_with("--")) {
      request.algorithm_path = arg;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (request.address.empty() || request.algorithm_path.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  zelta::sender::ProtocolState state;
  ConsoleOutput output;
  return zelta::sender::run_send_sequence(state, request, output) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  zelta::platform::ignore_file_size_signal();
  const std::string first = argc > 1 ? argv[1] : "";
  if (first == "--help" || first == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (first == "--version") {
    std::printf("y7send %s\n", zelta::kVersion);
    return 0;
  }
  if (first == "--to" || first == "--port") return run_for_script(argc, argv);

  namespace tr = zelta::translations;
  const tr::LanguageOption language = tr::take_language_option(argc, argv);
  if (!language.ok) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // The whole command line is the file name, as a caller that quotes nothing
  // passes it.
  std::string algorithm;
  for (int i = 1; i < argc; ++i) algorithm += (i > 1 ? " " : "") + std::string(argv[i]);
  QApplication application(argc, argv);
  const std::string program_directory = zelta::platform::program_directory();
  tr::install_translations(application, tr::program_language(language.value, program_directory), program_directory,
                           "y7send");
  zelta::sender::ProtocolState state;
  zelta::sender::SendDialog dialog(state, algorithm, zelta::sender::standard_message_boxes());
  dialog.show();
  dialog.exec();
  return 0;
}
