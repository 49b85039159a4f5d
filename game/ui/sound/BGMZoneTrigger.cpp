/*
 * Asks every frame whether the local player is in the zone, and tells the music manager only when
 * the answer changes. `playerInside` keeps the last answer, which also picks the radius of the
 * next test.
 */
#include "game/ui/sound/BGMZoneTrigger.h"

#include <algorithm>

#include "engine/content/Registry.h"
#include "engine/physics/Physics.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/player/PlayerComponents.h"
#include "game/ui/sound/BGMManager.h"
#include "game/ui/sound/TavrinsSoundManager.h"

REGISTER_COMPONENT(BGMZoneTrigger);

void BGMZoneTrigger::Update() {
    const Ref<PlayerComponents> player = LocalPlayer();
    if (!player)
        return;
    // Wider on the way out, so that pacing along the edge does not keep changing the music.
    const bool inside = Reaches(player->Position(), playerInside ? 3 : 0.5f);
    // Compares and stores in one step. Two units from the edge, a player who was outside stays
    // outside at radius 0.5, and one who was inside stays inside at 3.
    if (inside == std::exchange(playerInside, inside))
        return;
    if (inside)
        SystemSound()->soundBGM->PlayerInTriggerArea(BGM_This_Zone);
    else
        SystemSound()->soundBGM->PlayerOutTriggerArea();
}

// The sphere may touch other colliders on the same layer, so each hit is matched to this very
// object.
bool BGMZoneTrigger::Reaches(Vec3 point, float radius) const {
    return std::ranges::any_of(Physics::OverlapSphere(point, radius, LayerMask::Of(GetObject().Layer())),
                               [&](const Ref<Collider>& found) { return &found->GetObject() == &GetObject(); });
}
