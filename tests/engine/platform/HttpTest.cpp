// The HTTPS client against real loopback TLS servers (a throwaway CA made with openssl, servers in Python),
// and its refusals, which need no network at all.
#include "engine/platform/Http.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/HttpTestSupport.h"
#include "engine/platform/PlatformTestSupport.h"
#include "engine/runtime/Loop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

using platform_test::LogRecorder;
using platform_test::TestHttpsServer;

// True only while PollOnce is running Http::Poll. Outcome's callback copies it, which tells a
// delivery made inside Poll from one made at any other moment.
bool in_poll = false;

void PollOnce() {
  in_poll = true;
  Http::Poll();
  in_poll = false;
}

// Polls until `done` holds; generous, since CI machines stall. False if it never did.
template <class Done>
bool PollUntil(Done done, std::chrono::seconds limit = std::chrono::seconds(60)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The condition is tested before the deadline and before polling, so one that already holds
  // costs no Poll, and one met by the last Poll still counts as success.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    PollOnce();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// One request's outcome and how it was delivered.
struct Outcome {
  int calls = 0;
  bool inside_poll = false;
  bool on_main_thread = false;
  HttpResponse response;

  // The returned callback points at this Outcome and does not own it, so the Outcome must outlive
  // every Poll that could still deliver to it.
  HttpCallback Callback() {
    return [this, main = std::this_thread::get_id()](const HttpResponse& r) {
      ++calls;
      inside_poll = in_poll;
      on_main_thread = std::this_thread::get_id() == main;
      response = r;
    };
  }
};

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class HttpTest : public ::testing::Test {
 protected:
  // Runs once for the suite, so the certificates are made and the servers started a single time
  // and shared by its tests. When a tool is missing, server_ stays null.
  static void SetUpTestSuite() {
    missing_ = new std::string(TestHttpsServer::MissingTool());
    if (!missing_->empty()) return;
    setenv("NO_PROXY", "127.0.0.1,localhost", 1);  // a CI proxy must not see loopback requests
    server_ = new TestHttpsServer();
  }
  static void TearDownTestSuite() {
    // server_ is null when a tool was missing; deleting null does nothing.
    delete server_;
    server_ = nullptr;
    delete missing_;
    missing_ = nullptr;
  }
  void SetUp() override {
    // This must come before server_ is used, since a missing tool leaves it null. GTEST_SKIP also
    // returns from SetUp.
    if (!missing_->empty()) GTEST_SKIP() << *missing_;
    ASSERT_TRUE(server_->ok()) << "the loopback test servers did not start";
    // Makes the client trust the throwaway CA. Each test gets a new fixture object, so changes to
    // options_ do not carry over to the next test.
    options_.ca_file = server_->ca_file();
  }
  void TearDown() override {
    // The test's locals are gone by now, so requests still pending must be dropped before a later
    // Poll could call back into them.
    Http::CancelAll();
    World::Reset();
  }

  HttpResponse Fetch(const std::string& url, const HttpOptions& options) {
    Outcome out;
    const HttpHandle h = Http::Get(url, out.Callback(), options);
    // Waits on the handle and not on the callback, so a request that ends without calling back
    // fails the count below at once instead of using up the whole time limit.
    EXPECT_TRUE(PollUntil([&] { return !Http::IsPending(h); })) << url;
    EXPECT_EQ(out.calls, 1) << url;
    return out.response;
  }
  HttpResponse Fetch(const std::string& url) { return Fetch(url, options_); }

  // Connections the plain-HTTP server has accepted so far.
  int PlainHits() {
    // The count is asked for over HTTPS, so asking does not itself add a connection to the
    // plain-HTTP server.
    const HttpResponse r = Fetch(server_->Url("/hits"));
    return nlohmann::json::parse(r.body, nullptr, false).value("plain", -1);
  }

  static inline std::string* missing_ = nullptr;
  static inline TestHttpsServer* server_ = nullptr;
  HttpOptions options_;
};

TEST_F(HttpTest, AGoodGetIsDeliveredOnlyInsidePollOnTheMainThread) {
  Outcome first, second;
  const HttpHandle h = Http::Get(
      server_->Url("/ok"),
      [&](const HttpResponse& r) {
        first.Callback()(r);
        // Started by a callback: it waits for a later Poll, even though this Poll is still running.
        Http::Get(server_->Url("/echo?from=callback"), second.Callback(), options_);
      },
      options_);
  EXPECT_TRUE(h);
  EXPECT_TRUE(Http::IsPending(h));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the server has long answered by now
  EXPECT_EQ(first.calls, 0) << "nothing is delivered outside Poll";

  ASSERT_TRUE(PollUntil([&] { return first.calls > 0; }));
  EXPECT_TRUE(first.inside_poll);
  EXPECT_TRUE(first.on_main_thread);
  EXPECT_EQ(first.response.status, 200);
  EXPECT_EQ(first.response.body, "hello over tls");
  EXPECT_TRUE(first.response.ok()) << first.response.error;
  EXPECT_FALSE(Http::IsPending(h));
  EXPECT_FALSE(Http::Cancel(h)) << "a delivered request is no longer pending";

  // PollUntil tests its condition before polling again, so it stopped right after the Poll that
  // delivered the first response. The request started inside that Poll must therefore still be
  // waiting.
  EXPECT_EQ(second.calls, 0);
  ASSERT_TRUE(PollUntil([&] { return second.calls > 0; }));
  EXPECT_TRUE(second.inside_poll);
  EXPECT_EQ(second.response.body, "/echo?from=callback");
  // The Polls that delivered the second response must not have delivered the first one again.
  EXPECT_EQ(first.calls, 1);
}

TEST_F(HttpTest, AnErrorStatusIsAnErrorThatKeepsItsBody) {
  const HttpResponse r = Fetch(server_->Url("/missing"));
  // The server did answer, so the status is filled in; ok() is false because of the status, not
  // because the transfer broke.
  EXPECT_EQ(r.status, 404);
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(Contains(r.error, "HTTP 404")) << r.error;
  EXPECT_TRUE(Contains(r.error, "/missing")) << "the error names the address: " << r.error;
  EXPECT_EQ(r.body, "not here");
}

TEST_F(HttpTest, ABodyOverTheLimitIsAborted) {
  HttpOptions options = options_;
  // The limit itself is allowed: 65536 bytes pass and 65537 fail. The 4 << 20 cases are 64 times
  // the limit, so they go far past it instead of ending one byte over.
  options.max_body_bytes = 64 * 1024;
  struct Case {
    const char* path;  // announced: with a Content-Length; unannounced: the body runs to the close
    int bytes;
    bool ok;
  } cases[] = {
      {"/big", 64 * 1024, true},
      {"/big", 64 * 1024 + 1, false},
      {"/big", 4 << 20, false},
      {"/big-unannounced", 64 * 1024, true},
      {"/big-unannounced", 64 * 1024 + 1, false},
      {"/big-unannounced", 4 << 20, false},
  };
  for (const Case& c : cases) {
    const std::string url = server_->Url(std::string(c.path) + "?bytes=" + std::to_string(c.bytes));
    const HttpResponse r = Fetch(url, options);
    EXPECT_EQ(r.ok(), c.ok) << url << ": " << r.error;
    if (c.ok) {
      EXPECT_EQ(r.body.size(), static_cast<size_t>(c.bytes)) << url;
    } else {
      // The number in the error is the limit, 64 * 1024 = 65536, not the size of the body. What
      // had arrived by then is dropped, so a caller never gets a body cut off at the limit.
      EXPECT_TRUE(Contains(r.error, "larger than 65536 bytes")) << url << ": " << r.error;
      EXPECT_TRUE(r.body.empty()) << url;
    }
  }
}

TEST_F(HttpTest, AServerThatNeverAnswersTimesOut) {
  HttpOptions options = options_;
  // One second is far below the 60 that PollUntil allows, so the client's own timeout ends the
  // request and not the wait in Fetch.
  options.timeout_ms = 1000;
  const HttpResponse r = Fetch(server_->Url("/hang"), options);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(Contains(r.error, "timed out")) << r.error;
}

TEST_F(HttpTest, CertificatesAndHostNamesAreVerified) {
  // With no ca_file the system's roots decide. The third case uses the same server and path that
  // succeed with options_, so the missing CA is the only difference.
  HttpOptions system_roots = options_;
  system_roots.ca_file.clear();
  struct Case {
    const char* what;
    std::string url;
    HttpOptions options;
  } cases[] = {
      {"signed by a CA we do not trust", server_->RogueUrl("/ok"), options_},
      {"signed by our CA, for another host", server_->WrongHostUrl("/ok"), options_},
      {"our CA is not among the system's roots", server_->Url("/ok"), system_roots},
  };
  for (const Case& c : cases) {
    const HttpResponse r = Fetch(c.url, c.options);
    EXPECT_FALSE(r.ok()) << c.what;
    // Status 0 and an empty body show that the failure came before any HTTP response was accepted.
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_TRUE(r.body.empty()) << c.what;
    EXPECT_TRUE(Contains(r.error, "SSL") || Contains(r.error, "certificate")) << c.what << ": " << r.error;
  }
}

TEST_F(HttpTest, RedirectsAreLimitedAndStayOnHttps) {
  // Read before the redirects and compared at the end, so a single request that followed a
  // redirect to plain HTTP would show as a higher count.
  const int hits = PlainHits();
  const HttpResponse followed = Fetch(server_->Url("/redirect?to=" + server_->Url("/ok")));
  EXPECT_TRUE(followed.ok()) << followed.error;
  EXPECT_EQ(followed.body, "hello over tls");

  const HttpResponse downgraded = Fetch(server_->Url("/redirect?to=" + server_->PlainUrl("/ok")));
  EXPECT_FALSE(downgraded.ok());
  EXPECT_TRUE(Contains(downgraded.error, "not https://")) << downgraded.error;

  const HttpResponse looping = Fetch(server_->Url("/loop"));
  EXPECT_FALSE(looping.ok());
  EXPECT_TRUE(Contains(looping.error, "redirects")) << looping.error;

  EXPECT_EQ(PlainHits(), hits) << "no request reached the plain-HTTP server";
}

TEST_F(HttpTest, AnHttpAddressIsRefusedWithoutARequest) {
  const int hits = PlainHits();
  const HttpResponse r = Fetch(server_->PlainUrl("/ok"));
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(Contains(r.error, "refused: only https:// addresses are allowed")) << r.error;
  EXPECT_EQ(PlainHits(), hits);
}

TEST_F(HttpTest, CancelledRequestsAndRequestsOfDeadOwnersGetNoCallback) {
  Outcome cancelled, orphaned, finished_orphan, kept;
  // The two /hang requests stay unanswered while the /ok ones can complete, so the test covers
  // dropping a running transfer as well as a finished one.
  const HttpHandle c = Http::Get(server_->Url("/hang"), cancelled.Callback(), options_);
  GameObject& owner = GameObject::Create("Owner");
  const HttpHandle o = Http::Get(server_->Url("/hang"), orphaned.Callback(), options_, &owner);
  GameObject& late_owner = GameObject::Create("LateOwner");
  const HttpHandle f = Http::Get(server_->Url("/ok"), finished_orphan.Callback(), options_, &late_owner);
  const HttpHandle k = Http::Get(server_->Url("/ok"), kept.Callback(), options_, &GameObject::Create("Kept"));

  // The first Cancel finds the request and returns true; the second returns false because the
  // handle is no longer pending.
  EXPECT_TRUE(Http::Cancel(c));
  EXPECT_FALSE(Http::Cancel(c));
  EXPECT_FALSE(Http::IsPending(c));
  World::DestroyImmediate(&owner);
  PollOnce();
  EXPECT_FALSE(Http::IsPending(o)) << "a dead owner's transfer is dropped at the next Poll";

  // Let the /ok requests finish, then kill one owner before they are delivered.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  World::DestroyImmediate(&late_owner);
  ASSERT_TRUE(PollUntil([&] { return !Http::IsPending(k); }));
  EXPECT_FALSE(Http::IsPending(f));
  EXPECT_EQ(kept.calls, 1);
  EXPECT_EQ(kept.response.body, "hello over tls");
  // Counts cannot be negative, so a sum of 0 means that none of the three callbacks ran.
  EXPECT_EQ(cancelled.calls + orphaned.calls + finished_orphan.calls, 0);
  EXPECT_EQ(Http::pendingCount(), 0u);
}

// --- refusals: decided before any network activity, delivered like any other outcome ---

class HttpRefusalTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Http::CancelAll();
    // A hook left behind would run in later tests' frames, with references to locals of a test
    // that has ended.
    Loop::RemoveAllHooks();
    World::Reset();
  }
};

TEST_F(HttpRefusalTest, OnlyWellFormedHttpsAddressesAreAccepted) {
  struct Case {
    std::string url;
    const char* reason;  // part of the error; null: accepted
  } cases[] = {
      {"https://res.tiptoe-games.example/label/config2.json", nullptr},
      {"HTTPS://res.tiptoe-games.example/label/a.json?t=1", nullptr},
      {"https://127.0.0.1:8443/x", nullptr},
      {"http://res.tiptoe-games.example/label/a.json", "only https://"},
      {"ftp://res.tiptoe-games.example/a", "only https://"},
      {"file:///etc/passwd", "only https://"},
      {"gopher://res.tiptoe-games.example/", "only https://"},
      {"res.tiptoe-games.example/label/a.json", "not a valid absolute address"},
      {"", "empty"},
      {"https://", "not a valid absolute address"},
      {"https://res.example/a b", "blank"},
      {"https://res.example/a\r\nHost: evil.example", "control character"},
      {"https://res.example/\xe4\xb8\xad", "non-ASCII"},
  };
  for (const Case& c : cases) {
    // CheckUrl returns the reason for a refusal as text; an empty string means the address is
    // accepted.
    const std::string why = Http::CheckUrl(c.url);
    if (!c.reason) {
      EXPECT_EQ(why, "") << c.url;
      // Accepted addresses are not passed to Get, which would start a real request; this suite
      // stays off the network.
      continue;
    }
    EXPECT_TRUE(Contains(why, c.reason)) << c.url << ": " << why;

    // Get refuses it the same way, as an outcome delivered at the next Poll, never inside Get.
    Outcome out;
    const HttpHandle h = Http::Get(c.url, out.Callback());
    EXPECT_TRUE(Http::IsPending(h));
    EXPECT_EQ(out.calls, 0) << c.url;
    PollOnce();
    ASSERT_EQ(out.calls, 1) << c.url;
    EXPECT_TRUE(out.inside_poll);
    EXPECT_EQ(out.response.status, 0);
    EXPECT_TRUE(Contains(out.response.error, "refused: " + why)) << out.response.error;
    // This matters for the case with \r\n in its address: copied raw into the error, the break
    // would start a new log line.
    EXPECT_EQ(out.response.error.find_first_of("\r\n"), std::string::npos) << "no forged log lines";
  }
}

TEST_F(HttpRefusalTest, OptionsWithoutLimitsAreRefused) {
  // Each of these changes one value and keeps the other defaults, and the address below is well
  // formed, so a refusal can only come from that one value.
  HttpOptions no_size, no_time, negative_redirects;
  no_size.max_body_bytes = 0;
  no_time.timeout_ms = 0;
  negative_redirects.max_redirects = -1;
  for (const HttpOptions& o : {no_size, no_time, negative_redirects}) {
    Outcome out;
    Http::Get("https://res.tiptoe-games.example/x", out.Callback(), o);
    PollOnce();
    ASSERT_EQ(out.calls, 1);
    EXPECT_TRUE(Contains(out.response.error, "refused")) << out.response.error;
  }
}

TEST_F(HttpRefusalTest, ACallbackMayCancelALaterOneAndAThrowingCallbackStopsNoOther) {
  // Has to exist before PollOnce, since the exception is logged during that call.
  LogRecorder log;
  // c belongs to the request for d.example, the one after the throwing callback; the c.example
  // request has no Outcome.
  Outcome b, c;
  // The first callback captures this by reference before it is set. That works because no callback
  // runs inside Get: by the time of PollOnce the second Get has filled it in.
  HttpHandle hb;
  Http::Get("http://a.example/", [&](const HttpResponse&) { Http::Cancel(hb); });
  hb = Http::Get("http://b.example/", b.Callback());
  Http::Get("http://c.example/", [&](const HttpResponse&) { throw std::runtime_error("boom"); });
  Http::Get("http://d.example/", c.Callback());
  PollOnce();
  EXPECT_EQ(b.calls, 0) << "cancelled by an earlier callback of the same Poll";
  EXPECT_EQ(c.calls, 1) << "runs after a callback that threw";
  bool logged = false;
  // One line must hold all three: the exception kind, the thrown text and the address whose
  // callback threw.
  for (const auto& line : log.lines)
    logged = logged || (line.kind == static_cast<int>(LogType::Exception) && Contains(line.text, "boom") &&
                        Contains(line.text, "c.example"));
  EXPECT_TRUE(logged);
  EXPECT_EQ(Http::pendingCount(), 0u);
}

TEST_F(HttpRefusalTest, TheFrameLoopDeliversAtStepOneBeforeTheMessageHooks) {
  Loop::RemoveAllHooks();
  int calls = 0;
  // Starts at -1 to tell a hook that never ran from one that ran before the delivery, which would
  // leave 0. Only a hook that runs after the callback leaves 1.
  int seen_by_hook = -1;
  Loop::AddHook(Loop::Stage::Messages, [&] { seen_by_hook = calls; });
  Http::Get("http://a.example/", [&](const HttpResponse&) { ++calls; });
  // There is no PollOnce here: RunFrame has to call Poll itself, ahead of the Messages stage.
  Loop::RunFrame(1.0 / 60);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen_by_hook, 1);
}

}  // namespace
}  // namespace engine
