// Http: HTTPS GET requests that run across frames on the main thread, over libcurl's multi interface.
//
//   engine::HttpHandle h = engine::Http::Get(
//       "https://res.example.com/label/a.json",
//       [](const engine::HttpResponse& r) {
//         if (r.ok()) Use(r.body); else engine::Debug::LogError(r.error);
//       },
//       {}, this);             // optional owner: nothing is delivered once it is destroyed
//   engine::Http::Cancel(h);   // the callback will not run
//
// Every request is held to the same rules, whatever the caller asks:
//   - https:// only. Any other scheme (http://, file://, ftp://, …), a malformed address or one with
//     blanks or control characters is refused before anything touches the network; redirects are
//     followed at most `max_redirects` times and only to https:// addresses.
//   - The server's certificate chain and host name are always verified (there is no switch to turn
//     this off; `ca_file` only replaces the trusted roots, for tests against a throwaway CA).
//   - A body larger than `max_body_bytes` aborts the transfer; the connection and the whole request each
//     have a time limit.
// The callback gets the final status, the body and an error text. The error is empty exactly when the
// transfer succeeded with a 2xx status; an error status keeps its body (servers explain themselves there).
//
// Delivery: callbacks run only inside Poll, on the thread calling it (the main thread), in the order the
// requests finished — a refused request finishes at once, so its error arrives at the next Poll, never
// inside Get. A request started or finished by a callback waits for the next Poll, so a callback that
// keeps asking again cannot hold up the frame. An exception thrown by a callback is written to the engine
// log; the remaining callbacks still run. A request whose owner has died is dropped (its transfer aborted)
// and its callback never runs.
//
// Main thread only. Not here: methods other than GET, request headers or bodies, cookies, retries,
// caching, progress reports, background threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Object;

struct HttpOptions {
  static constexpr std::size_t kDefaultMaxBodyBytes = std::size_t{1} << 20;

  std::size_t max_body_bytes = kDefaultMaxBodyBytes;
  long connect_timeout_ms = 10'000;
  long timeout_ms = 30'000;  // the whole request, redirects included
  long max_redirects = 3;
  // Tests only: a PEM file of trusted root certificates used instead of the system's.
  std::string ca_file;
};

struct HttpResponse {
  long status = 0;    // the last response's HTTP status; 0 when none arrived
  std::string body;   // empty after a transport error
  std::string error;  // empty on success; otherwise "GET <url>: <what went wrong>"

  bool ok() const { return error.empty(); }
};

using HttpCallback = std::function<void(const HttpResponse& response)>;

// Names one request. The default handle names none; ids are never reused within a run.
struct HttpHandle {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const HttpHandle&) const = default;
};

class Http {
 public:
  // Starts a GET of `url`; `done` runs in a later Poll. With an `owner`, `done` runs only while the owner
  // lives. Returns the request's handle (a refused request has one too: its error is still delivered).
  static HttpHandle Get(const std::string& url, HttpCallback done, const HttpOptions& options = {},
                        const Object* owner = nullptr);

  // Stops the request; its callback will not run. False if it was not pending (already delivered,
  // cancelled, or never started).
  static bool Cancel(HttpHandle handle);
  // Started and its callback not yet run (or dropped).
  static bool IsPending(HttpHandle handle);
  static std::size_t pendingCount();
  // Cancels every request (tests, shutting down).
  static void CancelAll();

  // Moves the transfers on without blocking and delivers the finished ones (see above). Main thread; the
  // frame loop calls it at step 1 of every frame. A call from inside a callback does nothing.
  static void Poll();

  // Why `url` would be refused (empty when it is acceptable): the check Get makes before any request.
  static std::string CheckUrl(std::string_view url);

  Http() = delete;
};

}  // namespace engine
