// Species: whether a prop is a creature that a wake-up reaches. Only `biology` props play their wake-up
// show when another creature in the room wakes.
#pragma once

#include <cstdint>

enum class Species : std::int32_t { None = 0, biology = 1, Nobiology = 2 };
