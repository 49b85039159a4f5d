#pragma once

#include "game/core/Engine.h"

namespace StringEx {

/// Reads a stored colour: hexadecimal RRGGBB or RRGGBBAA, with or without "#". Anything else is white.
Color ToColor(std::string_view text);

}  // namespace StringEx
