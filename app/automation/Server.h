// The driver's transports: standard input/output, and a TCP port on the loopback interface.
//
// Standard input/output (`--automation`): one request per line in, one response line out, in order. Only
// responses reach standard output: the process's standard output is pointed at standard error while the
// driver serves, so a stray print cannot corrupt the protocol. The game does not advance by itself; it
// ends when `quit` is answered, when the game quits during a frame, or at the end of the input (exit 0).
//
// TCP (`--automation-port N`): the same protocol on 127.0.0.1:N (never another interface), one client at a
// time; the next one is accepted when the current one disconnects. Here the game runs by itself: a frame
// of the fixed delta each frame interval of real time, with requests served between frames (`step` still
// runs its frames at once). It ends on `quit` or when the game quits.
//
// Blank lines are skipped; a line longer than Driver::kMaxLineBytes is answered with an error and never
// held in memory whole.
#pragma once

#include <optional>

#include "app/automation/LineReader.h"

namespace tiptoe::automation {

class Driver;

// Returns the process exit code.
int ServeStdio(Driver& driver);

class TcpServer {
 public:
  // Listens on 127.0.0.1:`port` (0: any free port). Throws std::runtime_error with the reason.
  explicit TcpServer(int port);
  ~TcpServer();
  TcpServer(const TcpServer&) = delete;
  TcpServer& operator=(const TcpServer&) = delete;

  int port() const { return port_; }
  bool connected() const { return client_ >= 0; }

  // Waits at most `timeout_ms` for a client or its requests, then answers every complete request that
  // has arrived. Returns at once after answering anything.
  void Serve(Driver& driver, int timeout_ms);

 private:
  void Drop();
  bool Send(const std::string& line);

  int listener_ = -1;
  int client_ = -1;
  int port_ = 0;
  LineReader reader_;
};

// Runs the game with frames of `frame_dt` seconds at real-time pace, serving `server` between frames,
// until quit (or `frames` frames, when given). Returns the process exit code.
int ServeTcp(Driver& driver, TcpServer& server, double frame_dt, std::optional<long> frames);

}  // namespace tiptoe::automation
