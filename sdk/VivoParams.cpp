/*
 * Fills in and registers the vivo build profile: the common values go to BaseParams, the six extra
 * ones stay here. LoadProfile starts from the empty constructor and lets the settings reader set
 * the fields through the registrations below.
 */
#include "sdk/VivoParams.h"

#include <utility>

#include "engine/reflect/Class.h"

VivoParams::VivoParams() {
  set_name("VivoParams");
}

// Nearly all parameters are strings, so two swapped arguments still compile; keep the order in
// step with the header. In the initialisers the name inside the parentheses is the parameter,
// which hides the field of the same name.
VivoParams::VivoParams(std::string labelName, int age, std::string company, std::string softCode,
                       std::string beiAnCode, std::string ysCompanyName, std::string ysMail,
                       std::string ysAddress, std::string gameName, std::string umAppKey, std::string video,
                       std::string inter, std::string banner, std::string labelVersion, bool bannerOnTop,
                       std::string custom1, std::string custom2, std::string customBanner,
                       std::string nativeIcon, std::string boxBanner, std::string boxPortal)
    : BaseParams(std::move(labelName), age, std::move(company), std::move(softCode), std::move(beiAnCode),
                 std::move(ysCompanyName), std::move(ysMail), std::move(ysAddress), std::move(gameName),
                 std::move(umAppKey), std::move(video), std::move(inter), std::move(banner),
                 std::move(labelVersion), bannerOnTop),
      custom1(std::move(custom1)),
      custom2(std::move(custom2)),
      custom_banner(std::move(customBanner)),
      native_icon(std::move(nativeIcon)),
      boxBanner(std::move(boxBanner)),
      boxPortal(std::move(boxPortal)) {
  set_name("VivoParams");
}

// CheckForms repeats these quoted names in its error locations, so rename a field in both places.
TIPTOE_REFLECT(VivoParams, BaseParams) {
  t.field("custom1", &VivoParams::custom1);
  t.field("custom2", &VivoParams::custom2);
  t.field("custom_banner", &VivoParams::custom_banner);
  t.field("native_icon", &VivoParams::native_icon);
  t.field("boxBanner", &VivoParams::boxBanner);
  t.field("boxPortal", &VivoParams::boxPortal);
}
