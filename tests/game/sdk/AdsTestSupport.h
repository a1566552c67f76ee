// Helpers for the tests of the ad and analytics door: a fixture that starts every test as a fresh process
// would (no facade, manager, adapter or label switches yet, no store flag, not native), with a
// RecordingHost as the process's host bridge and every log line recorded.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/HostMessages.h"
#include "engine/platform/PlatformTestSupport.h"
#include "engine/platform/RecordingHost.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "sdk/BaseZkConstant.h"
#include "sdk/MiniGameManager.h"
#include "sdk/ViRazi.h"
#include "sdk/ViRaziUtil.h"
#include "sdk/ZkAdParams.h"
#include "sdk/ZkCallBackManager.h"
#include "sdk/ZkUtil.h"

namespace ads_test {

using engine::HostCall;

inline bool* const kStoreFlags[] = {&BaseZkConstant::IS_OPPO_GAME, &BaseZkConstant::IS_VIVO_GAME,
                                    &BaseZkConstant::IS_HUAWEI_GAME, &BaseZkConstant::IS_QQ_GAME,
                                    &BaseZkConstant::IS_MI_GAME};

class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProcess();
    auto host = std::make_unique<engine::RecordingHost>();
    host_ = host.get();
    engine::HostBridge::SetCurrent(std::move(host));
    log_ = std::make_unique<engine::platform_test::LogRecorder>();
  }
  void TearDown() override {
    log_.reset();
    engine::HostBridge::SetCurrent(nullptr);
    ResetProcess();
    engine::Assets::UnloadAll();
    engine::Assets::SetRoot(TIPTOE_ASSETS_DIR);
  }

  static void ResetProcess() {
    engine::HostMessages::Global().Drain([](const engine::HostMessage&) {});
    engine::World::Reset();
    engine::Time::Reset();
    ViRazi::ResetForTest();
    MiniGameManager::ResetForTest();
    ZkUtil::ResetForTest();
    ViRaziUtil::ResetForTest();
    ZkCallBackManager::responseCallBacks.clear();
    ZkCallBackManager::id = 0;
    ZkAdParams::_baseParams.reset();
    for (bool* flag : kStoreFlags)
      *flag = false;
    BaseZkConstant::IS_ANDROID_NATIVE = false;
  }

  // The state a normal run reaches before the game scene: initialised, the adapter's handle made.
  void StartLikeTheLaunchScene() {
    ViRazi::Instance().InitPlatform({});
    ViRazi::Instance().Ad().OnInit();
    host_->ClearCalls();
    log_->lines.clear();
  }

  engine::RecordingHost& host() { return *host_; }
  std::vector<HostCall> Calls() const { return host_->Calls(); }

  // The texts of the recorded lines of one kind, oldest first.
  std::vector<std::string> Lines(engine::LogType kind = engine::LogType::Log) const {
    std::vector<std::string> out;
    for (const auto& line : log_->lines) {
      if (line.kind == static_cast<int>(kind)) out.push_back(line.text);
    }
    return out;
  }
  std::vector<std::string> Errors() const { return Lines(engine::LogType::Error); }
  std::vector<std::string> Warnings() const { return Lines(engine::LogType::Warning); }
  void ClearLog() { log_->lines.clear(); }

 private:
  engine::RecordingHost* host_ = nullptr;
  std::unique_ptr<engine::platform_test::LogRecorder> log_;
};

}  // namespace ads_test
