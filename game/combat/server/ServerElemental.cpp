/*
 * Keeps each player's table of elemental values in step with the equipment, and hands out the
 * behaviour that belongs to an element. Loading rebuilds the table from what is worn; later
 * changes add or remove one item at a time.
 */
#include "game/combat/server/ServerElemental.h"

#include "game/combat/PlayerElemental.h"
#include "game/combat/TavrinElementalData.h"
#include "game/player/CharacterData.h"
#include "game/player/EquipmentSlots.h"
#include "game/player/PlayerComponents.h"

namespace {

// Does nothing for an empty item, such as a guid that is not in the bag, and skips elements that
// the table has no row for.
void ApplyItem(PlayerElemental& table, const ItemPtr& item, StatModifyOperation op) {
    if (!item)
        return;
    for (const ItemElemental& elemental : item->itemElemental)
        if (PlayerElementalStruct* row = table.PlayerElementalStruct.Find(elemental.elementName))
            row->UpdateElementStat(elemental, op);
}

}  // namespace

void ServerElemental::OnCreate() {
    behaviours = AddComponent<TavrinElementalData>();
}

const BaseElemental* ServerElemental::BehaviourOf(Element element) const {
    // The dictionary keeps ownership; callers check for null, the answer for an element without a
    // behaviour.
    return behaviours->ElementalDictionary.Get(element).get();
}

void ServerElemental::UpdatePlayerElement(PlayerElemental& elemental, StatModifyOperation op, const std::string& guid) {
    ApplyItem(elemental, elemental.Player()->CharacterData->ItemInServerbBag.Get(guid), op);
}

void ServerElemental::LoadPlayerElement(const CharacterData& characterData) {
    PlayerElemental& table = *characterData.Player()->Elemental();
    // Each row is reset before anything is added, or loading twice would count the same equipment
    // twice.
    for (auto& [element, row] : table.PlayerElementalStruct)
        row = {.elementName = element};
    for (const auto& [slot, item] : characterData.Equipments())
        if (EquipmentSlots::GivesBonuses(slot))
            ApplyItem(table, item, StatModifyOperation::Add);
}
