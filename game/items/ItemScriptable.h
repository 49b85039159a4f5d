#pragma once

#include "game/items/ItemStruct.h"

enum class MainType { none, Equipable, Consumable, Misc, Rune };
enum class Rarity { Common, Uncommon, Rare, Epic, Legendary };

/// What an item model is. Materials, runes and the coins are plain assets of this class.
class ItemScriptable : public Asset {
public:
    static constexpr const char* Folder = "ItemScriptableObject";

    /// Its first letter tells the kind: W weapon, E armour, C consumable, M material, R rune.
    std::string itemId;
    /// The backend's id of the model; filled on the server only.
    Text item_master_id;
    std::string itemName;
    std::string description;
    std::string shortDescription;
    std::string imagePath;
    /// Stackable. Otherwise every piece is an entry of its own.
    bool isMultipleItem = true;
    /// Whether a player may sell it.
    bool isPurchaseable = true;
    bool isDiscardable = true;
    bool isCraftable = false;
    int buyPrice = 0;
    int sellPrice = 0;
    MainType mainType = MainType::none;
    Rarity rarity = Rarity::Common;
    float weight = 0;

    FIELDS(itemId, itemName, description, shortDescription, imagePath, isMultipleItem, isPurchaseable, isDiscardable,
           isCraftable, buyPrice, sellPrice, mainType, rarity, weight)

    /// This model as a `T`, or null if it is not one.
    template <class T>
    const T* Successes() const {
        return dynamic_cast<const T*>(this);
    }

    /// The name of its `Equipable_type`, or of its main type if it is not equipment.
    std::string GetEquipableType() const;
    /// -1 if it is not equipment.
    int GetEquipableTypeinInt() const;
    /// Bare hands, axe, lance or sword.
    bool IsWeapon() const;

    /// Its place in item lists, larger first.
    int DefaultSortingScore() const;
    int MaintypeSortingScore() const;
    int EquipableSortingScore() const;

    /// For content checks: throws unless a packaged model has that id.
    static void CheckExists(const std::string& id);
    void CheckContent() override;
};

using ItemModel = std::shared_ptr<ItemScriptable>;
