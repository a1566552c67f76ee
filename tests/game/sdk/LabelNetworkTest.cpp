// The label configuration client over real HTTPS: documents served by a loopback TLS server, delivered by
// the frame loop; and the game's loader built from the shipped server settings.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "engine/platform/Http.h"
#include "engine/platform/HttpTestSupport.h"
#include "engine/platform/PlatformTestSupport.h"
#include "engine/runtime/Loop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "sdk/ViRaziUtilLoader.h"

namespace {

using engine::platform_test::LogRecorder;
using engine::platform_test::TempFolder;
using engine::platform_test::TestHttpsServer;

// Serves the location, region and label documents from a temporary folder over loopback HTTPS and
// has the loader fetch them with the engine's HTTP client. Replies are delivered while frames run,
// so a test starts the requests, runs frames until none is pending and then reads the loader's
// fields. Requests are tied to an owner object and to the loader, and the end of either one drops
// them. The settings test at the end needs no server and stands outside the fixture.
class LabelNetworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    // GoogleTest still runs TearDown after a skip, so TearDown must cope with a server that was
    // never made.
    if (const std::string missing = TestHttpsServer::MissingTool(); !missing.empty()) GTEST_SKIP() << missing;
    setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    // An ofstream creates no folders, and Write does not report a file it could not open.
    std::filesystem::create_directories(root_.path() / "label");
    // File paths repeat the address paths. Together the documents decide for the special set:
    // 浙江省杭州市 is cut to 浙江, which is region 5, and the blocked list is "5".
    Write("commonlogin", R"({"ip": "203.0.113.7", "Country": "中国", "City": "浙江省杭州市"})");
    Write("label/config2.json",
          R"({"code": 1000, "data": [{"name": "北京市", "id": 1}, {"name": "浙江省", "id": 5}]})");
    Write("label/tiptoe_net.json", R"({"code": 1000, "data": {"blocked": "5",
        "special": [{"switchname": "showBox", "switchvalue": 1}],
        "common": [{"switchname": "showBox", "switchvalue": 0}],
        "selfswitch": [{"switchname": "boxTimes", "switchvalue": "4"}]}})");
    server_ = std::make_unique<TestHttpsServer>(root_.path());
    ASSERT_TRUE(server_->ok()) << "the loopback test servers did not start";
  }
  void TearDown() override {
    // Requests go before the loop hooks and the world, so no late reply of this test can reach a
    // later one.
    engine::Http::CancelAll();
    engine::Loop::RemoveAllHooks();
    engine::World::Reset();
    engine::Log::SetEcho(true);
  }

  // The temporary stream closes at the end of the statement, so the file is complete before the
  // server starts.
  void Write(const std::string& path, const std::string& text) { std::ofstream(root_.path() / path) << text; }

  std::unique_ptr<ViRaziUtilLoader> MakeLoader(const engine::Object* owner) {
    engine::HttpOptions options;
    // Makes the client accept the certificate of the test server.
    options.ca_file = server_->ca_file();
    const std::string host = "127.0.0.1:" + std::to_string(server_->port());
    // One server plays both hosts, the one for the location and the one for the label documents.
    return std::make_unique<ViRaziUtilLoader>(std::make_unique<HttpLabelTransport>(owner, options),
                                              LabelServer{host, host});
  }

  // Runs frames until `done` or a generous limit; false if it never happened.
  template <class Done>
  static bool RunFramesUntil(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The condition is checked before the first frame, so nothing runs when it already holds.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine::Loop::RunFrame(1.0 / 60);
      // Frames advance by a fixed 1/60 whatever the real time; the pause gives the network real
      // time to answer.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  TempFolder root_;
  std::unique_ptr<TestHttpsServer> server_;
};

TEST_F(LabelNetworkTest, TheDocumentsArriveOverHttpsAndDecideTheRegion) {
  engine::GameObject& owner = engine::GameObject::Create("_ViRaziUtil");
  auto loader = MakeLoader(&owner);
  loader->initLabel("tiptoe_net");
  ASSERT_TRUE(RunFramesUntil([&] { return engine::Http::pendingCount() == 0; }));
  EXPECT_EQ(loader->_province, "浙江");
  EXPECT_TRUE(loader->initIsSpecialSuccess);
  EXPECT_TRUE(loader->_isSpecial);
  EXPECT_TRUE(loader->gGB("showBox"));
  EXPECT_EQ(loader->gGN("boxTimes", 1), 4);

  // A label document the server does not have: an error line, and the switches stay.
  LogRecorder log;
  // All three documents are asked for again and only the label one is absent, hence exactly one
  // error.
  loader->initLabel("tiptoe_absent");
  ASSERT_TRUE(RunFramesUntil([&] { return engine::Http::pendingCount() == 0; }));
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("/label/tiptoe_absent.json?t="), std::string::npos) << log.Errors()[0];
  EXPECT_NE(log.Errors()[0].find("HTTP 404"), std::string::npos) << log.Errors()[0];
  EXPECT_TRUE(loader->gGB("showBox"));
}

TEST_F(LabelNetworkTest, NothingArrivesOnceTheOwnerIsDestroyed) {
  engine::GameObject& owner = engine::GameObject::Create("_ViRaziUtil");
  auto loader = MakeLoader(&owner);
  LogRecorder log;
  loader->initLabel("tiptoe_net");
  // No frame has run since the requests were made, so none of them can have been delivered yet.
  engine::World::DestroyImmediate(&owner);
  ASSERT_TRUE(RunFramesUntil([&] { return engine::Http::pendingCount() == 0; }));
  EXPECT_EQ(loader->_province, "");
  EXPECT_FALSE(loader->_labelData.has_value());
  EXPECT_EQ(log.lines.size(), 1u) << "only initLabel's own line";

  // A loader that goes away cancels what it asked for.
  engine::GameObject& other = engine::GameObject::Create("_ViRaziUtil");
  // The temporary loader dies at the end of this statement while its owner lives on, and the count
  // must be zero without a single frame.
  MakeLoader(&other)->initLabel("tiptoe_net");
  EXPECT_EQ(engine::Http::pendingCount(), 0u);
}

TEST(LabelLoaderSettings, TheGameLoaderUsesTheShippedServerSettings) {
  const LabelServer server = LabelServer::Load();
  const auto loader = ViRaziUtilLoader::Create(nullptr);
  // Both sides come from the same settings, so the test holds whatever hosts these name.
  EXPECT_EQ(loader->LocationUrlEbc, server.LocationUrl());
  EXPECT_EQ(loader->ServerBaseUrl, server.LabelBaseUrl());
}

}  // namespace
