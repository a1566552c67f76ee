// The label configuration client's test bench: a transport that answers when the test says so, the
// documents of a small world (three regions, two switches, one setting) and a fixture with a fresh loader.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/PlatformTestSupport.h"
#include "sdk/ViRaziUtilLoader.h"

namespace label_test {

using engine::HttpResponse;
using engine::Json;
using engine::LogType;
using engine::platform_test::LogRecorder;

inline const char* const kLocationUrl = "https://account.test.example/commonlogin";
inline const char* const kRegionsUrl = "https://res.test.example/label/config2.json";
inline const char* const kLabelPrefix = "https://res.test.example/label/";

// Answers requests when the test says so, as the network would: later, one reply per request.
class ScriptedTransport : public LabelTransport {
 public:
  struct Request {
    std::string url;
    Done done;
    bool answered = false;
  };
  void Get(const std::string& url, Done done) override { requests.push_back({url, std::move(done)}); }

  std::vector<std::string> Urls() const {
    std::vector<std::string> urls;
    for (const Request& r : requests)
      urls.push_back(r.url);
    return urls;
  }
  // Answers the oldest unanswered request whose address starts with `prefix`.
  void Answer(const std::string& prefix, const HttpResponse& response) {
    for (Request& r : requests) {
      if (!r.answered && r.url.starts_with(prefix)) {
        r.answered = true;
        r.done(response);
        return;
      }
    }
    ADD_FAILURE() << "no request waits for " << prefix;
  }

  std::vector<Request> requests;
};

inline HttpResponse Ok(const std::string& body) {
  return {200, body, ""};
}

inline std::string Place(const std::string& city) {
  return Json{{"ip", "203.0.113.7"}, {"City", city}, {"Isp", "test"}}.dump();
}

// Regions 1 北京市, 5 浙江省, 7 广东省.
inline std::string Regions() {
  return Json{
      {"code", 1000},
      {"data",
       {{{"name", "北京市"}, {"id", 1}}, {{"name", "浙江省"}, {"id", 5}}, {{"name", "广东省"}, {"id", 7}}}}}
      .dump();
}

// "showBox" is on in the special set only, "showAd" in the common set only.
inline Json LabelBody(const std::string& blocked) {
  return {
      {"blocked", blocked},
      {"special",
       {{{"switchname", "showBox"}, {"switchvalue", 1}}, {{"switchname", "showAd"}, {"switchvalue", 0}}}},
      {"common",
       {{{"switchname", "showBox"}, {"switchvalue", 0}}, {{"switchname", "showAd"}, {"switchvalue", "1"}}}},
      {"selfswitch", {{{"switchname", "boxTimes"}, {"switchvalue", "5"}}}}};
}
inline std::string LabelOf(const Json& data) {
  return Json{{"code", 1000}, {"data", data}, {"msg", "ok"}}.dump();
}
inline std::string Label(const std::string& blocked) {
  return LabelOf(LabelBody(blocked));
}

inline bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class LabelLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    Reset();
  }
  void TearDown() override { engine::Log::SetEcho(true); }

  void Reset() {
    auto transport = std::make_unique<ScriptedTransport>();
    net_ = transport.get();
    loader_ = std::make_unique<ViRaziUtilLoader>(std::move(transport),
                                                 LabelServer{"account.test.example", "res.test.example"},
                                                 [this] { return now_ms_++; });
  }

  void AnswerLocation(const std::string& body) { net_->Answer(kLocationUrl, Ok(body)); }
  void AnswerRegions(const std::string& body) { net_->Answer(kRegionsUrl, Ok(body)); }
  void AnswerLabel(const std::string& body) {
    net_->Answer(std::string(kLabelPrefix) + "tiptoe_default", Ok(body));
  }

  // initLabel and all three replies: 浙江 (region 5), the region list, a label document.
  void Decide(const std::string& blocked) {
    loader_->initLabel("tiptoe_default");
    AnswerLocation(Place("浙江省杭州市"));
    AnswerRegions(Regions());
    AnswerLabel(Label(blocked));
  }

  // The lines of one kind written since the recorder started.
  static std::vector<std::string> Lines(const LogRecorder& log, LogType kind = LogType::Log) {
    std::vector<std::string> lines;
    for (const auto& line : log.lines) {
      if (line.kind == static_cast<int>(kind)) lines.push_back(line.text);
    }
    return lines;
  }
  static bool Logged(const LogRecorder& log, const std::string& part) {
    return std::any_of(log.lines.begin(), log.lines.end(),
                       [&](const auto& line) { return Contains(line.text, part); });
  }

  ScriptedTransport* net_ = nullptr;
  std::unique_ptr<ViRaziUtilLoader> loader_;
  std::int64_t now_ms_ = 1700000000123;
};

}  // namespace label_test
