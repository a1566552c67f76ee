/*
 * Builds a profile record in one of two ways, from the field defaults or from a full list of
 * values, and registers the fields under their own names. No value is checked here, so a profile
 * holds exactly what its constructor call lists.
 */
#include "sdk/BaseParams.h"

#include <utility>

#include "engine/reflect/Class.h"

// Strings stay empty, bannerOnTop stays false and age stays 12, from the defaults at the field
// declarations.
BaseParams::BaseParams() : engine::Object("BaseParams") {}

// Twelve strings follow age in a row, so two swapped arguments still compile; check the order
// against the field names. Each is taken by value and moved, which spares a second copy.
BaseParams::BaseParams(std::string labelName, int age, std::string company, std::string softCode,
                       std::string beiAnCode, std::string ysCompanyName, std::string ysMail,
                       std::string ysAddress, std::string gameName, std::string umAppKey, std::string video,
                       std::string inter, std::string banner, std::string labelVersion, bool bannerOnTop)
    : engine::Object("BaseParams"),
      labelName(std::move(labelName)),
      age(age),
      company(std::move(company)),
      softCode(std::move(softCode)),
      beiAnCode(std::move(beiAnCode)),
      ysCompanyName(std::move(ysCompanyName)),
      ysMail(std::move(ysMail)),
      ysAddress(std::move(ysAddress)),
      gameName(std::move(gameName)),
      umAppKey(std::move(umAppKey)),
      video(std::move(video)),
      inter(std::move(inter)),
      banner(std::move(banner)),
      labelVersion(std::move(labelVersion)),
      bannerOnTop(bannerOnTop) {}

TIPTOE_REFLECT(BaseParams, void) {
  t.field("labelName", &BaseParams::labelName);
  t.field("age", &BaseParams::age);
  t.field("company", &BaseParams::company);
  t.field("softCode", &BaseParams::softCode);
  t.field("beiAnCode", &BaseParams::beiAnCode);
  t.field("ysCompanyName", &BaseParams::ysCompanyName);
  t.field("ysMail", &BaseParams::ysMail);
  t.field("ysAddress", &BaseParams::ysAddress);
  t.field("gameName", &BaseParams::gameName);
  t.field("umAppKey", &BaseParams::umAppKey);
  t.field("video", &BaseParams::video);
  t.field("inter", &BaseParams::inter);
  t.field("banner", &BaseParams::banner);
  t.field("labelVersion", &BaseParams::labelVersion);
  t.field("bannerOnTop", &BaseParams::bannerOnTop);
}
