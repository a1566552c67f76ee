/*
 * Ties each store name to its flag in BaseZkConstant and switches those flags as a group. The
 * build setting is checked at compile time, while a name given at run time is checked by
 * ApplyStore.
 */
#include "sdk/StoreFlag.h"

#include <array>

#include "sdk/BaseZkConstant.h"

#ifndef TIPTOE_STORE
// A build that does not define the setting counts as "none".
#define TIPTOE_STORE "none"
#endif

namespace {

struct Store {
  std::string_view name;
  bool* flag;  // null for "none"
};

const std::array<Store, 6> kStores = {{
    {"none", nullptr},
    {"oppo", &BaseZkConstant::IS_OPPO_GAME},
    {"vivo", &BaseZkConstant::IS_VIVO_GAME},
    {"mi", &BaseZkConstant::IS_MI_GAME},
    {"huawei", &BaseZkConstant::IS_HUAWEI_GAME},
    {"qq", &BaseZkConstant::IS_QQ_GAME},
}};

// A mistyped -DTIPTOE_STORE should fail the build, not ship a plain build silently.
constexpr bool IsStoreName(std::string_view name) {
  // Keep this list equal to the names in kStores: a name found only here would compile, but
  // ApplyBuildStore would return false for it.
  for (const std::string_view known : {"none", "oppo", "vivo", "mi", "huawei", "qq"}) {
    if (name == known) return true;
  }
  return false;
}
static_assert(IsStoreName(TIPTOE_STORE), "TIPTOE_STORE must be one of none, oppo, vivo, mi, huawei, qq");

}  // namespace

const std::vector<std::string>& StoreNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Store& s : kStores)
      out.emplace_back(s.name);
    return out;
  }();
  return names;
}

bool ApplyStore(const std::string& name) {
  const Store* chosen = nullptr;
  for (const Store& s : kStores) {
    if (s.name == name) chosen = &s;
  }
  // The lookup ends before any flag is written, so an unknown name leaves the earlier store in
  // force.
  if (!chosen) return false;
  for (const Store& s : kStores) {
    if (s.flag) *s.flag = false;
  }
  if (chosen->flag) *chosen->flag = true;
  return true;
}

std::string_view BuildStore() {
  return TIPTOE_STORE;
}

bool ApplyBuildStore() {
  return ApplyStore(std::string(BuildStore()));
}
