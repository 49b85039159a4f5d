#pragma once

#include "game/core/Singleton.h"
#include "game/items/ItemStruct.h"

class ItemScriptable;
enum class InteractType;

/// Flies reward orbs to the local player, announcing each item as its orb dies out, and plays the effects of gathering.
class GetItemVFXFromPool : public Singleton<GetItemVFXFromPool> {
public:
    /// One orb for the experience, if any was gained, and one for each item in the colour of its rarity.
    void OnGainItemVFX(Vec3 origin, const std::vector<ItemStruct>& ItemCollection, bool GainExp);
    void OnInteractGather(Vec3 position, InteractType type);

private:
    Routine Fly(Vec3 origin, std::string pool, std::shared_ptr<const ItemScriptable> item, int qty);
    Routine ShowGathering(Vec3 position, InteractType type);
};
