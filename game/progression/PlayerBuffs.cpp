/*
 * Answers from the character's data and keeps no state of its own, so the check for broken
 * equipment is worked out anew at each call.
 */
#include "game/progression/PlayerBuffs.h"

#include "engine/content/Registry.h"
#include "game/player/CharacterData.h"
#include "game/player/EquipmentSlots.h"
#include "game/player/PlayerComponents.h"

REGISTER_COMPONENT(PlayerBuffs);

bool PlayerBuffs::IsBrokenWeaponDebuffActive() const {
    return std::ranges::any_of(Player()->CharacterData->Equipments(), [](const auto& worn) {
        const auto& [slot, item] = worn;
        // An empty slot does not count as broken.
        return !EquipmentSlots::IsQuickSlot(slot) && item && item->itemDurability <= 0;
    });
}

Ref<ParticleSystem> PlayerBuffs::_healingVfx() const {
    return Player()->CharacterData->_healingVfx;
}
