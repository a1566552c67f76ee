/*
 * Loads a build profile from its settings file, checks it and keeps the chosen one for the
 * process. LoadProfile creates the object, confirms the declared type and has the reader fill it,
 * with CheckForms testing the values. getAdParams stores the result, while CheckProfiles only
 * tries both files.
 */
#include "sdk/ZkAdParams.h"

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/platform/Settings.h"
#include "engine/reflect/Class.h"
#include "sdk/BaseZkConstant.h"
#include "sdk/VivoParams.h"

namespace {

// Plain ASCII ranges: "a_1" passes, "A-1" fails at its first character, and so does an empty name.
bool IsLabelName(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

bool IsAdUnitId(const std::string& text) {
  if (text.size() != 32) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Each Step must still be in scope when Fail runs, so that the error points at the offending
// member.
void CheckForms(const BaseParams& profile, engine::ReadContext& ctx) {
  if (!IsLabelName(profile.labelName)) {
    engine::ReadContext::Step step(ctx, "labelName");
    ctx.Fail("a label name is lowercase letters, digits and underscores, got " +
             engine::Json(profile.labelName).dump());
  }
  // A plain BaseParams gives null here, so its video, inter and banner values are not checked for
  // form.
  const auto* vivo = dynamic_cast<const VivoParams*>(&profile);
  if (!vivo) return;
  const std::pair<const char*, const std::string*> ids[] = {
      {"video", &vivo->video},
      {"inter", &vivo->inter},
      {"banner", &vivo->banner},
      {"custom1", &vivo->custom1},
      {"custom2", &vivo->custom2},
      {"custom_banner", &vivo->custom_banner},
      {"native_icon", &vivo->native_icon},
      {"boxBanner", &vivo->boxBanner},
      {"boxPortal", &vivo->boxPortal},
  };
  for (const auto& [name, value] : ids) {
    // An empty identifier counts as not given and is accepted.
    if (!value->empty() && !IsAdUnitId(*value)) {
      engine::ReadContext::Step step(ctx, name);
      ctx.Fail("an ad unit id is 32 lowercase hexadecimal digits, got " + engine::Json(*value).dump());
    }
  }
}

}  // namespace

std::unique_ptr<BaseParams> LoadProfile(const std::string& path, const engine::TypeInfo& type) {
  const engine::Json json = engine::Assets::ReadJson(engine::Assets::Root() / path, path);
  std::unique_ptr<BaseParams> profile;
  // Types are compared by address; anything other than VivoParams is read as BaseParams.
  if (&type == &VivoParams::StaticType()) {
    profile = std::make_unique<VivoParams>();
  } else {
    profile = std::make_unique<BaseParams>();
  }
  // A swapped or copied file must not pass for the other store's profile.
  const std::string& name = profile->GetType().name;
  // The contains test has to come first, because indexing a const JSON object with an absent key
  // is undefined. Input that is not an object skips this check and goes on to ReadSettings.
  if (json.is_object() && (!json.contains("type") || json["type"] != name)) {
    throw engine::ContentError(path + ": /type: a " + name + " profile says so: \"type\": \"" + name + "\"");
  }
  engine::ReadSettings(json, path, profile.get(), profile->GetType(), {"type"},
                       [&](engine::ReadContext& ctx) { CheckForms(*profile, ctx); });
  return profile;
}

BaseParams& ZkAdParams::getAdParams() {
  if (!_baseParams) {
    try {
      // If LoadProfile throws, the assignment never happens, so _baseParams stays null and the
      // next call reads the file again.
      _baseParams = BaseZkConstant::IS_VIVO_GAME ? LoadProfile(kVivoProfilePath, VivoParams::StaticType())
                                                 : LoadProfile(kDefaultProfilePath, BaseParams::StaticType());
    } catch (const engine::ContentError& e) {
      engine::Debug::LogError(e.what());
      throw;
    }
  }
  return *_baseParams;
}

void ZkAdParams::CheckProfiles() {
  // The results are discarded and _baseParams is untouched. An error in the first file keeps the
  // second from being read.
  LoadProfile(kDefaultProfilePath, BaseParams::StaticType());
  LoadProfile(kVivoProfilePath, VivoParams::StaticType());
}

TIPTOE_REFLECT(ZkAdParams, void) {
  t.static_field("_baseParams", &ZkAdParams::_baseParams);
}
