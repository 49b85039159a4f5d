#pragma once

#include "game/core/Engine.h"

class ChestMap;

/// The chest maps of a world.
class ChestManagerScriptable : public Asset {
public:
    std::vector<TemplatePtr> listChestMap;
    FIELDS(listChestMap)

    std::vector<Ref<ChestMap>> listChestMapInstantiate;

    /// Builds the maps, on both sides.
    void Init();
    /// The first one, which all chest work uses; empty if there is none.
    Ref<ChestMap> GetChestMap() const;
};
