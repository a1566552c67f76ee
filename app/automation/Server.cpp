/*
 * Carries request lines to the Driver and its answers back, over standard input and output or to
 * one loopback TCP client at a time. Both transports feed raw bytes to a LineReader, skip blank
 * lines and send one newline-ended answer for each other line. ServeStdio blocks until input
 * arrives; ServeTcp alternates one frame with a spell of serving on the same thread, so a slow
 * request delays the next frame.
 */
#include "app/automation/Server.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>

#include "app/automation/Driver.h"

namespace tiptoe::automation {

namespace {

constexpr size_t kChunk = 64 * 1024;

bool Blank(const std::string& text) {
  // all_of is true for an empty range, so an empty line counts as blank.
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

std::string Answer(Driver& driver, const InputLine& line) {
  return line.too_long ? Driver::RefuseOverlongLine() : driver.HandleLine(line.text);
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // A write may take only part of the bytes: if 4 of 10 go out, the next round starts at offset
    // 4 with 6 left.
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Must be called straight after the failing call, before anything else can overwrite errno.
std::string Errno(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

}  // namespace

int ServeStdio(Driver& driver) {
  // A client that goes away must end the process through a failed write, not a signal.
  signal(SIGPIPE, SIG_IGN);
  // The real output is duplicated before descriptor 1 is pointed at standard error; the other way
  // round it would be lost.
  const int out = dup(STDOUT_FILENO);
  if (out < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return 1;
  LineReader reader(Driver::kMaxLineBytes);
  char buffer[kChunk];
  auto answer = [&](const InputLine& line) {
    // An overlong line arrives with its text cleared and would pass for blank, so its mark is
    // tested first; otherwise the client would get no answer. The lambda returns false when
    // serving should end, after a failed write or a quit.
    if (!line.too_long && Blank(line.text)) return true;
    return WriteAll(out, Answer(driver, line) + "\n") && !driver.quitRequested();
  };
  while (true) {
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    reader.Feed(std::string_view(buffer, static_cast<size_t>(n)));
    while (std::optional<InputLine> line = reader.Next()) {
      if (!answer(*line)) {
        close(out);
        return 0;
      }
    }
  }
  // The input has ended, so the result no longer matters.
  if (std::optional<InputLine> last = reader.Finish()) answer(*last);
  close(out);
  return 0;
}

TcpServer::TcpServer(int port) : reader_(Driver::kMaxLineBytes) {
  signal(SIGPIPE, SIG_IGN);
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::runtime_error(Errno("automation port: socket"));
  const int yes = 1;
  setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  // Loopback only: the driver reads and writes the game's state and files, so it is never offered to
  // the network.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 ||
      listen(listener_, 4) < 0) {
    // The reason is built before close, which could change errno.
    const std::string reason = Errno("automation port 127.0.0.1:" + std::to_string(port));
    close(listener_);
    throw std::runtime_error(reason);
  }
  socklen_t size = sizeof address;
  // With port 0 the system picks the port, so the bound one is read back.
  getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
  port_ = ntohs(address.sin_port);
}

TcpServer::~TcpServer() {
  Drop();
  if (listener_ >= 0) close(listener_);
}

void TcpServer::Drop() {
  if (client_ >= 0) close(client_);
  client_ = -1;
  // A fresh reader drops any half line of the old client, which would otherwise run into the next
  // client's first request.
  reader_ = LineReader(Driver::kMaxLineBytes);
}

bool TcpServer::Send(const std::string& line) {
  size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = send(client_, line.data() + done, line.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

void TcpServer::Serve(Driver& driver, int timeout_ms) {
  // While a client is connected the listener is not watched, so further clients wait in its queue.
  pollfd watched{connected() ? client_ : listener_, POLLIN, 0};
  const int ready = poll(&watched, 1, std::max(0, timeout_ms));
  if (ready <= 0) return;
  if (!connected()) {
    // Accepting uses up this call; requests are read from the next one on. A failed accept leaves
    // client_ negative, so the server still counts as unconnected.
    client_ = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    return;
  }
  char buffer[kChunk];
  const ssize_t n = recv(client_, buffer, sizeof buffer, 0);
  if (n < 0 && errno == EINTR) return;
  // Zero means the client closed its side. An unfinished last line is dropped here, whereas
  // ServeStdio answers it.
  if (n <= 0) {
    Drop();
    return;
  }
  reader_.Feed(std::string_view(buffer, static_cast<size_t>(n)));
  while (std::optional<InputLine> line = reader_.Next()) {
    if (!line->too_long && Blank(line->text)) continue;
    if (!Send(Answer(driver, *line) + "\n")) {
      Drop();
      return;
    }
    if (driver.quitRequested()) return;
  }
}

int ServeTcp(Driver& driver, TcpServer& server, double frame_dt, std::optional<long> frames) {
  using Clock = std::chrono::steady_clock;
  const auto interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frame_dt));
  auto due = Clock::now();
  for (long ran = 0; !driver.quitRequested() && (!frames || ran < *frames); ++ran) {
    driver.RunFrames(1);
    due += interval;
    // Serve until the next frame is due; after a stall, start the pace afresh instead of racing to catch
    // up (the game's clock advances by the fixed delta per frame either way).
    do {
      // Rounded up, so 0.4 ms left becomes a wait of 1 ms; rounding down would give 0 and spin.
      // When the frame is already late the wait is 0, but waiting requests still get one turn.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now()).count();
      server.Serve(driver, static_cast<int>(std::max<long long>(0, left)));
    } while (Clock::now() < due && !driver.quitRequested());
    // With frames of 20 ms, being 150 ms late is made up by running frames sooner, while more than
    // 200 ms late resets the schedule to now.
    if (Clock::now() - due > 10 * interval) due = Clock::now();
  }
  return 0;
}

}  // namespace tiptoe::automation
