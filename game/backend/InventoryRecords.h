/*
 * Describes the JSON for a character's items and equipment, and groups the changes that are sent
 * when a player leaves. Stacks are changed by amounts to add or remove, while unique pieces are
 * created, updated and deleted one by one with their forging level, durability and lock. A
 * creation names an item by its master id. Once the row exists, its own id identifies it.
 */
#pragma once

#include "game/backend/JSONResponse.h"

/// One inventory row: a stack, a unique piece or the coins.
struct JSONItem {
    static constexpr bool HasNullFlag = true;

    Text model_id;
    Text item_id;  ///< The row's id, which is the item's GUID; empty until the backend has made the row.
    int amount = 0;
    float durability = 0;
    int forging_level = 0;
    bool is_locked = false;

    void Fields(auto&& field) {
        field("model_id", model_id);
        field("_id", item_id);
        // The amount travels as "quantity" in the item records here, so the member's name must not
        // be taken for the key.
        field("quantity", amount);
        field("durability", durability);
        field("forging_level", forging_level);
        field("is_locked", is_locked);
    }
};

struct JSONCharacterInventory {
    List<JSONItem> item_list;

    void Fields(auto&& field) { field("items", item_list); }
};

struct JSONLoadInventory {
    bool status = false;
    std::optional<JSONCharacterInventory> data;

    FIELDS(status, data)
};

// Serves both the creations and the detail request. After a creation, `guid` is where the new
// row's id is found.
struct JSONLoadItemDetail {
    struct ItemDetail {
        Text guid;
        Text model_id;
        int quantity = 0;
        int forging_level = 0;
        float durability = 0;
        bool is_locked = false;

        void Fields(auto&& field) {
            field("_id", guid);
            field("model_id", model_id);
            field("quantity", quantity);
            field("forging_level", forging_level);
            field("durability", durability);
            field("is_locked", is_locked);
        }
    };

    bool status = false;
    // May be absent, so check it before reading the new row's id. The creations hand over failed
    // replies as well.
    std::optional<ItemDetail> data;

    FIELDS(status, data)
};

struct JSONCreateItem {
    Text character_id;
    // The master id from the item master data, not the `model_id` that the game uses.
    Text item_master_id;
    int amount = 0;

    void Fields(auto&& field) {
        field("character_id", character_id);
        field("item_master_id", item_master_id);
        field("quantity", amount);
    }
};

struct JSONItemUpdate {
    Text item_id;
    // A difference, not the new total: to bring a stack from 7 to 10, send 3 with "add"; to bring
    // it from 10 to 7, send 3 with "remove".
    int amount = 0;  ///< How many to add or to remove.

    void Fields(auto&& field) {
        field("item_id", item_id);
        field("quantity", amount);
    }
};

// One `type` applies to all the entries, so additions and removals need two records. The
// character's id is passed separately to UpdateItemInventory.
struct JSONUpdateInventory {
    Text type;  ///< "add" or "remove".
    std::vector<JSONItemUpdate> items;

    FIELDS(type, items)
};

// Carries the master id and the model id together, unlike JSONCreateItem, which has only the
// master id.
struct JSONCreateUniqueItem {
    Text character_id;
    Text item_master_id;
    Text model_id;
    int amount = 0;
    int forging_level = 0;
    float durability = 0;
    bool is_locked = false;

    void Fields(auto&& field) {
        field("character_id", character_id);
        field("item_master_id", item_master_id);
        field("model_id", model_id);
        field("quantity", amount);
        field("forging_level", forging_level);
        field("durability", durability);
        field("is_locked", is_locked);
    }
};

// Addresses an existing row by `item_id`, so a piece must have been created and have its id before
// it can be updated.
struct JSONUpdateUniqueItem {
    Text character_id;
    Text item_id;
    int amount = 0;
    int forging_level = 0;
    float durability = 0;
    bool is_locked = false;

    void Fields(auto&& field) {
        field("character_id", character_id);
        field("item_id", item_id);
        field("quantity", amount);
        field("forging_level", forging_level);
        field("durability", durability);
        field("is_locked", is_locked);
    }
};

/// Replaces everything that a character has equipped.
struct JSONUpdateEquipment {
    struct EquipmentData {
        Text slot;
        Text item_id;

        FIELDS(slot, item_id)
    };

    Text character_id;
    int current_preset = 0;
    // Since the request replaces everything, a slot left out here doesn't keep its item. Send the
    // full set even when one slot changes.
    std::vector<EquipmentData> equipment_preset;

    FIELDS(character_id, current_preset, equipment_preset)
};

struct JSONEquipmentSlot {
    static constexpr bool HasNullFlag = true;

    Text type_data;  ///< "left_weapon", "helmet" and so on.
    Text item_id;

    void Fields(auto&& field) {
        field("slot", type_data);
        field("item_id", item_id);
    }
};

struct JSONCharacterEquipment {
    static constexpr bool HasNullFlag = true;

    Text loadout_name;
    List<JSONEquipmentSlot> item = List<JSONEquipmentSlot>::Empty();

    void Fields(auto&& field) {
        field("preset_name", loadout_name);
        field("item", item);
    }
};

/// The changes to stacks that the save on leave sends.
struct MultiplyItem {
    std::vector<JSONCreateItem> itemCreate;
    // The type is set in advance here and below, so code that collects changes only fills `items`.
    // An entry put into the wrong one of the two turns a gain into a loss.
    JSONUpdateInventory itemAdd = {.type = "add"};
    JSONUpdateInventory itemRemove = {.type = "remove"};
};

/// The changes to unique pieces that the save on leave sends.
struct SingleItem {
    std::vector<JSONCreateUniqueItem> uniqueCreate;
    std::vector<JSONUpdateUniqueItem> uniqueUpdate;
    // Ids are enough here, because DeleteUniqueItemData takes just the character's id and the
    // row's id.
    std::vector<Text> uniqueDelete;  ///< Row ids.
};
