// The transports: splitting the byte stream into bounded lines, and the loopback TCP server.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/automation/LineReader.h"
#include "app/automation/Server.h"
#include "tests/app/DriverFixture.h"

namespace driver_test {

using tiptoe::automation::InputLine;
using tiptoe::automation::LineReader;
using tiptoe::automation::TcpServer;

// Drains the lines that are ready now. Next() returns nothing once no terminated line is left, so
// an unfinished tail is absent here and has to be asked for with Finish(). An overlong line shows
// up as a marker in its place, which lets one list check both the order and the refusals.
std::vector<std::string> Lines(LineReader& reader) {
  std::vector<std::string> out;
  while (std::optional<InputLine> line = reader.Next())
    out.push_back(line->too_long ? "<too long>" : line->text);
  return out;
}

TEST(LineReaderTest, SplitsChunksIntoLinesAndRefusesOverlongOnesWithoutHoldingThem) {
  struct Case {
    std::vector<std::string> chunks;
    std::vector<std::string> lines;
    std::optional<std::string> last;  // Finish()
  };
  const std::string ten(10, 'x');
  // The limit is 10 bytes without the line ending. In the fifth case 18 bytes arrive in three
  // chunks before the newline: they count as a single refused line, and "ok" after them reads
  // normally. In the last case 11 bytes never see a newline, so Next() gives nothing and Finish()
  // reports the refusal.
  const Case cases[] = {
      {{"a\nb", "c\n", "\n"}, {"a", "bc", ""}, std::nullopt},
      {{"crlf\r\n", "tail"}, {"crlf"}, "tail"},
      {{ten + "\n"}, {ten}, std::nullopt},                              // exactly the limit
      {{ten + "y\n", "next\n"}, {"<too long>", "next"}, std::nullopt},  // one byte over
      {{"xxxxxx", "xxxxxx", "xxxxxx\nok\n"}, {"<too long>", "ok"}, std::nullopt},
      {{ten, "y"}, {}, "<too long>"},
  };
  for (const Case& c : cases) {
    LineReader reader(10);
    for (const std::string& chunk : c.chunks)
      reader.Feed(chunk);
    EXPECT_EQ(Lines(reader), c.lines);
    std::optional<InputLine> last = reader.Finish();
    EXPECT_EQ(last ? std::optional<std::string>(last->too_long ? "<too long>" : last->text) : std::nullopt,
              c.last);
  }
}

class TcpServerTest : public tiptoe::automation::testing::DriverTest {
 protected:
  // Returns a connected socket the caller must close, or -1 with the socket already closed. It can
  // succeed before any Serve() call, because the kernel completes the handshake for a listening
  // socket.
  static int Connect(int port, in_addr_t address = htonl(INADDR_LOOPBACK)) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = address;
    if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
      close(fd);
      return -1;
    }
    return fd;
  }
  // Sends `request` and serves until the response line has come back.
  std::string RoundTrip(TcpServer& server, int client, const std::string& request) {
    EXPECT_EQ(send(client, request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
    std::string got;
    // Client and server share this thread, so the receive must not block: the reply can only be
    // produced by a further Serve() call. After 200 rounds it gives up and returns what it has,
    // and the caller's comparison then fails instead of hanging.
    for (int i = 0; i < 200 && got.find('\n') == std::string::npos; ++i) {
      server.Serve(*driver_, 10);
      char buffer[4096];
      const ssize_t n = recv(client, buffer, sizeof buffer, MSG_DONTWAIT);
      if (n > 0) got.append(buffer, static_cast<size_t>(n));
    }
    return got;
  }
};

TEST_F(TcpServerTest, ServesOneClientAtATimeOnLoopbackOnly) {
  // Port 0 lets the system pick a free port, so parallel runs do not collide; port() tells which
  // one it was.
  TcpServer server(0);
  ASSERT_GT(server.port(), 0);
  const int first = Connect(server.port());
  ASSERT_GE(first, 0);
  EXPECT_EQ(RoundTrip(server, first, "{\"id\": 1, \"cmd\": \"scene\"}\n"),
            "{\"id\":1,\"ok\":true,\"result\":{\"index\":-1,\"name\":\"Untitled\"}}\n");
  // Two requests in one packet, and a blank line between them that is no request.
  const std::string two =
      RoundTrip(server, first, "{\"id\": 2, \"cmd\": \"step\"}\n\n{\"id\": 3, \"cmd\": \"nope\"}\n");
  // RoundTrip stops at the first newline, so it may hold one reply or both. This loop collects the
  // remainder until two newlines are in. The blank line must add none, or the count could be
  // reached before reply 3.
  std::string rest;
  for (int i = 0;
       i < 50 && std::count(two.begin(), two.end(), '\n') + std::count(rest.begin(), rest.end(), '\n') < 2;
       ++i) {
    server.Serve(*driver_, 10);
    char buffer[4096];
    const ssize_t n = recv(first, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) rest.append(buffer, static_cast<size_t>(n));
  }
  EXPECT_NE((two + rest).find("\"id\":3,\"ok\":false,\"error\":\"unknown cmd \\\"nope\\\"\""),
            std::string::npos);

  // The next client is served once the first has gone.
  close(first);
  // The server notices a closed client only while serving, so it gets a few rounds before
  // connected() is checked.
  for (int i = 0; i < 5; ++i)
    server.Serve(*driver_, 10);
  EXPECT_FALSE(server.connected());
  const int second = Connect(server.port());
  ASSERT_GE(second, 0);
  EXPECT_NE(RoundTrip(server, second, "{\"id\": 4, \"cmd\": \"scene\"}\n").find("\"id\":4,\"ok\":true"),
            std::string::npos);
  close(second);

  // Bound to 127.0.0.1 alone: the same port on another address of this machine is not served.
  sockaddr_in bound{};
  socklen_t size = sizeof bound;
  const int probe = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in outside{};
  outside.sin_family = AF_INET;
  outside.sin_port = htons(9);
  inet_pton(AF_INET, "192.0.2.1",
            &outside.sin_addr);  // never contacted: a datagram connect only picks a route
  // Without an outside route there is no second address to try, and the check is skipped rather
  // than failed.
  if (connect(probe, reinterpret_cast<sockaddr*>(&outside), sizeof outside) == 0 &&
      getsockname(probe, reinterpret_cast<sockaddr*>(&bound), &size) == 0 &&
      bound.sin_addr.s_addr != htonl(INADDR_LOOPBACK)) {
    EXPECT_EQ(Connect(server.port(), bound.sin_addr.s_addr), -1) << "reachable from a non-loopback address";
  }
  close(probe);
}

TEST(TcpServerBindTest, APortInUseIsAClearError) {
  // Must stay alive through the second bind, since it is what holds the port.
  TcpServer first(0);
  try {
    TcpServer second(first.port());
    ADD_FAILURE() << "bound the same port twice";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("127.0.0.1:" + std::to_string(first.port())), std::string::npos)
        << e.what();
  }
}

}  // namespace driver_test
