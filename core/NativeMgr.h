// NativeMgr: the developer's on-screen log console. In developer mode (isOpenSetting of GameMgr) it
// copies every plain log line and every error of the engine log into the text `log`, as rich text (errors
// red, plain lines white, each followed by its stack text and a line of twenty dashes), and `btn` shows
// or hides the console panel, which is the grandparent of `log`'s node. Outside developer mode it does
// nothing at all.
//
// The console text only grows: each line rebuilds the whole text, which is fine for a developer aid and
// nothing else. Warnings, assertions and exceptions are not copied.
#pragma once

#include <string>

#include "common/MonoSingleton.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class NativeMgr : public Common::MonoSingleton<NativeMgr> {
  TIPTOE_CLASS(NativeMgr)

  // The console text; its node's grandparent is the console panel.
  engine::Ref<engine::Text> log;
  // The show/hide button of the console panel.
  engine::Ref<engine::Button> btn;

  // Appends one engine log message to the console (see the top of the file for which kinds show).
  void OnLog(const std::string& condition, const std::string& stackTrace, engine::LogType type);

  void OnDestroy() override;

 protected:
  void Init() override;

 private:
  void ToggleConsole();

  int subscription_ = 0;
};
