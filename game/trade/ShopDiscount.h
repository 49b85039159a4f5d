#pragma once

#include "game/player/CharacterData.h"
#include "game/progression/GeneralProficiency.h"

/// In percent, from the character's purchase proficiency.
inline float ShopDiscountRate(const CharacterData& character) {
    const auto purchase =
        std::dynamic_pointer_cast<PurchaseProficiency>(character._characterProficiencies.Get(Proficiency::Purchase));
    return purchase ? purchase->_itemDiscountrate : 0;
}

/// The coins that a shop takes off that total. The window shows the very figure that the server grants.
inline int ProficiencyShopItemDiscount(float rate, int totalPrice) {
    return std::clamp(RoundToInt(rate * 0.01f * static_cast<float>(totalPrice)), 0, std::max(totalPrice, 0));
}
