/*
 * Finds the kind of a weapon from its item id, and passes it to the animator and then to the
 * current weapon state.
 */
#include "game/player/client/WeaponManager.h"

#include "engine/animation/Animator.h"
#include "game/combat/client/PlayerTavrinStateMachine.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/items/Equipable_type.h"
#include "game/items/ItemScriptable.h"
#include "game/player/PlayerComponents.h"

Equipable_type WeaponManager::EquipableTypeOf(const std::string& modelId) {
    const auto item = modelId.empty() ? nullptr : TavrinsDataBase::Instance()->GetItemDatabyitemID(modelId);
    // An id without an item gives `Hand`; a negative number from the item becomes 0 before the
    // cast.
    return item ? static_cast<Equipable_type>(std::max(item->GetEquipableTypeinInt(), 0)) : Equipable_type::Hand;
}

// A kind whose name `WeaponType` lacks counts as `None`.
void WeaponManager::CheckEquipedWeaponType(const std::string& weaponId, const std::string&) {
    // The two enumerations name the weapons alike, but number them differently.
    currentWeaponType = ParseEnum<WeaponType>(EnumName(EquipableTypeOf(weaponId))).value_or(WeaponType::None);
    Player()->Animator->SetInteger("WEAPONTYPE", static_cast<int>(currentWeaponType));
    // Told last, so that the state finds the new type both in the field and in the animator. There
    // may be no current state yet.
    if (const auto state = Player()->TavrinStateMachine->currentState)
        state->SwitchingCurrentWeaponState();
}
