// SPDX-License-Identifier: Apache-2.0
// A Modbus server on a free loopback port, serving on a thread of its own,
// with the lines it reports kept for the tests; and libmodbus clients for it.
#pragma once

#include <modbus/modbus.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sender/ctl/modbus/modbus_server.h"

namespace zelta::testing_support {

class ServerOnLoopback {
 public:
  ServerOnLoopback(sender::ProcessImage& image, sender::ModbusServerOptions options)
      : server_(image, with_free_port(std::move(options)), [this](const std::string& line) {
          const std::lock_guard lock(mutex_);
          lines_.push_back(line);
        }) {
    if (server_.listen(error_)) thread_ = std::thread([this] { server_.serve(stop_); });
  }
  ~ServerOnLoopback() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }

  bool listening() const { return thread_.joinable(); }
  const std::string& error() const { return error_; }

  std::uint16_t port() const { return server_.port(); }
  std::vector<std::string> lines() const {
    const std::lock_guard lock(mutex_);
    return lines_;
  }
  // How many reported lines contain `text`.
  int count_lines(const std::string& text) const {
    int count = 0;
    for (const std::string& line : lines()) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
  }

 private:
  static sender::ModbusServerOptions with_free_port(sender::ModbusServerOptions options) {
    options.address = "127.0.0.1";
    options.port = 0;
    return options;
  }

  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  std::string error_;
  sender::ModbusServer server_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

struct ModbusFree {
  void operator()(modbus_t* context) const {
    modbus_close(context);
    modbus_free(context);
  }
};
using ModbusClient = std::unique_ptr<modbus_t, ModbusFree>;

// A connected libmodbus client that waits long for answers, as a loaded
// machine may need; null when it cannot connect.
inline ModbusClient connect_client(std::uint16_t port) {
  ModbusClient client(modbus_new_tcp("127.0.0.1", port));
  if (!client) return client;
  modbus_set_response_timeout(client.get(), 20, 0);
  if (modbus_connect(client.get()) != 0) client.reset();
  return client;
}

// Polls until `done` holds, for at most a generous while.
inline bool eventually(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace zelta::testing_support
