// EyeState: where a face's eye weight is heading (blend shape 0: 100 shut).
#pragma once

#include <cstdint>

enum class EyeState : std::int32_t { Close = 0, Open = 1 };
