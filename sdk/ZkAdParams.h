// ZkAdParams: the build profile of this process, chosen once.
//
// The first getAdParams() picks the vivo profile if BaseZkConstant::IS_VIVO_GAME is set, else the default
// profile, reads it from its settings file under assets/config/ and keeps it in _baseParams; every later
// call returns that same record, whatever the flags say by then. Set the store flag first (ApplyStore).
//
//   const BaseParams& profile = ZkAdParams::getAdParams();
//   if (const auto* vivo = dynamic_cast<const VivoParams*>(&profile)) { ... }
//
// A profile file is {"type": "BaseParams" | "VivoParams", …fields} read through the type registry. Label
// names must be lowercase letters, digits and underscores; in a vivo profile every ad unit identifier that
// is given must be 32 lowercase hexadecimal digits. A file that breaks any of this is refused with a
// ContentError naming the file and the JSON pointer: a store build with a broken profile must not start
// (the app should call CheckProfiles() at start-up, so it fails before the launch scene, not on the splash).
//
// Main thread only. Tests reset the choice with `ZkAdParams::_baseParams.reset()`.
#pragma once

#include <memory>
#include <string>

#include "engine/reflect/Declare.h"
#include "sdk/BaseParams.h"

struct ZkAdParams {
  TIPTOE_RECORD(ZkAdParams)

  static constexpr const char* kDefaultProfilePath = "config/profile_default.json";
  static constexpr const char* kVivoProfilePath = "config/profile_vivo.json";

  // The chosen profile; none until the first getAdParams().
  static inline std::unique_ptr<BaseParams> _baseParams;

  // The build profile (see above). Throws engine::ContentError, after logging it, if the profile file is
  // missing or malformed; the choice then stays open.
  static BaseParams& getAdParams();

  // Reads both profile files and throws engine::ContentError at the first problem; chooses nothing.
  static void CheckProfiles();
};

// Reads the profile at `path` (relative to the content folder) as a VivoParams if `type` is that class,
// else as a BaseParams; the file must name that class in its "type" member. Throws engine::ContentError.
std::unique_ptr<BaseParams> LoadProfile(const std::string& path, const engine::TypeInfo& type);
