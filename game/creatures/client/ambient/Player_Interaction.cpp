/*
 * Searches for NPC colliders around the player each frame and compares them with those of the
 * frame before, so that news goes out only for colliders that came or went.
 */
#include "game/creatures/client/ambient/Player_Interaction.h"

#include "engine/content/Registry.h"
#include "engine/physics/Physics.h"
#include "game/creatures/client/ambient/NPC_IKManager.h"

REGISTER_COMPONENT(Player_Interaction);

namespace {

/// Tells those who are among `these` but not among `others`.
void Tell(const std::vector<Ref<Collider>>& these, const std::vector<Ref<Collider>>& others,
          void (NPC_IKManager::*news)()) {
    // A collider kept from the last frame may be gone by now, hence the null test.
    for (const Ref<Collider>& collider : these)
        if (collider && !std::ranges::count(others, collider))
            if (const auto onlooker = collider->GetComponent<NPC_IKManager>())
                (*onlooker.*news)();
}

}  // namespace

void Player_Interaction::Update() {
    auto found = Physics::OverlapSphere(Position(), detectionRadius, Layers::Mask({"NPC"}));
    Tell(found, objectsInSphere, &NPC_IKManager::ActivateLookingPlayer);
    Tell(objectsInSphere, found, &NPC_IKManager::DeactivateLookingPlayer);
    // Comes last, because both comparisons need the old list.
    objectsInSphere = std::move(found);
}
