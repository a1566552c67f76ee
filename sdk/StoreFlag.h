// The store flag of this build: which store's rules the game follows.
//
// The build setting TIPTOE_STORE (none, oppo, vivo, mi, huawei, qq) names the store; the app applies it
// before the launch scene starts, or, on the desktop, the store named by `--store NAME` instead:
//
//   if (!args.store.empty() ? !ApplyStore(args.store) : !ApplyBuildStore()) { ...report, exit... }
//
// Applying a store clears the other store flags first, so exactly one is set ("none" sets none). Apply
// before anything reads a flag: the build profile (ZkAdParams) is chosen on first use and never again.
// This does not touch IS_ANDROID_NATIVE or the flags of platforms this game is not published on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The store names ApplyStore accepts, in the build setting's spelling.
const std::vector<std::string>& StoreNames();

// Sets the flag of the store `name` (exact, lowercase). False, and nothing changed, for an unknown name.
bool ApplyStore(const std::string& name);

// The build setting's store.
std::string_view BuildStore();

// ApplyStore(BuildStore()).
bool ApplyBuildStore();
