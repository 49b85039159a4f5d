#pragma once

#include "game/core/Engine.h"

class ItemScriptable;

enum class ItemCollectionName { None, Shop, Craft };

/// What a character sells, or what it can make.
struct ItemsCollection {
    std::string name;
    ItemCollectionName collectionName = ItemCollectionName::None;
    std::vector<std::shared_ptr<ItemScriptable>> Itemslist;
    FIELDS(name, collectionName, Itemslist)
};

/// The lists of one merchant or blacksmith, whose id is part of the asset's name.
class NPC_Items : public Asset {
public:
    std::vector<std::shared_ptr<ItemsCollection>> items;
    FIELDS(items)

    /// The first asset whose name contains the id; null if there is none.
    static std::shared_ptr<NPC_Items> Of(const std::string& npcID);
    /// The first collection of that kind; null if there is none.
    std::shared_ptr<ItemsCollection> Find(ItemCollectionName kind) const;
};
