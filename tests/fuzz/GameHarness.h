// The real game for fuzz targets: started headless once per process, as `tiptoe --automation` starts it
// (content checked, launch scene, game scene), with its preference store in a temporary folder, and
// driven through the automation driver.
#pragma once

#include "app/automation/Driver.h"

namespace fuzz {

// The driver of the running game; the game is started on first use and has run two frames.
tiptoe::automation::Driver& Game();

// Undoes what an input may have asked for that would end or stall later inputs (a quit).
void Recover();

}  // namespace fuzz
