// The driver's other commands in process: time, input, the host, the log, preferences, scenes, the
// renderer's commands without a renderer, quitting, and the request envelope itself.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/assets/SceneManager.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/Input.h"
#include "engine/reflect/Class.h"
#include "engine/runtime/Loop.h"
#include "engine/scene/Scene.h"
#include "tests/app/DriverFixture.h"

namespace driver_test {

using engine::Json;
using tiptoe::automation::Driver;
using tiptoe::automation::Hooks;
using tiptoe::automation::PointerAction;
using tiptoe::automation::testing::Delivered;
using tiptoe::automation::testing::DriverTest;

// One shared list for the receiver's notes and the input hook's, so its order shows which came
// first within a frame. It outlives each test, which is why SetUp clears it.
std::vector<std::string> g_order;

// Receives host messages and notes its updates, so tests see where in the frame things arrive.
class DriverReceiver : public engine::Behaviour {
  TIPTOE_CLASS(DriverReceiver)

 public:
  void Update() override { g_order.push_back("update " + std::to_string(engine::Time::frameCount())); }
  void onVideoEnd(const std::string& code) {
    g_order.push_back("onVideoEnd " + code + " " + std::to_string(engine::Time::frameCount()));
  }
  void ShowVideo() { engine::HostBridge::Current()->CallStatic("showVideo", {"relive"}); }
};
// The host and call commands name methods by text, so both must be registered under the names the
// requests use.
TIPTOE_REFLECT(DriverReceiver, engine::Behaviour) {
  t.method("onVideoEnd", &DriverReceiver::onVideoEnd);
  t.method("ShowVideo", &DriverReceiver::ShowVideo);
}

class DriverCommandsTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    g_order.clear();
  }
  // Input hooks that note into the same order as the receiver.
  void NoteInputInOrder() {
    // Replaces the fixture's pointer hook, so pointer events no longer reach delivered_. The names
    // are picked by the enum's value and must stay in its order: down 0, move 1, up 2.
    driver_->hooks().inject_pointer = [](int, PointerAction action, float x, float y) {
      static const char* names[] = {"down", "move", "up"};
      g_order.push_back(std::string("pointer ") + names[static_cast<int>(action)] + " " + Num(x) + "," +
                        Num(y) + " " + std::to_string(engine::Time::frameCount()));
    };
  }
};

// Counts frames across one running clock: 1, then 5 more for 6, 3 more for 9 and 4 more for 13.
// The expectations build on the steps before them, so an added step shifts the later numbers.
TEST_F(DriverCommandsTest, StepRunsFramesOfTheFixedDeltaOnlyWhenAsked) {
  EXPECT_EQ(engine::Time::frameCount(), 0);
  EXPECT_EQ(Ok({{"cmd", "step"}, {"frames", 0}}), Json({{"frame", 0}, {"time", 0.0}, {"unscaledTime", 0.0}}));
  Json r = Ok({{"cmd", "step"}});
  EXPECT_EQ(r["frame"], 1);
  EXPECT_DOUBLE_EQ(r["time"].get<double>(), 1.0 / 60);
  r = Ok({{"cmd", "step"}, {"frames", 5}});
  EXPECT_EQ(r["frame"], 6);
  EXPECT_DOUBLE_EQ(r["unscaledTime"].get<double>(), 6.0 / 60);
  // 0.05 s is exactly 3 frames; 0.051 s needs a 4th.
  EXPECT_EQ(Ok({{"cmd", "step"}, {"seconds", 0.05}})["frame"], 9);
  EXPECT_EQ(Ok({{"cmd", "step"}, {"seconds", 0.051}})["frame"], 13);
  engine::Time::SetTimeScale(0.5f);
  r = Ok({{"cmd", "step"}, {"frames", 2}});
  // The unscaled clock counts both frames in full, 13 + 2 = 15. The scaled clock takes half of
  // each, 13 + 2 × 0.5 = 14.
  EXPECT_DOUBLE_EQ(r["unscaledTime"].get<double>(), 15.0 / 60);
  EXPECT_NEAR(r["time"].get<double>(), 14.0 / 60, 1e-9);
}

TEST_F(DriverCommandsTest, InputIsQueuedAndReachesTheInputHooksAtStepTwoOfTheNextFrame) {
  engine::GameObject::Create("Receiver").AddComponent<DriverReceiver>();
  NoteInputInOrder();
  Ok({{"cmd", "pointer"}, {"action", "down"}, {"x", 10}, {"y", 20}});
  EXPECT_TRUE(g_order.empty()) << "nothing before the next step";
  Ok({{"cmd", "step"}});
  // The input stage comes before Update, so a script can already see the press in frame 1.
  EXPECT_EQ(g_order, (std::vector<std::string>{"pointer down 10,20 1", "update 1"}));

  g_order.clear();
  // tap runs its own two frames, the press in one and the release in the next, and answers with
  // the point it used. No step is needed.
  EXPECT_EQ(Ok({{"cmd", "tap"}, {"x", 5}, {"y", 6.5}}), Json({5.0, 6.5}));
  EXPECT_EQ(g_order,
            (std::vector<std::string>{"pointer down 5,6.5 2", "update 2", "pointer up 5,6.5 3", "update 3"}));

  g_order.clear();
  // Five frames in all: the press at the start, three moves of a third of the way each (10, -20),
  // then the release at the target. The last move already reaches 30,-60, so the release does not
  // jump.
  Ok({{"cmd", "drag"}, {"from", {0, 0}}, {"to", {30, -60}}, {"frames", 3}});
  EXPECT_EQ(g_order,
            (std::vector<std::string>{"pointer down 0,0 4", "update 4", "pointer move 10,-20 5", "update 5",
                                      "pointer move 20,-40 6", "update 6", "pointer move 30,-60 7",
                                      "update 7", "pointer up 30,-60 8", "update 8"}));

  // The base SetUp below restarts the frame count at 0 but does not empty delivered_, so old
  // entries have to go here.
  delivered_.clear();
  DriverTest::SetUp();  // the recording hooks again, on a fresh process
  Ok({{"cmd", "key"}, {"key", "u"}, {"action", "press"}});
  Ok({{"cmd", "key"}, {"key", "escape"}, {"action", "down"}});
  Ok({{"cmd", "text_input"}, {"text", "你好"}});
  Ok({{"cmd", "pointer"}, {"action", "move"}, {"x", 1}, {"y", 2}, {"pointer", 3}});
  Ok({{"cmd", "step"}});
  // The last three were queued without a frame between them, so one step delivers them all in
  // frame 3, in the order they were sent.
  EXPECT_EQ(delivered_, (std::vector<Delivered>{{"key u down", 1},
                                                {"key u up", 2},
                                                {"key escape down", 3},
                                                {"text 你好", 3},
                                                {"pointer 3 move 1 2", 3}}));
}

// The window's input hook is added before the driver's: the events still reach the input state in the
// frame the protocol names, so a tap's press and release land in consecutive frames.
TEST_F(DriverCommandsTest, InjectedPointersAreReadInTheirOwnFrameBehindAnEarlierInputHook) {
  // The driver from SetUp has already added its input hook. It has to go first, or the window's
  // hook would be the later one and the test would prove nothing.
  driver_.reset();
  engine::Input::Reset();
  const int input_hook = engine::Loop::AddHook(engine::Loop::Stage::Input, &engine::Input::Update);
  // A new driver starts without the fixture's hooks, so pointer delivery is wired again here, this
  // time into the real input state.
  driver_ = std::make_unique<Driver>(Driver::Settings{}, host_);
  driver_->hooks().inject_pointer = [](int id, PointerAction action, float x, float y) {
    // Translates the driver's action to the engine's enum of the same name by position, so this
    // list must follow the driver's order: down, move, up.
    static constexpr engine::PointerAction kActions[] = {
        engine::PointerAction::Down, engine::PointerAction::Move, engine::PointerAction::Up};
    engine::Input::InjectPointer(id, kActions[static_cast<int>(action)], x, y);
  };
  Ok({{"cmd", "pointer"}, {"action", "down"}, {"x", 10}, {"y", 20}});
  Ok({{"cmd", "step"}});
  EXPECT_TRUE(engine::Input::GetPointerDown(0));
  Ok({{"cmd", "pointer"}, {"action", "up"}, {"x", 10}, {"y", 20}});
  Ok({{"cmd", "step"}});
  EXPECT_TRUE(engine::Input::GetPointerUp(0));
  // ResetProcess covers neither the loop's hooks nor the input state, so the test takes its own
  // away.
  engine::Loop::RemoveHook(input_hook);
  engine::Input::Reset();
}

TEST_F(DriverCommandsTest, HostMessagesArriveAtStepOneAndHostCallsAreRecordedAndAnswered) {
  engine::GameObject::Create("ViRazi").AddComponent<DriverReceiver>();
  // A host message is addressed by object name and method name and waits in a queue until the next
  // frame begins.
  Ok({{"cmd", "host"}, {"object", "ViRazi"}, {"method", "onVideoEnd"}, {"arg", "0"}});
  EXPECT_TRUE(g_order.empty());
  Ok({{"cmd", "step"}});
  EXPECT_EQ(g_order, (std::vector<std::string>{"onVideoEnd 0 1", "update 1"}));

  // The desktop host's answers, until host_set says otherwise.
  auto bridge = engine::HostBridge::Current();
  // Each CallStatic below is recorded, also those answered with an empty text, and the list
  // further down has to match them in order.
  EXPECT_EQ(bridge->CallStatic("getGameAge", {}), "12");
  EXPECT_EQ(bridge->CallStatic("getNativePlatform", {}), "");
  EXPECT_EQ(bridge->CallStatic("gameEvent", {"start", "1"}), "");
  Ok({{"cmd", "host_set"}, {"returns", {{"getNativePlatform", "vivo"}}}});
  EXPECT_EQ(bridge->CallStatic("getNativePlatform", {}), "vivo");
  const Json calls = Ok({{"cmd", "host_calls"}, {"clear", true}});
  EXPECT_EQ(calls, Json::parse(R"([{"method": "getGameAge", "args": []},
                                   {"method": "getNativePlatform", "args": []},
                                   {"method": "gameEvent", "args": ["start", "1"]},
                                   {"method": "getNativePlatform", "args": []}])"));
  EXPECT_EQ(Ok({{"cmd", "host_calls"}}), Json::array());

  // A video reply is posted while "showVideo" is called, so it arrives at step 1 of the next frame.
  g_order.clear();
  Ok({{"cmd", "host_set"}, {"video_reply", 1}});
  // call runs the method between frames and does not advance the clock, so the posted reply is
  // handled in frame 2, the next one.
  Ok({{"cmd", "call"}, {"object", "ViRazi"}, {"component", "DriverReceiver"}, {"method", "ShowVideo"}});
  Ok({{"cmd", "step"}});
  EXPECT_EQ(g_order, (std::vector<std::string>{"onVideoEnd 1 2", "update 2"}));
  // No reply (the default) leaves the video unanswered.
  g_order.clear();
  Ok({{"cmd", "host_set"}, {"video_reply", nullptr}});
  Ok({{"cmd", "call"}, {"object", "ViRazi"}, {"component", "DriverReceiver"}, {"method", "ShowVideo"}});
  Ok({{"cmd", "step"}});
  EXPECT_EQ(g_order, (std::vector<std::string>{"update 3"}));
  // Both showVideo calls since the clear are on record, the unanswered one too.
  EXPECT_EQ(Ok({{"cmd", "host_calls"}}).size(), 2u);
}

TEST_F(DriverCommandsTest, LogReturnsKindedLinesSinceAnIndexAndClears) {
  engine::Debug::Log("first");
  engine::Debug::LogWarning("警告");
  engine::Debug::LogError("broken");
  const Json all = Ok({{"cmd", "log"}});
  ASSERT_EQ(all.size(), 3u);
  // Indices do not restart when the history is cleared, so the first one here is read and not
  // assumed to be 0.
  const long first = all[0]["index"].get<long>();
  // Kind 2 is a warning; kind 0, checked next, is an error.
  EXPECT_EQ(all[1], Json({{"index", first + 1}, {"kind", 2}, {"text", "警告"}}));
  EXPECT_EQ(all[2]["kind"], 0);
  // since is inclusive: first + 2 is the third line alone. The clear still drops the whole
  // history, including the two lines not returned.
  EXPECT_EQ(Ok({{"cmd", "log"}, {"since", first + 2}, {"clear", true}}).size(), 1u);
  EXPECT_EQ(Ok({{"cmd", "log"}}), Json::array());
  engine::Debug::Log("after");
  EXPECT_EQ(Ok({{"cmd", "log"}})[0]["index"], first + 3) << "indices keep counting across a clear";
}

TEST_F(DriverCommandsTest, PrefsReadAndWriteTheStoreByType) {
  Ok({{"cmd", "prefs"}, {"op", "set"}, {"key", "Level02"}, {"value", 1}, {"type", "int"}});
  Ok({{"cmd", "prefs"}, {"op", "set"}, {"key", "volume"}, {"value", 0.5}, {"type", "float"}});
  Ok({{"cmd", "prefs"}, {"op", "set"}, {"key", "name"}, {"value", "小明"}});
  Ok({{"cmd", "prefs"}, {"op", "set"}, {"key", "count"}, {"value", 3}});  // the type follows the value
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Level02"), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetFloat("volume"), 0.5f);
  EXPECT_EQ(Ok({{"cmd", "prefs"}, {"op", "get"}, {"key", "name"}}), "小明");
  EXPECT_EQ(Ok({{"cmd", "prefs"}, {"op", "get"}, {"key", "count"}}), 3);
  EXPECT_EQ(Ok({{"cmd", "prefs"}, {"op", "get"}, {"key", "volume"}}), 0.5);
  // A missing key answers null and is not an error, so a caller can tell it from a stored 0 or
  // empty text.
  EXPECT_EQ(Ok({{"cmd", "prefs"}, {"op", "get"}, {"key", "absent"}}), nullptr);
  // Keys come sorted by character code, so the capital L precedes the lower-case names.
  EXPECT_EQ(Ok({{"cmd", "prefs"}, {"op", "keys"}}), Json({"Level02", "count", "name", "volume"}));
  Ok({{"cmd", "prefs"}, {"op", "delete"}, {"key", "name"}});
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("name"));
  Ok({{"cmd", "prefs"}, {"op", "delete_all"}});
  EXPECT_EQ(Ok({{"cmd", "prefs"}, {"op", "keys"}}), Json::array());
}

TEST_F(DriverCommandsTest, ScenesLoadAtOnceByNameOrIndex) {
  Ok({{"cmd", "load_scene"}, {"name", "Game"}});
  EXPECT_EQ(Ok({{"cmd", "scene"}}), Json({{"name", "Game"}, {"index", 1}}));
  EXPECT_EQ(Ok({{"cmd", "find"}, {"name", "LevelMgr"}}).size(), 1u) << "loaded before the answer";
  Ok({{"cmd", "load_scene"}, {"index", 0}});
  EXPECT_EQ(Ok({{"cmd", "scene"}}), Json({{"name", "ZkFirstScene"}, {"index", 0}}));
}

TEST_F(DriverCommandsTest, RendererCommandsGoThroughTheirHooks) {
  // Without its hook vibrations answers 0, whereas screen and screen_position refuse.
  EXPECT_EQ(Ok({{"cmd", "vibrations"}}), 0);
  engine::GameObject& button = engine::GameObject::Create("Button");
  Hooks& hooks = driver_->hooks();
  hooks.screen_size = [] { return std::optional<glm::ivec2>(glm::ivec2(540, 960)); };
  // nullopt means the object is not on the screen; the driver turns it into an error, as the
  // Offscreen object shows at the end.
  hooks.screen_position = [&](engine::GameObject& go) -> std::optional<engine::Vector2> {
    if (&go != &button) return std::nullopt;
    return engine::Vector2(100, 200);
  };
  hooks.vibrations = [] { return 2; };
  EXPECT_EQ(Ok({{"cmd", "screen"}}), Json({{"width", 540}, {"height", 960}}));
  EXPECT_EQ(Ok({{"cmd", "screen_position"}, {"object", "Button"}}), Json({100.0, 200.0}));
  EXPECT_EQ(Ok({{"cmd", "tap"}, {"object", button.GetInstanceID()}}), Json({100.0, 200.0}));
  EXPECT_EQ(delivered_, (std::vector<Delivered>{{"pointer 0 down 100 200", 1}, {"pointer 0 up 100 200", 2}}));
  Ok({{"cmd", "drag"}, {"from", "Button"}, {"to", {100, 300}}, {"frames", 1}});
  // The drag takes three frames after the tap's two: press in 3, one move in 4, release in 5. Its
  // ends may be given as an object or as a point.
  EXPECT_EQ(delivered_.back(), (Delivered{"pointer 0 up 100 300", 5}));
  EXPECT_EQ(Ok({{"cmd", "vibrations"}}), 2);
  engine::GameObject::Create("Offscreen");
  EXPECT_NE(Error({{"cmd", "screen_position"}, {"object", "Offscreen"}}).find("is not on the screen"),
            std::string::npos);
}

TEST_F(DriverCommandsTest, ScreenshotsAreTakenThroughTheRendererWhenThereIsAWindow) {
  // A second driver beside the fixture's, which is headless by default and refuses the command
  // outright.
  Driver windowed(Driver::Settings{.headless = false}, host_);
  auto shoot = [&](const char* path) {
    return Json::parse(windowed.HandleLine(Json({{"cmd", "screenshot"}, {"path", path}}).dump()));
  };
  EXPECT_EQ(shoot("a.png")["error"], "screenshot: no renderer in this build");
  std::vector<std::string> taken;
  windowed.hooks().screenshot = [&](const std::string& path) {
    // An exception from the hook must become an error answer that carries its text, and not escape
    // from HandleLine.
    if (path == "full.png") throw std::runtime_error("the disk is full");
    taken.push_back(path);
  };
  EXPECT_EQ(shoot("shot.png")["result"], nullptr);
  EXPECT_EQ(taken, std::vector<std::string>{"shot.png"});
  EXPECT_EQ(shoot("full.png")["error"], "screenshot: the disk is full");
}

TEST_F(DriverCommandsTest, QuitIsAnsweredThenRequested) {
  EXPECT_FALSE(driver_->quitRequested());
  // Uses the raw line to check the whole envelope, including an id that is text and comes back
  // unchanged. The request only raises a flag, so the answer can still go out.
  EXPECT_EQ(AskLine(R"({"id": "bye", "cmd": "quit"})"),
            Json({{"id", "bye"}, {"ok", true}, {"result", nullptr}}));
  EXPECT_TRUE(driver_->quitRequested());
}

// A quit from the game side reaches the driver too: step succeeds but runs none of its ten frames,
// so the count stays at 3.
TEST_F(DriverCommandsTest, TheGameQuittingStopsAStepAndEndsTheSession) {
  Ok({{"cmd", "step"}, {"frames", 3}});
  engine::Application::Quit();
  EXPECT_EQ(Ok({{"cmd", "step"}, {"frames", 10}})["frame"], 3) << "no frame runs once the game has quit";
  EXPECT_TRUE(driver_->quitRequested());
}

// Every malformed request is answered with what was wrong, echoes its id, and changes nothing.
TEST_F(DriverCommandsTest, MalformedRequestsAreRefusedWithAReasonAndChangeNothing) {
  // Exists so that requests naming it get past the object lookup and fail at the missing renderer.
  engine::GameObject::Create("Thing");
  // error is a fragment looked for anywhere in the message, so a case can pin down the reason
  // without fixing the full wording.
  struct Case {
    std::string line;
    const char* error;
  };
  // Some numbers are there for the limit they pass. 9223372036854775808 is 2^63, one more than a
  // signed 64-bit integer holds; 9223372036854775807.0 is read as a double, which rounds it up to
  // the same 2^63. 1e400 exceeds a double and 1e300 a float. 1e9 seconds would be 6e10 frames
  // against the 1000000 allowed.
  const Case cases[] = {
      {"hello", "not JSON: parse error at line 1, column 1"},
      {R"({"id": 1, "cmd": "step")", "not JSON"},
      {"[1, 2]", "a request must be a JSON object, got an array"},
      {std::string(200, '[') + std::string(200, ']'), "nested deeper than 64 levels"},
      {R"({"id": 7})", "missing cmd"},
      {R"({"id": 7, "cmd": 3})", "cmd must be a string, got an integer"},
      {R"({"id": 7, "cmd": "jump"})", "unknown cmd \"jump\""},
      {R"({"id": 7, "cmd": "step", "frame": 3})", "step: unknown argument \"frame\""},
      {R"({"id": 7, "cmd": "step", "frames": -1})",
       "step: frames must be an integer from 0 to 1000000, got -1"},
      {R"({"id": 7, "cmd": "step", "frames": 1.5})", "frames must be an integer"},
      {R"({"cmd": "step", "frames": 1e400})", "not JSON: number overflow parsing '1e400'"},
      {R"({"cmd": "step", "frames": [-1e400]})", "not JSON: number overflow"},
      {R"({"id": 7, "cmd": "log", "since": 9223372036854775808})",
       "log: since must be an integer from 0 to 9223372036854775807, got 9223372036854775808"},
      {R"({"id": 7, "cmd": "log", "since": 9223372036854775807.0})", "got 9.223372036854776e+18"},
      {R"({"id": 7, "cmd": "step", "frames": "2"})",
       "frames must be an integer from 0 to 1000000, got a string"},
      {R"({"id": 7, "cmd": "step", "frames": 1, "seconds": 1})", "give frames or seconds, not both"},
      {R"({"id": 7, "cmd": "step", "seconds": 0})", "seconds must be more than 0"},
      {R"({"id": 7, "cmd": "step", "seconds": 1e9})", "at most 1000000 frames"},
      {R"({"id": 7, "cmd": "pointer", "action": "press", "x": 1, "y": 2})",
       "action must be \"down\", \"move\" or \"up\""},
      {R"({"id": 7, "cmd": "pointer", "action": "down", "x": 1})", "pointer: needs y"},
      {R"({"id": 7, "cmd": "pointer", "action": "down", "x": 1, "y": 2, "pointer": 99})",
       "pointer must be an integer from 0 to 31"},
      {R"({"id": 7, "cmd": "tap", "object": "Thing", "x": 1, "y": 2})", "give object or x and y, not both"},
      {R"({"id": 7, "cmd": "tap", "object": "Nothing"})", "object: no object at \"Nothing\""},
      {R"({"id": 7, "cmd": "tap", "object": "Thing"})", "no renderer in this build"},
      {R"({"id": 7, "cmd": "drag", "from": [1], "to": [2, 3]})", "from must be [x, y] or an object"},
      {R"({"id": 7, "cmd": "drag", "from": [1, 2], "to": [2, 3], "frames": 0})",
       "frames must be an integer from 1"},
      {R"({"id": 7, "cmd": "key", "key": "u", "action": "hold"})",
       "action must be \"down\", \"up\" or \"press\""},
      {R"({"id": 7, "cmd": "key", "action": "down"})", "key: needs key"},
      {R"({"id": 7, "cmd": "text_input", "text": 5})", "text must be a string"},
      {R"({"id": 7, "cmd": "host", "object": "ViRazi", "arg": "1"})", "host: needs method"},
      {R"({"id": 7, "cmd": "host", "object": "ViRazi", "method": "onVideoEnd", "arg": 1})",
       "arg must be a string"},
      {R"({"id": 7, "cmd": "host_calls", "clear": "yes"})", "clear must be true or false"},
      {R"({"id": 7, "cmd": "host_set", "returns": {"getGameAge": 12}})", "\"getGameAge\" must map to a text"},
      {R"({"id": 7, "cmd": "host_set", "returns": [1]})", "returns must be an object"},
      {R"({"id": 7, "cmd": "host_set", "video_reply": "1"})", "video_reply must be an integer"},
      {R"({"id": 7, "cmd": "log", "since": -1})", "since must be an integer from 0"},
      {R"({"id": 7, "cmd": "vibrations", "count": 1})", "unknown argument \"count\""},
      {R"({"id": 7, "cmd": "prefs"})", "prefs: needs op"},
      {R"({"id": 7, "cmd": "prefs", "op": "wipe"})", "unknown op \"wipe\""},
      {R"({"id": 7, "cmd": "prefs", "op": "set", "key": "k", "value": "x", "type": "int"})",
       "value must be an integer"},
      {R"({"id": 7, "cmd": "prefs", "op": "set", "key": "k", "value": 1, "type": "bool"})",
       "type must be \"int\", \"float\" or \"string\""},
      {R"({"id": 7, "cmd": "prefs", "op": "set", "key": "k", "value": 1e300, "type": "float"})",
       "out of range for a float"},
      {R"({"id": 7, "cmd": "prefs", "op": "get"})", "needs key"},
      {R"({"id": 7, "cmd": "scene", "name": "Game"})", "unknown argument \"name\""},
      {R"({"id": 7, "cmd": "load_scene", "name": "Nowhere"})", "no scene named \"Nowhere\""},
      {R"({"id": 7, "cmd": "load_scene", "index": 9})", "no scene at build index 9"},
      {R"({"id": 7, "cmd": "load_scene"})", "needs name or index"},
      {R"({"id": 7, "cmd": "screen"})", "no renderer in this build"},
      {R"({"id": 7, "cmd": "screen_position", "object": "Thing"})", "no renderer in this build"},
      {R"({"id": 7, "cmd": "screenshot", "path": "/tmp/x.png"})", "screenshot is not available headless"},
      {R"({"id": 7, "cmd": "screenshot"})", "needs path"},
      {R"({"id": 7, "cmd": "quit", "now": true})", "unknown argument \"now\""},
  };
  // What a refused request could have disturbed: the frame count, the preference keys, queued host
  // messages, the scene, the recorded host calls and the quit flag. Queued input cannot be seen
  // here, so it is checked after the loop.
  auto state = [&] {
    return Json({engine::Time::frameCount(), engine::PlayerPrefs::Keys(),
                 engine::HostMessages::Global().Pending(), engine::SceneManager::GetActiveScene().name(),
                 host_->Calls().size(), driver_->quitRequested()});
  };
  engine::PlayerPrefs::SetInt("kept", 1);
  const Json before = state();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Json response = AskLine(c.line);
    EXPECT_EQ(response["ok"], false);
    // The id can be echoed only when the line was readable JSON with an id. The cases that should
    // get null back either have none or, like the cut-off one with id 1, cannot be parsed.
    const bool parsed = c.line.find(R"("id": 7)") != std::string::npos;
    EXPECT_EQ(response["id"], parsed ? Json(7) : Json(nullptr));
    EXPECT_NE(response.value("error", std::string()).find(c.error), std::string::npos) << response.dump();
    EXPECT_EQ(state(), before);
  }
  EXPECT_TRUE(delivered_.empty()) << "no refused input was queued";
  // One frame flushes the input queue: anything a refused request had left there would be
  // delivered now.
  Ok({{"cmd", "step"}});
  EXPECT_TRUE(delivered_.empty()) << "no refused input was queued";
}

TEST_F(DriverCommandsTest, WithoutInputHooksInputCommandsSayWhy) {
  driver_->hooks() = {};
  EXPECT_NE(
      Error({{"cmd", "pointer"}, {"action", "down"}, {"x", 1}, {"y", 1}}).find("no input in this build"),
      std::string::npos);
  EXPECT_NE(Error({{"cmd", "tap"}, {"x", 1}, {"y", 1}}).find("no input in this build"), std::string::npos);
  EXPECT_NE(Error({{"cmd", "key"}, {"key", "u"}}).find("no input in this build"), std::string::npos);
  EXPECT_NE(Error({{"cmd", "text_input"}, {"text", "a"}}).find("no input in this build"), std::string::npos);
  EXPECT_EQ(engine::Time::frameCount(), 0) << "a refused tap runs no frame";
}

TEST_F(DriverCommandsTest, AnOverlongLineIsRefusedWithANullId) {
  // Static, because the line is refused before a driver parses it; the id is therefore unknown and
  // answered as null. The limit is 1024 × 1024 bytes.
  EXPECT_EQ(Json::parse(Driver::RefuseOverlongLine()),
            Json({{"id", nullptr},
                  {"ok", false},
                  {"error", "request line longer than 1048576 bytes: refused without reading it"}}));
}

}  // namespace driver_test
