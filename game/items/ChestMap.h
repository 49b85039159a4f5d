#pragma once

#include "game/core/Engine.h"

class InteractChest;

/// The chests of a world. A chest's id is its object's name, which both sides derive from these lists.
class ChestMap : public Component {
public:
    /// Always active.
    std::vector<Ref<InteractChest>> chestData;
    /// A share of these is active at any time.
    std::vector<Ref<InteractChest>> chestDataRandomActive;
    /// Handled by the client alone; they keep their names.
    std::vector<Ref<InteractChest>> chestOffline;
    FIELDS(chestData, chestDataRandomActive, chestOffline)

    /// That of the running world; empty if it has none.
    static Ref<ChestMap> Current();

    void SetChestID();
    /// The always active chests, then the random ones.
    std::vector<Ref<InteractChest>> WorldChests() const;
    Ref<InteractChest> GetChest(std::string_view chestID) const;
    Ref<InteractChest> GetChestOffline(std::string_view chestID) const;

private:
    void OnCreate() override { SetChestID(); }
};
