// ViRaziUtilLoader: the label configuration client behind ViRaziUtil — it downloads the build's switch
// table, decides which of its two switch sets applies to the player's region, and answers gGB (is switch X
// on) and gGN (what number does setting X hold).
//
//   auto loader = ViRaziUtilLoader::Create(this);          // addresses from assets/config/label_server.json
//   loader->SetTableListener([this](const LabelSwitchTable& t) { /* copy into ViRaziUtil */ });
//   loader->initLabel(ZkAdParams::getAdParams().labelName);
//   ... frames run; replies arrive at step 1 of a frame, in any order ...
//   if (loader->gGB("showBox")) ...;  int n = loader->gGN("boxTimes", 3);
//
// initLabel starts three GET requests without waiting: the location (account server, "/commonlogin"), the
// region list ("/label/config2.json") and the label document ("/label/<name>.json?t=<ms since 1970>").
// After each reply the region decision runs again: when the label document's "blocked" text is empty the
// "common" set applies at once; otherwise, once the province (cut from the location's place name), the
// region list and the label document are all in, the province's region id is looked up and the "special"
// set applies if "blocked" lists it. Until a decision every switch reads false; until a label document
// arrives every setting gives its default. Its log lines are fixed texts: keep them as they stand.
//
// Bad replies never change what is in force. A failed request (refused address, network or TLS error,
// error status, too large, too slow) writes its error to the engine error log. A document that is not
// JSON, lacks a member or holds a member of the wrong kind is logged and dropped whole: a label document
// is checked completely (every switch, no switch named twice, a "blocked" text) before any of it is kept,
// and a region decision that fails on a bad region list keeps the previous decision. Nothing is retried
// automatically (reGetLabelConfig asks again), nothing is saved between runs.
//
// Main thread only (replies arrive through the transport, on the main thread).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/reflect/Declare.h"
#include "engine/reflect/Type.h"
#include "sdk/LabelServer.h"
#include "sdk/LabelTransport.h"

// What gGB and gGN answer from: the switch set in force and the settings.
struct LabelSwitchTable {
  // Empty until the region decision is made; then the "special" or the "common" set.
  std::map<std::string, int> switches;
  // "selfswitch": setting name → text (a decimal integer, if the document is right).
  std::map<std::string, std::string> values;

  bool operator==(const LabelSwitchTable&) const = default;
};

// A switch is on when the table holds it with the value 1.
bool LabelSwitchOn(const LabelSwitchTable& table, const std::string& name);
// The setting's text as a decimal integer, or `defaultValue` when the table has no such setting. Throws
// std::invalid_argument (not a decimal integer) or std::out_of_range (does not fit an int): the failure is
// the caller's to handle.
int LabelSettingValue(const LabelSwitchTable& table, const std::string& name, int defaultValue);
// "[blanks][+|-]digits[blanks]" as an int; throws as above.
int ParseDecimalInt(const std::string& text);

// Whether `name` may go into a label document's address: lowercase letters, digits and underscores.
bool IsLabelName(const std::string& name);

class ViRaziUtilLoader {
 public:
  using Headers = std::vector<std::pair<std::string, std::string>>;
  using Callback = std::function<void(const std::string& text)>;
  using Clock = std::function<std::int64_t()>;  // milliseconds since 1970-01-01 00:00:00 UTC

  // True: log() writes to the engine log.
  static constexpr bool Debug = true;
  static constexpr int kMaxInitSpecialTime = 10;

  // The game's loader: requests over engine::Http owned by `owner` (polled by the frame loop, which this
  // installs), addresses from LabelServer::Load(). Throws engine::ContentError (after logging it) if the
  // server settings are malformed.
  static std::unique_ptr<ViRaziUtilLoader> Create(const engine::Object* owner);

  // `clock` defaults to the system clock.
  ViRaziUtilLoader(std::unique_ptr<LabelTransport> transport, const LabelServer& server, Clock clock = {});
  ViRaziUtilLoader(const ViRaziUtilLoader&) = delete;
  ViRaziUtilLoader& operator=(const ViRaziUtilLoader&) = delete;

  // --- the component's operations ---
  // Refuses (error log, no request) a name that is not a label name.
  void initLabel(const std::string& labelName);
  bool gGB(const std::string& labelName);
  int gGN(const std::string& LabelName, int defaultValue);
  void reGetLabelConfig();
  void getLocation();
  bool isOnline() const { return true; }
  void sendMessage(int /*what*/, float /*delay*/) {}
  void get(const std::string& /*url*/, const Headers& /*headers*/, const Callback& /*Successback*/,
           const Callback& /*Failureback*/) {}
  void log(const std::string& text) const;
  // GET `url`; on success logs the reply and calls `Successback` with it, otherwise writes the error to
  // the engine error log. `headers` is not sent.
  void PostRequest(const std::string& url, const Headers& headers, Callback Successback);

  // The table gGB and gGN answer from, and a listener told each time it changes.
  LabelSwitchTable table() const;
  void SetTableListener(std::function<void(const LabelSwitchTable&)> listener);

  // --- the component's constants and state (written only by the operations above) ---
  const std::string LocationUrlEbc;  // the location address
  const std::string ServerBaseUrl;   // the resource server's "/label/" address

  std::string _labelName;
  std::string _province;
  std::optional<engine::Json> _locationListData;  // the region list's "data" array
  std::optional<engine::Json> _labelData;         // the label document's "data" object
  std::map<std::string, int> _commonMap;
  std::map<std::string, int> _specialMap;
  std::map<std::string, std::string> _selfValue;
  bool _isSpecial = false;
  bool initIsSpecialSuccess = false;
  int _initSpecialTime = 0;
  int getLocationTimes = 0;
  int getLocationListTimes = 0;
  int getLabelConfigTimes = 0;

 private:
  void getLocationList();
  void getLabelConfig();
  void OnLocation(const std::string& response);
  void OnLocationList(const std::string& reply);
  void OnLabelConfig(const std::string& reply);
  void initIsSpecial();
  void NotifyTable();

  std::unique_ptr<LabelTransport> transport_;
  Clock clock_;
  std::string blocked_;  // "blocked" of _labelData
  std::function<void(const LabelSwitchTable&)> listener_;
  LabelSwitchTable told_;  // what the listener last heard
};

// Registers the loader's state under the component's field names on the class that holds the loader, so
// the automation driver reads "ViRaziUtil._isSpecial" and the rest. `loader` maps a `const C&` to its
// `const ViRaziUtilLoader&`. The two JSON fields read as their JSON text ("" while absent).
template <class C, class Loader>
void DescribeLabelFields(engine::ClassBuilder<C>& t, Loader loader) {
  const auto json_text = [](const std::optional<engine::Json>& j) {
    return j ? j->dump(-1, ' ', false, engine::Json::error_handler_t::replace) : std::string();
  };
  t.readonly("LocationUrlEbc", [loader](const C& c) { return loader(c).LocationUrlEbc; });
  t.readonly("ServerBaseUrl", [loader](const C& c) { return loader(c).ServerBaseUrl; });
  t.readonly("_labelName", [loader](const C& c) { return loader(c)._labelName; });
  t.readonly("_province", [loader](const C& c) { return loader(c)._province; });
  t.readonly("_locationListData",
             [loader, json_text](const C& c) { return json_text(loader(c)._locationListData); });
  t.readonly("_labelData", [loader, json_text](const C& c) { return json_text(loader(c)._labelData); });
  t.readonly("_commonMap", [loader](const C& c) { return loader(c)._commonMap; });
  t.readonly("_specialMap", [loader](const C& c) { return loader(c)._specialMap; });
  t.readonly("_selfValue", [loader](const C& c) { return loader(c)._selfValue; });
  t.readonly("_isSpecial", [loader](const C& c) { return loader(c)._isSpecial; });
  t.readonly("initIsSpecialSuccess", [loader](const C& c) { return loader(c).initIsSpecialSuccess; });
  t.readonly("_initSpecialTime", [loader](const C& c) { return loader(c)._initSpecialTime; });
  t.readonly("getLocationTimes", [loader](const C& c) { return loader(c).getLocationTimes; });
  t.readonly("getLocationListTimes", [loader](const C& c) { return loader(c).getLocationListTimes; });
  t.readonly("getLabelConfigTimes", [loader](const C& c) { return loader(c).getLabelConfigTimes; });
}
