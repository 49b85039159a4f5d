#include "engine/content/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/TriggerListener.h"
#include "game/creatures/CreatureLayers.h"
#include "game/creatures/behaviour/MonsterZoneManager.h"
#include "game/player/PlayerComponents.h"

/// The volume of one zone, on the server. The first player to enter switches the zone on, and a check
/// every half minute switches it off once nobody is left.
class MonsterZoneTrigger : public Component, public TriggerListener {
public:
    bool NPCZone = false;
    /// Counted from 1.
    int ZoneNumber = 0;
    FIELDS(NPCZone, ZoneNumber)

private:
    static constexpr float CheckInterval = 30;

    void OnCreate() override {
        if (!App().IsServer())
            GetObject().Destroy();
    }

    void OnStart() override {
        CallEvery("RoutineCheck", CheckInterval, CheckInterval, [this] { RoutineCheck(); });
    }

    void OnTriggerEnter(Collider& other) override {
        if (!App().IsServer() || other.Layer() != PlayerLayer || !other.GetComponent<PlayerComponents>())
            return;
        players.emplace_back(other);
        if (!active)
            Switch(true);
    }

    // This also comes for a player who leaves the game.
    void OnTriggerExit(Collider& other) override { std::erase(players, Ref(other)); }

    void RoutineCheck() {
        if (active && players.empty())
            Switch(false);
    }

    void Switch(bool on) {
        active = on;
        if (NPCZone)
            MonsterZoneManager::Instance()->setNPCZoneStatus(on, ZoneNumber);
        else
            MonsterZoneManager::Instance()->SetZoneStatus(on, ZoneNumber);
    }

    std::vector<Ref<Collider>> players;
    bool active = false;
};

REGISTER_COMPONENT(MonsterZoneTrigger);
