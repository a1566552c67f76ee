// The inspector's commands: find objects, read and write fields, call operations — all through the type
// registry, so every registered field and operation is reachable by its name and nothing else is.
//
//   find  {"name": "LevelMgr"}                                        → [{"id", "name", "path", …}]
//   get   {"component": "LevelMgr", "field": "levelDatas.0.IsLock"}   → true
//   set   {"component": "SettingMgr", "field": "Data.Level", "value": 2}
//   call  {"component": "LevelMgr", "method": "TurnLevel", "args": [2]}
//
// `call` also accepts a `field` path that leads to the object whose operation is called (a panel owned by
// a manager, say). A `set` that fails leaves the value as it was: a value read half-way (a list whose
// third element has the wrong kind) is put back.
#pragma once

#include "app/automation/Request.h"

namespace tiptoe::automation {

Json FindCommand(const Request& request);
Json GetCommand(const Request& request);
Json SetCommand(const Request& request);
Json CallCommand(const Request& request);

}  // namespace tiptoe::automation
