// FaceState: where a face's expression weight is heading (blend shape 1: 100 the `Jing` expression).
#pragma once

#include <cstdint>

enum class FaceState : std::int32_t { No = 0, Jing = 1 };
