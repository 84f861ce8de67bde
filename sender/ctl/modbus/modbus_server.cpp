// SPDX-License-Identifier: Apache-2.0
#include "sender/ctl/modbus/modbus_server.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "sender/ctl/modbus/tcp_frame.h"

namespace zelta::sender {

namespace {

// The longest poll waits, so a set `stop` is seen within this time; it is also how long accepting
// pauses after a failed accept.
constexpr auto kStopLook = std::chrono::milliseconds(100);

std::string duration_text(std::chrono::milliseconds duration) {
  const auto ms = duration.count();
  // 5000 ms gives "5 s", 1500 ms gives "1500 ms".
  return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

}  // namespace

ModbusServer::ModbusServer(ProcessImage& image, ModbusServerOptions options, Report report)
    : image_(image), options_(std::move(options)), report_(std::move(report)) {}

bool ModbusServer::listen(std::string& error) {
  context_ = new_reply_context();
  if (!context_) {
    error = std::string("cannot set libmodbus up: ") + std::strerror(errno);
    return false;
  }
  listener_ = listen_tcp(options_.address, options_.port, error);
  if (listener_.get() < 0) return false;
  // `port_` is read back from the listening socket as local_port reports it.
  port_ = local_port(listener_.get());
  return true;
}

void ModbusServer::serve(const std::atomic<bool>& stop) {
  std::vector<pollfd> polled;
  while (!stop) {
    const auto now = Clock::now();
    polled.clear();
    for (const Client& client : clients_) {
      // A client whose answer waits for room is polled only for room to write, any other only for
      // input.
      polled.push_back({client.socket.get(), static_cast<short>(client.answer_waits ? POLLOUT : POLLIN), 0});
    }
    // The listener goes last in `polled`, so `polled.back()` below is its entry; while accepting
    // is paused it is left out.
    const bool accepting = listener_.get() >= 0 && now >= accept_paused_until_;
    if (accepting) polled.push_back({listener_.get(), POLLIN, 0});
    // Rounding up keeps a wait of a fraction of a millisecond from becoming 0, which would spin
    // until the deadline passes.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(wait_time(now));
    // On EINTR every revents stays 0 as set above, so the pass only answers and checks timeouts.
    if (::poll(polled.data(), polled.size(), static_cast<int>(wait.count())) < 0 && errno != EINTR) {
      report_(std::string("Modbus: the server stops: ") + std::strerror(errno));
      break;
    }
    const auto woke = Clock::now();
    // New clients join after the ones polled, so indexes still match.
    const std::size_t polled_clients = clients_.size();
    for (std::size_t i = 0; i < polled_clients; ++i) {
      Client& client = clients_[i];
      const short events = polled[i].revents;
      // Hang-ups and errors go through receive, where a recv of 0 or a failed recv drops the
      // client.
      if (events & (POLLIN | POLLHUP | POLLERR)) receive(client, woke);
      // Answers run even without events: whole frames may still be buffered, or a waiting answer
      // may now have room.
      if (!client.closed) answer(client, woke);
      if (!client.closed) check_timeouts(client, woke);
    }
    if (accepting && (polled.back().revents & POLLIN)) accept_clients(woke);
    // drop only marks a client, so indexes hold during the pass; closed clients are removed here,
    // at its end.
    std::erase_if(clients_, [](const Client& client) { return client.closed; });
  }
  clients_.clear();
}

ModbusServer::Clock::duration ModbusServer::wait_time(Clock::time_point now) const {
  Clock::duration wait = kStopLook;
  for (const Client& client : clients_) {
    // Each client's idle deadline, and the receive deadline of a partial request, can shorten the
    // wait: heard 59.95 s ago with a 60 s idle timeout gives 50 ms; a passed deadline gives 0.
    wait = std::min(wait, client.last_heard + options_.idle_timeout - now);
    if (!client.in.empty() && !client.answer_waits) {
      wait = std::min(wait, client.request_start + options_.receive_timeout - now);
    }
  }
  return std::max(wait, Clock::duration::zero());
}

void ModbusServer::accept_clients(Clock::time_point now) {
  for (;;) {
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    OwnedFd socket(::accept4(listener_.get(), reinterpret_cast<sockaddr*>(&peer), &size, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (socket.get() < 0) {
      // These errors end the accepting for this pass: nothing is pending or the connection went
      // away.
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED) return;
      // Out of descriptors, say: the pending connection stays readable, so
      // wait a little instead of spinning on it.
      if (!accept_failing_) report_(std::string("Modbus: cannot accept a client: ") + std::strerror(errno));
      accept_failing_ = true;
      accept_paused_until_ = now + kStopLook;
      return;
    }
    accept_failing_ = false;
    const std::string text = peer_text(peer, size);
    // A max_clients below 1 counts as 1; the refused connection is not kept.
    if (clients_.size() >= static_cast<std::size_t>(std::max(options_.max_clients, 1))) {
      report_("Modbus client " + text + " refused: " + std::to_string(clients_.size()) + " clients are connected");
      continue;
    }
    const int on = 1;
    ::setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    report_("Modbus client " + text + " connected");
    clients_.push_back({std::move(socket), text, {}, now, now, false, false});
  }
}

void ModbusServer::receive(Client& client, Clock::time_point now) {
  // Nothing more is read while an answer waits for room: a client that does
  // not read its answers is not served further, and goes idle.
  if (client.answer_waits) return;
  // At most 1024 bytes are read per wake-up; poll reports the rest on the next pass.
  std::uint8_t bytes[1024];
  const ssize_t got = ::recv(client.socket.get(), bytes, sizeof bytes, MSG_DONTWAIT);
  if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
  // A recv of 0 means the peer closed the connection.
  if (got <= 0) {
    drop(client, "gone");
    return;
  }
  // The receive timeout runs from the first byte of a request, not from the latest one.
  if (client.in.empty()) client.request_start = now;
  client.in.insert(client.in.end(), bytes, bytes + got);
  client.last_heard = now;
}

void ModbusServer::answer(Client& client, Clock::time_point now) {
  for (;;) {
    const FrameCut cut = cut_frame(client.in);
    if (cut.state == FrameState::bad) {
      drop(client, "dropped: not a Modbus TCP request");
      return;
    }
    if (cut.state == FrameState::incomplete) return;
    // Room to send is checked before the request is carried out, so a write is never done when its
    // answer cannot go out.
    client.answer_waits = !has_room_to_send(client.socket.get());
    if (client.answer_waits) return;
    if (!answer_request(context_.get(), client.socket.get(), image_, options_.read_only,
                        std::span(client.in).first(cut.size))) {
      const bool no_room = errno == EAGAIN || errno == EWOULDBLOCK || errno == EMBBADDATA;
      drop(client, no_room ? "dropped: its answer did not fit in its socket" : "gone");
      return;
    }
    // The next buffered request is timed from now, since it could not be taken before this answer
    // went out.
    client.in.erase(client.in.begin(), client.in.begin() + static_cast<std::ptrdiff_t>(cut.size));
    client.request_start = now;
  }
}

void ModbusServer::check_timeouts(Client& client, Clock::time_point now) {
  // The receive timeout applies only to a partial request with no answer waiting; otherwise
  // silence since the last byte read counts, and a client that never reads its answer ends here.
  if (!client.in.empty() && !client.answer_waits && now - client.request_start >= options_.receive_timeout) {
    drop(client, "dropped: no complete request within " + duration_text(options_.receive_timeout));
  } else if (now - client.last_heard >= options_.idle_timeout) {
    drop(client, "dropped: silent for " + duration_text(options_.idle_timeout));
  }
}

// The client stays in `clients_` until serve removes it after the pass.
void ModbusServer::drop(Client& client, const std::string& why) {
  report_("Modbus client " + client.peer + " " + why);
  client.closed = true;
}

}  // namespace zelta::sender
