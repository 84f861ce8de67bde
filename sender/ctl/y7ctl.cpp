// SPDX-License-Identifier: Apache-2.0
// y7ctl DIR: a controller in software. It stores the files y7send writes to
// it, runs the program DIR's MOX.INI names in a scan cycle, serves its
// variables over Modbus TCP and answers status and control requests.
// y7ctl --map DIR: the Modbus process-image map of the folder, printed.
// y7ctl --status ADDRESS[:PORT]: a controller's status, printed.
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "platform/file_size_signal.h"
#include "platform/package_file.h"
#include "platform/realtime.h"
#include "platform/udp_socket.h"
#include "platform/version.h"
#include "sender/ctl/io_map_load.h"
#include "sender/ctl/io_map_text.h"
#include "sender/ctl/modbus/modbus_server.h"
#include "sender/ctl/runtime/command_line.h"
#include "sender/ctl/runtime/controller_runtime.h"
#include "sender/ctl/runtime/event_log.h"
#include "sender/ctl/soft_controller.h"
#include "sender/ctl/status_command.h"

namespace {

using namespace zelta::sender;

// Every load error is printed to stderr first. The map table goes to stdout only when the load is
// ok.
int print_map(const std::string& folder) {
  const IoMapResult result = load_io_map(folder);
  for (const IoMapError& error : result.errors) std::fprintf(stderr, "y7ctl: %s\n", io_map_error_line(error).c_str());
  if (!result.ok()) return 1;
  std::fputs(io_map_table(result.map).c_str(), stdout);
  return 0;
}

// SIGTERM and SIGINT are taken by one thread that asks everything to stop;
// every other thread has them blocked.
sigset_t stop_signals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  return signals;
}

// Two folders are given for types: the controller's own folder and the package file found for
// "library".
std::vector<std::string> type_folders(const std::string& folder) {
  return {folder, zelta::platform::find_package_file("library")};
}

int run_controller(const Y7ctlOptions& options) {
  // The address 0 is only a starting value; parse_dotted_address fills it in from options.bind.
  zelta::platform::Ipv4Endpoint local{0, options.port};
  if (!zelta::platform::parse_dotted_address(options.bind, local.address)) {
    std::fprintf(stderr, "y7ctl: %s is not a dotted IPv4 address\n", options.bind.c_str());
    return 1;
  }
  zelta::platform::UdpSocket socket;
  // A failed open and a failed bind both report the code held by socket.error().
  if (!socket.open() || !socket.bind(local)) {
    std::fprintf(stderr, "y7ctl: cannot listen on %s:%u: %s\n", options.bind.c_str(), options.port,
                 std::strerror(socket.error().code));
    return 1;
  }
  EventLog log(stderr);
  // This one callback is shared by the runtime and the Modbus server, so all their events go to
  // the event log on stderr.
  auto report = [&log](const std::string& event) { log.write(event); };

  std::optional<ModbusServer> modbus;
  RuntimeOptions runtime_options{options.folder, type_folders(options.folder), {}};
  // The value is widened to 64 bits before multiplying: 5000 ms becomes 5,000,000,000 ns, which
  // would not fit in 32 bits.
  runtime_options.cycle.period_ns = static_cast<std::int64_t>(options.cycle_ms) * 1'000'000;
  ControllerRuntime runtime(runtime_options, report);
  // The Modbus server is built on the runtime's image, so it has to be created after the runtime.
  // A failed listen returns before the runtime starts.
  if (options.modbus) {
    ModbusServerOptions modbus_options;
    modbus_options.address = options.modbus_address;
    modbus_options.port = options.modbus_port;
    modbus_options.read_only = options.modbus_read_only;
    modbus.emplace(runtime.image(), modbus_options, report);
    std::string error;
    if (!modbus->listen(error)) {
      std::fprintf(stderr, "y7ctl: cannot serve Modbus TCP on %s:%u: %s\n", options.modbus_address.c_str(),
                   options.modbus_port, error.c_str());
      return 1;
    }
  }

  // Line by line, so that a script or test reading the output sees each at once.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // The port printed is the one the socket actually bound, read back from its local endpoint, not
  // the option as typed.
  std::printf("y7ctl: listening on %s:%u, folder %s\n", socket.local_endpoint().dotted().c_str(),
              socket.local_endpoint().port, options.folder.c_str());
  if (modbus) std::printf("y7ctl: Modbus TCP on %s:%u\n", options.modbus_address.c_str(), modbus->port());

  const sigset_t signals = stop_signals();
  // The signals are blocked before any thread is started here, so those threads inherit the mask
  // and only sigwait receives SIGTERM and SIGINT.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  zelta::platform::lock_memory();
  runtime.start();

  SoftController controller(
      options.folder, [](const std::string& line) { std::printf("%s\n", line.c_str()); }, {}, options.allowed);
  controller.set_target(&runtime);
  // Each file the controller stores is passed to the runtime by name.
  controller.on_written([&runtime](const std::string& name) { runtime.file_written(name); });

  std::atomic<bool> stop{false};
  std::thread modbus_thread;
  // The Modbus loop and serve below watch the same stop flag.
  if (modbus) modbus_thread = std::thread([&] { modbus->serve(stop); });
  std::thread signal_thread([&] {
    int signal = 0;
    // sigwait returns once either blocked signal is pending. Setting stop then ends both serve and
    // the Modbus loop.
    sigwait(&signals, &signal);
    stop = true;
  });

  serve(controller, socket, stop);
  // serve also returns when the socket fails. A stop flag that is still false tells that case
  // apart from a signal.
  const bool socket_failed = !stop;
  if (socket_failed) {
    std::fprintf(stderr, "y7ctl: the socket failed: %s\n", std::strerror(socket.error().code));
    stop = true;
    // The signal thread is still waiting in sigwait. A SIGTERM aimed at it is taken there, so the
    // join below can finish.
    pthread_kill(signal_thread.native_handle(), SIGTERM);
  }
  signal_thread.join();
  if (modbus_thread.joinable()) modbus_thread.join();
  // Shutdown runs in order: both threads are joined first, then the runtime is stopped, then the
  // final line is logged.
  runtime.stop();
  log.write("stopped, outputs at 0/FALSE");
  return socket_failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  zelta::platform::ignore_file_size_signal();
  const Y7ctlCommandLine line = read_y7ctl_command_line(argc, argv);
  const Y7ctlOptions& options = line.options;
  // A bad command line prints the usage and exits with 2.
  if (!line.error.empty()) {
    std::fprintf(stderr, "y7ctl: %s\n%s", line.error.c_str(), kY7ctlUsage);
    return 2;
  }
  switch (options.action) {
    case Y7ctlAction::help: std::fputs(kY7ctlUsage, stdout); return 0;
    case Y7ctlAction::version: std::printf("y7ctl %s\n", zelta::kVersion); return 0;
    // --status needs no folder, so it returns before the folder check.
    case Y7ctlAction::status: return print_controller_status(options.status_address, stdout, stderr);
    case Y7ctlAction::map:
    case Y7ctlAction::serve: break;
  }
  std::error_code error;
  // The error_code overload returns false for a missing or unreadable path instead of throwing.
  if (!std::filesystem::is_directory(options.folder, error)) {
    std::fprintf(stderr, "y7ctl: %s is not a folder\n", options.folder.c_str());
    return 1;
  }
  // Both --map and serving need an existing folder, so each comes after the check.
  if (options.action == Y7ctlAction::map) return print_map(options.folder);
  return run_controller(options);
}
