// The developer's log console: which log kinds it copies and how, and its show/hide button — only in
// developer mode.
#include "core/NativeMgr.h"

#include "game/ui/panels/PanelsTestSupport.h"

namespace {

using engine::GameObject;
using engine::LogType;

class NativeMgrTest : public panels_test::PanelsTest {
 protected:
  // The console as the canvas holds it: Console/Viewport/Text, and a button beside it.
  NativeMgr& Console(bool developer) {
    Launch(developer);
    // NativeMgr is handed only the text and the button, never this panel, which is the object the
    // button is expected to flip.
    console_ = &engine::UI::CreateElement("Console", canvas_->transform());
    GameObject& viewport = engine::UI::CreateElement("Viewport", console_->transform());
    engine::Text& text = engine::UI::CreateElement("Text", viewport.transform()).AddComponent<engine::Text>();
    engine::Button& button =
        engine::UI::CreateElement("ConsoleBtn", canvas_->transform()).AddComponent<engine::Button>();
    return Manager<NativeMgr>("NativeMgr", [&](NativeMgr& m) {
      m.log = &text;
      m.btn = &button;
    });
  }
  GameObject* console_ = nullptr;
};

TEST_F(NativeMgrTest, InDeveloperModePlainLinesAndErrorsAreCopiedAsRichText) {
  NativeMgr& mgr = Console(true);
  // Drops what was logged while the scene came up, so the comparison covers only the lines below.
  mgr.log->text.clear();
  engine::Log::Write(LogType::Log, "你好", "at Start()");
  engine::Log::Write(LogType::Warning, "warned", "w");
  engine::Log::Write(LogType::Assert, "asserted", "a");
  engine::Log::Write(LogType::Exception, "thrown", "e");
  engine::Log::Write(LogType::Error, "坏了", "");
  // Called directly with a number that is no log type: the message "odd" is dropped, but its trace
  // and the separator are still added. The warning, assert and exception above leave nothing at
  // all.
  mgr.OnLog("odd", "at Odd()", static_cast<LogType>(7));
  EXPECT_EQ(mgr.log->text,
            "Log: <color=#FFFFFF>你好</color>\nat Start()\n--------------------\n"
            "LogError: <color=#FF0000>坏了</color>\n\n--------------------\n"
            "at Odd()\n--------------------\n");
}

TEST_F(NativeMgrTest, TheButtonFlipsTheConsolePanel) {
  NativeMgr& mgr = Console(true);
  // Trying both starting states shows that the button goes by the panel's present state and not by
  // one it remembers.
  for (bool start : {true, false}) {
    SCOPED_TRACE(start);
    console_->SetActive(start);
    mgr.btn->Press();
    EXPECT_EQ(console_->activeSelf(), !start);
    mgr.btn->Press();
    EXPECT_EQ(console_->activeSelf(), start);
  }
}

TEST_F(NativeMgrTest, OutsideDeveloperModeNothingIsCopiedAndTheButtonDoesNothing) {
  NativeMgr& mgr = Console(false);
  // An error is copied in developer mode, so the empty text below is due to the mode and not to
  // the kind of line.
  engine::Log::Write(LogType::Error, "坏了", "");
  EXPECT_EQ(mgr.log->text, "");
  mgr.btn->Press();
  EXPECT_TRUE(console_->activeSelf());
}

TEST_F(NativeMgrTest, ADestroyedConsoleStopsListening) {
  NativeMgr& mgr = Console(true);
  // The text hangs under the canvas and not under the manager's object, so it outlives the manager
  // and can still be read after the destruction.
  engine::Text* text = mgr.log.get();
  engine::World::DestroyImmediate(&mgr.gameObject());
  engine::Log::Write(LogType::Log, "after", "");
  EXPECT_EQ(text->text.find("after"), std::string::npos);
}

}  // namespace
