#include "engine/netcode/NetworkServer.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/creatures/monsters/MonsterScriptable.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/progression/BaseLevel.h"
#include "game/progression/server/ServerLevel.h"
#include "tests/game/progression/HeroTest.h"

namespace {

/// A newcomer as Elder Maud sends them to the meadow: the first sword, level 2, no skill yet and no food.
class Meadow : public HeroTest, public testing::WithParamInterface<float> {
protected:
    /// Grass beside the meadow, away from its own animals.
    static inline const Vec3 Field{695, 29.1f, 630};

    Meadow() {
        RunClientsAt(GetParam());
        Wield("WB0101");
        Server().Level->GainXpFlat(Conn(), Server().Level->GetExp(1));
        Wait(0.5f);
        EXPECT_EQ(Character().PlayerBaseLevel->level, 2);
    }

    /// One of the meadow's boars, grown as far as they grow there.
    Ref<Monster_Base> GrownBoar(Vec3 position) {
        const auto boar = Instantiate<Monster_Base>("Monster/Kinds/Boar", {.position = position});
        auto grown = std::make_shared<MonsterScriptable>(*boar->base_data);
        grown->min_level = grown->max_level;
        boar->base_data = grown;
        Service<NetworkServer>().Spawn(boar->GetObject());
        return boar;
    }
};

// The meadow quest asks for three boars. Struck once each, they come at the newcomer together, wherever they grazed;
// one who stands their ground and keeps clicking, the turn finding the nearest, beats all three and is still on
// their feet, with health enough to walk back to town.
TEST_P(Meadow, ANewcomerAtLevelTwoBeatsThreeGrownBoarsThatComeAtOnce) {
    Place(*hero, Field);
    for (const float spread : {1.0f, 3.0f, 6.0f}) {
        SCOPED_TRACE(fmt::format("{} m apart", spread));
        std::vector<Ref<Monster_Base>> boars;
        for (const Vec3& offset : {Vec3(-spread, 0, 6), Vec3(0, 0, 4 + spread), Vec3(spread, 0, 6)})
            boars.push_back(GrownBoar(Field + offset));
        Wait(0.5f);
        for (const Ref<Monster_Base>& boar : boars) {
            ASSERT_EQ(boar->level.Get(), 2);
            boar->TakeDamage(1, Conn(), 0, false, false);
        }
        const auto standing = [&] {
            return std::ranges::count_if(boars, [](const auto& boar) { return !boar->IsDead; });
        };
        PlayerCombatManagers& combat = *Player()->PlayerCombat();
        const float start = combat.PlayerHP();
        int clicks = 0;
        for (; standing() > 0 && !combat.IsDie && clicks < 40; ++clicks) {
            hero->Key("mouse-left", 0.06f);
            Wait(0.45f);
            if (clicks == 1)
                hero->Picture(fmt::format("meadow-swing-{}-{}", GetParam(), spread));
            Wait(0.45f);
        }
        EXPECT_EQ(standing(), 0) << "after " << clicks << " clicks";
        EXPECT_FALSE(combat.IsDie);
        EXPECT_GT(combat.PlayerHP(), start / 5);
        // As the bonfire's Restore or a meal would leave them for the next three.
        combat.SetPlayerHP(start);
        for (const Ref<Monster_Base>& boar : boars)
            boar->GetObject().Destroy();
        Wait(4);
    }
}

INSTANTIATE_TEST_SUITE_P(FramesASecond, Meadow, testing::Values(15.0f, 60.0f));

}  // namespace
