#pragma once

#include "game/core/Singleton.h"

namespace engine {
class Collider;
}

class PlayerCombatStateController;
class PlayerComponents;

/// The root of the client's in-world managers. It holds the local player, and starts the managers and
/// that player's parts when the character record arrives.
class LocalClientGameManagers : public Singleton<LocalClientGameManagers> {
public:
    Ref<PlayerComponents> Player;
    /// The copy of `combatStateTemplate` under the local player.
    Ref<PlayerCombatStateController> CombatStateController;

    TemplatePtr combatStateTemplate;
    FIELDS(combatStateTemplate)

    /// Runs before the record is loaded, which updates these managers' windows.
    void InitializedGame();
    /// Runs after the record is loaded; its last step lifts the loading screen.
    void InitializedPlayer();
};

/// This client's own player; empty outside the world.
Ref<PlayerComponents> LocalPlayer();
/// Whether a collider is this client's own player, rather than another player or one of the player's parts.
bool IsLocalPlayer(const Collider& collider);
