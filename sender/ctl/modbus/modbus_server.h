// SPDX-License-Identifier: Apache-2.0
// The soft controller's Modbus TCP server: clients read the variables of the
// running program's map and write its inputs, through the process image.
//
// One thread serves every client with poll(2). Requests are cut from each
// client's bytes as they come (libmodbus's modbus_receive waits for a whole
// frame and would let one slow client hold all the others), answered in
// order, one look at the image per request; libmodbus builds each answer and
// sends it on the client's socket itself.
//
// A request is answered only when the client's socket has room for the
// answer; until then nothing more is read from that client, so one that does
// not read its answers is not served further, and goes idle. An answer that
// still does not go out whole (which a socket with room does not do) drops
// the client: libmodbus cannot send the rest later.
//
// A client is dropped when a request, once its first byte came, is not
// complete within the receive timeout; when it sends nothing for the idle
// timeout; when its bytes are not Modbus TCP frames. When max_clients are
// connected a newcomer is refused (accepted and closed at once): the clients
// being served keep their place, and a dead one frees its slot after the idle
// timeout. Unit ids are not looked at: every request is answered, its unit
// id repeated. While no program runs there is no map, and every address is
// ILLEGAL DATA ADDRESS.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sender/ctl/modbus/answer_request.h"
#include "sender/ctl/modbus/tcp_sockets.h"
#include "sender/ctl/process_image.h"

namespace zelta::sender {

struct ModbusServerOptions {
  std::string address = "127.0.0.1";
  std::uint16_t port = 502;  // 0: a free port, see ModbusServer::port
  bool read_only = false;    // writes get ILLEGAL FUNCTION
  std::chrono::milliseconds receive_timeout{1000};
  std::chrono::milliseconds idle_timeout{60000};
  int max_clients = 32;
};

class ModbusServer {
 public:
  // One plain line per event: "Modbus client 127.0.0.1:40312 connected".
  using Report = std::function<void(const std::string&)>;

  ModbusServer(ProcessImage& image, ModbusServerOptions options, Report report);
  ModbusServer(const ModbusServer&) = delete;
  ModbusServer& operator=(const ModbusServer&) = delete;

  // Opens the listening socket and sets libmodbus up; false with the reason
  // in `error`.
  bool listen(std::string& error);
  // The port listened on, once listen succeeded.
  std::uint16_t port() const { return port_; }

  // Serves until `stop` is set, looking at it at least every 100 ms; the
  // clients are closed when it returns.
  void serve(const std::atomic<bool>& stop);

 private:
  using Clock = std::chrono::steady_clock;

  struct Client {
    OwnedFd socket;
    std::string peer;
    std::vector<std::uint8_t> in;     // received, not yet answered
    Clock::time_point request_start;  // the first byte of the request in `in`
    Clock::time_point last_heard;
    bool answer_waits = false;  // `in` starts with a request, the socket has no room
    bool closed = false;
  };

  void accept_clients(Clock::time_point now);
  void receive(Client& client, Clock::time_point now);
  void answer(Client& client, Clock::time_point now);
  void check_timeouts(Client& client, Clock::time_point now);
  Clock::duration wait_time(Clock::time_point now) const;
  void drop(Client& client, const std::string& why);

  ProcessImage& image_;
  ModbusServerOptions options_;
  Report report_;
  ReplyContext context_;
  OwnedFd listener_;
  std::uint16_t port_ = 0;
  std::vector<Client> clients_;
  bool accept_failing_ = false;  // reported once until an accept succeeds
  Clock::time_point accept_paused_until_;
};

}  // namespace zelta::sender
