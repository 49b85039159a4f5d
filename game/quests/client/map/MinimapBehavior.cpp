/*
 * Takes the local player's object once at start, then on each physics step copies its position but
 * not its rotation; without a target the object stays put.
 */
#include "game/quests/client/map/MinimapBehavior.h"

#include "engine/content/Registry.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/player/PlayerComponents.h"

REGISTER_COMPONENT(MinimapBehavior);

void MinimapBehavior::OnStart() {
    if (const Ref<PlayerComponents> player = LocalPlayer())
        Target = &player->GetObject();
}

void MinimapBehavior::PhysicsUpdate() {
    if (Target)
        GetObject().SetPose(Target->Position() + offset, FromEuler(90, 0, 0));
}
