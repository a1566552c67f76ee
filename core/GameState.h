// GameState: the screens and phases of play that GameMgr::ChangeGameState switches between. The state
// itself is not stored; IsGameOver of GameMgr is its only lasting trace.
#pragma once

#include <cstdint>

enum class GameState : std::int32_t {
  Start = 0,    // the current level is loaded fresh and the start panel shows
  Gaming = 1,   // play runs on the game panel
  Lose = 2,     // lost; the game-over panel follows after one second
  Win = 3,      // won; the victory panel follows after one second
  ReStart = 4,  // revive: the level is loaded again without the prop that filled the meter, play runs
  Level = 5,    // the level list
  Loading = 6,  // the title screen
};
