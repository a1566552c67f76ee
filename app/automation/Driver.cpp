/*
 * Turns one line of JSON into a command call and its outcome into one line of JSON. HandleLine
 * parses the text, Handle finds the command in the table and runs it, and an exception from the
 * command becomes an error reply. Commands that advance the game do so through RunFrames. Input
 * they queue waits in input_ until the Messages hook delivers it within a frame, so queueing alone
 * has no effect on the game. Screen, input and vibration features go through hooks_, and the
 * simulated device through host_.
 */
#include "app/automation/Driver.h"

#include <cmath>

#include "app/automation/Addressing.h"
#include "app/automation/Inspect.h"
#include "engine/assets/Assets.h"
#include "engine/assets/SceneManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/HostMessages.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/reflect/JsonText.h"
#include "engine/runtime/Loop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace tiptoe::automation {

namespace {

Json Ok(const Json& id, Json result) {
  return {{"id", id}, {"ok", true}, {"result", std::move(result)}};
}

Json Error(const Json& id, const std::string& message) {
  return {{"id", id}, {"ok", false}, {"error", message}};
}

std::string Dump(const Json& value) {
  // Texts from the game are passed through byte for byte; a byte that is not UTF-8 must not stop the reply.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Written by hand so the members come in the order people read them: id, ok, then result or error.
std::string Line(const Json& response) {
  // The flag decides which member is read, and at() throws on a missing key, so a response needs
  // "result" when ok is true and "error" when it is false.
  const bool ok = response.at("ok").get<bool>();
  return "{\"id\":" + Dump(response.at("id")) + ",\"ok\":" + (ok ? "true" : "false") +
         (ok ? ",\"result\":" + Dump(response.at("result")) : ",\"error\":" + Dump(response.at("error"))) +
         "}";
}

}  // namespace

Driver::Driver(Settings settings, std::shared_ptr<HostControl> host)
    : settings_(settings), host_(std::move(host)) {
  // Queued events go into the input queue at the end of step 1, so that step 2 reads them in the same
  // frame whatever order the input hooks were added in (the window's own input hook comes first).
  input_hook_ = engine::Loop::AddHook(engine::Loop::Stage::Messages, [this] { DeliverInput(); });
}

// The hook captures this, so it has to be removed before the object is gone; otherwise the next
// frame would call into a destroyed driver.
Driver::~Driver() {
  engine::Loop::RemoveHook(input_hook_);
}

// Built once on first use and searched from the top by Handle. A new command needs an entry here
// as well as its method, or it answers as unknown.
const std::vector<std::pair<const char*, Driver::Command>>& Driver::Commands() {
  static const std::vector<std::pair<const char*, Command>> commands = {
      {"step", &Driver::Step},
      {"find", &Driver::Find},
      {"get", &Driver::Get},
      {"set", &Driver::Set},
      {"call", &Driver::Call},
      {"screen", &Driver::Screen},
      {"screen_position", &Driver::ScreenPosition},
      {"pointer", &Driver::Pointer},
      {"tap", &Driver::Tap},
      {"drag", &Driver::Drag},
      {"key", &Driver::Key},
      {"text_input", &Driver::TextInput},
      {"host", &Driver::Host},
      {"host_calls", &Driver::HostCalls},
      {"host_set", &Driver::HostSet},
      {"log", &Driver::Log},
      {"vibrations", &Driver::Vibrations},
      {"prefs", &Driver::Prefs},
      {"scene", &Driver::Scene},
      {"load_scene", &Driver::LoadScene},
      {"screenshot", &Driver::Screenshot},
      {"quit", &Driver::Quit},
  };
  return commands;
}

std::string Driver::HandleLine(std::string_view line) {
  Json request;
  try {
    request = engine::ParseJson(line, kMaxNesting);
  } catch (const engine::ReadError& e) {
    // The id is null because text that did not parse has no id to echo.
    return Line(Error(nullptr, e.what()));
  }
  return Line(Handle(request));
}

std::string Driver::RefuseOverlongLine() {
  return Line(Error(nullptr, "request line longer than " + std::to_string(kMaxLineBytes) +
                                 " bytes: refused without reading it"));
}

Json Driver::Handle(const Json& request) {
  if (!request.is_object())
    return Error(nullptr, std::string("a request must be a JSON object, got ") + KindOf(request));
  // Echoed back as it came, whatever its JSON type, and read before the other checks so that their
  // errors can carry it.
  const Json id = request.contains("id") ? request["id"] : Json(nullptr);
  if (!request.contains("cmd")) return Error(id, "missing cmd");
  if (!request["cmd"].is_string())
    return Error(id, std::string("cmd must be a string, got ") + KindOf(request["cmd"]));
  const std::string cmd = request["cmd"].get<std::string>();
  for (const auto& [name, command] : Commands()) {
    if (cmd != name) continue;
    try {
      const Request r(request);
      return Ok(id, (this->*command)(r));
    } catch (const BadRequest& e) {
      // These messages go out unchanged, while the handler below puts the command name in front.
      return Error(id, e.what());
    } catch (const std::exception& e) {
      // Whatever else a command lets through (a game operation's own failure) is still just an answer.
      return Error(id, cmd + ": " + e.what());
    }
  }
  return Error(id, "unknown cmd \"" + cmd + "\"");
}

bool Driver::quitRequested() const {
  return quit_ || engine::Application::quitRequested();
}

// Only the game's own quit request stops the loop, and it is tested before each frame. If it is
// already set, nothing runs and the result is 0; if it is raised during the third of ten frames,
// that frame finishes and the result is 3.
long Driver::RunFrames(long frames) {
  long ran = 0;
  for (; ran < frames && !engine::Application::quitRequested(); ++ran)
    engine::Loop::RunFrame(settings_.frame_dt);
  return ran;
}

Json Driver::Step(const Request& r) {
  r.Check({"frames", "seconds"});
  long frames = 1;
  if (r.Has("seconds")) {
    if (r.Has("frames")) r.Fail("give frames or seconds, not both");
    const double seconds = r.Number("seconds");
    if (seconds <= 0) r.Fail("seconds must be more than 0");
    // A frame that ends within rounding of the requested time counts as reaching it.
    const double needed = std::ceil(seconds / settings_.frame_dt - 1e-6);
    // Compared as a double, before the cast, because converting a value too large for long is
    // undefined.
    if (needed > static_cast<double>(kMaxFramesPerRequest)) {
      r.Fail("seconds: at most " + std::to_string(kMaxFramesPerRequest) + " frames per request");
    }
    // With a frame of 1/60 s, 0.1 s gives ceil(6 - 0.000001) = 6 frames. A tiny request such as
    // 1e-9 s rounds to 0 and is raised to 1, so a positive time advances at least one frame.
    frames = std::max(1L, static_cast<long>(needed));
  } else {
    // Zero is allowed: it reads the clocks without advancing the game.
    frames = r.Int("frames", 0, kMaxFramesPerRequest, 1);
  }
  // The run can end early when the game quits, so the reply gives the clocks as they stand and not
  // the count asked for.
  RunFrames(frames);
  return {{"frame", engine::Time::frameCount()},
          {"time", engine::Time::gameClock()},
          {"unscaledTime", engine::Time::realClock()}};
}

// Find, Get, Set and Call only forward to free functions; the wrappers give those the member
// signature that the command table needs.
Json Driver::Find(const Request& r) {
  return FindCommand(r);
}
Json Driver::Get(const Request& r) {
  return GetCommand(r);
}
Json Driver::Set(const Request& r) {
  return SetCommand(r);
}
Json Driver::Call(const Request& r) {
  return CallCommand(r);
}

Json Driver::Screen(const Request& r) {
  r.Check({});
  // An empty hook means nobody can be asked, while an empty result below means the hook answered
  // that there is no screen. The two cases get separate messages.
  if (!hooks_.screen_size) r.Fail("no renderer in this build: the screen size is not known");
  const std::optional<glm::ivec2> size = hooks_.screen_size();
  if (!size) r.Fail("there is no screen (no window and no render target)");
  return {{"width", size->x}, {"height", size->y}};
}

Json Driver::ScreenPosition(const Request& r) {
  r.Check({"object"});
  const engine::Vector2 at = ScreenPositionOf(r, "object");
  return Json::array({at.x, at.y});
}

Json Driver::Host(const Request& r) {
  r.Check({"object", "method", "arg"});
  const std::string object = r.String("object");
  const std::string method = r.String("method");
  const std::string arg = r.OptString("arg").value_or("");
  // Posting only queues the message, so the game does not react until a later request runs a
  // frame.
  engine::HostMessages::Global().Post(object, method, arg);
  // The host sends this answer when a video ends: its interstitial cap counts from it, as from its own.
  if (method == "onVideoEnd") host_->VideoAnswered();
  return nullptr;
}

Json Driver::HostCalls(const Request& r) {
  r.Check({"clear"});
  const bool clear = r.Bool("clear", false);
  Json out = Json::array();
  for (const engine::HostCall& call : host_->Calls())
    out.push_back({{"method", call.method}, {"args", call.args}});
  // Cleared after the copy, so a request with "clear" still returns the calls it removes.
  if (clear) host_->ClearCalls();
  return out;
}

// Checks all three arguments before applying any of them, so a refused request leaves the host as
// it was. Keep new validation above the first setter call.
Json Driver::HostSet(const Request& r) {
  r.Check({"returns", "video_reply", "interstitial_cap"});
  const Json* returns = r.Find("returns");
  if (returns) {
    if (!returns->is_object()) r.Fail(std::string("returns must be an object, got ") + KindOf(*returns));
    for (const auto& [method, text] : returns->items()) {
      if (method.empty()) r.Fail("returns: a method name must not be empty");
      if (!text.is_string()) r.Fail("returns: \"" + method + "\" must map to a text, got " + KindOf(text));
    }
  }
  std::optional<int> reply;
  if (const Json* v = r.Find("video_reply"); v && !v->is_null()) {
    reply = static_cast<int>(
        r.Int("video_reply", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  }
  // Stays empty when the argument is absent, which keeps the current cap. An explicit null is
  // different: it installs the default settings.
  std::optional<engine::InterstitialCapSettings> cap;
  if (const Json* c = r.Find("interstitial_cap")) {
    try {
      cap = c->is_null() ? engine::InterstitialCapSettings{}
                         : engine::InterstitialCapSettings::Read(*c, "interstitial_cap");
    } catch (const engine::ContentError& e) {
      r.Fail(e.what());
    }
  }
  if (returns) {
    for (const auto& [method, text] : returns->items())
      host_->SetReturn(method, text.get<std::string>());
  }
  // Applied even when "video_reply" was not given. After a request with video_reply 1, one that
  // carries only "returns" sets the reply back to none.
  host_->SetVideoReply(reply);
  if (cap) host_->SetInterstitialCap(*cap);
  return nullptr;
}

Json Driver::Log(const Request& r) {
  r.Check({"clear", "since"});
  const bool clear = r.Bool("clear", false);
  const long since = r.Int("since", 0, std::numeric_limits<long>::max(), 0);
  Json out = Json::array();
  for (const engine::LogEntry& e : engine::Log::History(since))
    out.push_back({{"index", e.index}, {"kind", static_cast<int>(e.kind)}, {"text", e.text}});
  // Runs after the entries are copied into the reply. It takes no index, so the clear is not
  // limited to the entries that "since" selected.
  if (clear) engine::Log::ClearHistory();
  return out;
}

Json Driver::Vibrations(const Request& r) {
  r.Check({});
  // Without a hook the answer is 0, not an error as with the screen commands.
  return hooks_.vibrations ? hooks_.vibrations() : 0;
}

Json Driver::Prefs(const Request& r) {
  using engine::PlayerPrefs;
  // Read before Check, because each op accepts its own set of arguments.
  const std::string op = r.String("op");
  auto store_failed = [&] { r.Fail(op + ": the preference store failed (see the log)"); };
  if (op == "get") {
    r.Check({"op", "key"});
    const std::string key = r.String("key");
    const std::optional<engine::PrefType> type = PlayerPrefs::TypeOf(key);
    // A key that is not stored answers null, which a caller can tell apart from a stored 0 or an
    // empty text.
    if (!type) return nullptr;
    // The getter follows the stored type, so the JSON value in the reply has the kind that was
    // saved.
    switch (*type) {
      case engine::PrefType::Int:
        return PlayerPrefs::GetInt(key);
      case engine::PrefType::Float:
        return PlayerPrefs::GetFloat(key);
      case engine::PrefType::String:
        return PlayerPrefs::GetString(key);
    }
    return nullptr;
  }
  if (op == "set") {
    r.Check({"op", "key", "value", "type"});
    const std::string key = r.String("key");
    const Json* value = r.Find("value");
    if (!value) r.Fail("set needs value");
    std::string type = r.OptString("type").value_or("");
    // The kind of the JSON value picks the type: "5" is stored as a string, 1.5 as a float and 5
    // as an int. Other kinds, such as true, also select int and are left for the Int call below to
    // judge. An empty "type" counts as absent.
    if (type.empty()) {
      type = value->is_string() ? "string" : value->is_number_float() ? "float" : "int";
    }
    bool stored = false;
    if (type == "int") {
      stored = PlayerPrefs::SetInt(key, static_cast<int>(r.Int("value", std::numeric_limits<int>::min(),
                                                               std::numeric_limits<int>::max())));
    } else if (type == "float") {
      const double d = r.Number("value");
      // Tested before the cast, since a double beyond the float range has no defined conversion.
      // For example, 1e39 is refused because the largest float is about 3.4e38.
      if (std::abs(d) > std::numeric_limits<float>::max()) r.Fail("value is out of range for a float");
      stored = PlayerPrefs::SetFloat(key, static_cast<float>(d));
    } else if (type == "string") {
      if (!value->is_string()) r.Fail(std::string("value must be a string, got ") + KindOf(*value));
      stored = PlayerPrefs::SetString(key, value->get<std::string>());
    } else {
      r.Fail("type must be \"int\", \"float\" or \"string\", got \"" + type + "\"");
    }
    if (!stored) store_failed();
    return nullptr;
  }
  if (op == "delete") {
    r.Check({"op", "key"});
    if (!PlayerPrefs::DeleteKey(r.String("key"))) store_failed();
    return nullptr;
  }
  if (op == "delete_all") {
    r.Check({"op"});
    if (!PlayerPrefs::DeleteAll()) store_failed();
    return nullptr;
  }
  if (op == "keys") {
    r.Check({"op"});
    return PlayerPrefs::Keys();
  }
  // Fail does not return, which is why no return statement follows in a function that yields a
  // value.
  r.Fail("unknown op \"" + op + "\" (get, set, delete, delete_all, keys)");
}

Json Driver::Scene(const Request& r) {
  r.Check({});
  const engine::Scene& scene = engine::SceneManager::GetActiveScene();
  return {{"name", scene.name()}, {"index", scene.buildIndex()}};
}

Json Driver::LoadScene(const Request& r) {
  r.Check({"name", "index"});
  // A ContentError raised while loading goes through Fail, so its text is answered like any other
  // refusal, without the command name in front.
  try {
    if (r.Has("name")) {
      if (r.Has("index")) r.Fail("give name or index, not both");
      engine::SceneManager::LoadScene(r.String("name"));
    } else if (r.Has("index")) {
      // The upper bound keeps the value within int, so the cast cannot change it.
      engine::SceneManager::LoadScene(static_cast<int>(r.Int("index", 0, std::numeric_limits<int>::max())));
    } else {
      r.Fail("needs name or index");
    }
  } catch (const engine::ContentError& e) {
    r.Fail(e.what());
  }
  return nullptr;
}

Json Driver::Screenshot(const Request& r) {
  r.Check({"path"});
  const std::string path = r.String("path");
  // Tested before the hook, so a headless session refuses even when a screenshot hook is set.
  if (settings_.headless) r.Fail("screenshot is not available headless");
  if (!hooks_.screenshot) r.Fail("no renderer in this build");
  try {
    hooks_.screenshot(path);
  } catch (const std::runtime_error& e) {
    r.Fail(e.what());
  }
  return nullptr;
}

Json Driver::Quit(const Request& r) {
  r.Check({});
  // Only sets a flag, so this request still gets its reply; whoever feeds lines to the driver has
  // to look at quitRequested afterwards. RunFrames does not consult this flag.
  quit_ = true;
  return nullptr;
}

}  // namespace tiptoe::automation
