#pragma once

#include "game/combat/ItemElemental.h"
#include "game/items/CraftData.h"
#include "game/items/EquipSlotType.h"
#include "game/items/Equipable_type.h"
#include "game/items/ItemEffect.h"
#include "game/items/ItemScriptable.h"
#include "game/progression/OperationType.h"

/// One bonus of a new, unrefined piece.
struct ItemStatus {
    Stat statusKeys = Stat::STR;
    OperationType Type = OperationType::FLAT_ADD;
    float value = 0;

    FIELDS(statusKeys, Type, value)
};

/// A model of a weapon or a piece of armour.
class Equipable_ScriptableObject : public ItemScriptable {
public:
    Equipable_type equipable_type = Equipable_type::Hand;
    Element element = Element::NONE;
    /// How strongly its pieces carry that element; most carry none.
    List<ElementalData> elementalStats;
    float maxDurability = 100;
    std::vector<ItemStatus> Status;
    std::vector<ItemEffect> Effects;
    CraftData craftData;

    FIELDS_WITH_BASE(ItemScriptable, equipable_type, element, elementalStats, maxDurability, Status, Effects, craftData)

    /// The slot named like its type, or for a weapon the first free one of the two, else the second.
    int TargetSlot(bool mainWeaponHeld) const;

    /// The element entries of each of its pieces.
    List<ItemElemental> PieceElements() const;

    void CheckContent() override;
};
