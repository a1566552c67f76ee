// The vivo store's build profile: the common profile plus six more ad unit identifiers of that store.
#pragma once

#include <string>

#include "sdk/BaseParams.h"

class VivoParams : public BaseParams {
  TIPTOE_CLASS(VivoParams)

  VivoParams();
  VivoParams(std::string labelName, int age, std::string company, std::string softCode, std::string beiAnCode,
             std::string ysCompanyName, std::string ysMail, std::string ysAddress, std::string gameName,
             std::string umAppKey, std::string video, std::string inter, std::string banner,
             std::string labelVersion, bool bannerOnTop, std::string custom1, std::string custom2,
             std::string customBanner, std::string nativeIcon, std::string boxBanner, std::string boxPortal);

  std::string custom1;
  std::string custom2;
  std::string custom_banner;
  std::string native_icon;
  std::string boxBanner;
  std::string boxPortal;
};
