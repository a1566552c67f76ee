// GameContent: the check the game's start-up makes before its first frame. It loads and validates
// everything the build list reaches (the scenes, and through them prefabs and data assets), checks each
// level template for the parts its play needs (PlayContent::Check), and loads what is read only later —
// the consent templates and agreement texts, the build profiles, the label server settings — so the game
// never starts on half-loaded content and a broken file stops the start-up, not a player on the splash.
//
//   try { GameContent::Check(); } catch (const engine::ContentError& e) { /* report, exit */ }
#pragma once

namespace GameContent {

// Throws engine::ContentError naming every fault found (a level's faults all at once, one per line).
void Check();

}  // namespace GameContent
