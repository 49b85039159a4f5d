/*
 * Parses the end of an id as an index, turning failures and negatives into 0.
 */
#include "game/account/CharacterHelper.h"

#include "engine/base/Strings.h"

int CharacterHelper::ConvertAprToInt(std::string_view appearanceId) {
    const int index = engine::ParseNumber<int>(appearanceId.substr(appearanceId.rfind('_') + 1)).value_or(0);
    return std::max(index, 0);
}
