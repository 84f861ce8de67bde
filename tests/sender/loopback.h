// SPDX-License-Identifier: Apache-2.0
// Peers on the loopback interface for the sender's tests and bench: a soft
// controller answering on a thread of its own, a peer that always answers the
// same, and a relay that loses, repeats and reorders datagrams between a
// client and a controller.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/udp_socket.h"
#include "sender/ctl/soft_controller.h"

namespace zelta::testing_support {

constexpr std::uint32_t kLoopback = 0x7F000001;

// A socket on a free loopback port.
inline platform::UdpSocket loopback_socket() {
  platform::UdpSocket socket;
  socket.open();
  socket.bind({kLoopback, 0});
  return socket;
}

class ControllerOnLoopback {
 public:
  // The target is handed over on the serving thread, before anything is served.
  explicit ControllerOnLoopback(const std::string& folder, sender::ControlTarget* target = nullptr)
      : controller_(folder,
                    [this](const std::string& line) {
                      const std::lock_guard<std::mutex> lock(mutex_);
                      lines_.push_back(line);
                    }),
        socket_(loopback_socket()),
        port_(socket_.local_endpoint().port),
        thread_([this, target] {
          controller_.set_target(target);
          sender::serve(controller_, socket_, stop_);
        }) {}
  ~ControllerOnLoopback() {
    stop_ = true;
    thread_.join();
  }

  std::uint16_t port() const { return port_; }
  std::vector<std::string> lines() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  sender::SoftController controller_;
  platform::UdpSocket socket_;
  std::uint16_t port_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A peer that answers every request with the same message, under the
// request's command and number: a busy controller, or one that answers
// something a client must not take.
class SameAnswer {
 public:
  explicit SameAnswer(std::vector<std::uint8_t> answer)
      : answer_(std::move(answer)), socket_(loopback_socket()), thread_([this] { run(); }) {}
  ~SameAnswer() {
    stop_ = true;
    thread_.join();
  }

  std::uint16_t port() const { return socket_.local_endpoint().port; }

 private:
  void run() {
    std::vector<std::uint8_t> datagram;
    platform::Ipv4Endpoint from;
    while (!stop_) {
      if (socket_.receive(datagram, sender::kMaxDatagram, 10, &from) != platform::ReceiveResult::datagram) continue;
      const std::optional<sender::DatagramHeader> request = sender::parse_header(datagram);
      if (!request) continue;
      for (const auto& out :
           sender::split_message({request->command, request->sequence, 0, 1, sender::kAnswer}, answer_)) {
        socket_.send_to(out, from);
      }
    }
  }

  std::vector<std::uint8_t> answer_;
  platform::UdpSocket socket_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Shares of the datagrams (each direction) that are lost, sent twice, or held
// back and sent after the next one; and how many of the client's first
// datagrams are lost whatever the shares.
struct RelayFaults {
  double drop = 0;
  double duplicate = 0;
  double reorder = 0;
  unsigned seed = 1;
  int drop_first = 0;
};

class LossyRelay {
 public:
  // on_request sees every datagram the client sends, before any fault.
  LossyRelay(std::uint16_t controller_port, RelayFaults faults,
             std::function<void(const std::vector<std::uint8_t>&)> on_request = {})
      : controller_{kLoopback, controller_port},
        faults_(faults),
        on_request_(std::move(on_request)),
        socket_(loopback_socket()),
        port_(socket_.local_endpoint().port),
        random_(faults.seed),
        thread_([this] { run(); }) {}
  ~LossyRelay() {
    stop_ = true;
    thread_.join();
  }

  std::uint16_t port() const { return port_; }

 private:
  struct Held {
    std::vector<std::uint8_t> bytes;
    platform::Ipv4Endpoint to;
  };

  void run() {
    std::vector<std::uint8_t> datagram;
    platform::Ipv4Endpoint from;
    std::optional<Held> held;
    while (!stop_) {
      if (socket_.receive(datagram, 2000, 5, &from) != platform::ReceiveResult::datagram) {
        if (held) socket_.send_to(held->bytes, held->to);
        held.reset();
        continue;
      }
      platform::Ipv4Endpoint to = controller_;
      if (from == controller_) {
        to = client_;
      } else {
        client_ = from;
        if (on_request_) on_request_(datagram);
        if (dropped_first_ < faults_.drop_first) {
          ++dropped_first_;
          continue;
        }
      }
      const double roll = std::uniform_real_distribution<double>(0, 1)(random_);
      if (roll < faults_.drop) continue;
      if (roll < faults_.drop + faults_.reorder && !held) {
        held = Held{datagram, to};
        continue;
      }
      socket_.send_to(datagram, to);
      if (roll < faults_.drop + faults_.reorder + faults_.duplicate) socket_.send_to(datagram, to);
      if (held) socket_.send_to(held->bytes, held->to);
      held.reset();
    }
  }

  platform::Ipv4Endpoint controller_;
  platform::Ipv4Endpoint client_;
  RelayFaults faults_;
  std::function<void(const std::vector<std::uint8_t>&)> on_request_;
  platform::UdpSocket socket_;
  std::uint16_t port_;
  int dropped_first_ = 0;
  std::mt19937 random_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace zelta::testing_support
