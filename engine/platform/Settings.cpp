/*
 * Fills an object from JSON by its type description, and rethrows a ReadError as a ContentError
 * that starts with the shown path.
 */
#include "engine/platform/Settings.h"

#include "engine/assets/Assets.h"
#include "engine/assets/ContentContext.h"
#include "engine/reflect/Codec.h"

namespace engine {

void ReadSettings(const Json& json, const std::string& shown_path, void* self, const TypeInfo& type,
                  const std::vector<std::string>& skip, const SettingsCheck& check) {
  try {
    ContentContext ctx(false);
    if (!json.is_object()) {
      ctx.Fail(std::string("expected a settings object, got ") + detail::JsonKindName(json));
    }
    ctx.ReadFields(self, type, json, skip);
    // Runs after the fields are set, so it can test their values; an empty function is skipped.
    if (check) check(ctx);
  } catch (const ReadError& e) {
    throw ContentError(shown_path + ": " + e.Describe());
  }
}

void ReadSettingsFile(const std::filesystem::path& full_path, const std::string& shown_path, void* self,
                      const TypeInfo& type, const std::vector<std::string>& skip,
                      const SettingsCheck& check) {
  // ReadJson runs before ReadSettings is entered, so what it throws bypasses the catch there.
  ReadSettings(Assets::ReadJson(full_path, shown_path), shown_path, self, type, skip, check);
}

}  // namespace engine
