// Start-up and the main loop of the program: the data folder, the content check, the launch scene, then
// frames until the game quits, the frame budget runs out or (under automation) the driver says so.
#pragma once

#include "app/Options.h"

namespace tiptoe {

// Returns the process exit code: 0 after a normal end, 1 for content that does not load, 2 for a bad
// environment (an unusable data folder).
int RunApp(const Options& options);

// What play needs after the renderer is chosen: the animation clock, audio (silent when headless), the UI
// toolkit, physics, and 3D pointer events served by the physics ray cast. Shared with the fuzz harness.
void InstallPlayServices(bool headless);

}  // namespace tiptoe
