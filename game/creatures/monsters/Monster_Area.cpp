/*
 * Shows or hides a patch of ground through its renderer alone, while the trigger callbacks keep
 * the list of players on it up to date on the server, whether the patch is shown or not.
 */
#include "engine/physics/Collider.h"
#include "engine/physics/TriggerListener.h"
#include "engine/render/MeshRenderer.h"
#include "game/creatures/monsters/MonsterRegistration.h"
#include "game/player/PlayerComponents.h"

/// A marked patch of ground that belongs to a monster, and lists the players on it.
class Monster_Area : public Component, public TriggerListener {
public:
    Ref<ParticleSystem> particle;
    Ref<Monster_Base> owner;
    FIELDS(particle, owner)
    OPERATIONS(Activate, Deactivate)

    std::vector<Ref<PlayerComponents>> playersInZone;

    void Activate() { renderer->SetEnabled(true); }
    void Deactivate() { renderer->SetEnabled(false); }

private:
    void OnCreate() override { renderer = GetComponent<MeshRenderer>(); }

    void OnTriggerEnter(Collider& other) override {
        const auto player = other.GetComponent<PlayerComponents>();
        // The search keeps a player from being listed twice when enter is reported again.
        if (App().IsServer() && player && !std::ranges::count(playersInZone, player))
            playersInZone.push_back(player);
    }

    // Whatever is not a player gives an empty reference, which `OnTriggerEnter` never lists, so
    // nothing is erased for it.
    void OnTriggerExit(Collider& other) override { std::erase(playersInZone, other.GetComponent<PlayerComponents>()); }

    Ref<MeshRenderer> renderer;
};

REGISTER_COMPONENT(Monster_Area);
