// The build profile: the values one store build carries (label configuration name, age rating,
// compliance texts for the splash and the agreements, ad unit identifiers). ZkAdParams chooses one profile
// per process and hands out that record; nothing writes it back.
//
// It is an Object so a profile can be held polymorphically (VivoParams adds the vivo store's identifiers)
// and navigated by the automation driver through ZkAdParams._baseParams. Fields marked "carried" are read
// by no game code; the host holds its own ad configuration.
#pragma once

#include <string>

#include "engine/base/Object.h"
#include "engine/reflect/Declare.h"

class BaseParams : public engine::Object {
  TIPTOE_CLASS(BaseParams)

  BaseParams();
  BaseParams(std::string labelName, int age, std::string company, std::string softCode, std::string beiAnCode,
             std::string ysCompanyName, std::string ysMail, std::string ysAddress, std::string gameName,
             std::string umAppKey, std::string video, std::string inter, std::string banner,
             std::string labelVersion, bool bannerOnTop);

  // Name of the label configuration document ("/label/" + name + ".json").
  std::string labelName;
  // The age rating used when the host is not asked.
  int age = 12;
  // Splash compliance lines: rights holder, software registration number, filing number.
  std::string company;
  std::string softCode;
  std::string beiAnCode;
  // Put into the agreement texts.
  std::string ysCompanyName;
  std::string ysMail;
  std::string ysAddress;
  std::string gameName;
  // Carried.
  std::string umAppKey;
  std::string video;
  std::string inter;
  std::string banner;
  std::string labelVersion;
  bool bannerOnTop = false;
};
