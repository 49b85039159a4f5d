/*
 * Checks how the server turns reported hits into damage: the chance formulas, single swings,
 * floods of reports, weapon elements and projectiles. Reports go either straight to the server's
 * combat code or through a client's own calls, and the result is read from the health the dummy
 * has lost, with its defence reckoned back out. A hit deals between 80 and 100 percent of its
 * strength, so most checks give a range. Within a test the steps build on each other, as weapon,
 * position and health carry over.
 */
#include "engine/netcode/NetworkClient.h"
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

// The bounds are wide enough for chance. Of 20000 draws 5000 should miss, with a standard
// deviation of about 61, so 200 is more than three of them. For the crits at chance 100 it is
// about 14, against a bound of 60.
TEST_F(Rolls, FollowTheirFormulasOverManyDraws) {
    constexpr int Draws = 20000;
    int misses = 0, crits = 0, surelyCrits = 0;
    for (int draw = 0; draw < Draws; ++draw) {
        misses += ServerCombat::IsMissHit(30, 20, 2, false);
        surelyCrits += ServerCombat::CalculateCriticalChance(100);
        // With 100 damage and a spread of 0.2 a plain hit lies between 80 and 100. A critical one
        // is multiplied by 1.5, so it is divided by that before the same check.
        const auto [damage, isCrit] = ServerCombat::CalculateDamageOutput(25, 150, 100, 0.2f);
        crits += isCrit;
        ASSERT_THAT(damage / (isCrit ? 1.5f : 1), AllOf(Ge(79.99f), Le(100.01f)));
        ASSERT_TRUE(ServerCombat::IsMissHit(0, 1, 1, false));
        // The last argument forces a miss, however high the first one is.
        ASSERT_TRUE(ServerCombat::IsMissHit(1000, 0, 1, true));
    }
    EXPECT_NEAR(misses, Draws * 0.25, 200);
    EXPECT_NEAR(crits, Draws * 25 / 101.0, 200);
    // Even a chance of 100 fails about once in 101 draws, so some 198 of the 20000 are not
    // critical.
    EXPECT_NEAR(surelyCrits, Draws * 100 / 101.0, 60);
}

class Damage : public CombatTest {
protected:
    // Hands the records to the server as one report from the hero's connection, without client or
    // network, so the loss can be read at once.
    float DamageOfReport(const std::vector<HitTargets>& records) {
        return DamageOf([&] { Server().Combat->ProcessCombatDamage(Conn(), records); });
    }
    // Naming the dummy several times in one record imitates a swing that touches the same target
    // repeatedly.
    HitTargets OnDummy(Element element, int times = 1) {
        return {element, std::vector<Text>(times, dummy->uniqueName())};
    }
};

TEST_F(Damage, ASwingCountsOnceAndOnlyFromALivingPlayerNearby) {
    FaceDummy();
    Raise(Stat::PATK, 95);
    const HitTargets swing = OnDummy(Element::PHYSICAL);
    // Half of 100 is 50 at most, and 0.8 of that is 40; the 0.2 on either side allows for
    // rounding.
    EXPECT_THAT(DamageOfReport({swing}), AllOf(Ge(39.8f), Le(50.2f))) << "bare hands deal half";

    const ItemPtr sword = Wield("WB0101");
    const auto oneHit = AllOf(Ge(0.8f * 106 - 0.2f), Le(106.2f));
    // The dummy is named seven times over three records, yet loses only what one hit deals: from
    // 84.6 to 106.2.
    EXPECT_THAT(DamageOfReport({OnDummy(Element::PHYSICAL, 5), swing, swing}), oneHit);
    EXPECT_EQ(Character()._characterProficiencies.at(Proficiency::Sword)->currentExp, 5);
    // None of these may do harm: an element the sword doesn't carry, a value outside the
    // enumeration, and a target that doesn't exist.
    EXPECT_EQ(
        DamageOfReport({OnDummy(Element::MAGICAL), OnDummy(static_cast<Element>(77)), {Element::PHYSICAL, {"x"}}}), 0);
    EXPECT_TRUE(server.log.Has("Fail to get monster from dictionary x"));

    // A broken weapon deals nothing and the player is shown a miss. The durability is restored
    // afterwards, so that the zeros below have causes of their own.
    sword->itemDurability = 0;
    EXPECT_EQ(DamageOfReport({swing}), 0);
    hero->Expect("MISS");
    sword->itemDurability = 100;

    FaceDummy(ServerCombat::MaxHitDistance + 2);
    EXPECT_EQ(DamageOfReport({swing}), 0);
    // Back within reach before the player dies, so that only death can explain the last zero.
    FaceDummy();
    Player()->PlayerCombat()->TakeDamage(1e6f);
    EXPECT_EQ(DamageOfReport({swing}), 0);
}

// A client that reports a blow ten times a frame, by its swing's call or as a projectile's hit, lands no more blows
// than the weapon in its hand swings, while the player beside it with the same weapon, clicking as fast as a hand can,
// lands every swing.
TEST_F(Damage, ReportedBlowsLandNoFasterThanTheWeaponHeldSwings) {
    TestClient& cheat = JoinWithoutTutorials("Eve");
    FaceDummy();
    // On the other side of the dummy, at the same distance as the hero, so reach gives neither an
    // advantage.
    Place(cheat, dummy->Position() + Vec3(0, 0.1f, 1.5f));
    // Both take up the same weapon; no model is bare hands.
    const auto wield = [&](const std::string& model) {
        for (TestClient* client : {hero, &cheat}) {
            const Ref<PlayerComponents> player = OnServer(*client);
            ItemPtr weapon;
            if (!model.empty()) {
                Server().Inventory->HandleClientAdditem(player->Owner(), ItemStruct{model, 1});
                Wait(0.3f);
                // The item just added is the last in the bag.
                weapon = player->CharacterData->ItemInServerbBag.Values().back();
            }
            client->Run([&] {
                PlayerRPCManager& rpc = *client->Player()->RPC;
                // The old weapon always comes off first. With an empty model nothing follows,
                // which leaves bare hands.
                if (const ItemPtr held = client->Player()->CharacterData->MainWeapon())
                    rpc.ClientUnequipEquipments(held->itemGUID);
                if (weapon)
                    rpc.ClientEquipEquipments(weapon->itemGUID, 0);
            });
            Wait(0.5f);
            EXPECT_EQ(player->CharacterData->MainWeaponId(), model);
        }
    };
    std::map<int, int> blows;
    // Counts on the server, by the connection that struck last, so the blows of the two players
    // are kept apart.
    const HandlerId counter = dummy->OnDamage.Add([&] { ++blows[dummy->LastHitter().Id()]; });
    int swings = 0;
    // Counts the swings the hero's own client really makes, which is the measure for both players.
    const HandlerId swung = hero->Player()->GetComponent<PlayerAnimationEventsHelper>()->OnAttackHit.Add(
        [&](const std::string&) { ++swings; });
    const List<HitTargets> swing{HitTargets{Element::PHYSICAL, {dummy->uniqueName()}}};
    // Kept as a std::function so that the cases can refer to this very object; the trace message
    // below tells the two kinds of report apart by address.
    const std::function<void(PlayerComponents&)> swingCall = [&](PlayerComponents& own) {
        own.RPC->DoCombatDamage(swing);
    };
    const std::function<void(PlayerComponents&)> projectileCall = [&](PlayerComponents& own) {
        own.PlayerCombat()->DoSkillDamage(dummy->ObjectId(), 1e9f, 1);
    };
    const struct {
        const char* weapon;
        const std::function<void(PlayerComponents&)>& report;
        float rate;
    } cases[] = {{"", swingCall, 10},           {"", swingCall, 30},
                 {"", swingCall, 60},           {"WB0101", swingCall, 10},
                 {"WB0101", swingCall, 30},     {"WB0101", swingCall, 60},
                 {"WB0201", swingCall, 10},     {"WB0201", swingCall, 60},
                 {"WB0301", swingCall, 10},     {"WB0301", swingCall, 60},
                 {"WB0401", swingCall, 10},     {"WB0401", swingCall, 30},
                 {"WB0401", swingCall, 60},     {"WB0101", projectileCall, 15},
                 {"WB0101", projectileCall, 60}};

    for (const auto& [weapon, report, rate] : cases) {
        SCOPED_TRACE(fmt::format("{} reports with {} at {} frames a second",
                                 &report == &swingCall ? "swing" : "projectile", *weapon ? weapon : "bare hands",
                                 rate));
        RunClientsAt(rate);
        // Cases with the same weapon follow one another, so it is changed only when needed.
        if (OnServer(*hero)->CharacterData->MainWeaponId() != weapon)
            wield(weapon);
        Wait(2);
        // Full health for each case, so that the dummy doesn't die halfway and cut the counts
        // short.
        dummy->HPHolder()->SetHealth(dummy->HPHolder()->MaxHealth());
        blows.clear();
        swings = 0;
        // Thirty rounds of about a tenth of a second each. The cheat sends 300 reports in that
        // time, while the hero clicks once a round.
        for (int click = 0; click < 30; ++click) {
            cheat.Run([&] {
                for (int sent = 0; sent < 10; ++sent)
                    report(*cheat.Player());
            });
            hero->Key("mouse-left", 0.05f);
            Wait(0.05f);
        }
        // Lets the last swing land before the counts are compared.
        Wait(1);
        // Enough swings are needed for the limit below to mean anything.
        EXPECT_GT(swings, 3);
        EXPECT_EQ(blows[Conn().Id()], swings);
        // What the cheat may have saved up at the start: a chain of three, which the honest hand takes a second to
        // swing.
        EXPECT_LE(blows[OnServer(cheat)->Owner().Id()], swings + 3) << "against " << swings << " honest swings";
    }
    // The refusal is logged once for all fifteen cases together, not once for each refused report.
    EXPECT_EQ(server.log.Count("[Server] Refused the blows of Eve"), 1);
    EXPECT_EQ(server.log.Count("[Server] Refused the blows of Hero"), 0);
    // Both handlers refer to local variables of this test, so they must be gone before it returns.
    dummy->OnDamage.Remove(counter);
    hero->Player()->GetComponent<PlayerAnimationEventsHelper>()->OnAttackHit.Remove(swung);
}

// A client that reports its states over and over, a thousand changes a frame, reaches those nearby no faster than a
// fight changes them, while the player beside it still has its own changes taken.
TEST_F(Damage, StatesReportedOverAndOverReachThoseNearbyNoFasterThanAFightChangesThem) {
    TestClient& cheat = JoinWithoutTutorials("Eve");
    FaceDummy();
    Place(cheat, dummy->Position() + Vec3(1.5f, 0.1f, -1.5f));
    Wait(1);
    // Goes there and back, so each call asks for a real change and none repeats the state before
    // it.
    const auto toggleCombatState = [](PlayerComponents& own) {
        own.RPC->ChangeCombatState(CombatState::PREPARE);
        own.RPC->ChangeCombatState(CombatState::IDLE);
    };
    const auto toggleCounter = [](PlayerComponents& own) {
        own.CmdSetPlayerBoolAttribute(PlayerAttributeBoolType::COUNTER, true);
        own.CmdSetPlayerBoolAttribute(PlayerAttributeBoolType::COUNTER, false);
    };
    const struct {
        const char* what;
        std::function<void(PlayerComponents&)> toggle;
        const char* refusal;
    } cases[] = {{"combat state", toggleCombatState, "[Server] Refused the changes of combat state of "},
                 {"counter", toggleCounter, "[Server] Refused the changes of state of "}};
    // Measures the bytes that reach the hero's client during 90 steps. With perFrame at 0 it gives
    // the ordinary traffic to compare against.
    const auto receivedOver = [&](const std::function<void(PlayerComponents&)>& toggle, int perFrame) {
        const auto received = [&] { return hero->app.Get<NetworkClient>().Received().bytes; };
        const uint64_t before = received();
        for (int frame = 0; frame < 90; ++frame) {
            cheat.Run([&] {
                for (int sent = 0; sent < perFrame; ++sent)
                    toggle(*cheat.Player());
            });
            Step();
        }
        return received() - before;
    };
    for (const auto& [what, toggle, refusal] : cases) {
        SCOPED_TRACE(what);
        const uint64_t quiet = receivedOver(toggle, 0);
        // Each toggle makes two changes, so 500 of them in 90 frames come to 90,000.
        const uint64_t flooded = receivedOver(toggle, 500);
        // Ten at once and five a second, against 90,000.
        EXPECT_LT(flooded, quiet + 4000) << flooded << " bytes against " << quiet << " in three quiet seconds";
        EXPECT_EQ(server.log.Count(std::string(refusal) + "Eve"), 1);
    }
    // The flood must not use up the hero's own allowance: its click still changes its state on the
    // server within a second.
    hero->Key("mouse-left", 0.05f);
    EXPECT_TRUE(WaitUntil([&] { return Player()->PlayerCombat()->CombatState == CombatState::PREPARE; }, 1));
    EXPECT_EQ(server.log.Count("of Hero that came faster"), 0);
}

TEST_F(Damage, AWeaponsElementStrikesByItsChance) {
    FaceDummy();
    const ItemPtr sword = Wield("WB0101");
    auto& table = Player()->Elemental()->PlayerElementalStruct;
    const auto carry = [&](Element element, float chance) {
        // Sets the element on the client's copy of the weapon and on the server's, so that both
        // sides agree on what the sword carries.
        Mirror().MainWeapon()->itemElemental = sword->itemElemental = {{.elementName = element}};
        table.at(element) = {.elementName = element, .DMG = 40, .CHANCE = chance};
    };
    const auto swing = [&] { hero->Key("mouse-left", 0.06f); };

    // At chance 0 a swing hurts the dummy once. At 100 the thunder strikes as well, which makes
    // two.
    carry(Element::THUNDER, 0);
    EXPECT_EQ(HitsOf(swing), 1);
    carry(Element::THUNDER, 100);
    EXPECT_EQ(HitsOf(swing, 0.6f), 2);
    hero->Picture("combat-thunder");
    // Two thunder records in one report count once, and the 40 is dealt without the spread of an
    // ordinary hit.
    EXPECT_NEAR(DamageOfReport({OnDummy(Element::THUNDER), OnDummy(Element::THUNDER)}), 40, 0.2f);
    Wait(4);

    // The table still holds thunder at chance 100, so the zero below comes from the weapon alone.
    carry(Element::FIRE, 100);
    EXPECT_EQ(DamageOfReport({OnDummy(Element::THUNDER)}), 0) << "the weapon no longer carries it";
    // Had fire added its 40 at once, as thunder does, the loss would reach 40. Its harm comes in
    // the seconds after, measured by the next check but one.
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
        // A strength of 50 gives 40 to 50, the usual spread.
        cast = spawner.SpawnCastObject(dummy->GetObject(), DamageableObject::DamageType::Projectile, 50, 10,
                                       Element::FIRE);
        Wait(1);
    });
    EXPECT_THAT(dealt, AllOf(Ge(39.8f), Le(50.2f)));
    EXPECT_LT(Distance(cast->Position(), dummy->Position()), 2);
    // Together with the second above this makes 10.5 seconds, just more than the 10 the projectile
    // was spawned with.
    Wait(9.5f);
    EXPECT_FALSE(cast->IsSpawned());

    // Sends the claim through the hero's client and gives it a moment to reach the server.
    const auto claim = [&](float damage, float rate) {
        return DamageOf([&] {
            hero->Run([&] { hero->Player()->PlayerCombat()->DoSkillDamage(dummy->ObjectId(), damage, rate); });
            Wait(0.2f);
        });
    };
    // However much is claimed, no more than 10 is dealt, and with the spread no less than 8.
    EXPECT_THAT(claim(1e9f, 1e9f), AllOf(Ge(7.8f), Le(10.2f)));
    EXPECT_EQ(claim(-100, -1), 0);
    // The claim itself is modest, so only the distance can be why it is refused; from 4 away a
    // claim was still accepted.
    FaceDummy(6);
    EXPECT_EQ(claim(5, 1), 0);
}

}  // namespace
