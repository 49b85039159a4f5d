#include "engine/input/Input.h"
#include "engine/render/FreeLookCamera.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/creatures/monsters/MonsterScriptable.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/player/client/PlayerCamera.h"
#include "game/progression/BaseLevel.h"
#include "game/progression/server/ServerLevel.h"
#include "tests/game/progression/HeroTest.h"
#include "tests/game/support/DrawnFigure.h"

namespace {

/// A player as the road to the south sends them to the wolves: level 4, the first sword, no skill and no food.
class WolfDen : public HeroTest, public testing::WithParamInterface<float> {
protected:
    /// The middle of the den, where its six wolves lie round.
    static inline const Vec3 Den{628, 31.1f, 462};

    WolfDen() {
        RunClientsAt(GetParam());
        Wield("WB0101");
        Server().Level->GainXpFlat(Conn(),
                                   Server().Level->GetExp(1) + Server().Level->GetExp(2) + Server().Level->GetExp(3));
        Wait(0.5f);
        EXPECT_EQ(Character().PlayerBaseLevel->level, 4);
    }

    static std::vector<Ref<Monster_Base>> Wolves() {
        auto all = Service<World>().FindComponents<Monster_Base>(Inactive::Include);
        std::erase_if(all, [&](const Ref<Monster_Base>& monster) { return monster->base_data->ID != "MS003"; });
        return all;
    }
};

// Walked into from the south road, the den's six wolves come at the player all at once. Each reaches them, none is
// held off behind the others for good, and none is drawn inside another while they crowd round; one who stands their
// ground and keeps clicking, the turn finding the nearest, fells the whole pack. The last to come may fall to the
// blade before its first bite.
TEST_P(WolfDen, WalkedIntoTheMiddleThePlayerMeetsEveryWolfOfThePackEachInAPlaceOfItsOwn) {
    const auto wolves = Wolves();
    ASSERT_EQ(wolves.size(), 6u);
    // Those that fall stay down till the fight is over, so that every click goes to the pack as it came.
    for (const Ref<Monster_Base>& wolf : wolves) {
        wolf->base_data = std::make_shared<MonsterScriptable>(*wolf->base_data);
        wolf->base_data->respawn_time = 1e4f;
    }
    // The one spot from which every wolf of the den is within a wolf's sight of 15 m, the furthest 14.7 m off.
    const Vec3 middle = Den + Vec3(-1, 0, 0.5f);
    Place(*hero, middle + Vec3(0, 0, -24), 0);
    hero->Run([&] { hero->Player()->PlayerCamera->currentCamera->xAxis.value = 0; });
    Wait(1);
    PlayerCombatManagers& combat = *Player()->PlayerCombat();
    // The whole pack at once is more than a newcomer of this level stands for long; here they stand for as long as it
    // takes every wolf to come.
    Character().PlayerStat->SetMaxHP(1e5f);
    combat.SetPlayerHP(1e5f);
    Wait(0.2f);
    const float start = combat.PlayerHP();
    // Every frame: which wolves have begun a bite at the player, and how near two of them come as the client draws
    // them, below 0 where one is inside another.
    std::vector<double> firstBite(wolves.size(), -1), firstNear(wolves.size(), -1);
    std::vector<bool> wasAttacking(wolves.size(), false);
    float nearest = 1;
    const double begun = hero->Run([&] { return Time().now; });
    const auto measure = [&] {
        const double now = hero->Run([&] { return Time().now; });
        for (std::size_t i = 0; i < wolves.size(); ++i) {
            const bool attacking = wolves[i]->Attacking && !wolves[i]->IsDead;
            if (attacking && !wasAttacking[i] && firstBite[i] < 0)
                firstBite[i] = now - begun;
            // Come up to them, within its bite or their blade.
            if (!wolves[i]->IsDead && firstNear[i] < 0 &&
                Distance(Flattened(wolves[i]->Position()), Flattened(Player()->Position())) < 3)
                firstNear[i] = now - begun;
            wasAttacking[i] = attacking;
        }
        const float gap = hero->Run([&] { return NearestOfTheDrawn(wolves); });
        if (gap < -0.05f && nearest >= -0.05f)
            hero->Picture(fmt::format("den-wolf-in-a-wolf-{}", GetParam()));
        nearest = std::min(nearest, gap);
    };
    const auto until = [&](double moment) {
        while (hero->Run([&] { return Time().now; }) < begun + moment - 1e-4) {
            Step();
            measure();
        }
    };
    const auto hold = [&](const char* control, bool down) {
        hero->Run([&] { Service<Input>().SetButton(*FindControl(control), down); });
    };
    // Up the road into the middle of the den, where every wolf's sight reaches them.
    hold("<Keyboard>/w", true);
    double moment = 0;
    for (; moment < 10 && Player()->Position().z < middle.z; moment += 0.1)
        until(moment);
    hold("<Keyboard>/w", false);
    hero->Picture(fmt::format("den-come-{}", GetParam()));
    // A wolf that falls comes back at its place in the den a while later; each is counted once.
    std::vector<bool> fallen(wolves.size(), false);
    const auto standing = [&] {
        for (std::size_t i = 0; i < wolves.size(); ++i)
            fallen[i] = fallen[i] || wolves[i]->IsDead;
        return std::ranges::count(fallen, false);
    };
    // A click every 0.96 s by the clock, so that frames of any length give the same pace.
    int clicks = 0;
    for (; standing() > 0 && !combat.IsDie && clicks < 80; ++clicks) {
        const double click = moment + 0.5 + clicks * 0.96;
        until(click);
        hold("<Mouse>/leftButton", true);
        until(click + 0.06);
        hold("<Mouse>/leftButton", false);
        until(click + 0.51);
        if (clicks == 4)
            hero->Picture(fmt::format("den-fight-{}", GetParam()));
        until(click + 0.96);
    }
    hero->Picture(fmt::format("den-after-{}", GetParam()));
    EXPECT_EQ(standing(), 0) << "after " << clicks << " clicks, " << start - combat.PlayerHP() << " health taken";
    EXPECT_FALSE(combat.IsDie);
    EXPECT_THAT(firstNear, testing::Each(testing::Ge(0))) << "a wolf never reached the player";
    EXPECT_GE(std::ranges::count_if(firstBite, [](double at) { return at >= 0; }), 5) << "wolves that bit";
    EXPECT_GT(nearest, -0.05f) << "a wolf was drawn inside another";
}

INSTANTIATE_TEST_SUITE_P(FramesASecond, WolfDen, testing::Values(15.0f, 60.0f));

}  // namespace
