/*
 * Answers questions about item models and checks their content. Lists are ordered by a score added
 * up from main type, rarity and equipment type, while slots and piece elements come from the
 * equipment class. The base class reaches equipment data through `Successes`, which gives null for
 * other models. The content checks throw on the first fault, and the derived ones run the base
 * check before their recipe.
 */
#include "game/items/ItemScriptable.h"

#include <algorithm>

#include "engine/content/Registry.h"
#include "game/items/Consumable_ScriptableObject.h"
#include "game/items/Equipable_ScriptableObject.h"

REGISTER_ASSET(ItemScriptable);
REGISTER_ASSET(Equipable_ScriptableObject);
REGISTER_ASSET(Consumable_ScriptableObject);

namespace {

// Covers only `requireMaterials`; repair and upgrade materials are not looked up here.
void CheckMaterials(const CraftData& recipe) {
    for (const ItemStruct& material : recipe.requireMaterials)
        ItemScriptable::CheckExists(material.itemId);
}

}  // namespace

std::string ItemScriptable::GetEquipableType() const {
    const auto* equipment = Successes<Equipable_ScriptableObject>();
    return equipment ? EnumName(equipment->equipable_type) : EnumName(mainType);
}

int ItemScriptable::GetEquipableTypeinInt() const {
    const auto* equipment = Successes<Equipable_ScriptableObject>();
    return equipment ? int(equipment->equipable_type) : -1;
}

// Rests on the order of `Equipable_type`, where `Hand` to `Sword` are 0 to 3. The test for -1
// keeps out what is not equipment.
bool ItemScriptable::IsWeapon() const {
    const int type = GetEquipableTypeinInt();
    return type != -1 && type <= int(Equipable_type::Sword);
}

// Each part outweighs the ones after it: main types lie 10000 apart, rarity adds at most 4000 and
// the equipment type at most 220. A rare sword scores 40000 + 2000 + 220 = 42220, a legendary
// consumable 34000.
int ItemScriptable::DefaultSortingScore() const {
    return MaintypeSortingScore() + 1000 * int(rarity) + EquipableSortingScore();
}

int ItemScriptable::MaintypeSortingScore() const {
    return mainType == MainType::none ? 0 : 50000 - 10000 * int(mainType);
}

int ItemScriptable::EquipableSortingScore() const {
    using enum Equipable_type;
    static constexpr std::pair<Equipable_type, int> Scores[] = {{Sword, 220},     {Axe, 210},     {Lance, 200},
                                                                {Helm, 160},      {Cuirass, 150}, {Cuisses, 140},
                                                                {Gauntlets, 130}, {Greaves, 120}, {Veil, 110}};
    const int own = GetEquipableTypeinInt();
    for (const auto& [type, score] : Scores)
        if (int(type) == own)
            return score;
    // Equipment missing from the table, such as a bow, sorts after the listed types of its rarity.
    return own == -1 ? 0 : 100;
}

void ItemScriptable::CheckExists(const std::string& id) {
    const auto models = Service<Resources>().LoadAll<ItemScriptable>(Folder);
    if (std::ranges::none_of(models, [&](const ItemModel& model) { return model->itemId == id; }))
        throw std::runtime_error(fmt::format("there is no item \"{}\"", id));
}

void ItemScriptable::CheckContent() {
    if (itemId.empty())
        throw std::runtime_error("an item needs an itemId");
    // Throws when the two are equal: stackable equipment, or anything else that is not stackable.
    if (isMultipleItem == (Successes<Equipable_ScriptableObject>() != nullptr))
        throw std::runtime_error("equipment, and nothing else, must have isMultipleItem: false");
}

int Equipable_ScriptableObject::TargetSlot(bool mainWeaponHeld) const {
    // Armour types share their names with slots, so `Cuirass` gives 3. No slot is called `Sword`
    // or `Axe`, so weapons fall through to the choice below.
    if (const auto slot = ParseEnum<EquipSlotType>(EnumName(equipable_type)))
        return int(*slot);
    return mainWeaponHeld ? EquipmentSlots::SubWeapon : EquipmentSlots::MainWeapon;
}

List<ItemElemental> Equipable_ScriptableObject::PieceElements() const {
    if (elementalStats.empty())
        return List<ItemElemental>::Empty();
    return {{.elementName = element, .ElementalStat = elementalStats}};
}

void Equipable_ScriptableObject::CheckContent() {
    ItemScriptable::CheckContent();
    CheckMaterials(craftData);
}

void Consumable_ScriptableObject::CheckContent() {
    ItemScriptable::CheckContent();
    CheckMaterials(craftData);
}
