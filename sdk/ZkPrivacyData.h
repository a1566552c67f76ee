// ZkPrivacyData: the agreement texts the consent viewers show — the user agreement (`user`) and the
// privacy policy (`privacy`; `privacy2` is carried and shown nowhere) — as one JSON object
// {"user": "…", "privacy2": "…", "privacy": "…"} in the text resource "zk/cfg/privacy" and in the
// streaming-assets file "privacy.json".
//
//   ZkPrivacyData data = ZkPrivacyData::Parse(text, "zk/cfg/privacy");   // throws engine::ContentError
//   data.FillPlaceholders({profile.ysCompanyName, profile.ysMail, profile.gameName, profile.ysAddress});
//
// The texts name the publisher with the placeholder words "companyName", "mail", "gameName" and
// "address"; FillPlaceholders puts the build's values in. A member the record does not have, or one that
// is not text, is refused with the file and the JSON pointer (a misspelt member would otherwise leave a
// page silently empty); a member that is absent stays empty.
#pragma once

#include <string>
#include <string_view>

#include "engine/reflect/Declare.h"

struct ZkPrivacyData {
  TIPTOE_RECORD(ZkPrivacyData)

  // The values put into the texts in place of the placeholder words; an empty value removes the word.
  struct Publisher {
    std::string companyName;
    std::string mail;
    std::string gameName;
    std::string address;
  };

  std::string user;
  std::string privacy2;
  std::string privacy;

  // Reads the record from JSON text; `source` names it in errors. Throws engine::ContentError.
  static ZkPrivacyData Parse(const std::string& text, const std::string& source);

  // Plain, case-sensitive replacement of every occurrence, in this order: "companyName" in the user
  // agreement; then "companyName", "mail", "gameName" and "address" in the privacy policy. The user
  // agreement keeps its other words as written.
  void FillPlaceholders(const Publisher& publisher);
};

// Replaces every occurrence of `word` (not empty) in `text`, left to right; inserted text is not searched
// again.
void ReplaceAll(std::string& text, std::string_view word, std::string_view by);
