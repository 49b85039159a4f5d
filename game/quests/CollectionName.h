#pragma once

#include "game/core/Engine.h"

struct CollectionData {
    std::string collectionID;
    std::string collectionName;

    FIELDS(collectionID, collectionName)
};

/// The names under which quests show what they count, where that is not an item: monsters and chests.
class CollectionName : public Asset {
public:
    std::vector<CollectionData> collectionData;
    FIELDS(collectionData)

    /// The first entry with that id, or null.
    const CollectionData* GetCollectionData(const std::string& id) const;
    /// The entry's name, or else the item's, from the client's or the server's item data; or else null.
    Text GetCollectionNameByID(const std::string& id, bool is_local) const;

private:
    mutable OrderedMap<std::string, CollectionData> collectionDataDict;
};
