#include "game/combat/DamageableObjectSpawner.h"
#include "game/combat/PlayerElemental.h"
#include "game/combat/server/ServerCombat.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/animation/PlayerAnimationEventsHelper.h"
#include "game/progression/BaseProficiency.h"
#include "tests/game/combat/CombatTest.h"

namespace {

using testing::AllOf;
using testing::Ge;
using testing::Le;

using Rolls = EngineTest;

TEST_F(Rolls, FollowTheirFormulasOverManyDraws) {
    constexpr int Draws = 20000;
    int misses = 0, crits = 0, surelyCrits = 0;
    for (int draw = 0; draw < Draws; ++draw) {
        misses += ServerCombat::IsMissHit(30, 20, 2, false);
        surelyCrits += ServerCombat::CalculateCriticalChance(100);
        const auto [damage, isCrit] = ServerCombat::CalculateDamageOutput(25, 150, 100, 0.2f);
        crits += isCrit;
        ASSERT_THAT(damage / (isCrit ? 1.5f : 1), AllOf(Ge(79.99f), Le(100.01f)));
        ASSERT_TRUE(ServerCombat::IsMissHit(0, 1, 1, false));
        ASSERT_TRUE(ServerCombat::IsMissHit(1000, 0, 1, true));
    }
    EXPECT_NEAR(misses, Draws * 0.25, 200);
    EXPECT_NEAR(crits, Draws * 25 / 101.0, 200);
    EXPECT_NEAR(surelyCrits, Draws * 100 / 101.0, 60);
}

class Damage : public CombatTest {
protected:
    float DamageOfReport(const std::vector<HitTargets>& records) {
        return DamageOf([&] { Server().Combat->ProcessCombatDamage(Conn(), records); });
    }
    HitTargets OnDummy(Element element, int times = 1) {
        return {element, std::vector<Text>(times, dummy->uniqueName())};
    }
};

TEST_F(Damage, ASwingCountsOnceAndOnlyFromALivingPlayerNearby) {
    FaceDummy();
    Raise(Stat::PATK, 95);
    const HitTargets swing = OnDummy(Element::PHYSICAL);
    EXPECT_THAT(DamageOfReport({swing}), AllOf(Ge(39.8f), Le(50.2f))) << "bare hands deal half";

    const ItemPtr sword = Wield("WB0101");
    const auto oneHit = AllOf(Ge(0.8f * 106 - 0.2f), Le(106.2f));
    EXPECT_THAT(DamageOfReport({OnDummy(Element::PHYSICAL, 5), swing, swing}), oneHit);
    EXPECT_EQ(Character()._characterProficiencies.at(Proficiency::Sword)->currentExp, 5);
    EXPECT_EQ(
        DamageOfReport({OnDummy(Element::MAGICAL), OnDummy(static_cast<Element>(77)), {Element::PHYSICAL, {"x"}}}), 0);
    EXPECT_TRUE(server.log.Has("Fail to get monster from dictionary x"));

    sword->itemDurability = 0;
    EXPECT_EQ(DamageOfReport({swing}), 0);
    hero->Expect("MISS");
    sword->itemDurability = 100;

    FaceDummy(ServerCombat::MaxHitDistance + 2);
    EXPECT_EQ(DamageOfReport({swing}), 0);
    FaceDummy();
    Player()->PlayerCombat()->TakeDamage(1e6f);
    EXPECT_EQ(DamageOfReport({swing}), 0);
}

// A client that reports a blow ten times a frame, by its swing's call or as a projectile's hit, lands no more blows
// than a weapon swings, while the player beside it, clicking as fast as a hand can, lands every swing.
TEST_F(Damage, ReportedBlowsLandNoFasterThanAWeaponSwings) {
    TestClient& cheat = JoinWithoutTutorials("Eve");
    FaceDummy();
    Place(cheat, dummy->Position() + Vec3(0, 0.1f, 1.5f));
    Wield("WB0101");
    std::map<int, int> blows;
    const HandlerId counter = dummy->OnDamage.Add([&] { ++blows[dummy->LastHitter().Id()]; });
    int swings = 0;
    const HandlerId swung = hero->Player()->GetComponent<PlayerAnimationEventsHelper>()->OnAttackHit.Add(
        [&](const std::string&) { ++swings; });
    const List<HitTargets> swing{HitTargets{Element::PHYSICAL, {dummy->uniqueName()}}};
    const std::function<void(PlayerComponents&)> swingCall = [&](PlayerComponents& own) {
        own.RPC->DoCombatDamage(swing);
    };
    const std::function<void(PlayerComponents&)> projectileCall = [&](PlayerComponents& own) {
        own.PlayerCombat()->DoSkillDamage(dummy->ObjectId(), 1e9f, 1);
    };
    const struct {
        const char* way;
        const std::function<void(PlayerComponents&)>& report;
        float rate;
    } cases[] = {{"swing", swingCall, 10},
                 {"swing", swingCall, 30},
                 {"swing", swingCall, 60},
                 {"projectile", projectileCall, 15},
                 {"projectile", projectileCall, 60}};

    for (const auto& [way, report, rate] : cases) {
        SCOPED_TRACE(fmt::format("{} reports at {} frames a second", way, rate));
        RunClientsAt(rate);
        Wait(2);
        dummy->HPHolder()->SetHealth(dummy->HPHolder()->MaxHealth());
        blows.clear();
        swings = 0;
        const double start = Time().now;
        for (int click = 0; click < 30; ++click) {
            cheat.Run([&] {
                for (int sent = 0; sent < 10; ++sent)
                    report(*cheat.Player());
            });
            hero->Key("mouse-left", 0.05f);
            Wait(0.05f);
        }
        const double seconds = Time().now - start;
        Wait(1);
        EXPECT_LE(blows[OnServer(cheat)->Owner().Id()], 6 + 3 * seconds + 1) << "in " << seconds << " s";
        EXPECT_GT(swings, 3);
        EXPECT_EQ(blows[Conn().Id()], swings);
    }
    EXPECT_EQ(server.log.Count("[Server] Refused the blows of Eve"), 1);
    EXPECT_EQ(server.log.Count("[Server] Refused the blows of Hero"), 0);
    dummy->OnDamage.Remove(counter);
    hero->Player()->GetComponent<PlayerAnimationEventsHelper>()->OnAttackHit.Remove(swung);
}

TEST_F(Damage, AWeaponsElementStrikesByItsChance) {
    FaceDummy();
    const ItemPtr sword = Wield("WB0101");
    auto& table = Player()->Elemental()->PlayerElementalStruct;
    const auto carry = [&](Element element, float chance) {
        Mirror().MainWeapon()->itemElemental = sword->itemElemental = {{.elementName = element}};
        table.at(element) = {.elementName = element, .DMG = 40, .CHANCE = chance};
    };
    const auto swing = [&] { hero->Key("mouse-left", 0.06f); };

    carry(Element::THUNDER, 0);
    EXPECT_EQ(HitsOf(swing), 1);
    carry(Element::THUNDER, 100);
    EXPECT_EQ(HitsOf(swing, 0.6f), 2);
    hero->Picture("combat-thunder");
    EXPECT_NEAR(DamageOfReport({OnDummy(Element::THUNDER), OnDummy(Element::THUNDER)}), 40, 0.2f);
    Wait(4);

    carry(Element::FIRE, 100);
    EXPECT_EQ(DamageOfReport({OnDummy(Element::THUNDER)}), 0) << "the weapon no longer carries it";
    EXPECT_LT(DamageOf([&] { HitsOf(swing, 0.6f); }), 40) << "only thunder deals its damage with a swing";
    hero->Picture("combat-fire");
    EXPECT_GE(DamageOf([&] { Wait(3.5f); }), 10) << "it burns";
}

TEST_F(Damage, ProjectilesFlyAndCarryNoMoreThanTheirThrowerCould) {
    FaceDummy(4);
    DamageableObjectSpawner& spawner = *DamageableObjectSpawner::Instance();
    spawner.Initialize();
    spawner.Player = Player();
    Ref<DamageableObject> cast;
    const float dealt = DamageOf([&] {
        cast = spawner.SpawnCastObject(dummy->GetObject(), DamageableObject::DamageType::Projectile, 50, 10,
                                       Element::FIRE);
        Wait(1);
    });
    EXPECT_THAT(dealt, AllOf(Ge(39.8f), Le(50.2f)));
    EXPECT_LT(Distance(cast->Position(), dummy->Position()), 2);
    Wait(9.5f);
    EXPECT_FALSE(cast->IsSpawned());

    const auto claim = [&](float damage, float rate) {
        return DamageOf([&] {
            hero->Run([&] { hero->Player()->PlayerCombat()->DoSkillDamage(dummy->ObjectId(), damage, rate); });
            Wait(0.2f);
        });
    };
    EXPECT_THAT(claim(1e9f, 1e9f), AllOf(Ge(7.8f), Le(10.2f)));
    EXPECT_EQ(claim(-100, -1), 0);
    FaceDummy(6);
    EXPECT_EQ(claim(5, 1), 0);
}

}  // namespace
