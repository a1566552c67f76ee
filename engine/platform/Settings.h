// Settings files: small JSON objects under assets/config/ or in the user data folder whose members are the
// registered fields of one record or object (the desktop host's answers, the build profiles).
//
//   DesktopHostSettings settings;
//   ReadSettingsFile(path, "desktop_host.json", &settings, DesktopHostSettings::StaticType());
//
// Reading goes through the type registry, so an unknown member or a value of the wrong kind fails exactly
// as content does: a ContentError "<file>: <JSON pointer>: <message>". A `check` callback validates what the
// registry cannot know (forms of texts); it reports with ctx.Fail under a ReadContext::Step for the member,
// so its errors carry the same file and pointer. Settings files refer to no objects and no assets.
//
// This does not merge files or write settings back.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/reflect/Type.h"

namespace engine {

using SettingsCheck = std::function<void(ReadContext& ctx)>;

// Sets the fields of `self` (of `type`) from `json`, which must be an object; members named in `skip` are
// left to the caller. Throws ContentError naming `shown_path`.
void ReadSettings(const Json& json, const std::string& shown_path, void* self, const TypeInfo& type,
                  const std::vector<std::string>& skip = {}, const SettingsCheck& check = {});

// The same for the file at `full_path` (shown as `shown_path` in errors).
void ReadSettingsFile(const std::filesystem::path& full_path, const std::string& shown_path, void* self,
                      const TypeInfo& type, const std::vector<std::string>& skip = {},
                      const SettingsCheck& check = {});

}  // namespace engine
