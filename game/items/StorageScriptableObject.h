#pragma once

#include "game/items/ItemStruct.h"

/// One level of a character's storage.
struct StorageReward {
    std::string LevelHeader;
    int Level = 0;
    /// The weight that storage takes at this level.
    int weight = 0;
    /// What the level costs.
    List<ItemStruct> RequireItem;

    FIELDS(LevelHeader, Level, weight, RequireItem)
};

class StorageScriptableObject : public Asset {
public:
    std::vector<StorageReward> Storagerewards;
    FIELDS(Storagerewards)
};
