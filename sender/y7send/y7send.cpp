// SPDX-License-Identifier: Apache-2.0
// y7send FILE: the dialog that sends an algorithm to a controller.
// y7send --to ADDRESS[:PORT] [--port N] FILE: the same sequence for scripts.
#include <getopt.h>
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/exit_status.h"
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

int usage_error() {
  std::fputs(kUsage, stderr);
  return zelta::kExitUsage;
}

int run_for_script(int argc, char** argv) {
  zelta::sender::SendRequest request;
  enum { kTo = 256, kPort };
  static const option kLong[] = {
      {"to", required_argument, nullptr, kTo}, {"port", required_argument, nullptr, kPort}, {nullptr, 0, nullptr, 0}};
  opterr = 0;  // a wrong line is answered with the usage
  for (int c; (c = getopt_long(argc, argv, "", kLong, nullptr)) != -1;) {
    switch (c) {
      case kTo: request.address = optarg; break;
      case kPort:
        if (!parse_port(optarg, request.port)) return usage_error();
        break;
      default: return usage_error();
    }
  }
  if (argc - optind != 1 || request.address.empty()) return usage_error();
  request.algorithm_path = argv[optind];
  zelta::sender::ProtocolState state;
  ConsoleOutput output;
  return zelta::sender::run_send_sequence(state, request, output) ? zelta::kExitOk : zelta::kExitFailure;
}

// The script form starts with one of its options; anything else is the dialog's file.
bool is_script_line(const std::string& first) {
  return first == "--to" || first == "--port" || first.starts_with("--to=") || first.starts_with("--port=");
}

}  // namespace

int main(int argc, char** argv) {
  zelta::platform::ignore_file_size_signal();
  const std::string first = argc > 1 ? argv[1] : "";
  if (first == "--help" || first == "-h") {
    std::fputs(kUsage, stdout);
    return zelta::kExitOk;
  }
  if (first == "--version") {
    std::printf("y7send %s\n", zelta::kVersion);
    return zelta::kExitOk;
  }
  if (is_script_line(first)) return run_for_script(argc, argv);

  namespace tr = zelta::translations;
  const tr::LanguageOption language = tr::take_language_option(argc, argv);
  if (!language.ok) return usage_error();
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
  return zelta::kExitOk;
}
