/*
 * Runs HTTPS downloads over a libcurl that is loaded at run time, with one shared State holding
 * the requests between calls. Get checks the address and options, builds a transfer and registers
 * it under a new id; a refused request is registered too, with its id already queued as ready.
 * Poll drops requests whose owner is gone, lets libcurl move the rest, turns completed ones into
 * responses through Finish, then runs the callbacks. A request stays in the map until it is
 * delivered or dropped, and that presence is what the pending queries report.
 */
#include "engine/platform/Http.h"

#include <curl/curl.h>

#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/base/SharedLibrary.h"

namespace engine {

namespace {

// libcurl, opened for the first request or address check: most runs of the game make none, and mapping
// the library with its TLS and protocol dependencies is a noticeable part of the start-up.
struct CurlApi {
  std::string error;  // empty when every entry point below is set
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
  decltype(&curl_multi_strerror) multi_strerror = nullptr;
  decltype(&curl_url) url = nullptr;
  decltype(&curl_url_set) url_set = nullptr;
  decltype(&curl_url_get) url_get = nullptr;
  decltype(&curl_url_cleanup) url_cleanup = nullptr;
  decltype(&curl_strequal) strequal = nullptr;
  decltype(&curl_free) free = nullptr;
};

// Never closed: transfers may still run while static destructors do.
const CurlApi& Curl() {
  // The lambda runs once, so a failed load is remembered: later calls return the same error text
  // and do not try again. The function pointers may be null while error is set, so CheckUrl tests
  // it before using any of them.
  static const CurlApi* api = [] {
    auto* c = new CurlApi();
    std::string why;
    void* library = OpenSharedLibrary({"libcurl.so.4", "libcurl.so"}, why);
    if (!library) {
      c->error = "libcurl cannot be loaded (" + why + ")";
      return c;
    }
    bool found = true;
    auto bind = [&](const char* symbol, auto*& entry) {
      // BindSymbol stands left of && so that it still runs for the remaining symbols after one has
      // failed.
      found = BindSymbol(library, symbol, entry) && found;
    };
    bind("curl_global_init", c->global_init);
    bind("curl_easy_init", c->easy_init);
    bind("curl_easy_setopt", c->easy_setopt);
    bind("curl_easy_getinfo", c->easy_getinfo);
    bind("curl_easy_strerror", c->easy_strerror);
    bind("curl_easy_cleanup", c->easy_cleanup);
    bind("curl_multi_init", c->multi_init);
    bind("curl_multi_add_handle", c->multi_add_handle);
    bind("curl_multi_remove_handle", c->multi_remove_handle);
    bind("curl_multi_perform", c->multi_perform);
    bind("curl_multi_info_read", c->multi_info_read);
    bind("curl_multi_strerror", c->multi_strerror);
    bind("curl_url", c->url);
    bind("curl_url_set", c->url_set);
    bind("curl_url_get", c->url_get);
    bind("curl_url_cleanup", c->url_cleanup);
    bind("curl_strequal", c->strequal);
    bind("curl_free", c->free);
    if (!found) {
      c->error = "this libcurl lacks an entry point the game uses";
    } else if (c->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      c->error = "libcurl could not start";
    }
    return c;
  }();
  return *api;
}

// libcurl keeps raw pointers to this object and its error buffer while the transfer runs, so it
// must not move in memory. That is why the map holds it through a unique_ptr.
struct Transfer {
  std::uint64_t id = 0;
  std::string url;
  HttpCallback done;
  bool has_owner = false;
  std::shared_ptr<ObjectLife> owner;
  std::size_t max_body_bytes = 0;
  bool too_large = false;
  CURL* easy = nullptr;  // null once finished (or when refused)
  char error_buffer[CURL_ERROR_SIZE] = {};
  HttpResponse response;

  // has_owner separates a request made without an owner, which is never orphaned, from one whose
  // owner has died or had no life record.
  bool OwnerGone() const { return has_owner && !(owner && owner->alive); }
};

struct State {
  CURLM* multi = nullptr;
  // Starts at 1 because 0 is the value of the default handle, which must match no request.
  std::uint64_t next_id = 1;
  // Ordered by id, so every walk over the requests is in start order.
  std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers;
  std::vector<std::uint64_t> ready;  // finished, waiting for delivery, in finishing order
  bool polling = false;
};

State& St() {
  // Never destroyed: requests may still be registered when static destructors run.
  static auto* state = new State();
  return *state;
}

// Control characters and non-ASCII bytes written as \xNN, so a hostile address cannot forge log lines.
std::string Shown(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7f) {
      // Room for the backslash, the x, two hex digits and the terminating null: a newline becomes
      // \x0a.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", byte);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

// Zero and negative values are refused because libcurl gives them meanings of its own: a zero
// total timeout or file size means no limit, and a redirect limit of -1 means unlimited.
std::string CheckOptions(const HttpOptions& o) {
  if (o.max_body_bytes == 0) return "the body size limit must be positive";
  if (o.connect_timeout_ms <= 0 || o.timeout_ms <= 0) return "time limits must be positive";
  if (o.max_redirects < 0) return "the redirect limit cannot be negative";
  return {};
}

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  // The body never exceeds the limit, so the subtraction cannot wrap, whereas adding the sizes
  // could. With a limit of 10 and 8 bytes stored, a chunk of 2 fits and a chunk of 3 aborts.
  if (bytes > t->max_body_bytes - t->response.body.size()) {
    t->too_large = true;
    return 0;  // anything but `bytes` aborts the transfer
  }
  t->response.body.append(data, bytes);
  return bytes;
}

// Null with `error` set if the handle cannot be made.
CURL* MakeEasy(Transfer& t, const HttpOptions& o, std::string& error) {
  CURL* easy = Curl().easy_init();
  if (!easy) {
    error = "cannot create a transfer";
    return nullptr;
  }
  bool set = true;
  // easy_setopt is variadic, so each value must arrive with the exact type libcurl reads: long for
  // numbers, hence the L suffixes, and curl_off_t for the size limit. After the first failure the
  // remaining options are skipped.
  auto opt = [&](CURLoption option, auto value) {
    set = set && Curl().easy_setopt(easy, option, value) == CURLE_OK;
  };
  opt(CURLOPT_URL, t.url.c_str());
  opt(CURLOPT_HTTPGET, 1L);
  opt(CURLOPT_PROTOCOLS_STR, "https");
  // CheckUrl sees only the first address; this option holds the later hops to the same scheme.
  opt(CURLOPT_REDIR_PROTOCOLS_STR, "https");
  // With a limit of 0 a redirect is not followed but returned as the response, so a 302 ends in
  // Finish as the error "HTTP 302" with its body kept.
  opt(CURLOPT_FOLLOWLOCATION, o.max_redirects > 0 ? 1L : 0L);
  opt(CURLOPT_MAXREDIRS, o.max_redirects);
  opt(CURLOPT_SSL_VERIFYPEER, 1L);
  opt(CURLOPT_SSL_VERIFYHOST, 2L);
  if (!o.ca_file.empty()) opt(CURLOPT_CAINFO, o.ca_file.c_str());
  opt(CURLOPT_CONNECTTIMEOUT_MS, o.connect_timeout_ms);
  opt(CURLOPT_TIMEOUT_MS, o.timeout_ms);
  // Lets libcurl stop early when the server announces too large a size. WriteBody still counts the
  // bytes, since a response need not announce its length.
  opt(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.max_body_bytes));
  opt(CURLOPT_NOSIGNAL, 1L);  // no SIGALRM for timeouts: signals and a game loop do not mix
  opt(CURLOPT_USERAGENT, "tiptoe");
  opt(CURLOPT_WRITEFUNCTION, &WriteBody);
  opt(CURLOPT_WRITEDATA, static_cast<void*>(&t));
  opt(CURLOPT_ERRORBUFFER, t.error_buffer);
  opt(CURLOPT_PRIVATE, static_cast<void*>(&t));
  if (!set) {
    Curl().easy_cleanup(easy);
    error = "this libcurl cannot enforce the transfer rules (https only, verified certificates)";
    return nullptr;
  }
  return easy;
}

// The handle must leave the multi handle before it is cleaned up. Clearing the pointer makes a
// second call harmless, as when Drop meets a request that has already finished.
void Detach(State& s, Transfer& t) {
  if (!t.easy) return;
  Curl().multi_remove_handle(s.multi, t.easy);
  Curl().easy_cleanup(t.easy);
  t.easy = nullptr;
}

// Needs a live easy handle, because the status and error text are read before Detach frees it.
void Finish(State& s, Transfer& t, CURLcode code) {
  long status = 0;
  Curl().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  t.response.status = status;
  const std::string detail = t.error_buffer[0] ? t.error_buffer : Curl().easy_strerror(code);
  std::string error;
  // Tested first because an abort by WriteBody reaches here as a general write error, which would
  // hide the real cause.
  if (t.too_large || code == CURLE_FILESIZE_EXCEEDED) {
    error = "the response is larger than " + std::to_string(t.max_body_bytes) + " bytes; transfer aborted";
  } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
    // The address itself was checked, so only a redirect can lead here.
    error = "redirected to an address that is not https:// (" + detail + ")";
  } else if (code != CURLE_OK) {
    error = detail;
  } else if (status < 200 || status > 299) {
    error = "HTTP " + std::to_string(status);
  }
  if (!error.empty()) {
    t.response.error = "GET " + Shown(t.url) + ": " + error;
    // A partial body is discarded when the transfer itself failed, even after a 200. A completed
    // 404 has code CURLE_OK and keeps its body.
    if (code != CURLE_OK) t.response.body.clear();
  }
  Detach(s, t);
}

void Drop(State& s, std::uint64_t id) {
  const auto it = s.transfers.find(id);
  if (it == s.transfers.end()) return;
  Detach(s, *it->second);
  s.transfers.erase(it);
  // A finished request may still be queued for delivery, so its id has to go as well.
  std::erase(s.ready, id);
}

}  // namespace

std::string Http::CheckUrl(std::string_view url) {
  if (url.empty()) return "the address is empty";
  for (const char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7f)
      return "the address holds a blank, a control character or a non-ASCII byte";
  }
  if (const std::string& error = Curl().error; !error.empty()) return error;
  const std::string text(url);
  CURLU* parsed = Curl().url();
  if (!parsed) return "cannot parse the address";
  std::string problem;
  if (Curl().url_set(parsed, CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
    problem = "not a valid absolute address";
  } else {
    // Both start null because host stays unset when the scheme test fails, and curl_free accepts
    // null.
    char* scheme = nullptr;
    char* host = nullptr;
    if (Curl().url_get(parsed, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK ||
        !Curl().strequal(scheme, "https")) {
      problem = "only https:// addresses are allowed";
    } else if (Curl().url_get(parsed, CURLUPART_HOST, &host, 0) != CURLUE_OK || host[0] == '\0') {
      problem = "the address names no host";
    }
    Curl().free(scheme);
    Curl().free(host);
  }
  Curl().url_cleanup(parsed);
  return problem;
}

HttpHandle Http::Get(const std::string& url, HttpCallback done, const HttpOptions& options,
                     const Object* owner) {
  State& s = St();
  auto t = std::make_unique<Transfer>();
  Transfer& transfer = *t;
  transfer.id = s.next_id++;
  transfer.url = url;
  transfer.done = std::move(done);
  transfer.has_owner = owner != nullptr;
  if (owner) transfer.owner = owner->life();
  transfer.max_body_bytes = options.max_body_bytes;

  // Each later step runs only while error is empty. CheckUrl must come first, since it also
  // establishes that libcurl is loaded before the calls below use it.
  std::string error = CheckUrl(url);
  if (error.empty()) error = CheckOptions(options);
  if (error.empty()) {
    if (!s.multi) s.multi = Curl().multi_init();
    if (!s.multi) error = "cannot start the transfer engine";
  }
  if (error.empty()) {
    transfer.easy = MakeEasy(transfer, options, error);
    if (transfer.easy && Curl().multi_add_handle(s.multi, transfer.easy) != CURLM_OK) {
      // Cleaned up directly rather than through Detach, because the handle never joined the multi
      // handle.
      Curl().easy_cleanup(transfer.easy);
      transfer.easy = nullptr;
      error = "cannot start the transfer";
    }
  }
  if (!error.empty()) {
    transfer.response.error = "GET " + Shown(url) + ": refused: " + error;
    s.ready.push_back(transfer.id);
  }
  // Moving the pointer leaves the Transfer where it is, so the addresses given to libcurl and the
  // reference used below stay valid.
  s.transfers.emplace(transfer.id, std::move(t));
  return HttpHandle{transfer.id};
}

// Also works from inside a callback on a request of the same batch: its entry disappears and Poll
// skips its id.
bool Http::Cancel(HttpHandle handle) {
  State& s = St();
  if (!s.transfers.contains(handle.value)) return false;
  Drop(s, handle.value);
  return true;
}

bool Http::IsPending(HttpHandle handle) {
  return St().transfers.contains(handle.value);
}

std::size_t Http::pendingCount() {
  return St().transfers.size();
}

void Http::CancelAll() {
  State& s = St();
  while (!s.transfers.empty())
    Drop(s, s.transfers.begin()->first);
}

void Http::Poll() {
  State& s = St();
  if (s.polling) return;
  s.polling = true;
  // Clears the flag on every way out of Poll, exceptions included; left set, it would turn all
  // later polls into no-ops.
  struct Reset {
    State& s;
    ~Reset() { s.polling = false; }
  } reset{s};

  // Ids are collected first because Drop erases from the map being walked.
  std::vector<std::uint64_t> orphans;
  for (const auto& [id, t] : s.transfers) {
    if (t->OwnerGone()) orphans.push_back(id);
  }
  for (const std::uint64_t id : orphans)
    Drop(s, id);

  // When only refused requests are waiting, there may be no multi handle and libcurl may not even
  // be loaded, so it must not be called.
  bool active = false;
  for (const auto& [id, t] : s.transfers)
    active = active || t->easy;
  if (active) {
    int running = 0;
    const CURLMcode code = Curl().multi_perform(s.multi, &running);
    if (code != CURLM_OK) Debug::LogError(std::string("http: ") + Curl().multi_strerror(code));
    int left = 0;
    while (CURLMsg* message = Curl().multi_info_read(s.multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      char* user = nullptr;
      Curl().easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &user);
      auto* t = reinterpret_cast<Transfer*>(user);
      const CURLcode result = message->data.result;  // read before Finish frees the handle
      Finish(s, *t, result);
      s.ready.push_back(t->id);
    }
  }

  // Taking the whole list leaves ready empty for requests that callbacks start and that are
  // refused at once. If 4 was refused before this Poll and 3 finishes during it, the batch is 4,
  // 3.
  const std::vector<std::uint64_t> batch = std::exchange(s.ready, {});
  for (const std::uint64_t id : batch) {
    const auto it = s.transfers.find(id);
    if (it == s.transfers.end()) continue;  // cancelled by an earlier callback
    // Removed from the map before the callback runs, so inside it the request no longer counts as
    // pending and cancelling it returns false. The local pointer keeps the response alive until
    // the callback returns.
    const std::unique_ptr<Transfer> t = std::move(it->second);
    s.transfers.erase(it);
    // Checked again because an earlier callback in this batch may have destroyed the owner.
    if (t->OwnerGone() || !t->done) continue;
    try {
      t->done(t->response);
    } catch (const std::exception& e) {
      Debug::LogException("http callback of GET " + Shown(t->url) + ": " + e.what());
    } catch (...) {
      Debug::LogException("http callback of GET " + Shown(t->url) + ": unknown exception");
    }
  }
}

}  // namespace engine
