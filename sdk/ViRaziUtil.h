// ViRaziUtil: the answers of the remote label configuration — is switch X on (gGB), what number does
// setting X hold (gGN). A component, one per process, kept across scene loads: Instance() makes the scene
// object "_ViRaziUtil" carrying it when none is alive.
//
//   if (ViRaziUtil::Instance().gGB("show_more")) ...
//   int n = ViRaziUtil::Instance().gGN("retry_count", 3);
//
// This class only answers; it fetches nothing. The label download decides which switch set applies to
// the player's region and hands the result over:
//   SetSwitches(set)  the switch set in force, switch name → value; a switch is on when its value is 1.
//                     Until the first call (the decision not yet made) every switch reads false.
//   SetValues(values) the settings ("selfswitch"), name → decimal text; until then gGN gives its default.
// Each call replaces what an earlier one gave. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/base/Object.h"
#include "engine/reflect/Declare.h"
#include "engine/scene/Component.h"

class ViRaziUtilLoader;

class ViRaziUtil : public engine::Behaviour {
  TIPTOE_CLASS(ViRaziUtil)
 public:
  ViRaziUtil();
  ~ViRaziUtil() override;

  // The live instance; creates "_ViRaziUtil" first when there is none.
  static ViRaziUtil& Instance();
  // Destroys the instance with every switch and setting (tests).
  static void ResetForTest();

  // Whether the switch is on; logs the name, ":::" and "True" or "False".
  bool gGB(const std::string& labelName);
  // The setting as a decimal integer; defaultValue when absent. A setting that is not a decimal integer
  // is logged as an error and gives defaultValue.
  int gGN(const std::string& LabelName, int defaultValue);

  void SetSwitches(std::map<std::string, int> switches);
  void SetValues(std::map<std::string, std::string> values);

  // Starts the download of the label configuration `labelName` (and the region lookup); the answers
  // arrive over the next frames and replace the switches and settings.
  void initLabel(const std::string& labelName);
  void reGetLabelConfig();

  // The switch set in force and the settings, as last handed over.
  std::map<std::string, int> _switches;
  std::map<std::string, std::string> _selfValue;

  // Stored by the component when it is created (the first one alive). The automation driver's
  // "ViRaziUtil.Instance".
  static inline engine::Ref<ViRaziUtil> s_instance;

 protected:
  void Awake() override;

 private:
  // The download, made on first use.
  ViRaziUtilLoader& Loader();

  std::unique_ptr<ViRaziUtilLoader> loader_;
};
