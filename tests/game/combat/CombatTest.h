#pragma once

#include "engine/animation/Animator.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/combat/client/PlayerTavrinStateMachine.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/player/PlayerOutfits.h"
#include "game/progression/server/ServerStatus.h"
#include "tests/game/progression/HeroTest.h"

/// The hero who never misses, and the glade's training dummy, which neither moves nor strikes back.
class CombatTest : public HeroTest {
protected:
    /// Out of every monster's reach.
    static inline const Vec3 Town{640, 29.6f, 730};

    CombatTest() {
        Raise(Stat::ACC, 1e9f);
        EXPECT_TRUE(WaitUntil([&] { return static_cast<bool>(dummy = FindMonster("MS015")); }));
        dummy->OnDamage.Add([this] { ++hits; });
    }

    static Ref<Monster_Base> FindMonster(std::string_view kind) {
        for (const auto& [id, monster] : Server().MonsterDictionaryDictionary)
            if (id.starts_with(kind) && monster && monster->Enemy()->IsSpawned() && !monster->Enemy()->IsDead)
                return monster->Enemy();
        return nullptr;
    }

    void Raise(Stat stat, float amount) {
        ServerStatus::UpdateStat(*Character().PlayerStat, stat, StatType::ModifyFlat, amount);
    }

    void FaceDummy(float distance = 1.5f) { Place(*hero, dummy->Position() + Vec3(0, 0.1f, -distance)); }
    PlayerTavrinStateMachine& Machine() { return *hero->Player()->TavrinStateMachine; }
    bool HoldsWeapon() { return hero->Player()->PlayerOutfit()->IsHoldingWeapon(); }

    /// What the dummy has lost during `action`, before its defence.
    float DamageOf(const std::function<void()>& action) {
        dummy->HPHolder()->SetHealth(dummy->HPHolder()->MaxHealth());
        action();
        const float lost = dummy->HPHolder()->MaxHealth() - dummy->HPHolder()->Health();
        return lost * (dummy->Def() * dummy->DefScalingfactor + 1);
    }

    /// How often the dummy is hurt during `action` and the seconds after it.
    int HitsOf(const std::function<void()>& action, float seconds = 2) {
        dummy->HPHolder()->SetHealth(dummy->HPHolder()->MaxHealth());
        const int before = hits;
        action();
        Wait(seconds);
        return hits - before;
    }

    Ref<Monster_Base> dummy;

private:
    int hits = 0;
};
