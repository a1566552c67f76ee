// ContentCheck: what a level template must hold for its play parts to work, checked before play — each
// drag handle's joint and body part, the authored parts each prop kind uses, a face's blend shapes, the
// water's splash and sound, the goal's tagged body part. The parts never crash on missing pieces (they
// test for them), but a level that lacks one cannot be played as authored; the check names each fault
// with the object's path from the level's root.
//
//   for (const std::string& fault : PlayContent::Check(prefab.root())) Debug::LogError(fault);
//
// It reads authored fields only, so it works on a template as well as on a live instance.
#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace PlayContent {

// Every fault, "<path>: <what is missing>", in hierarchy order; empty for a sound level.
std::vector<std::string> Check(const engine::GameObject& level);

}  // namespace PlayContent
