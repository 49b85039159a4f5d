#pragma once

#include <string_view>

namespace CharacterHelper {

/// The mesh index that an appearance id ends in, after its last underscore. An id without one gives 0.
int ConvertAprToInt(std::string_view appearanceId);

}  // namespace CharacterHelper
