/*
 * Plain data for the elemental side of equipment: an element, a buff and a list of typed amounts
 * that PlayerElementalStruct adds or subtracts by type.
 */
#pragma once

#include "game/combat/Element.h"
#include "game/core/Engine.h"

struct ElementalData {
    static constexpr bool HasNullFlag = true;

    ElementStatType type = ElementStatType::DMG;
    float value = 0;

    FIELDS(type, value)
};

/// One element that a piece of equipment carries.
struct ItemElemental {
    static constexpr bool HasNullFlag = true;

    Element elementName = Element::NONE;
    ElementalBuff buffName = ElementalBuff::none;
    List<ElementalData> ElementalStat;

    FIELDS(elementName, buffName, ElementalStat)
};
