/*
 * Turns JSON text into the agreement record, then edits that record in place with the publisher's
 * values. Parse must come first.
 */
#include "sdk/ZkPrivacyData.h"

#include "engine/assets/Assets.h"
#include "engine/platform/Settings.h"
#include "engine/reflect/Class.h"
#include "engine/reflect/JsonText.h"

TIPTOE_REFLECT(ZkPrivacyData, void) {
  t.field("user", &ZkPrivacyData::user);
  t.field("privacy2", &ZkPrivacyData::privacy2);
  t.field("privacy", &ZkPrivacyData::privacy);
}

ZkPrivacyData ZkPrivacyData::Parse(const std::string& text, const std::string& source) {
  engine::Json json;
  try {
    json = engine::ParseJson(text);
  } catch (const engine::ReadError& e) {
    // Rethrown as ContentError with the source in front, so callers have one type to catch.
    throw engine::ContentError(source + ": " + e.what());
  }
  ZkPrivacyData data;
  engine::ReadSettings(json, source, &data, StaticType());
  return data;
}

void ZkPrivacyData::FillPlaceholders(const Publisher& publisher) {
  ReplaceAll(user, "companyName", publisher.companyName);
  ReplaceAll(privacy, "companyName", publisher.companyName);
  // Each pass also searches what earlier passes put in: a company called "Airmail" would have its
  // "mail" replaced here.
  ReplaceAll(privacy, "mail", publisher.mail);
  ReplaceAll(privacy, "gameName", publisher.gameName);
  ReplaceAll(privacy, "address", publisher.address);
}

void ReplaceAll(std::string& text, std::string_view word, std::string_view by) {
  // An empty word is found at every position, so the loop would never end.
  if (word.empty()) return;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + by.size()))
    text.replace(at, word.size(), by);
}
