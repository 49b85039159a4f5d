#pragma once

#include "engine/animation/Animator.h"
#include "engine/behaviour/BehaviourTree.h"
#include "engine/netcode/NetworkServer.h"
#include "engine/scene/World.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/player/CharacterData.h"
#include "game/progression/PlayerStat.h"
#include "tests/game/support/GameTest.h"

/// The world with one player in it, whom nothing can kill.
class CreatureTest : public GameTest {
protected:
    static constexpr float PlentyOfHealth = 100000;
    /// Level ground where only peaceful animals live.
    static inline const Vec3 Meadow{695, 29.1f, 660};

    CreatureTest() {
        Stats().SetMaxHP(PlentyOfHealth);
        Stats().SetHP(PlentyOfHealth);
    }

    PlayerStat& Stats() { return *OnServer(ada)->CharacterData->PlayerStat; }

    /// A monster of no zone, which has started.
    Ref<Monster_Base> Spawn(const std::string& kind, Vec3 position, float yaw = 0) {
        const auto monster = Instantiate<Monster_Base>(kind, {.position = position, .rotation = FromEuler(0, yaw, 0)});
        Service<NetworkServer>().Spawn(monster->GetObject());
        Wait(0.2f);
        return monster;
    }

    /// The world's own monsters of one kind, awake or not.
    static std::vector<Ref<Monster_Base>> Placed(const std::string& id) {
        auto all = Service<World>().FindComponents<Monster_Base>(Inactive::Include);
        std::erase_if(all, [&](const Ref<Monster_Base>& monster) { return monster->base_data->ID != id; });
        return all;
    }

    /// A client's copy. Use it inside that client's `Run`.
    static Ref<Monster_Base> CopyOf(TestClient& client, Ref<Monster_Base> monster) {
        const std::string name = monster->GetObject().Name();
        return client.Run([&] {
            const Ref<Object> copy = Service<World>().FindObject(name);
            return copy ? copy->GetComponent<Monster_Base>() : nullptr;
        });
    }

    /// Gives a monster numbers of its own, for the test to change.
    static MonsterScriptable& OwnData(Monster_Base& monster) {
        monster.base_data = std::make_shared<MonsterScriptable>(*monster.base_data);
        return *monster.base_data;
    }

    void Hit(IMonster& monster, float damage, float poise = 0) {
        monster.TakeDamage(damage, OnServer(ada)->Owner(), poise, false, false);
    }

    /// The player's losses of health, one for each frame in which there was one.
    std::vector<float> WoundsDuring(float seconds) {
        std::vector<float> wounds;
        for (float time = 0; time < seconds; time += FrameLength) {
            const float before = Stats().HP();
            Step();
            if (Stats().HP() < before)
                wounds.push_back(before - Stats().HP());
        }
        return wounds;
    }

    /// What a blow takes from the player after defence.
    float Felt(float damage) { return damage / (1 + 0.025f * Stats().Get(Stat::PDEF)); }

    TestClient& ada = Join("Ada");
};
