// y7ctl [--bind ADDRESS] [--port N] DIR: a controller in software on UDP.
// y7ctl --map DIR: the Modbus process-image map of the folder, printed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/file_size_signal.h"
#include "platform/udp_socket.h"
#include "platform/version.h"
#include "sender/ctl/io_map_load.h"
#include "sender/ctl/io_map_text.h"
#include "sender/ctl/soft_controller.h"

namespace {

constexpr char kUsage[] =
    "usage: y7ctl [--bind ADDRESS] [--port N] DIR\n"
    "       y7ctl --map DIR\n"
    "A controller in software: files written to it are stored in DIR, reads are served from DIR.\n"
    "Defaults: --bind 127.0.0.1 --port 1973; --port 0 takes a free port.\n"
    "--map prints which Modbus address each variable of DIR's MOX.INI [a_user] section has.\n";

bool parse_port(const char* text, std::uint16_t& port) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 0 || value > 65535) return false;
  port = static_cast<std::uint16_t>(value);
  return true;
}

int usage_error() {
  std::fputs(kUsage, stderr);
  return 2;
}

int print_map(const std::string& folder) {
  const zelta::sender::IoMapResult result = zelta::sender::load_io_map(folder);
  for (const zelta::sender::IoMapError& error : result.errors) {
    std::fprintf(stderr, "y7ctl: %s\n", zelta::sender::io_map_error_line(error).c_str());
  }
  if (!result.ok()) return 1;
  std::fputs(zelta::sender::io_map_table(result.map).c_str(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  zelta::platform::ignore_file_size_signal();
  std::string bind_text = "127.0.0.1";
  std::uint16_t port = zelta::sender::kControllerPort;
  std::string folder;
  bool map = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("y7ctl %s\n", zelta::kVersion);
      return 0;
    }
    if (arg == "--bind" && i + 1 < argc) {
      bind_text = argv[++i];
    } else if (arg == "--map") {
      map = true;
    } else if (arg == "--port" && i + 1 < argc) {
      if (!parse_port(argv[++i], port)) return usage_error();
    } else if (arg.starts_with("-") || !folder.empty()) {
      return usage_error();
    } else {
      folder = arg;
    }
  }
  if (folder.empty()) return usage_error();
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    std::fprintf(stderr, "y7ctl: %s is not a folder\n", folder.c_str());
    return 1;
  }
  if (map) return print_map(folder);
  zelta::platform::Ipv4Endpoint local{0, port};
  if (!zelta::platform::parse_dotted_address(bind_text, local.address)) {
    std::fprintf(stderr, "y7ctl: %s is not a dotted IPv4 address\n", bind_text.c_str());
    return 1;
  }
  zelta::platform::UdpSocket socket;
  if (!socket.open() || !socket.bind(local)) {
    std::fprintf(stderr, "y7ctl: cannot listen on %s:%u: %s\n", bind_text.c_str(), port, std::strerror(socket.error()));
    return 1;
  }
  // Line by line, so that a script or test reading the output sees each at once.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::printf("y7ctl: listening on %s:%u, folder %s\n", socket.local_endpoint().dotted().c_str(),
              socket.local_endpoint().port, folder.c_str());
  zelta::sender::SoftController controller(folder, [](const std::string& line) {
    std::printf("%s\n", line.c_str());
  });
  const std::atomic<bool> stop{false};
  zelta::sender::serve(controller, socket, stop);
  std::fprintf(stderr, "y7ctl: the socket failed: %s\n", std::strerror(socket.error()));
  return 1;
}
