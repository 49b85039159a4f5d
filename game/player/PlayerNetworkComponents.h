#pragma once

#include "game/player/PlayerElements.h"

class PlayerBuffs;
class PlayerCombatManagers;
class PlayerElemental;
class PlayerOutfits;

/// Holds the player's combat, buff, outfit and element parts, and adds those that only the server and the owner have.
class PlayerNetworkComponents : public PlayerElements {
public:
    Ref<PlayerCombatManagers> Combat;
    Ref<PlayerBuffs> Buff;
    Ref<PlayerOutfits> Outfits;
    Ref<PlayerElemental> Element;

    void PrepareComponents();
    void ServerInitialized();
    /// For another player's object on a client.
    void ObserverInitialized();

private:
    void FindParts();
};
