/*
 * Downloads the player's place, the region list and the label document, and turns them into one
 * table of switches and settings. Each request goes through PostRequest to its own handler, which
 * checks the answer, stores its part and calls initIsSpecial. That step chooses between the
 * special and the common switch set once enough parts are in, so the answers may arrive in any
 * order. NotifyTable then calls the listener, but only when the table differs from the one last
 * told. A refused document leaves the earlier one in place.
 */
#include "sdk/ViRaziUtilLoader.h"

#include <cctype>
#include <chrono>
#include <limits>
#include <stdexcept>

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "sdk/LabelDocuments.h"

namespace {

using engine::Json;

// A reply with another code is not stored; the handlers of the region list and the label document
// count it as a miss.
constexpr int kSuccessCode = 1000;
// The component's log lines carry these replacement characters (U+FFFD) as they are.
constexpr const char* kTwoReplacements = "\xEF\xBF\xBD\xEF\xBF\xBD";
constexpr const char* kFourReplacements = "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD";

// The location request's header list: built and passed along, but PostRequest sends no headers.
const ViRaziUtilLoader::Headers kLocationHeaders = {
    {"Accept", "*/*"},
    {"Accept-Language", "zh-CN,zh;q=0.9,und;q=0.8"},
    {"Cache-Control", "no-cache"},
    {"Connection", "keep-alive"},
    {"Pragma", "no-cache"},
    {"Content-Type", "application/json"},
    {"User-Agent",
     "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
     "Chrome/73.0.3683.103 Safari/537.36"},
    {"X-Requested-With", "XMLHttpRequest"},
};

const char* TrueFalse(bool value) {
  return value ? "True" : "False";
}

// Invalid UTF-8 is replaced, because the default dump would throw on it and these texts come from
// outside. Chinese characters stay readable, not escaped.
std::string Quoted(const std::string& text) {
  return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::int64_t SystemMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The province in a place name: the part before the first "省", else before the first "市", else the
// first two characters. Throws std::invalid_argument for a place too short for the last rule.
std::string CutProvince(const std::string& place) {
  // The whole place is searched for the first mark before the second is tried: "广东省深圳市" gives "广东"
  // and "北京市" gives "北京". A mark at the very start gives an empty province, which OnLocation
  // treats as no answer.
  for (const char* mark : {"省", "市"}) {
    // UTF-8 is self-synchronising: a byte match of a whole character is a character match.
    const size_t at = place.find(mark);
    if (at != std::string::npos) return place.substr(0, at);
  }
  // Counts characters, not bytes: after each first byte the inner loop skips the continuation
  // bytes, whose top bits are 10. For "内蒙古" end moves from 0 to 3 to 6, giving "内蒙".
  size_t end = 0;
  for (int chars = 0; chars < 2; ++chars) {
    if (end >= place.size()) {
      throw std::invalid_argument("the place " + Quoted(place) + " is shorter than two characters");
    }
    ++end;
    while (end < place.size() && (static_cast<unsigned char>(place[end]) & 0xC0) == 0x80)
      ++end;
  }
  return place.substr(0, end);
}

// Empty pieces are kept: "3,5" gives "3" and "5", "3," gives "3" and an empty piece, and an empty
// text gives one empty piece.
std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
    pieces.push_back(text.substr(start, comma - start));
  pieces.push_back(text.substr(start));
  return pieces;
}

// A switch set from "special" or "common"; a name given twice fails the document.
template <class Element, class Value>
std::map<std::string, Value> BuildMap(const std::vector<Element>& elements, const std::string& pointer) {
  std::map<std::string, Value> map;
  for (size_t i = 0; i < elements.size(); ++i) {
    const Element& e = elements[i];
    // emplace does not overwrite, so its false result reveals a repeated name. The error points at
    // the later element, for example /data/special/2/switchname for index 2.
    if (!map.emplace(e.switchname.value, e.switchvalue.value).second) {
      throw engine::ReadError(pointer + "/" + std::to_string(i) + "/switchname",
                              "the switch " + Quoted(e.switchname.value) + " is given twice");
    }
  }
  return map;
}

}  // namespace

bool LabelSwitchOn(const LabelSwitchTable& table, const std::string& name) {
  const auto it = table.switches.find(name);
  return it != table.switches.end() && it->second == 1;
}

// Accepts surrounding white space and one sign, so " +12 " gives 12. Text without digits or with
// other characters throws std::invalid_argument, and a number outside int throws
// std::out_of_range; callers must be ready for both.
int ParseDecimalInt(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
    ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
    --end;
  const bool negative = begin < end && text[begin] == '-';
  if (begin < end && (text[begin] == '-' || text[begin] == '+')) ++begin;
  if (begin == end) throw std::invalid_argument(Quoted(text) + " is not a decimal integer");
  long long value = 0;
  for (size_t i = begin; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9')
      throw std::invalid_argument(Quoted(text) + " is not a decimal integer");
    value = value * 10 + (text[i] - '0');
    // Checking after each digit keeps the long long from overflowing however long the text is. The
    // limit is one above the largest int so that "-2147483648" passes; "2147483648" passes here
    // too and is refused after the sign is applied.
    if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) {
      throw std::out_of_range(Quoted(text) + " does not fit an int");
    }
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int>::max()) throw std::out_of_range(Quoted(text) + " does not fit an int");
  return static_cast<int>(value);
}

// An absent setting gives the default, but a malformed one throws, unlike ViRaziUtil::gGN, which
// logs it and falls back.
int LabelSettingValue(const LabelSwitchTable& table, const std::string& name, int defaultValue) {
  const auto it = table.values.find(name);
  return it == table.values.end() ? defaultValue : ParseDecimalInt(it->second);
}

// The name becomes part of a file address, so characters such as "/", "." and "?" must not get
// through: "show_2" is accepted, "Show" and "a/b" are not.
bool IsLabelName(const std::string& name) {
  if (name.empty()) return false;
  for (const char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

// A server description that cannot be loaded is logged and thrown on, so the caller gets no loader
// at all.
std::unique_ptr<ViRaziUtilLoader> ViRaziUtilLoader::Create(const engine::Object* owner) {
  LabelServer server;
  try {
    server = LabelServer::Load();
  } catch (const engine::ContentError& e) {
    engine::Debug::LogError(e.what());
    throw;
  }
  return std::make_unique<ViRaziUtilLoader>(std::make_unique<HttpLabelTransport>(owner), server);
}

// An empty clock is replaced by the system clock; a caller can pass its own to control the time
// put into the label address.
ViRaziUtilLoader::ViRaziUtilLoader(std::unique_ptr<LabelTransport> transport, const LabelServer& server,
                                   Clock clock)
    : LocationUrlEbc(server.LocationUrl()),
      ServerBaseUrl(server.LabelBaseUrl()),
      transport_(std::move(transport)),
      clock_(clock ? std::move(clock) : Clock(&SystemMilliseconds)) {}

void ViRaziUtilLoader::log(const std::string& text) const {
  if (Debug) engine::Debug::Log(text);
}

// Sends a Get, despite the name. A failed request is only logged: Successback does not run, so no
// handler sees it and no miss is counted. The callback holds this, so the loader must still exist
// when the answer arrives.
void ViRaziUtilLoader::PostRequest(const std::string& url, const Headers& /*headers*/, Callback Successback) {
  transport_->Get(url, [this, Successback = std::move(Successback)](const engine::HttpResponse& response) {
    if (!response.ok()) {
      engine::Debug::LogError(response.error);
      return;
    }
    log(response.body);
    if (Successback) Successback(response.body);
  });
}

void ViRaziUtilLoader::initLabel(const std::string& labelName) {
  if (!IsLabelName(labelName)) {
    engine::Debug::LogError("initLabel: refused the label name " + Quoted(labelName) +
                            ": a label name is lowercase letters, digits and underscores");
    return;
  }
  log("initLabel:" + labelName);
  // The name must be stored before getLabelConfig reads it. A refused name returned above, leaving
  // the earlier one in place and starting no request.
  _labelName = labelName;
  getLocation();
  getLocationList();
  getLabelConfig();
}

void ViRaziUtilLoader::getLocation() {
  PostRequest(LocationUrlEbc, kLocationHeaders, [this](const std::string& r) { OnLocation(r); });
}

void ViRaziUtilLoader::getLocationList() {
  PostRequest(ServerBaseUrl + "config2.json", {}, [this](const std::string& r) { OnLocationList(r); });
}

void ViRaziUtilLoader::getLabelConfig() {
  // The name goes into the address: checked here too, since reGetLabelConfig may come before initLabel.
  if (!IsLabelName(_labelName)) {
    engine::Debug::LogError("getLabelConfig: no valid label name (initLabel first); got " +
                            Quoted(_labelName));
    return;
  }
  // The time in milliseconds changes the address from one request to the next, so a cached copy of
  // an earlier answer does not match. The base address is joined directly and must already end
  // where the file name begins.
  const std::string url = ServerBaseUrl + _labelName + ".json" + "?t=" + std::to_string(clock_());
  PostRequest(url, {}, [this](const std::string& r) { OnLabelConfig(r); });
}

void ViRaziUtilLoader::reGetLabelConfig() {
  // Only the label document is fetched again; the province and region list already held are used
  // for the new decision.
  getLabelConfigTimes = 0;
  getLabelConfig();
}

void ViRaziUtilLoader::OnLocation(const std::string& response) {
  bool decide = false;
  try {
    std::string place;
    // "City" is tried first, so an answer containing both words is read as a city reply. With
    // neither, place stays empty and the answer counts as a miss.
    if (response.find("City") != std::string::npos) {
      place = ReadLabelRecord<LabelCityReply>(ParseLabelJson(response)).City.value;
    } else if (response.find("Country") != std::string::npos) {
      place = ReadLabelRecord<LabelCountryReply>(ParseLabelJson(response)).Country.value;
    }
    log("resp:" + response);
    if (!place.empty()) {
      const std::string province = CutProvince(place);
      log("getLocation onResponse:JSON:" + province);
      // An empty province is no answer: it must not wipe out one that came earlier.
      if (!province.empty()) {
        _province = province;
        decide = true;
      }
    }
  } catch (const engine::ReadError& e) {
    log("getLocation Exception: " + DescribeLabelError(e));
  } catch (const std::invalid_argument& e) {
    log(std::string("getLocation Exception: ") + e.what());
  }
  if (decide) {
    initIsSpecial();
    return;
  }
  // Counts received answers that gave no province, whether it was absent or could not be read.
  ++getLocationTimes;
}

void ViRaziUtilLoader::OnLocationList(const std::string& reply) {
  const std::string prefix = std::string("getLocationList ") + kTwoReplacements + "JSON:Success";
  log(prefix + reply);
  try {
    const Json doc = ParseLabelJson(reply);
    bool stored = false;
    // The code is read first, and data only after a success code. A success whose data has an
    // empty text form is a miss, while data of another kind than an array is refused and not
    // counted.
    if (ReadLabelRecord<LabelStatus>(doc).code.value == kSuccessCode) {
      Json data = ReadLabelRecord<LabelEnvelope>(doc).data.value;
      if (!LabelTextForm(data).empty()) {
        if (!data.is_array()) {
          throw engine::ReadError(
              "/data", std::string("expected an array, got ") + engine::detail::JsonKindName(data));
        }
        _locationListData = std::move(data);
        stored = true;
      }
    }
    if (stored) {
      initIsSpecial();
    } else {
      ++getLocationListTimes;
    }
    log(prefix);
  } catch (const engine::ReadError& e) {
    engine::Debug::LogWarning("label configuration: region list refused: " + DescribeLabelError(e));
  }
}

void ViRaziUtilLoader::OnLabelConfig(const std::string& reply) {
  log("getLabelConfig:" + reply);
  try {
    const Json doc = ParseLabelJson(reply);
    if (ReadLabelRecord<LabelStatus>(doc).code.value != kSuccessCode) {
      ++getLabelConfigTimes;
      return;
    }
    Json data = ReadLabelRecord<LabelEnvelope>(doc).data.value;
    if (!data.is_object()) {
      throw engine::ReadError("/data",
                              std::string("expected an object, got ") + engine::detail::JsonKindName(data));
    }
    log("getLabelConfig:Success");
    log(std::string("getLabelConfig:") + kFourReplacements + " " + LabelTextForm(data));

    // Everything is checked before anything is kept: a half-built set of maps, or a document kept next
    // to the maps of its predecessor, would switch features on and off at random.
    const LabelData parsed = ReadLabelRecord<LabelData>(data, "/data");
    auto special = BuildMap<LabelSwitch, int>(parsed.special, "/data/special");
    auto common = BuildMap<LabelSwitch, int>(parsed.common, "/data/common");
    auto self = BuildMap<LabelSelfSwitch, std::string>(parsed.selfswitch, "/data/selfswitch");
    // From here on the new document replaces the old one as a whole; a ReadError from the steps
    // above leaves the previous maps and blocked_ together.
    _labelData = std::move(data);
    blocked_ = parsed.blocked.value;
    _specialMap = std::move(special);
    _commonMap = std::move(common);
    _selfValue = std::move(self);
  } catch (const engine::ReadError& e) {
    engine::Debug::LogWarning(
        "label configuration: label document refused, the switches stay as they were: " +
        DescribeLabelError(e));
    return;
  }
  // Tells the listener before deciding again, because initIsSpecial returns without notifying when
  // the region list is bad; the new settings would otherwise not be passed on.
  NotifyTable();
  initIsSpecial();
}

void ViRaziUtilLoader::initIsSpecial() {
  enum class Outcome { NothingBlocked, Decided, Waiting };
  Outcome outcome = Outcome::Waiting;
  bool special = false;
  try {
    // An empty blocked list settles the matter without province or region list: nobody is blocked,
    // so the common set applies.
    if (_labelData && blocked_.empty()) {
      outcome = Outcome::NothingBlocked;
    } else if (!_province.empty() && _locationListData && !_locationListData->empty() && _labelData) {
      // The first region whose name contains the province wins, as "广东省" contains "广东". With id 5
      // and a blocked list of "3,5" the special set is chosen. If no region matches, id stays 0,
      // and only a piece "0" would choose it.
      int id = 0;
      const Json& regions = *_locationListData;
      for (size_t i = 0; i < regions.size(); ++i) {
        const LabelRegion region = ReadLabelRecord<LabelRegion>(regions[i], "/data/" + std::to_string(i));
        if (region.name.value.find(_province) != std::string::npos) {
          id = region.id.value;
          break;
        }
      }
      // No trimming: "3, 5" holds the pieces "3" and " 5", so region 5 is not blocked by it.
      for (const std::string& piece : SplitAtCommas(blocked_))
        special = special || piece == std::to_string(id);
      outcome = Outcome::Decided;
    }
  } catch (const engine::ReadError& e) {
    // The decision in force stays: a bad region list must not flip the switch set.
    log("isSpecial JSONException:" + DescribeLabelError(e));
    if (_initSpecialTime < kMaxInitSpecialTime) ++_initSpecialTime;
    log("e.StackTrace:  at ViRaziUtil.initIsSpecial");
    return;
  }
  // Reached only when the region list could be read, so the earlier choice is not reset by a bad
  // one.
  _isSpecial = false;
  switch (outcome) {
    case Outcome::NothingBlocked:
      initIsSpecialSuccess = true;
      log(std::string("isSpecial1:") + TrueFalse(false));
      break;
    case Outcome::Decided:
      _isSpecial = special;
      initIsSpecialSuccess = true;
      log(std::string("isSpecial2:") + TrueFalse(special));
      break;
    // Leaves initIsSpecialSuccess unchanged: before a first decision all switches stay off, after
    // one the common set applies, since _isSpecial was just cleared.
    case Outcome::Waiting:
      log("isSpecial3:null");
      break;
  }
  NotifyTable();
}

// Switches read false until a decision was made and a label document is held; after that only the
// value 1 counts as on, so 2 reads false.
bool ViRaziUtilLoader::gGB(const std::string& labelName) {
  bool on = false;
  if (initIsSpecialSuccess && _labelData) {
    const auto& in_force = _isSpecial ? _specialMap : _commonMap;
    const auto it = in_force.find(labelName);
    on = it != in_force.end() && it->second == 1;
  }
  log(labelName + ":::" + TrueFalse(on));
  return on;
}

int ViRaziUtilLoader::gGN(const std::string& LabelName, int defaultValue) {
  const auto it = _selfValue.find(LabelName);
  return it == _selfValue.end() ? defaultValue : ParseDecimalInt(it->second);
}

LabelSwitchTable ViRaziUtilLoader::table() const {
  LabelSwitchTable t;
  // The switches stay empty until the decision, but the settings below are given regardless, since
  // they do not depend on the region.
  if (initIsSpecialSuccess && _labelData) t.switches = _isSpecial ? _specialMap : _commonMap;
  t.values = _selfValue;
  return t;
}

void ViRaziUtilLoader::SetTableListener(std::function<void(const LabelSwitchTable&)> listener) {
  listener_ = std::move(listener);
  // Recording the table first makes this call the baseline: the listener gets the present state
  // now and later only changes.
  told_ = table();
  if (listener_) listener_(told_);
}

void ViRaziUtilLoader::NotifyTable() {
  LabelSwitchTable now = table();
  // A repeated download with the same content ends here, so the listener is not called again for
  // it.
  if (now == told_) return;
  told_ = std::move(now);
  if (listener_) listener_(told_);
}
