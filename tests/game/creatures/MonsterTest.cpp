#include <gmock/gmock.h>

#include <array>

#include "engine/base/Preferences.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/geometry/Solid.h"
#include "engine/render/FreeLookCamera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/widgets/Widgets.h"
#include "game/combat/HitTargets.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/combat/client/PlayerCombatStateController.h"
#include "game/combat/client/PlayerTavrinStateMachine.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/creatures/behaviour/Monster_Sight.h"
#include "game/creatures/monsters/MonsterUI.h"
#include "game/items/server/ChestSystemScriptable.h"
#include "game/items/server/ServerInventory.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/AttachPoint.h"
#include "game/player/client/PlayerCamera.h"
#include "game/player/client/movement/PlayerMovementStateMachine.h"
#include "game/player/client/movement/Test_Mount.h"
#include "game/progression/BaseLevel.h"
#include "game/progression/server/ServerStatus.h"
#include "game/quests/CharacterQuest.h"
#include "game/quests/Map_Scriptable.h"
#include "game/quests/client/dialogue/DialogueManager.h"
#include "game/quests/client/map/BonefireManager.h"
#include "game/quests/client/map/Map_Manager.h"
#include "game/quests/server/ServerQuest.h"
#include "game/social/PlayerPartyController.h"
#include "game/ui/client/effects/PlayerVFXManager.h"
#include "tests/game/creatures/CreatureTest.h"
#include "tests/game/support/Adventurer.h"
#include "tests/game/support/DrawnFigure.h"
#include "tests/game/support/Enter.h"

namespace {

class MonsterTest : public CreatureTest {
protected:
    /// Gives Ada the sword that a new player is handed first, and has her wear it as she would from her bag.
    Ref<PlayerComponents> WieldTheFirstSword() {
        const Ref<PlayerComponents> player = OnServer(ada);
        Server().Inventory->HandleClientAdditem(player->Owner(), ItemStruct{"WB0101", 1});
        Wait(0.5f);
        for (const auto& [guid, item] : player->CharacterData->ItemInServerbBag)
            if (item->itemModelID == "WB0101")
                ada.Run([&] { ada.Player()->RPC->ClientEquipEquipments(item->itemGUID, 0); });
        // Worn before she goes anywhere: one who comes into danger as it arrives keeps it on her back.
        Wait(0.5f);
        return player;
    }

    /// Ada's client asks to be hidden from the monsters, or seen again, as a talk's window does.
    void Hide(bool hidden) {
        ada.Run([&] {
            if (hidden)
                ada.Player()->RPC->RequestActiveInvisibleMode();
            else
                ada.Player()->RPC->RequestInactiveInvisibleMode();
        });
    }

    /// A monster of the kind that stands there as it was put, grazing and turning to nobody, however often it is hit.
    Ref<Monster_Base> Standing(const std::string& kind, Vec3 position, float yaw) {
        const auto monster = Instantiate<Monster_Base>(kind, {.position = position, .rotation = FromEuler(0, yaw, 0)});
        OwnData(*monster).base_max_hp = 1e6f;
        Service<NetworkServer>().Spawn(monster->GetObject());
        Wait(0.2f);
        monster->GetComponent<BehaviourTree>()->SetEnabled(false);
        monster->Agent().SetEnabled(false);
        // Nor does a hunter among them turn to face whoever comes near, nor stay in the fight it took up meanwhile.
        monster->Sight().GetObject().SetActive(false);
        monster->target_GO = {};
        monster->ResetAnimParameter();
        monster->GetObject().SetPose(position, FromEuler(0, yaw, 0));
        Wait(0.2f);
        return monster;
    }
};
using enum MonsterStatusEffect;

int Carried(const PlayerComponents& player, const std::string& itemId) {
    int count = 0;
    for (const auto& [guid, item] : player.CharacterData->ItemInServerbBag)
        count += item->itemModelID == itemId ? item->itemQty : 0;
    return count;
}

TEST_F(MonsterTest, AZoneWakesForAPlayerAndSleepsWithNothingStuckAfterTheyHaveLeftTheGame) {
    const auto wolves = Placed("MS003");
    const Ref<Monster_Base> wolf = wolves.front();
    EXPECT_FALSE(wolf->GetObject().IsActive());

    Place(ada, {628, 31.1f, 462});
    EXPECT_THAT(wolf->GetObject().Name(), testing::MatchesRegex("Wolf_MS003[0-9]{6}"));
    EXPECT_EQ(Server().FindMonster(wolf->uniqueName()), wolf);
    ASSERT_TRUE(CopyOf(ada, wolf));
    EXPECT_FALSE(WoundsDuring(8).empty());
    ada.Picture("creatures-wolves");

    const float runSpeed = wolf->Run_Speed();
    wolf->ApplyAbnormalStatus(Slowing, 40, false, false);
    wolf->ApplyAbnormalStatus(Freezing, 40, false, false);
    Leave(ada);
    ASSERT_TRUE(WaitUntil([&] { return !wolf->GetObject().IsActive(); }, 31));
    ASSERT_TRUE(wolf->IsCCed());
    EXPECT_TRUE(WaitUntil([&] { return !wolf->IsCCed(); }, 41));
    EXPECT_EQ(wolf->Run_Speed(), runSpeed);
    EXPECT_EQ(wolf->Anim().speed, 1);
    for (const Ref<Monster_Base>& sleeper : wolves) {
        EXPECT_FALSE(sleeper->GetObject().IsActive());
        EXPECT_LT(Distance(sleeper->Position(), sleeper->origin_pos), 0.5f);
    }
}

TEST_F(MonsterTest, AWolfAttacksAgainAfterAStaggerAndHealsOnItsWayHomeFromTheLeash) {
    Place(ada, Meadow);
    const auto wolf = Spawn("Monster/Kinds/Wolf", Meadow + Vec3(0, 0, 8));
    ASSERT_TRUE(WaitUntil([&] { return wolf->Attacking; }, 8));
    Wait(0.1f);
    for (int hit = 1; hit <= 5; ++hit) {
        EXPECT_FALSE(wolf->IsCCed());
        Hit(*wolf, 10, 3);
    }
    EXPECT_TRUE(wolf->IsCCed());
    EXPECT_FALSE(wolf->Attacking);
    EXPECT_THAT(WoundsDuring(6), testing::AllOf(testing::SizeIs(testing::Ge(2)),
                                                testing::Each(testing::FloatNear(Felt(wolf->Atk()), 0.02f))));

    wolf->roam_radius = 4;
    Place(ada, Meadow + Vec3(0, 0, -17));
    ASSERT_TRUE(WaitUntil([&] { return wolf->state == Monster_State::Idle; }, 8));
    EXPECT_NEAR(Distance(wolf->Position(), wolf->origin_pos), 12, 0.5f);
    EXPECT_TRUE(wolf->is_exhausted);
    Place(ada, Meadow + Vec3(0, 0, -40));
    EXPECT_TRUE(WaitUntil([&] { return Distance(wolf->Position(), wolf->origin_pos) < 4; }));
    EXPECT_EQ(wolf->HPHolder()->GetHPPct(), 1);
}

TEST_F(MonsterTest, AMonsterThatRestsAtHomeHealsFully) {
    Place(ada, Meadow + Vec3(0, 0, -60));
    const auto boar = Spawn("Monster/Kinds/Boar", Meadow);
    Wait(1);
    MonsterHP& health = *boar->HPHolder();
    health.SetHealth(0.1f * health.MaxHealth());
    boar->Rest();
    ASSERT_TRUE(boar->is_exhausted);
    Wait(6);
    EXPECT_EQ(health.GetHPPct(), 1);
    EXPECT_FALSE(boar->is_exhausted);
}

TEST_F(MonsterTest, AWolfDoesNotSeeThroughAHouseButRunsRoundItOnceHit) {
    const Vec3 behind{726, 29.1f, 715}, before{742, 29.1f, 728};
    Place(ada, before);
    const auto wolf = Spawn("Monster/Kinds/Wolf", behind);
    EXPECT_FALSE(wolf->Sight().IsInSight(OnServer(ada)->GetObject()));
    Hit(*wolf, 1);
    EXPECT_FALSE(WoundsDuring(10).empty());
}

TEST_F(MonsterTest, DefenceAndShieldComeBeforeHealth) {
    const auto dummy = Spawn("Training dummy", Meadow);
    OwnData(*dummy).base_def = 40;
    MonsterHP& health = *dummy->HPHolder();
    int breaks = 0;
    health.OnShieldBreak.Add([&] { ++breaks; });

    const struct {
        float shield, damage, shieldAfter, lost;
        int breaks;
    } cases[] = {{0, 100, 0, 50, 0}, {0, -100, 0, 0, 0}, {30, 20, 20, 0, 0}, {30, 60, 0, 0, 1}, {30, 100, -20, 20, 1}};
    for (const auto& c : cases) {
        dummy->InitializingEnemy(1);
        health.SetShield(c.shield);
        breaks = 0;
        Hit(*dummy, c.damage);
        EXPECT_EQ(health.Shield(), c.shieldAfter);
        EXPECT_EQ(health.MaxHealth() - health.Health(), c.lost);
        EXPECT_EQ(breaks, c.breaks);
    }
    EXPECT_NE(Spawn("Training dummy", Meadow + Vec3(2, 0, 0))->uniqueName(), dummy->uniqueName());
}

TEST_F(MonsterTest, AKillPaysTheKillerAndANearPartyMemberAndTheMonsterComesBack) {
    TestClient& bob = Join("Bob");
    Place(ada, Meadow);
    Place(bob, Meadow + Vec3(3, 0, 0));
    const Ref<PlayerComponents> killer = OnServer(ada), member = OnServer(bob);
    ada.Run([&] { ada.Player()->PartyController->CreateParty(); });
    Wait(0.3f);
    const std::string party = killer->PartyController->cachedParties->PartyID;
    ada.Run([&] {
        PartyManager::Instance()->SendPartyInvitationServerRpc(std::to_string(member->Owner().Id()), 0, party);
    });
    Wait(0.3f);
    bob.Run([&] { bob.Player()->PartyController->JoinParty(party); });

    const auto boar = Spawn("Monster/Kinds/Boar", Meadow + Vec3(0, 0, 3));
    MonsterScriptable& data = OwnData(*boar);
    data.exp_drop = 20;
    data.respawn_time = 1;
    data.min_level = data.max_level = 5;
    data.items_pool = {{.itemId = "Coin", .min_amonut = 50, .max_amonut = 50},
                       {.dropInPool = true, .poolItemIds = {"Coin"}, .min_amonut = 7, .max_amonut = 7},
                       {.itemId = "M0021", .min_amonut = 2, .max_amonut = 2},
                       {.itemId = "M0020", .dropChance = 0}};
    boar->InitializingEnemy(5);
    const auto copy = CopyOf(bob, boar);
    const int coins = killer->CharacterData->coin, memberCoins = member->CharacterData->coin;

    boar->TakeDamage(1, member->Owner(), 0, false, false);
    Step();
    Hit(*boar, 1e6f);
    boar->Rest();
    Wait(2);
    EXPECT_EQ(boar->HPHolder()->Health(), 0);
    EXPECT_FLOAT_EQ(killer->CharacterData->PlayerBaseLevel->curXp, 24);
    EXPECT_FLOAT_EQ(member->CharacterData->PlayerBaseLevel->curXp, 12);
    EXPECT_EQ(killer->CharacterData->coin, coins + 7);
    EXPECT_EQ(member->CharacterData->coin, memberCoins);
    for (const auto& player : {killer, member}) {
        EXPECT_EQ(Carried(*player, "M0021"), 2);
        EXPECT_EQ(Carried(*player, "M0020"), 0);
    }
    bob.Run([&] {
        EXPECT_EQ(copy->UI()->Health->fill, 0);
        EXPECT_TRUE(copy->Anim().TargetState().IsName("Dead"));
        EXPECT_TRUE(copy->Monster()->MonsterCollider->IsTrigger());
    });

    ASSERT_TRUE(WaitUntil([&] { return boar->isInvisible.Get(); }, 4));
    Wait(0.3f);
    EXPECT_FALSE(copy->Monster()->MonsterSMR->IsEnabled());
    Wait(1.2f);
    bob.Run([&] {
        EXPECT_TRUE(copy->Monster()->MonsterSMR->IsEnabled());
        EXPECT_EQ(copy->UI()->enemyNameTextmesh->text, "Lv.5 Boar");
        EXPECT_EQ(copy->UI()->Health->fill, 1);
        EXPECT_FALSE(copy->Anim().TargetState().IsName("Dead"));
    });

    // Five levels above the killer, and five below.
    for (const auto& [monsterLevel, killerLevel, gain] : {std::tuple{6, 1, 28.8f}, {1, 5, 20.8f}, {1, 6, 4.8f}}) {
        BaseLevel& standing = *killer->CharacterData->PlayerBaseLevel;
        standing.level = killerLevel;
        standing.curXp = 0;
        boar->InitializingEnemy(monsterLevel);
        Hit(*boar, 1e6f);
        EXPECT_FLOAT_EQ(standing.curXp, gain);
    }

    // A last hitter who has left is paid nothing, and nothing fails.
    const auto other = Spawn("Monster/Kinds/Boar", Meadow + Vec3(0, 0, 6));
    other->TakeDamage(1, member->Owner(), 0, false, false);
    other->ApplyAbnormalStatus(Poison, 30, false, false, 1, {}, 0, member->Owner());
    Leave(bob);
    Wait(1.5f);
    other->Dead();
    EXPECT_EQ(killer->CharacterData->coin, coins + 4 * 7);
}

TEST_F(MonsterTest, ANewPlayerBeatsAYoungBoarWithTheFirstSwordWhichWears) {
    const Ref<PlayerComponents> player = WieldTheFirstSword();
    Place(ada, Meadow);
    const float durability = player->CharacterData->MainWeapon()->itemDurability;

    const auto boar = Spawn("Monster/Kinds/YoungBoar", Meadow + Vec3(0, 0, 1.5f));
    for (int swing = 0; swing < 20 && !boar->IsDead; ++swing) {
        ada.Key("mouse-left", 0.1f);
        Wait(0.5f);
    }
    EXPECT_TRUE(boar->IsDead);
    EXPECT_LT(PlentyOfHealth - Stats().HP(), 25);
    EXPECT_LT(player->CharacterData->MainWeapon()->itemDurability, durability);
}

TEST_F(MonsterTest, EffectsRunSideBySideAndClientsShowAndReturnThem) {
    Place(ada, Meadow);
    const Connection conn = OnServer(ada)->Owner();
    const auto dummy = Spawn("Training dummy", Meadow + Vec3(0, 0, 3), 180);
    const auto copy = CopyOf(ada, dummy);
    const int bareChildren = copy->GetObject().ChildCount();
    const auto shown = [&] { return copy->GetObject().ChildCount() - bareChildren; };

    dummy->ApplyAbnormalStatus(Burning, 2.5f, false, false, 10, {}, 3, conn);
    dummy->ApplyAbnormalStatus(Freezing, 1, false, false, 0, {}, 2, conn);
    dummy->ApplyAbnormalStatus(Freezing, 1.2f, false, false, 0, {}, 2, conn);
    Wait(0.5f);
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(copy->Monster()->MonsterSMR->GetMaterial(),
              ada.Run([] { return PlayerVFXManager::Instance()->freezeMat; }));
    ada.Picture("creatures-effects");
    Wait(0.6f);
    EXPECT_TRUE(dummy->IsCCed());
    Wait(0.4f);
    EXPECT_FALSE(dummy->IsCCed());
    EXPECT_EQ(copy->Monster()->MonsterSMR->GetMaterial(), nullptr);
    EXPECT_EQ(shown(), 2);
    Wait(2);
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(dummy->HPHolder()->Health(), dummy->MaxHp() - 30);

    const auto slowed = Spawn("Monster/Kinds/Boar", Meadow + Vec3(4, 0, 0));
    slowed->ApplyAbnormalStatus(Slowing, 1, false, false);
    slowed->ApplyAbnormalStatus(Slowing, 1, false, false);
    EXPECT_FLOAT_EQ(slowed->Run_Speed(), 0.64f * Placed("MS002").front()->Run_Speed());
    const float distance = Distance(slowed->Position(), Meadow);
    slowed->ApplyAbnormalStatus(Knockback, 1, false, false, 0, {}, 1, conn);
    Wait(1);
    EXPECT_NEAR(Distance(slowed->Position(), Meadow), distance + 3, 0.4f);
}

TEST_F(MonsterTest, ArchersShootAndAnimalsRunAndBoarsWaitToBeHit) {
    Place(ada, Meadow);
    const auto boar = Spawn("Monster/Kinds/Boar", Meadow + Vec3(1.5f, 0, 0));
    const auto rabbit = Spawn("Monster/Kinds/Rabbit", Meadow + Vec3(-2, 0, 0));
    EXPECT_TRUE(WoundsDuring(3).empty());
    EXPECT_GT(Distance(rabbit->Position(), Meadow), 7);
    Hit(*boar, 1);
    EXPECT_FALSE(WoundsDuring(6).empty());
    boar->GetObject().Destroy();

    const auto archer = Spawn("Monster/Kinds/GoblinArcher", Meadow + Vec3(0, 0, 8), 180);
    EXPECT_THAT(WoundsDuring(3), testing::ElementsAre(testing::FloatNear(Felt(archer->Atk()), 0.02f)));
    EXPECT_GT(Distance(archer->Position(), Meadow), 6);
}

TEST_F(MonsterTest, AClientCanReportDamageOnlyToItsOwnPlayer) {
    TestClient& bob = Join("Bob");
    const auto dummy = Placed("MS015").front();
    const auto report = [&](TestClient& sender, float amount) {
        const auto copy = CopyOf(sender, dummy);
        const int victim = OnServer(ada)->ObjectId();
        sender.Run([&] {
            for (const auto& player : Service<World>().FindComponents<PlayerComponents>())
                if (player->ObjectId() == victim)
                    copy->CMDDoDamage(player->GetObject(), amount, 1);
        });
        Wait(0.3f);
        return PlentyOfHealth - Stats().HP();
    };
    EXPECT_EQ(report(bob, 21), 0);
    EXPECT_EQ(report(ada, -21), 0);
    EXPECT_EQ(report(ada, INFINITY), 0);
    EXPECT_EQ(report(ada, NAN), 0);
    EXPECT_NEAR(report(ada, 21), Felt(21), 0.02f);
}

TEST_F(MonsterTest, TheCheckerRefusesDataThatTheRulesCannotTake) {
    const MonsterScriptable sound = *Placed("MS003").front()->base_data;
    const std::function<void(MonsterScriptable&)> faults[] = {
        [](auto& data) { data.ID = "MS_3"; },
        [](auto& data) { data.items_pool[0].min_amonut = 0; },
        [](auto& data) { data.items_pool[0].dropInPool = true; },
        [](auto& data) { data.items_pool[0].itemId = "Nothing"; },
    };
    for (const auto& spoil : faults) {
        MonsterScriptable data = sound;
        spoil(data);
        EXPECT_THROW(data.CheckContent(), std::invalid_argument);
    }
    ChestSystemScriptable chests;
    chests.persentChestActive = 101;
    EXPECT_THROW(chests.CheckContent(), std::invalid_argument);
}

TEST_F(MonsterTest, WalkedIntoTheMeadowFromTheRoadAPlayerBeatsItsBoarsWithClicks) {
    WieldTheFirstSword();
    // Whether a swing reaches, not the roll of the miss test.
    ServerStatus::UpdateStat(Stats(), Stat::ACC, StatType::ModifyFlat, 1e9f);
    Adventurer walker(ada);
    Place(ada, {640, 29.5f, 745});
    for (const Vec3& turn : {Vec3(640, 0, 695), Vec3(682, 0, 668)})
        walker.WalkTo(turn, 2);

    // Up to the nearest of the world's own boars, then clicks at it, as a person with a mouse does.
    int beaten = 0;
    for (int move = 0; move < 300 && beaten < 2; ++move) {
        Ref<Monster_Base> boar;
        for (const Ref<Monster_Base>& awake : Placed("MS002"))
            if (awake->GetObject().IsActive() && awake->HPHolder()->Health() > 0 &&
                (!boar || Distance(awake->Position(), ada.Position()) < Distance(boar->Position(), ada.Position())))
                boar = awake;
        ASSERT_TRUE(boar) << "the meadow has no boar awake";
        if (Distance(boar->Position(), ada.Position()) > 1.8f) {
            walker.StrideTowards(boar->Position());
            continue;
        }
        const float before = boar->HPHolder()->Health();
        ada.Key("mouse-left", 0.06f);
        Wait(0.6f);
        ASSERT_LT(boar->HPHolder()->Health(), before) << "a click beside " << boar->GetObject().Name() << " at "
                                                      << Distance(boar->Position(), ada.Position()) << " m";
        // The client shows the numbers of a hit on a monster that it counts as near.
        const std::string name = MonsterIdOf(boar->GetObject().Name());
        if (boar->HPHolder()->Health() > 0)
            EXPECT_TRUE(ada.Run([&] { return ada.Player()->PlayerCombat()->enemyNearby.contains(name); }));
        beaten += boar->HPHolder()->Health() <= 0;
    }
    EXPECT_EQ(beaten, 2);
}

TEST_F(MonsterTest, BoarsRoundThePlayerThatFightBackTakeClicksAtAPersonsPaceAlsoOnceTheyHaveComeBackToLife) {
    WieldTheFirstSword();
    Place(ada, Meadow);
    const Vec3 left = ada.Run([&] { return -ada.Player()->GetObject().Right(); });
    const Vec3 ahead = ada.Run([&] { return ada.Player()->GetObject().Forward(); });
    // One beside, one ahead at the edge of the turn's reach, one behind the view.
    const std::vector<Ref<Monster_Base>> boars{
        Spawn("Monster/Kinds/Boar", Meadow + left * 2.0f),
        Spawn("Monster/Kinds/Boar", Meadow + ahead * 5.5f + left),
        Spawn("Monster/Kinds/Boar", Meadow - ahead * 4.5f),
    };
    const auto living = [&] {
        return std::ranges::count_if(boars, [](const auto& boar) { return boar->HPHolder()->Health() > 0; });
    };
    const auto health = [&] {
        float sum = 0;
        for (const Ref<Monster_Base>& boar : boars)
            sum += std::max(0.0f, boar->HPHolder()->Health());
        return sum;
    };
    // Each fell where it stood, and comes back there: beside the player, inside the sensor all the while.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round == 1 ? "first meeting" : "after they came back to life");
        ASSERT_TRUE(WaitUntil([&] { return living() == 3; }, 30));
        const float hurt = Stats().HP();
        for (const Ref<Monster_Base>& boar : boars)
            Hit(*boar, 1);
        const float pace[] = {0.3f, 0.45f, 0.6f, 0.35f, 0.5f};
        int clicks = 0, landed = 0;
        for (; clicks < 40 && living() > 0; ++clicks) {
            const float before = health();
            ada.Key("mouse-left", 0.06f);
            Wait(pace[clicks % 5]);
            landed += health() < before;
            // The turn goes to the nearest that the client counts as near, and only those show the numbers of a hit.
            for (const Ref<Monster_Base>& boar : boars) {
                const std::string name = MonsterIdOf(boar->GetObject().Name());
                if (Distance(boar->Position(), ada.Position()) < 6)
                    EXPECT_EQ(ada.Run([&] { return ada.Player()->PlayerCombat()->enemyNearby.contains(name); }),
                              boar->HPHolder()->Health() > 0)
                        << name << " at " << Distance(boar->Position(), ada.Position()) << " m, "
                        << boar->HPHolder()->Health() << " health, click " << clicks;
            }
        }
        EXPECT_LT(Stats().HP(), hurt) << "the boars fought back";
        EXPECT_EQ(living(), 0) << landed << " of " << clicks << " clicks landed";
        EXPECT_GT(landed * 2, clicks) << landed << " of " << clicks << " clicks landed";
    }
}

// Lines that come up in the middle of a fight, as a step's hint does after the kill that ends it, take the player's
// hands off the fight: while they are read the boar that was fighting leaves the player be.
TEST_F(MonsterTest, ABoarFightingThePlayerLeavesThemBeWhileTheLinesThatCameUpAreRead) {
    WieldTheFirstSword();
    Place(ada, Meadow);
    const Vec3 left = ada.Run([&] { return -ada.Player()->GetObject().Right(); });
    const Ref<Monster_Base> boar = Spawn("Monster/Kinds/Boar", Meadow + left * 2.0f);
    ASSERT_TRUE(WaitUntil([&] { return boar->HPHolder()->Health() > 0; }, 30));
    Hit(*boar, 1);
    const float whole = Stats().HP();
    ASSERT_TRUE(WaitUntil([&] { return Stats().HP() < whole; }, 10)) << "the boar fights back";
    // Coming into the meadow ends the first step of its quest, and the next step's hint comes up.
    const Connection hers = OnServer(ada)->Owner();
    Server().Quest->LoadQuestQuest(hers, "MQ1", true);
    Server().Quest->InvestigationProgressServer(hers, "MQ1", "IA_Meadow");
    ASSERT_TRUE(WaitUntil([&] { return ada.Run([] { return DialogueManager::Instance()->IsOpen(); }); }, 1));
    const double opened = Time().now;
    double lastBlow = opened;
    float health = Stats().HP();
    // Watched frame by frame for as long as a slow reader takes over the two lines.
    static_cast<void>(WaitUntil(
        [&] {
            if (Stats().HP() < health)
                lastBlow = Time().now;
            health = Stats().HP();
            return false;
        },
        8));
    ada.Picture("monster-lines-mid-fight");
    EXPECT_TRUE(ada.Run([] { return DialogueManager::Instance()->IsOpen(); }));
    // A blow already on its way may land as the window comes up, but none after.
    EXPECT_LT(lastBlow - opened, 1.0) << "the boar went on striking a player who reads";
    fmt::print("last blow {:.2f} s after the lines came up\n", lastBlow - opened);
}

// A kill that only counts towards a quest ("Defeat Boar ( 1 / 3 )") opens no window on the client. A client that
// hides just after each such kill, with no window open, must not shake off the boar that still fights it.
TEST_F(MonsterTest, AKillThatOnlyCountsTowardsAQuestLetsNoHideShakeOffTheBoarThatFights) {
    WieldTheFirstSword();
    const Ref<PlayerComponents> player = OnServer(ada);
    const Connection hers = player->Owner();
    Server().Quest->LoadQuestQuest(hers, "MQ1", true);
    Server().Quest->InvestigationProgressServer(hers, "MQ1", "IA_Meadow");
    Wait(1);
    ada.Run([] { DialogueManager::Instance()->ClostDialogue(); });
    for (const float rate : {15.0f, 60.0f}) {
        SCOPED_TRACE(fmt::format("{} frames a second", rate));
        RunClientsAt(rate);
        Place(ada, Meadow);
        Wait(4);
        const Vec3 left = ada.Run([&] { return -ada.Player()->GetObject().Right(); });
        const Ref<Monster_Base> fighter = Spawn("Monster/Kinds/Boar", Meadow + left * 2.0f);
        ASSERT_TRUE(WaitUntil([&] { return fighter->HPHolder()->Health() > 0; }, 30));
        Hit(*fighter, 1);
        ASSERT_TRUE(WaitUntil([&] { return fighter->targetPC == player; }, 5));
        Objective& count = player->CharacterQuest->QuestDictionary.Get("MQ1")->currentSubQuest().objectiveList[0];
        count.progress = 0;
        int shaken = 0, kills = 0;
        for (; kills < 2; ++kills) {
            const Ref<Monster_Base> prey = Spawn("Monster/Kinds/Boar", Meadow - left * 3.0f);
            ASSERT_TRUE(WaitUntil([&] { return prey->HPHolder()->Health() > 0; }, 30));
            Hit(*prey, 1e6f);
            ASSERT_TRUE(WaitUntil([&] { return prey->IsDead; }, 2));
            Wait(0.2f);
            Hide(true);
            Wait(0.3f);
            Hide(false);
            Wait(0.5f);
            shaken += fighter->targetPC != player || fighter->is_exhausted;
        }
        EXPECT_EQ(count.progress, kills) << "the kills counted";
        EXPECT_EQ(shaken, 0) << "of " << kills << " kills";
        EXPECT_FALSE(player->PlayerCombat()->Isinvisible());
        // Felled with the step still to do.
        count.progress = 0;
        Hit(*fighter, 1e6f);
        Wait(1);
    }
    EXPECT_EQ(server.log.Count("[Server] Refused to hide Ada from the monsters that fight them."), 1);
}

// A talk, a story or a lesson's page hides its reader from the monsters and takes his feet from him while it is open:
// nobody walks about hidden. A client that hides with no window open and walks on, straight on or showing and hiding
// afresh at every step, each shorter than the distance that shows him, is seen by the wolf that it walks up to.
TEST_F(MonsterTest, APlayerWhoWalksOnWhileHiddenIsSeenByTheWolfThatHeWalksUpTo) {
    const Ref<PlayerComponents> player = OnServer(ada);
    const auto walk = [&](bool down) {
        ada.Run([&] { Service<Input>().SetButton(*FindControl("<Keyboard>/w"), down); });
    };
    for (const float rate : {15.0f, 60.0f})
        for (const bool hideAfresh : {false, true}) {
            SCOPED_TRACE(fmt::format("{} frames a second, hiding afresh every step: {}", rate, hideAfresh));
            RunClientsAt(rate);
            Place(ada, Meadow + Vec3(0, 0, -20));
            Wait(1);
            const Vec3 ahead = ada.Run([&] { return Normalized(Flattened(ada.Player()->GetObject().Forward())); });
            const Vec3 start = ada.Position();
            Hide(true);
            Wait(0.5f);
            ASSERT_TRUE(player->PlayerCombat()->Isinvisible()) << "no monster fights her, so she may hide";
            const Ref<Monster_Base> wolf = Spawn("Monster/Kinds/Wolf", start + ahead * 14.0f + Vec3(0, 0.5f, 0));
            Wait(1.5f);
            ASSERT_FALSE(wolf->target_GO) << "the wolf saw her hidden";
            walk(true);
            for (float walked = 0; walked < 3; walked += 0.2f) {
                Wait(0.2f);
                if (hideAfresh) {
                    Hide(false);
                    Hide(true);
                }
            }
            walk(false);
            Wait(2);
            EXPECT_GT(Distance(Flattened(ada.Position()), Flattened(start)), 8) << "she walked on";
            EXPECT_EQ(wolf->targetPC, player)
                << "she walked up to the wolf unseen, " << Distance(wolf->Position(), ada.Position()) << " m off";
            Hide(false);
            Hit(*wolf, 1e6f);
            Wait(1);
        }
    EXPECT_EQ(server.log.Count("[Server] Showed Ada to the monsters again, who walked on while hidden."), 1);
}

// Beside that: a player who runs into the meadow, the keys still held as its lines come up, stops where they come up
// and stays hidden while he reads them, though a boar comes up beside him and he makes ready to fight it; then he
// walks off to the next window, which hides him too. He walks in, or sprints with Shift held too, from the south or
// from the town's side, as one who has picked herbs on the way and so is shown no lesson on gathering there.
TEST_F(MonsterTest, APlayerWhoRunsIntoLinesThatComeUpStaysHiddenWhileHeReadsThem) {
    const Ref<PlayerComponents> player = OnServer(ada);
    const auto reading = [&] { return ada.Run([] { return DialogueManager::Instance()->IsOpen(); }); };
    ada.Run([] { Service<Preferences>().SetInt("PTR", 1); });
    const Vec3 aside = Meadow + Vec3(0, 0, 60);
    const Ref<Monster_Base> boar = Standing("Monster/Kinds/Boar", aside, 0);
    struct Approach {
        const char* name;
        std::vector<const char*> keys;
        float yaw;
    };
    const Approach approaches[] = {
        {"walking from the south", {"<Keyboard>/w"}, 0},
        {"sprinting from the south", {"<Keyboard>/w", "<Keyboard>/shift"}, 0},
        {"sprinting from the town", {"<Keyboard>/w", "<Keyboard>/shift"}, 135},
    };
    const auto hold = [&](const Approach& approach, bool down) {
        ada.Run([&] {
            for (const char* key : approach.keys)
                Service<Input>().SetButton(*FindControl(key), down);
        });
    };
    for (const float rate : {15.0f, 60.0f}) {
        for (const Approach& approach : approaches) {
            SCOPED_TRACE(fmt::format("{} frames a second, {}", rate, approach.name));
            RunClientsAt(rate);
            Server().Quest->LoadQuestQuest(player->Owner(), "MQ1", true);
            Wait(1);
            ada.Run([] { DialogueManager::Instance()->ClostDialogue(); });
            // Some 3 m short of the meadow's edge, facing its middle.
            const float heading = glm::radians(approach.yaw);
            Place(ada, Meadow - Vec3(std::sin(heading), 0, std::cos(heading)) * 27.0f, approach.yaw);
            ada.Run([&] { ada.Player()->PlayerCamera->currentCamera->xAxis.value = approach.yaw; });
            Wait(1);
            hold(approach, true);
            ASSERT_TRUE(WaitUntil(reading, 10)) << "the meadow's lines came up";
            const Vec3 atTheLines = ada.Position();
            boar->GetObject().SetPosition(player->Position() + Vec3(std::cos(heading), 0, -std::sin(heading)) * 3.0f);
            Wait(0.5f);
            const Vec3 stopped = ada.Position();
            bool hidden = true;
            for (int look = 0; look < 20; ++look) {
                Wait(0.15f);
                hidden = hidden && player->PlayerCombat()->Isinvisible();
            }
            if (approach.yaw != 0)
                ada.Picture(fmt::format("creatures-reading-the-meadows-lines-{:.0f}", rate));
            EXPECT_TRUE(reading());
            EXPECT_TRUE(hidden);
            EXPECT_EQ(ada.Player()->TavrinStateMachine->combatState, CombatState::PREPARE) << "she saw the boar";
            EXPECT_LT(Distance(Flattened(stopped), Flattened(atTheLines)), 0.5f) << "she runs on as they come up";
            EXPECT_LT(Distance(ada.Position(), stopped), 0.1f) << "she walks on while she reads";
            boar->GetObject().SetPosition(aside);
            ada.Run([] { DialogueManager::Instance()->ClostDialogue(); });
            Wait(0.3f);
            EXPECT_FALSE(player->PlayerCombat()->Isinvisible());
            // Off at once to the next window, a few strides on, seen on the way.
            Wait(0.7f);
            hold(approach, false);
            EXPECT_GT(Distance(ada.Position(), stopped), 2) << "she walked on";
            Hide(true);
            Wait(1.5f);
            EXPECT_TRUE(player->PlayerCombat()->Isinvisible()) << "hidden by the next window";
            Hide(false);
            Wait(0.3f);
            player->CharacterQuest->ReturnQuestServer("MQ1");
        }
    }
    EXPECT_EQ(server.log.Count("[Server] Showed Ada to the monsters again"), 0);
}

TEST_F(MonsterTest, TheMeadowsOwnBoarsThatHaveNotFoughtYetTakeClicksFromAPlayerWhoKeepsWalking) {
    WieldTheFirstSword();
    // Whether a swing reaches, not the roll of the miss test.
    ServerStatus::UpdateStat(Stats(), Stat::ACC, StatType::ModifyFlat, 1e9f);
    Place(ada, {682, 29.5f, 668});
    Wait(3);
    const auto boars = Placed("MS002");
    const auto health = [&] {
        float sum = 0;
        for (const Ref<Monster_Base>& boar : boars)
            sum += std::max(0.0f, boar->HPHolder()->Health());
        return sum;
    };
    const auto walk = [&](bool down) {
        ada.Run([&] { Service<Input>().SetButton(*FindControl("<Keyboard>/w"), down); });
    };
    // A click turns to the nearest living creature, and the meadow's rabbits, deer and other boars wander as they
    // please, this boar too until it fights: the player clicks while this one is the nearest and in reach, and is
    // set beside it again when it is not.
    const auto inReach = [&](const Ref<Monster_Base>& boar) {
        const float off = Distance(Flattened(boar->Position()), Flattened(ada.Position()));
        if (off > 2.5f)
            return false;
        for (const Ref<Monster_Base>& other : Service<World>().FindComponents<Monster_Base>())
            if (other != boar && other->HPHolder()->Health() > 0 &&
                Distance(Flattened(other->Position()), Flattened(ada.Position())) < off)
                return false;
        return true;
    };
    const float pace[] = {0.3f, 0.45f, 0.6f, 0.35f, 0.5f};
    int met = 0;
    for (const Ref<Monster_Base>& boar : boars) {
        if (!boar->GetObject().IsActive() || boar->HPHolder()->Health() <= 0 || boar->target_GO)
            continue;
        SCOPED_TRACE(boar->GetObject().Name());
        int clicks = 0, landed = 0, meetings = 0;
        float facing = 1;
        while (clicks < 20 && meetings < 8 && boar->HPHolder()->Health() > 0) {
            // Beside it, with the key held to walk on ahead past it; from its other side at the next meeting.
            const bool east = (met + meetings) % 2;
            const Vec3 at = boar->Position() + Vec3(east ? 1.6f : -1.6f, 0, 0);
            Place(ada, {at.x, boar->Position().y + 0.4f, at.z}, east ? 0 : 180);
            Wait(0.4f);
            walk(true);
            ++meetings;
            // The blow of a meeting's first click lands after its pause, so that pause shows no hit.
            for (int swing = 0; clicks < 20 && boar->HPHolder()->Health() > 0 && inReach(boar); ++swing) {
                const float before = health();
                ada.Key("mouse-left", 0.06f);
                Wait(pace[swing % 5]);
                if (swing > 0) {
                    landed += health() < before;
                    ++clicks;
                }
                if (met == 0 && clicks == 2)
                    ada.Picture("creatures-walking-swing");
                if (swing == 0)
                    facing = std::min(facing, glm::dot(Normalized(Flattened(boar->Position() - ada.Position())),
                                                       ada.Run([&] { return ada.Player()->GetObject().Forward(); })));
            }
            walk(false);
        }
        EXPECT_GT(facing, 0.8f) << "a first click turned the player to the boar, and the keys did not turn her back";
        EXPECT_LE(boar->HPHolder()->Health(), 0) << landed << " of " << clicks << " clicks landed";
        EXPECT_GT(landed * 2, clicks) << landed << " of " << clicks << " clicks landed, in " << meetings << " meetings";
        if (++met == 3)
            break;
    }
    EXPECT_EQ(met, 3) << "the meadow's boars were awake and had not fought";
}

TEST_F(MonsterTest, ABoarBesideAPlayerWhoKeepsWalkingFallsToClicksAtAnyFrameRate) {
    WieldTheFirstSword();
    const auto walk = [&](bool down) {
        ada.Run([&] { Service<Input>().SetButton(*FindControl("<Keyboard>/w"), down); });
    };
    // At a low rate a quick click is pressed and let go between two frames, and the window hands on both at once.
    const auto click = [&] {
        ada.Run([&] {
            Service<Input>().SetButton(*FindControl("<Mouse>/leftButton"), true);
            Service<Input>().SetButton(*FindControl("<Mouse>/leftButton"), false);
        });
    };
    const float pace[] = {0.3f, 0.45f, 0.6f, 0.35f, 0.5f};
    const std::vector<std::vector<float>> rates{{30}, {10}, {15}, {60}, {25, 8, 18, 12, 22}, {40, 6, 40, 40, 9}};
    // Away from the meadow's own boars, so that the turn has only this one to go to.
    const Vec3 field = Meadow + Vec3(0, 0, -30);
    for (const std::vector<float>& rate : rates) {
        SCOPED_TRACE(fmt::format("{} frames a second", fmt::join(rate, ", ")));
        RunClientsAt(30);
        Place(ada, field);
        const Vec3 left = ada.Run([&] { return -ada.Player()->GetObject().Right(); });
        // One that has not fought and grazes where it stands, beside a player who holds the key to walk on ahead.
        const Ref<Monster_Base> boar = Spawn("Monster/Kinds/Boar", field + left * 1.6f);
        OwnData(*boar).walk_speed = 0;
        // Its first roam set out before its pace was taken away.
        boar->Agent().maxSpeed = 0;
        Wait(1);
        RunClientsAt(rate);
        walk(true);
        int clicks = 0;
        float facing = -1;
        for (; clicks < 20 && boar->HPHolder()->Health() > 0; ++clicks) {
            click();
            Wait(pace[clicks % 5]);
            if (clicks == 0)
                facing = glm::dot(Normalized(Flattened(boar->Position() - ada.Position())),
                                  ada.Run([&] { return ada.Player()->GetObject().Forward(); }));
        }
        walk(false);
        EXPECT_GT(facing, 0.8f) << "the first click turned the player to the boar";
        EXPECT_LE(boar->HPHolder()->Health(), 0) << "after " << clicks << " clicks";
        // Else it comes back to life where the next one stands, and the turn may go to either.
        boar->GetObject().Destroy();
        Wait(1);
    }
}

TEST_F(MonsterTest, AClickTurnsTheSwingToABoarAllRoundButItReachesOnlyAsFarAsTheBlade) {
    WieldTheFirstSword();
    ServerStatus::UpdateStat(Stats(), Stat::ACC, StatType::ModifyFlat, 1e9f);
    // Away from the meadow's own animals, so that the turn has only this boar to go to.
    const Vec3 field = Meadow + Vec3(0, 0, -30);
    struct Case {
        float degrees, metres;
        bool lands;
    };
    Place(ada, field + Vec3(0, 0.4f, 10));
    const Vec3 ahead = ada.Run([&] { return ada.Player()->GetObject().Forward(); });
    // From the player's middle to the boar's: the blade reaches 2.4 m ahead, and the boar's body half a metre more.
    for (const auto [degrees, metres, lands] :
         {Case{0, 2.7f, true}, Case{60, 2.2f, true}, Case{180, 2.0f, true}, Case{0, 3.4f, false}, Case{90, 5, false}}) {
        SCOPED_TRACE(fmt::format("{} degrees round, {} m off", degrees, metres));
        // One that grazes where it stands until it is hit.
        const Ref<Monster_Base> boar = Spawn("Monster/Kinds/Boar", field);
        OwnData(*boar).walk_speed = 0;
        boar->Agent().maxSpeed = 0;
        Place(ada, boar->Position() - AngleAxis(degrees, Axis::Up) * ahead * metres + Vec3(0, 0.4f, 0));
        Wait(1);
        const float before = boar->HPHolder()->Health();
        ada.Key("mouse-left", 0.06f);
        Wait(0.6f);
        const Vec3 toBoar = Normalized(Flattened(boar->Position() - ada.Position()));
        EXPECT_GT(glm::dot(toBoar, ada.Run([&] { return ada.Player()->GetObject().Forward(); })), 0.95f);
        EXPECT_EQ(boar->HPHolder()->Health() < before, lands);
        boar->GetObject().Destroy();
    }
}

// Among the meadow's grazing creatures, a click turns the player to the nearest living one, measured from the
// player's middle, whichever kind it is and even behind the player; a few metres' difference is enough. A boar
// killed nearer still, lying there with its plate, is passed over, at a slow and a quick frame rate.
TEST_F(MonsterTest, AClickTurnsToTheNearestLivingCreaturePassingOverTheDead) {
    WieldTheFirstSword();
    const Vec3 field = Meadow + Vec3(0, 0, -30);
    struct Case {
        std::string what;
        Vec3 boar, deer, rabbit, dead;
        std::string toward;
    };
    const std::map<std::string, std::string> Templates{{"boar", "Monster/Kinds/Boar"},
                                                       {"dead", "Monster/Kinds/Boar"},
                                                       {"deer", "Monster/Kinds/Deer"},
                                                       {"rabbit", "Monster/Kinds/Rabbit"}};
    // From where the player stands, facing north; a creature at the origin is left out.
    const Vec3 none{0};
    for (const float rate : {15.0f, 60.0f})
        for (const auto& [what, boar, deer, rabbit, dead, toward] :
             {Case{"a boar ahead, a deer nearer on the left", {0, 0, 4}, {-3, 0, 0}, none, none, "deer"},
              Case{"a boar ahead, a deer further on the left", {0, 0, 3}, {-4.5f, 0, 0}, none, none, "boar"},
              Case{"a boar close behind, a deer ahead", {0, 0, -2}, {0, 0, 3}, none, none, "boar"},
              Case{"a boar on the right, a dead one ahead, the others further",
                   {2.5f, 0, 0.5f},
                   {-4, 0, 1},
                   {0, 0, -5},
                   {-0.8f, 0, 1.2f},
                   "boar"},
              Case{"a boar behind on the left, a dead one on the right, the others further",
                   {-2, 0, -3},
                   {4, 0, 3.5f},
                   {-1, 0, 5},
                   {1.4f, 0, 0},
                   "boar"},
              Case{"a boar ahead on the left, a rabbit nearer on the right",
                   {-2, 0, 3},
                   {4, 0, -4},
                   {2.5f, 0, 0.5f},
                   none,
                   "rabbit"}}) {
            SCOPED_TRACE(fmt::format("{}, {} frames a second", what, rate));
            RunClientsAt(rate);
            std::map<std::string, Ref<Monster_Base>> creatures;
            for (const auto& [kind, where] : {std::pair("boar", boar), std::pair("deer", deer),
                                              std::pair("rabbit", rabbit), std::pair("dead", dead)})
                if (where != none)
                    creatures[kind] = Standing(Templates.at(kind), field + where, 90);
            if (creatures.contains("dead")) {
                Hit(*creatures["dead"], 1e7f);
                ASSERT_TRUE(creatures["dead"]->IsDead);
            }
            Place(ada, field + Vec3(0, 0.4f, 0));
            Wait(0.5f);
            ASSERT_EQ(ada.Run([&] { return ada.Player()->PlayerCombat()->enemyNearby.size(); }),
                      creatures.size() - creatures.contains("dead"));
            ada.Key("mouse-left", 0.06f);
            Wait(0.6f);
            const Vec3 target = creatures[toward]->Position();
            EXPECT_GT(glm::dot(Normalized(Flattened(target - ada.Position())),
                               ada.Run([&] { return ada.Player()->GetObject().Forward(); })),
                      0.95f);
            for (const auto& [kind, creature] : creatures)
                creature->GetObject().Destroy();
            Wait(0.5f);
        }
}

// As a newcomer fights in the meadow: among its own grazing boars, rabbits and deer, the click alone, ten in a row
// without a step. Each turns the player to the nearest living creature that the player's screen shows, and lands
// whenever that one stands within the blade's reach, however slow or quick the frames.
TEST_F(MonsterTest, InTheMeadowEachClickTurnsToTheNearestCreatureShownAndLandsWithinTheBlade) {
    WieldTheFirstSword();
    ServerStatus::UpdateStat(Stats(), Stat::ACC, StatType::ModifyFlat, 1e9f);
    Place(ada, Meadow);
    Wait(2);
    // From the player's middle to a grown boar's, within which a blow lands whichever way it stands.
    constexpr float BladeReach = 2.7f;
    struct Nearest {
        std::string name;
        Vec3 position;
        float metres = 0;
    };
    // Every creature of the client's world counts, not only those that the combat trigger holds.
    const auto nearestShown = [&] {
        return ada.Run([&] {
            Nearest nearest{.metres = 1e9f};
            for (const Ref<Monster_Base>& monster : Service<World>().FindComponents<Monster_Base>()) {
                const float metres = Distance(Flattened(monster->Position()), Flattened(ada.Position()));
                if (monster->HPHolder()->Health() > 0 && monster->Monster()->MonsterSMR->IsEnabled() &&
                    metres < nearest.metres)
                    nearest = {monster->GetObject().Name(), monster->Position(), metres};
            }
            return nearest;
        });
    };
    int landed = 0;
    for (const float framesPerSecond : {10.0f, 60.0f}) {
        RunClientsAt(framesPerSecond);
        const auto boars = Placed("MS002");
        const auto awake = std::ranges::find_if(
            boars, [](const auto& boar) { return boar->GetObject().IsActive() && boar->HPHolder()->Health() > 0; });
        ASSERT_NE(awake, boars.end());
        const Ref<Monster_Base> boar = *awake;
        // The boar a metre off the player's front right, as they walked up to it.
        Place(ada, boar->Position() + Vec3(-0.7f, 0.4f, -1));
        Wait(0.2f);
        for (int swing = 1; swing <= 10; ++swing) {
            const Nearest target = nearestShown();
            const Ref<IMonster> found = Server().FindMonster(MonsterIdOf(target.name));
            const Ref<Monster_Base> struck = found ? found->Enemy() : nullptr;
            SCOPED_TRACE(fmt::format("{} frames a second, swing {}, {} {:.2f} m off", framesPerSecond, swing,
                                     target.name, target.metres));
            ASSERT_TRUE(struck);
            const float before = struck->HPHolder()->Health();
            ada.Key("mouse-left", 0.06f);
            Wait(0.7f);
            // Beyond 6 m nothing turns the player.
            if (target.metres < 5.8f) {
                const Vec3 toTarget = Normalized(Flattened(target.position - ada.Position()));
                EXPECT_GT(glm::dot(toTarget, ada.Run([&] { return ada.Player()->GetObject().Forward(); })), 0.95f);
            }
            if (target.metres < BladeReach - 0.3f) {
                EXPECT_LT(struck->HPHolder()->Health(), before);
                ++landed;
            }
            Wait(0.3f);
        }
    }
    // Half the swings at least; a boar of the lower level falls sooner and leaves fewer in reach.
    EXPECT_GE(landed, 10);
}

// The four-legged kinds, each of whose bodies lies along it as it is drawn.
constexpr std::array FourLegged = {"Monster/Kinds/Boar", "Monster/Kinds/Wolf", "Monster/Kinds/DireWolf",
                                   "Monster/Kinds/Deer"};

// Clicks at an animal that grazes where it stands, at a slow and a quick frame rate: every swing lands while the
// nearest of its drawn body, flank or snout, lies within the blade's 2.4 m from the player's middle, and none further
// off.
TEST_F(MonsterTest, EverySwingLandsOnAnAnimalWhoseDrawnBodyLiesWithinTheBlade) {
    WieldTheFirstSword();
    ServerStatus::UpdateStat(Stats(), Stat::ACC, StatType::ModifyFlat, 1e9f);
    // Away from the meadow's own animals, so that the turn has only this one to go to.
    const Vec3 field = Meadow + Vec3(0, 0, -30);
    constexpr float Blade = 2.4f;
    Place(ada, field + Vec3(0, 0.4f, -6));
    for (const char* kind : FourLegged)
        for (const float rate : {15.0f, 60.0f})
            for (const auto& [way, yaw] : {std::pair("side on", 90.0f), std::pair("snout first", 180.0f)})
                for (const float metres : {1.0f, 2.0f, 2.3f, 3.0f, 4.0f}) {
                    SCOPED_TRACE(fmt::format("{}, {} frames a second, {}, {} m off", kind, rate, way, metres));
                    RunClientsAt(30);
                    const Ref<Monster_Base> animal = Standing(kind, field, yaw);
                    const Ref<Monster_Base> drawn = CopyOf(ada, animal);
                    const float body =
                        ada.Run([&] { return DrawnReach(drawn->GetObject(), drawn->Position(), -Axis::Forward); });
                    Place(ada, animal->Position() - Axis::Forward * (body + metres) + Vec3(0, 0.4f, 0));
                    RunClientsAt(rate);
                    int landed = 0;
                    for (int swing = 0; swing < 3; ++swing) {
                        const float before = animal->HPHolder()->Health();
                        ada.Key("mouse-left", 0.06f);
                        Wait(0.55f);
                        landed += animal->HPHolder()->Health() < before;
                    }
                    EXPECT_EQ(landed, metres < Blade ? 3 : 0);
                    animal->GetObject().Destroy();
                    Wait(0.5f);
                }
}

// Walked into from its flanks, its snout or its rump, an animal that stands grazing stops the player's body where it
// is drawn: neither inside the figure nor held off it by air.
TEST_F(MonsterTest, APlayerWhoWalksIntoAnAnimalStopsAtItsDrawnBody) {
    const Vec3 field = Meadow + Vec3(0, 0, -30);
    for (const char* kind : FourLegged) {
        Place(ada, field + Vec3(0, 0.4f, -6));
        const Ref<Monster_Base> animal = Standing(kind, field, 0);
        const Ref<Monster_Base> drawn = CopyOf(ada, animal);
        for (const float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
            SCOPED_TRACE(fmt::format("{}, from {} degrees round", kind, yaw));
            Place(ada, animal->Position() - AngleAxis(yaw, Axis::Up) * Axis::Forward * 2.5f + Vec3(0, 0.4f, 0), yaw);
            ada.Run([&] { ada.Player()->PlayerCamera->currentCamera->xAxis.value = yaw; });
            ada.Key("w", 1.5f);
            // From the player's body to the animal's drawn one, along the line between their middles.
            const float gap = ada.Run([&] {
                const Vec3 player = ada.Player()->Position();
                const Vec3 across = Normalized(Flattened(player - drawn->Position()));
                return Distance(Flattened(drawn->Position()), Flattened(player)) -
                       ada.Player()->CharacterController->Radius() -
                       DrawnReach(drawn->GetObject(), drawn->Position(), across);
            });
            EXPECT_GT(gap, -0.05f) << "the body went into the drawn animal";
            EXPECT_LT(gap, 0.05f) << "the body stopped short of the drawn animal";
        }
        animal->GetObject().Destroy();
        Wait(0.5f);
    }
}

// The navigation meshes know only the island's own props, and a chest is set down in the field apart from them: a
// grown boar whose roam runs across one, or that comes for a player standing behind one, goes round it, from
// whichever side it comes, and neither its snout nor its flank is ever drawn in the chest's box.
class ABoarAndAChest : public MonsterTest, public testing::WithParamInterface<float> {};

TEST_P(ABoarAndAChest, RoamingOrComingForAPlayerBehindItTheBoarGoesRoundIt) {
    RunClientsAt(GetParam());
    const Vec3 field = Meadow + Vec3(0, 0, -30);
    const Placement at{.position = field, .rotation = FromEuler(0, 30, 0)};
    const Ref<Object> chest = Instantiate("Items/Chest", at);
    const Ref<Object> drawn = ada.Run([&] { return Instantiate("Items/Chest", at); });
    // The box as it is drawn, its lid shut on it.
    const geometry::Solid box = ada.Run([&] { return DrawnSolidOf(*drawn->Find("Box")); });
    std::vector<std::string> faults;
    int cases = 0;
    for (const bool roams : {true, false})
        for (const float bearing : {0.0f, 60.0f, 120.0f, 180.0f, 240.0f, 300.0f}) {
            const Vec3 from = AngleAxis(bearing, Axis::Up) * Axis::Forward;
            Place(ada, field - from * (roams ? 12.0f : 1.4f) + Vec3(0, 0.4f, 0));
            const Ref<Monster_Base> boar = Spawn("Monster/Kinds/Boar", field + from * 7.0f, bearing + 180);
            if (roams) {
                // One leg of its roam, the way it walks any.
                boar->GetComponent<BehaviourTree>()->SetEnabled(false);
                boar->GetComponent<NavAgent>()->SetDestination(field - from * 7.0f);
            } else {
                Hit(*boar, 1);
            }
            float deepest = 1;
            bool pictured = false;
            for (int frame = 0; frame < RoundToInt(GetParam() * 12); ++frame) {
                Step();
                const float into = ada.Run([&] {
                    const Ref<Monster_Base> copy = CopyOf(ada, boar);
                    return copy ? DeepestInto(box, copy->GetObject(), copy->Position()) : 1.0f;
                });
                if (into < 0.02f && !pictured)
                    ada.Picture(fmt::format("creatures-boar-by-a-chest-{}-{}-{}", roams, GetParam(), bearing));
                pictured = pictured || into < 0.02f;
                deepest = std::min(deepest, into);
            }
            ++cases;
            if (deepest < -0.03f)
                faults.push_back(fmt::format("{} from {} degrees: {:.2f} m in the chest", roams ? "roaming" : "coming",
                                             bearing, -deepest));
            const Vec3 goal = roams ? field - from * 7.0f : ada.Position();
            EXPECT_LT(Distance(Flattened(boar->Position()), Flattened(goal)), roams ? 2.5f : 3) << "it went on";
            boar->GetObject().Destroy();
            Wait(0.5f);
        }
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " of " << cases << " walks";
    chest->Destroy();
}

INSTANTIATE_TEST_SUITE_P(FramesASecond, ABoarAndAChest, testing::Values(15.0f, 60.0f));

// A boar that fights turns on the spot to face the player, swinging its long body round; one who keeps walking into
// it and clicking is pushed aside by it rather than drawn standing inside it, at a slow frame rate as at a quick one.
TEST_F(MonsterTest, ABoarThatTurnsToFaceAPlayerInItsWayIsNeverDrawnInsideThem) {
    WieldTheFirstSword();
    const Vec3 field = Meadow + Vec3(0, 0, -30);
    const auto walk = [&](bool down) {
        ada.Run([&] { Service<Input>().SetButton(*FindControl("<Keyboard>/w"), down); });
    };
    for (const float rate : {15.0f, 60.0f})
        for (const float bearing : {0.0f, 90.0f, 200.0f}) {
            SCOPED_TRACE(fmt::format("{} frames a second, the boar {} degrees round", rate, bearing));
            RunClientsAt(rate);
            Place(ada, field + Vec3(0, 0.4f, 0));
            const Ref<Monster_Base> boar =
                Spawn("Monster/Kinds/Boar", field + AngleAxis(bearing, Axis::Up) * Axis::Forward * 5.0f, bearing);
            Hit(*boar, 1);
            walk(true);
            // How far apart the player's body and the boar's body are, and the deepest that any point of the boar
            // as it is drawn goes into hers; below 0 where they overlap.
            float nearest = 1e9f, nearestDrawn = 1e9f;
            int attackingFrames = 0;
            for (int frame = 0; frame < 600 && boar->HPHolder()->Health() > 0; ++frame) {
                if (frame % 20 == 0)
                    ada.Run([&] {
                        const Vec3 way = boar->Position() - ada.Position();
                        ada.Player()->PlayerCamera->currentCamera->xAxis.value = glm::degrees(std::atan2(way.x, way.z));
                    });
                if (frame % 25 < 2)
                    ada.Run([&] { Service<Input>().SetButton(*FindControl("<Mouse>/leftButton"), frame % 25 == 0); });
                Step();
                const float gap = ada.Run([&] {
                    std::vector<geometry::Solid> player, drawn;
                    ada.Player()->CharacterController->AddSolids(player);
                    CopyOf(ada, boar)->GetComponent<CapsuleCollider>()->AddSolids(drawn);
                    const auto contact = geometry::FindContact(player.front(), drawn.front(), 1);
                    return contact ? static_cast<float>(contact->distance) : 1.0f;
                });
                const auto [drawnGap, attacking] = ada.Run([&] {
                    std::vector<geometry::Solid> player;
                    ada.Player()->CharacterController->AddSolids(player);
                    const Ref<Monster_Base> copy = CopyOf(ada, boar);
                    return std::pair(DeepestInto(player.front(), copy->GetObject(), copy->Position()),
                                     copy->Anim().TargetState().IsName("Attack"));
                });
                attackingFrames += attacking;
                if (drawnGap < 0.05f && nearestDrawn >= 0.05f)
                    ada.Picture(fmt::format("creatures-boar-struck-at-{}-{}", rate, bearing));
                if (gap < 0.05f && nearest >= 0.05f)
                    ada.Picture(fmt::format("creatures-boar-turned-into-{}-{}", rate, bearing));
                nearest = std::min(nearest, gap);
                nearestDrawn = std::min(nearestDrawn, drawnGap);
            }
            walk(false);
            EXPECT_GT(nearest, -0.02f);
            // The strike at her legs comes from just outside them: its lunge does not carry the snout into her.
            EXPECT_GT(attackingFrames, 0) << "the boar never struck";
            EXPECT_GT(nearestDrawn, -0.05f);
            EXPECT_LT(nearest, 0.3f) << "the player never came up to the boar";
            boar->GetObject().Destroy();
            Wait(0.5f);
        }
}

// Three grown boars that come at one player together, who strikes at the nearest where he stands or steps at it, crowd
// round him without any of them standing inside him: neither their bodies nor what they draw go into his capsule on
// his own screen, nor his figure into their bodies, at a slow frame rate as at a quick one.
TEST_F(MonsterTest, ThreeBoarsThatCrowdAPlayerNeverStandInsideHim) {
    WieldTheFirstSword();
    const Vec3 field = Meadow + Vec3(0, 0, -30);
    const auto press = [&](const char* control, bool down) {
        ada.Run([&] { Service<Input>().SetButton(*FindControl(control), down); });
    };
    const struct {
        const char* from;
        std::array<float, 3> bearings;
        // Whether he steps at the nearest for half a second of every two, between his strikes.
        bool steps;
    } crowds[] = {{"round him", {0, 120, 240}, false}, {"before him, stepping at them", {-30, 0, 30}, true}};
    std::vector<std::string> faults;
    for (const float rate : {15.0f, 60.0f})
        for (const auto& [from, bearings, steps] : crowds) {
            SCOPED_TRACE(fmt::format("{} frames a second, the boars {}", rate, from));
            RunClientsAt(rate);
            Place(ada, field + Vec3(0, 0.4f, 0));
            std::vector<Ref<Monster_Base>> boars;
            for (const float bearing : bearings) {
                const Ref<Monster_Base> boar = Instantiate<Monster_Base>(
                    "Monster/Kinds/Boar", {.position = field + AngleAxis(bearing, Axis::Up) * Axis::Forward * 5.0f,
                                           .rotation = FromEuler(0, bearing + 180, 0)});
                OwnData(*boar).base_max_hp = 1e6f;
                Service<NetworkServer>().Spawn(boar->GetObject());
                boars.push_back(boar);
            }
            Wait(0.3f);
            for (const Ref<Monster_Base>& boar : boars)
                Hit(*boar, 1);
            float body = 1, drawn = 1;
            for (float time = 0; time < 8; time += FrameLength) {
                const float beat = std::fmod(time, 0.5f);
                if (beat < FrameLength)
                    ada.Run([&] {
                        const Ref<Monster_Base> nearest = std::ranges::min(
                            boars, {}, [&](const auto& boar) { return Distance(boar->Position(), ada.Position()); });
                        const Vec3 way = nearest->Position() - ada.Position();
                        ada.Player()->PlayerCamera->currentCamera->xAxis.value = glm::degrees(std::atan2(way.x, way.z));
                    });
                press("<Mouse>/leftButton", beat < 0.07f);
                press("<Keyboard>/w", steps && std::fmod(time, 2.0f) < 0.5f);
                Step();
                const auto [bodyGap, drawnGap] = ada.Run([&] {
                    std::vector<geometry::Solid> player;
                    ada.Player()->CharacterController->AddSolids(player);
                    float bodyGap = 1, drawnGap = 1;
                    for (const Ref<Monster_Base>& boar : boars) {
                        const Ref<Monster_Base> copy = CopyOf(ada, boar);
                        std::vector<geometry::Solid> own;
                        copy->GetComponent<CapsuleCollider>()->AddSolids(own);
                        const auto contact = geometry::FindContact(player.front(), own.front(), 1);
                        bodyGap = std::min(bodyGap, contact ? float(contact->distance) : 1.0f);
                        drawnGap = std::min(drawnGap, DeepestInto(player.front(), copy->GetObject(), copy->Position()));
                        drawnGap =
                            std::min(drawnGap, DeepestInto(own.front(), ada.Player()->GetObject(), ada.Position()));
                    }
                    return std::pair(bodyGap, drawnGap);
                });
                if (std::min(bodyGap, drawnGap) < -0.05f && std::min(body, drawn) >= -0.05f)
                    ada.Picture(fmt::format("creatures-boars-crowding-{}-{}", rate, from));
                body = std::min(body, bodyGap);
                drawn = std::min(drawn, drawnGap);
            }
            press("<Mouse>/leftButton", false);
            press("<Keyboard>/w", false);
            if (body < -0.02f || drawn < -0.05f)
                faults.push_back(
                    fmt::format("at {} fps, {}: bodies {:.2f} m, drawn {:.2f} m into him", rate, from, -body, -drawn));
            for (const Ref<Monster_Base>& boar : boars)
                boar->GetObject().Destroy();
            Wait(0.5f);
        }
    EXPECT_THAT(faults, testing::IsEmpty());
}

// One who holds W at a boar and clicks at it, the view turned to it, walks up to it and strikes it from whichever side
// he comes, while it turns and bites him: in every frame its snout, which its head carries ahead of its body, stays
// out of the player's striding and swinging figure, for a grown boar as for a young one, at a slow frame rate as at a
// quick one. His blows still land on it, and its bites on him.
TEST_F(MonsterTest, WalkingIntoABoarAndStrikingItItsSnoutStaysOutOfThePlayersFigure) {
    WieldTheFirstSword();
    const Vec3 field = Meadow + Vec3(0, 0, -30);
    const auto press = [&](const char* control, bool down) {
        ada.Run([&] { Service<Input>().SetButton(*FindControl(control), down); });
    };
    std::vector<std::string> faults;
    for (const char* kind : {"Monster/Kinds/Boar", "Monster/Kinds/YoungBoar"})
        for (const float rate : {15.0f, 60.0f})
            for (const float side : {0.0f, 90.0f, 180.0f, 270.0f}) {
                SCOPED_TRACE(fmt::format("{}, {} frames a second, from {} degrees round", kind, rate, side));
                RunClientsAt(rate);
                const Ref<Monster_Base> boar =
                    Instantiate<Monster_Base>(kind, {.position = field, .rotation = FromEuler(0, 0, 0)});
                OwnData(*boar).base_max_hp = 1e6f;
                Service<NetworkServer>().Spawn(boar->GetObject());
                Place(ada, field + AngleAxis(side, Axis::Up) * Axis::Forward * 3.5f + Vec3(0, 0.4f, 0), side + 180);
                Wait(0.3f);
                // Struck once already, so that it comes at the player rather than roams off.
                Hit(*boar, 1);
                const float health = boar->HPHolder()->Health(), hp = Stats().HP();
                press("<Keyboard>/w", true);
                // How deep the snout's tip lies in the player's figure as drawn: how far the figure reaches past it
                // towards it, at the snout's height. The soles stand in the grass's bumps, as everywhere.
                constexpr float Soles = 0.15f;
                float deepest = -1;
                for (float time = 0; time < 6; time += FrameLength) {
                    ada.Run([&] {
                        const Vec3 way = boar->Position() - ada.Position();
                        ada.Player()->PlayerCamera->currentCamera->xAxis.value = glm::degrees(std::atan2(way.x, way.z));
                    });
                    // A click every 0.8 s, so that he walks on between his swings.
                    const float beat = std::fmod(time, 0.8f);
                    press("<Mouse>/leftButton", beat < 0.07f);
                    Step();
                    deepest = std::max(deepest, ada.Run([&] {
                        const Vec3 tip = FrontOfBone(CopyOf(ada, boar)->GetObject(), "Head");
                        const Object& player = ada.Player()->GetObject();
                        const Vec3 towards = Flattened(tip - player.Position());
                        const Vec3 across = Normalized(towards);
                        float reach = -1;
                        VisitDrawnVertices(player, [&](Vec3 drawn) {
                            if (std::abs(drawn.y - tip.y) < 0.15f && drawn.y - player.Position().y > Soles)
                                reach = std::max(reach, glm::dot(Flattened(drawn - player.Position()), across));
                        });
                        return reach - Length(towards);
                    }));
                }
                press("<Keyboard>/w", false);
                press("<Mouse>/leftButton", false);
                if (deepest > 0.03f)
                    faults.push_back(
                        fmt::format("{} at {} fps, from {}: {:.2f} m into the player", kind, rate, side, deepest));
                EXPECT_LT(boar->HPHolder()->Health(), health) << "no blow landed";
                EXPECT_LT(Stats().HP(), hp) << "no bite landed";
                boar->GetObject().Destroy();
                Wait(0.5f);
            }
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " of 16 walks";
}

// On the server, where the player's copy stands where their last move was taken and the boar's blows and reach are
// measured from there: a boar that turns to fight a player who stands a hand's breadth off its flank, its rump or its
// shoulder swings its long body round beside them, not into them, however slow or quick the server's frames.
TEST_F(MonsterTest, ABoarThatTurnsToFaceAPlayerBesideItNeverGoesIntoThemOnTheServer) {
    const Vec3 field = Meadow + Vec3(0, 0, -30);
    const Ref<PlayerComponents> copy = OnServer(ada);
    // How far apart the player's body and the boar's are here; below 0 where they overlap.
    const auto gap = [&](const Monster_Base& boar, Vec3 spot) {
        std::vector<geometry::Solid> player, body;
        copy->GetComponent<CapsuleCollider>()->AddSolids(player);
        player.front().position += glm::dvec3(spot - copy->Position());
        boar.GetComponent<CapsuleCollider>()->AddSolids(body);
        const auto contact = geometry::FindContact(player.front(), body.front(), 2);
        return contact ? static_cast<float>(contact->distance) : 2.0f;
    };
    for (const float rate : {15.0f, 60.0f})
        for (const float side : {45.0f, 90.0f, 135.0f, 180.0f, 250.0f}) {
            SCOPED_TRACE(fmt::format("the server at {} frames a second, the player {} degrees round", rate, side));
            RunServerAt(rate);
            Place(ada, field + Vec3(0, 0.4f, -8));
            const Ref<Monster_Base> boar = Spawn("Monster/Kinds/Boar", field, 0);
            // It waits where it was put until the player stands beside it.
            const Ref<BehaviourTree> tree = boar->GetComponent<BehaviourTree>();
            tree->SetEnabled(false);
            boar->Agent().isStopped = true;
            const Vec3 way = AngleAxis(side, Axis::Up) * Axis::Forward;
            float metres = 0.5f;
            while (gap(*boar, boar->Position() + way * metres) < 0.1f)
                metres += 0.02f;
            Place(ada, boar->Position() + way * metres + Vec3(0, 0.4f, 0), side + 180);
            const float clear = gap(*boar, copy->Position());
            ASSERT_TRUE(clear > 0.05f && clear < 0.3f) << "the player stands " << clear << " m off the boar";
            const Vec3 stood = Flattened(ada.Position());
            tree->SetEnabled(true);
            boar->Agent().isStopped = false;
            Hit(*boar, 1);
            float nearest = 2, shoved = 0;
            for (int frame = 0; frame < 90; ++frame) {
                Step();
                nearest = std::min(nearest, gap(*boar, copy->Position()));
                shoved = std::max(shoved, Distance(Flattened(ada.Position()), stood));
                if (frame == 30)
                    ada.Picture(fmt::format("creatures-boar-turned-beside-{}-{}", rate, side));
            }
            EXPECT_GT(nearest, -0.02f) << "the boar went into the player";
            // Nor does the player's own machine see it come into them, and move them aside.
            EXPECT_LT(shoved, 0.05f) << "the player was pushed";
            EXPECT_GT(glm::dot(boar->GetObject().Forward(), Normalized(Flattened(copy->Position() - boar->Position()))),
                      0.9f)
                << "the boar turned to face the player";
            boar->GetObject().Destroy();
            Wait(0.5f);
        }
}

// A boar and the horse, each as it is drawn, never stand inside the other's body: a boar that walks across where a
// horse stands, or chases its player past it or into its rider; a horse that follows its rider past a boar or beside
// one that chases them; a horse ridden into a boar. At a slow frame rate as at a quick one.
TEST_F(MonsterTest, ABoarAndTheHorseAreNeverDrawnInsideEachOther) {
    const Vec3 field = Meadow + Vec3(0, 0, -30);
    const Ref<Object> horse = ada.Run([] { return Service<World>().FindObject("Horse"); });
    ASSERT_TRUE(horse);
    const Ref<Test_Mount> mount = ada.Run([&] { return horse->GetComponent<Test_Mount>(); });
    const auto riding = [&] { return ada.Run([&] { return ada.Player()->MovementStateMachine->isRiding; }); };
    // The deepest that either, as drawn, goes into the other's body, below 0 where one does; the rider is the horse's.
    const auto overlap = [&](const Ref<Monster_Base>& boar) {
        return ada.Run([&] {
            const Ref<Monster_Base> copy = CopyOf(ada, boar);
            if (!copy)
                return std::optional<float>();
            std::vector<geometry::Solid> boarBody, horseBody;
            copy->GetComponent<CapsuleCollider>()->AddSolids(boarBody);
            for (const Ref<Collider>& part : horse->GetComponentsInChildren<Collider>())
                if (part->IsActiveAndEnabled() && !part->IsTrigger() &&
                    !part->GetObject().IsWithin(ada.Player()->GetObject()))
                    part->AddSolids(horseBody);
            float deepest = DeepestInto(boarBody.front(), *horse, horse->Position());
            for (const geometry::Solid& solid : horseBody)
                deepest = std::min(deepest, DeepestInto(solid, copy->GetObject(), copy->Position()));
            return std::optional(deepest);
        });
    };
    enum class Horse { Stands, Follows, Ridden };
    enum class Boar { Roams, Chases, Stands };
    const struct {
        const char* what;
        Horse horseIs;
        Boar boarDoes;
    } cases[] = {
        {"a boar walking across where a horse stands", Horse::Stands, Boar::Roams},
        {"a boar chasing the player past a horse that stands", Horse::Stands, Boar::Chases},
        {"a horse following its rider past a boar that stands", Horse::Follows, Boar::Stands},
        {"a horse following its rider, a boar chasing them", Horse::Follows, Boar::Chases},
        {"a horse ridden into a boar that stands", Horse::Ridden, Boar::Stands},
        {"a boar chasing the rider of a horse that stands", Horse::Ridden, Boar::Chases},
    };
    std::vector<std::string> faults;
    int runs = 0;
    for (const float rate : {15.0f, 60.0f})
        for (const auto& [what, horseIs, boarDoes] : cases) {
            const std::string where = fmt::format("{} fps, {}", rate, what);
            RunClientsAt(rate);
            // The horse stands on open ground facing north, the player a stride off its right flank.
            Place(ada, field + Vec3(1.2f, 0.4f, 0));
            ada.Run([&] {
                ada.Player()->PlayerCamera->currentCamera->xAxis.value = 0;
                mount->Agent->Teleport(field);
                horse->SetRotation(Quat(1, 0, 0, 0));
            });
            Wait(0.5f);
            // One that stands follows nobody, as before it was first ridden.
            if (horseIs == Horse::Stands) {
                ada.Run([&] { horse->GetComponent<BehaviourTree>()->SetEnabled(false); });
            } else {
                ada.Key("f");
                Wait(2.5f);
                if (!riding()) {
                    faults.push_back(where + ": not ridden");
                    continue;
                }
            }
            if (horseIs == Horse::Follows) {
                ada.Key("f");
                Wait(2.5f);
            }
            Ref<Monster_Base> boar;
            float seconds = 8;
            switch (boarDoes) {
            case Boar::Roams:
                // At its roaming pace, straight across where the horse stands, on to a spot beyond it.
                boar = Spawn("Monster/Kinds/Boar", field + Vec3(-4, 0, 0.5f), 90);
                boar->GetComponent<BehaviourTree>()->SetEnabled(false);
                boar->Agent().maxSpeed = boar->Walk_Speed();
                boar->Agent().SetDestination(field + Vec3(4, 0, 0.5f));
                Place(ada, field + Vec3(0, 0.4f, -10));
                break;
            case Boar::Chases:
                // At the player beyond the horse, from its left; at the one who follows it, from behind it; at its
                // rider, from before its head.
                if (horseIs == Horse::Stands)
                    boar = Spawn("Monster/Kinds/Boar", field + Vec3(-7, 0, 0.5f), 90);
                else if (horseIs == Horse::Follows)
                    boar = Spawn("Monster/Kinds/Boar", field + Vec3(0, 0, -6), 0);
                else
                    boar = Spawn("Monster/Kinds/Boar", field + Vec3(0, 0, 8), 180);
                Hit(*boar, 1);
                if (horseIs == Horse::Follows)
                    Place(ada, field + Vec3(0, 0.4f, 8));
                break;
            case Boar::Stands:
                // Across the way north, which the horse follows its rider along or is ridden along.
                boar = Standing("Monster/Kinds/Boar", field + Vec3(0, 0, 6), 90);
                if (horseIs == Horse::Follows)
                    Place(ada, field + Vec3(0, 0.4f, 12));
                break;
            }
            if (horseIs == Horse::Ridden && boarDoes == Boar::Stands) {
                ada.Run([&] { Service<Input>().SetButton(*FindControl("<Keyboard>/w"), true); });
                seconds = 4;
            }
            ++runs;
            float deepest = 1;
            for (float time = 0; time < seconds; time += FrameLength) {
                Step();
                const std::optional<float> drawn = overlap(boar);
                if (!drawn) {
                    faults.push_back(where + ": the boar is not drawn");
                    break;
                }
                const float now = *drawn;
                if (now < -0.05f && deepest >= -0.05f && faults.size() < 6)
                    ada.Picture(fmt::format("creatures-boar-inside-the-horse-{}", faults.size() + 1));
                deepest = std::min(deepest, now);
            }
            ada.Run([&] { Service<Input>().SetButton(*FindControl("<Keyboard>/w"), false); });
            if (rate == 60)
                ada.Picture(fmt::format("creatures-boar-by-the-horse-{}", runs - 6));
            if (deepest < -0.05f)
                faults.push_back(fmt::format("{}: {:.2f} m inside", where, -deepest));
            else if (deepest > 0.3f)
                faults.push_back(fmt::format("{}: they came no nearer than {:.2f} m", where, deepest));
            const float rode = ada.Run([&] { return horse->Position().z - field.z; });
            if (horseIs == Horse::Ridden && boarDoes == Boar::Stands && rode < 1)
                faults.push_back(fmt::format("{}: the horse was ridden only {:.2f} m", where, rode));
            if (riding()) {
                ada.Key("f");
                Wait(2.5f);
            }
            boar->GetObject().Destroy();
            Wait(0.5f);
        }
    EXPECT_EQ(runs, 12);
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " of " << runs << " runs";
}

// The glade's young boars graze a few metres apart, over ground that they share. Roaming as they please, sent to one
// spot as two roams may send them, one put where another stands (as one that comes back to life at its home may find
// another there), a player walking in between two, or one that was struck running at the player past another, no two
// are drawn inside one another, once a moment has let the one that was put there make room, at a slow frame rate as
// at a quick one.
TEST_F(MonsterTest, TheGladesYoungBoarsEachKeepAPlaceOfTheirOwn) {
    const auto boars = Placed("MS001");
    ASSERT_EQ(boars.size(), 3u);
    const Vec3 lookout{596, 31.1f, 568};
    const auto walk = [&](bool down) {
        ada.Run([&] { Service<Input>().SetButton(*FindControl("<Keyboard>/w"), down); });
    };
    struct Way {
        const char* name;
        float seconds;
        /// From when on the bodies must stand apart.
        float settled;
    };
    const Way ways[] = {{"roaming", 40, 0},
                        {"sent to one spot", 8, 0},
                        {"put where another stands", 8, 1},
                        {"walked in among", 4, 0},
                        {"struck and running past another", 5, 0}};
    for (const float rate : {15.0f, 60.0f})
        for (const Way& way : ways) {
            SCOPED_TRACE(fmt::format("{} frames a second, {}", rate, way.name));
            RunClientsAt(rate);
            Place(ada, lookout, 60);
            ASSERT_TRUE(WaitUntil([&] { return boars.front()->GetObject().IsActive(); }, 5));
            Wait(1);
            const Vec3 one = boars[0]->Position();
            const Vec3 spot =
                Service<Navigation>().NearestWalkable(Lerp(one, boars[1]->Position(), 0.5f)).value_or(one);
            const auto index = &way - ways;
            const bool walking = index == 3;
            if (index == 2)
                boars[1]->GetObject().SetPosition(one + Vec3(0.3f, 0, 0.2f));
            if (walking) {
                // Two side by side, and the player walking up between them from behind.
                boars[1]->GetObject().SetPosition(one + Vec3(1.6f, 0, 0));
                Place(ada, one + Vec3(0.8f, 0.4f, -4), 0);
                ada.Run([&] { ada.Player()->PlayerCamera->currentCamera->xAxis.value = 0; });
                walk(true);
            }
            if (index == 4) {
                // The player stands beyond the other, on the struck one's way to them.
                boars[1]->GetObject().SetPosition(one + Vec3(0.2f, 0, -2));
                Place(ada, one + Vec3(0.4f, 0.4f, -6), 0);
                ada.Run([&] { ada.Player()->PlayerCamera->currentCamera->xAxis.value = 0; });
                Hit(*boars[0], 1);
            }
            float gap = 1;
            int frame = 0;
            for (float time = 0; time < way.seconds; time += FrameLength, ++frame) {
                // The glade's lessons come up as the player stands about in it.
                if (frame % 10 == 0 && ada.CanTap("#popupTutorialCloseButton"))
                    ada.Tap("#popupTutorialCloseButton");
                // Each roam that begins meanwhile would choose the same spot.
                if (index == 1 && time < 5)
                    for (const Ref<Monster_Base>& boar : {boars[0], boars[1]})
                        boar->Agent().SetDestination(spot);
                if (walking && time > 1.2f)
                    walk(false);
                Step();
                if (time < way.settled)
                    continue;
                const float now = ada.Run([&] { return NearestOfTheDrawn(boars); });
                if (now < -0.05f && gap >= -0.05f)
                    ada.Picture(fmt::format("creatures-glade-boars-inside-{}-{}", rate, frame));
                gap = std::min(gap, now);
            }
            walk(false);
            ada.Picture(fmt::format("creatures-glade-boars-{}-{}", rate, index));
            EXPECT_GT(gap, -0.05f) << "two young boars were drawn inside one another";
            if (index == 4) {
                // It goes, and comes back at its home, as it would have after the fight.
                Hit(*boars[0], 1e6f);
                ASSERT_TRUE(WaitUntil([&] { return boars[0]->HPHolder()->Health() > 0; }, 15));
            }
        }
}

// In the glade, among its own young boars, a newcomer clicks without a key or a move of the mouse: the first click
// turns him to the nearest, at his side, behind him or ahead with another further off, after a run at them or after a
// talk, and the next clicks go on turning him to whichever is then the nearest. Nor does a boar, grazing about him or
// coming at him once struck, ever stand with its body in his, at a slow frame rate as at a quick one.
TEST_F(MonsterTest, InTheGladeAClickTurnsToTheYoungBoarBesideThePlayerAndNoneStandsInsideHim) {
    WieldTheFirstSword();
    const auto boars = Placed("MS001");
    ASSERT_EQ(boars.size(), 3u);
    const Vec3 glade{596, 31.1f, 568};
    const auto press = [&](const char* control, bool down) {
        ada.Run([&] { Service<Input>().SetButton(*FindControl(control), down); });
    };
    struct Case {
        const char* what;
        // Metres to the player's right and ahead, of the near boar and of another.
        Vec2 near, other;
        bool runs = false, talks = false;
    };
    const Case cases[] = {
        {"one at his left side, another further left", {-1.0f, 0}, {-3.5f, 2}},
        {"one close behind, another ahead", {0.3f, -1.3f}, {-1, 4}},
        {"one ahead on the right, another further on the left", {1.1f, 1}, {-3, 2}},
        {"after a second's run at one ahead on the left and one on the left", {-1.2f, 3.5f}, {-4, 1.5f}, true},
        {"after a talk, one at his left side", {-1.0f, 0.2f}, {3, 4}, false, true}};
    std::vector<std::string> faults;
    for (const float rate : {15.0f, 60.0f})
        for (const Case& at : cases) {
            SCOPED_TRACE(fmt::format("{} frames a second, {}", rate, at.what));
            RunClientsAt(rate);
            for (const Ref<Monster_Base>& boar : boars)
                if (boar->HPHolder()->Health() <= 0)
                    ASSERT_TRUE(WaitUntil([&] { return boar->HPHolder()->Health() > 0; }, 20));
            Place(ada, glade, 60);
            Wait(0.5f);
            const Vec3 ahead = ada.Run([&] { return Flattened(ada.Player()->GetObject().Forward()); });
            const Vec3 right = ada.Run([&] { return Flattened(ada.Player()->GetObject().Right()); });
            const auto put = [&](const Ref<Monster_Base>& boar, Vec2 offset) {
                const Vec3 spot = glade + right * offset.x + ahead * offset.y;
                boar->GetObject().SetPosition(Service<Navigation>().NearestWalkable(spot).value_or(spot));
            };
            put(boars[0], at.near);
            put(boars[1], at.other);
            // The third grazes well away.
            put(boars[2], {8, -8});
            if (at.talks) {
                Hide(true);
                Wait(1.5f);
                Hide(false);
            }
            Wait(0.5f);
            float gap = 1;
            int frame = 0;
            const auto play = [&](float seconds) {
                for (float time = 0; time < seconds; time += FrameLength, ++frame) {
                    if (frame % 10 == 0 && ada.CanTap("#popupTutorialCloseButton"))
                        ada.Tap("#popupTutorialCloseButton");
                    Step();
                    const float now = ada.Run([&] {
                        std::vector<geometry::Solid> player;
                        ada.Player()->CharacterController->AddSolids(player);
                        float nearest = 1;
                        for (const Ref<Monster_Base>& boar : boars) {
                            const Ref<Monster_Base> copy = CopyOf(ada, boar);
                            if (!copy || copy->HPHolder()->Health() <= 0)
                                continue;
                            std::vector<geometry::Solid> own;
                            copy->GetComponent<CapsuleCollider>()->AddSolids(own);
                            const auto contact = geometry::FindContact(player.front(), own.front(), 1);
                            nearest = std::min(nearest, contact ? float(contact->distance) : 1.0f);
                        }
                        return nearest;
                    });
                    if (now < -0.02f && gap >= -0.02f)
                        ada.Picture(fmt::format("creatures-glade-boar-inside-the-player-{}-{}", rate, frame));
                    gap = std::min(gap, now);
                }
            };
            // The glade's lessons that came up meanwhile are read and closed first.
            for (int lesson = 0; lesson < 5 && ada.CanTap("#popupTutorialCloseButton"); ++lesson) {
                ada.Tap("#popupTutorialCloseButton");
                Wait(0.2f);
            }
            if (at.runs) {
                press("<Keyboard>/w", true);
                play(1);
                press("<Keyboard>/w", false);
            }
            for (int click = 0; click < 4; ++click) {
                // The nearest living one as the player's screen shows it at the click.
                const auto [nearest, off] = ada.Run([&] {
                    std::pair<std::string, float> best{"", 1e9f};
                    for (const Ref<Monster_Base>& boar : boars)
                        if (const Ref<Monster_Base> copy = CopyOf(ada, boar); copy && copy->HPHolder()->Health() > 0)
                            if (const float d = Distance(Flattened(copy->Position()), Flattened(ada.Position()));
                                d < best.second)
                                best = {copy->GetObject().Name(), d};
                    return best;
                });
                press("<Mouse>/leftButton", true);
                play(0.06f);
                press("<Mouse>/leftButton", false);
                play(0.3f);
                if (!nearest.empty() && off < 6) {
                    const float angle = ada.Run([&] {
                        const Object& body = ada.Player()->GetObject();
                        const Ref<Object> copy = Service<World>().FindObject(nearest);
                        return copy ? Angle(Flattened(body.Forward()), Flattened(copy->Position() - body.Position()))
                                    : 0.0f;
                    });
                    if (angle > 30)
                        faults.push_back(
                            fmt::format("at {} fps, {}: click {} faced {:.0f} degrees off the nearest, "
                                        "{:.1f} m off",
                                        rate, at.what, click + 1, angle, off));
                }
                play(0.64f);
            }
            // Some seconds more of the boars that were struck coming at him, and the others grazing about.
            play(3);
            if (gap < -0.02f)
                faults.push_back(fmt::format("at {} fps, {}: a boar's body {:.2f} m into his", rate, at.what, -gap));
            for (const Ref<Monster_Base>& boar : boars)
                if (boar->HPHolder()->Health() > 0)
                    boar->HPHolder()->SetHealth(boar->HPHolder()->MaxHealth());
            Place(ada, glade + Vec3(0, 0, -40));
            Wait(6);
        }
    EXPECT_THAT(faults, testing::IsEmpty());
}

// A newcomer in the glade fights its young boars until one falls, and lets it rise again at its home. Then he goes
// away and comes back by the map, to the town and back to the glade's bonfire; or he is felled beside a boar that
// grazes by that bonfire and rises at the bonfire, beside it still; or both. Walking up to a living boar and clicking,
// every living boar well within his reach is among the foes that the turn and the damage numbers know, with his weapon
// drawn for it, the world holds its body where it is drawn, the first click turns him to the nearest, and none stands
// inside him.
TEST_F(MonsterTest, BackAmongTheGladesBoarsEveryLivingOneNearIsAFoeWhereItIsDrawn) {
    WieldTheFirstSword();
    // He has read the lessons that come up at a death, a bonfire and the map.
    ada.Run([] {
        for (const char* lesson : {"PTL", "PTDT", "PTDG", "PTF", "PTB", "PTSM"})
            Service<Preferences>().SetInt(lesson, 1);
    });
    MakeAdmin(ada);
    ada.Run([&] { ada.Player()->RPC->CmdSendUnlockThisLandMark({"H0001", "H0002"}); });
    Wait(0.5f);
    const auto boars = Placed("MS001");
    ASSERT_EQ(boars.size(), 3u);
    const Vec3 glade{596, 31.1f, 568};
    const Vec3 gladesBonfire = MasterData().GetLandMarkDatabyID("H0002")->Position;
    Adventurer newcomer(ada);
    // On past the first steps of the glade's lessons, which keep him near their places, to the chest that he is to
    // look for: the rest of the island is open to him.
    for (const char* objective : {"IA_FirstSteps", "NPCCV1"}) {
        Server().Quest->InvestigationProgressServer(OnServer(ada)->Owner(), "MQT", objective);
        newcomer.SayFarewell();
    }
    ASSERT_EQ(newcomer.Step("MQT"), 2);
    const auto closeLessons = [&] {
        for (int lesson = 0; lesson < 5 && ada.CanTap("#popupTutorialCloseButton"); ++lesson) {
            ada.Tap("#popupTutorialCloseButton");
            Wait(0.2f);
        }
    };
    const auto press = [&](const std::string& button) {
        TapWhenReady(ada, button);
        Wait(0.5f);
    };
    // As the map's own teleport: its button, the bonfire's icon, its Teleport and the question's confirmation.
    const auto teleportTo = [&](const std::string& landmark) {
        ASSERT_TRUE(
            WaitUntil([&] { return ada.Run([&] { return !ada.Player()->PlayerCombat()->IsInDangerArea(); }); }, 20))
            << "monsters are near";
        press("#minimapButton");
        const Vec3 pixel = ada.Run([&] {
            const Vec3 icon = BonefireManager::Instance()->Generated_All_Icon.at(landmark)->Position();
            return Map_Manager::MapCam()->WorldToScreen(icon);
        });
        const Vec2 fromTop{pixel.x, ada.app.Get<Screen>().Size().y - pixel.y};
        ada.Drag(fromTop, fromTop, 0.1f);
        Wait(0.2f);
        press("Teleport");
        press("#Confirm_On_Pop_Up");
        const Vec3 landing = MasterData().GetLandMarkDatabyID(landmark)->Position;
        ASSERT_TRUE(WaitUntil([&] { return ada.CanTap("#minimapButton") && Distance(ada.Position(), landing) < 4; }))
            << "the server has him " << Distance(OnServer(ada)->Position(), landing) << " m from there";
        Wait(1);
    };
    const auto living = [&](const std::vector<Ref<Monster_Base>>& monsters) {
        std::vector<Ref<Monster_Base>> copies;
        for (const Ref<Monster_Base>& monster : monsters)
            if (const Ref<Monster_Base> copy = CopyOf(ada, monster);
                copy && copy->GetObject().IsActive() && !copy->isInvisible && copy->HPHolder()->Health() > 0)
                copies.push_back(copy);
        return copies;
    };

    enum class Away { Teleport, Revival, Both };
    std::vector<std::string> faults;
    // A fault seen in frame after frame is told once.
    const auto note = [&](const std::string& fault) {
        if (std::ranges::find(faults, fault) == faults.end())
            faults.push_back(fault);
    };
    for (const float rate : {15.0f, 60.0f})
        for (const Away away : {Away::Teleport, Away::Revival, Away::Both}) {
            const std::string trace = fmt::format("at {} fps, {}", rate,
                                                  std::array{"teleported", "risen", "teleported and risen"}[int(away)]);
            SCOPED_TRACE(trace);
            RunClientsAt(rate);
            for (const Ref<Monster_Base>& boar : boars)
                ASSERT_TRUE(WaitUntil([&] { return boar->HPHolder()->Health() > 0; }, 20));
            Place(ada, glade, 60);
            closeLessons();
            newcomer.Hunt("MS001", [&] { return std::ranges::any_of(boars, [](auto& boar) { return boar->IsDead; }); });
            const Ref<Monster_Base> felled = *std::ranges::find_if(boars, [](auto& boar) { return boar->IsDead; });
            ASSERT_TRUE(WaitUntil([&] { return !felled->IsDead && felled->HPHolder()->Health() > 0; }, 20));
            Wait(1);

            std::vector<Ref<Monster_Base>> near = boars;
            if (away != Away::Revival) {
                newcomer.WalkTo(gladesBonfire, 2);
                ASSERT_NO_FATAL_FAILURE(teleportTo("H0001"));
                ASSERT_NO_FATAL_FAILURE(teleportTo("H0002"));
            }
            if (away != Away::Teleport) {
                // A blow fells him beside a boar that grazes by the bonfire, and he rises at the bonfire within its
                // reach.
                const Vec3 by = gladesBonfire + Vec3(1.5f, 0, -1.5f);
                const Ref<Monster_Base> grazer =
                    Standing("Monster/Kinds/YoungBoar", Service<Navigation>().NearestWalkable(by).value_or(by), 0);
                near.push_back(grazer);
                newcomer.WalkTo(grazer->Position(), 1.5f);
                Wait(1);
                OnServer(ada)->PlayerCombat()->TakeDamage(1e7f);
                ASSERT_TRUE(OnServer(ada)->PlayerCombat()->IsDie.Get());
                ASSERT_TRUE(WaitUntil([&] { return !OnServer(ada)->PlayerCombat()->IsDie; }, 15));
                Wait(1);
                EXPECT_LT(Distance(ada.Position(), gladesBonfire), 4);
                closeLessons();
            }

            const Ref<Monster_Base> prey = ada.Run([&] {
                const auto copies = living(near);
                return copies.empty() ? Ref<Monster_Base>()
                                      : std::ranges::min(copies, {}, [&](const Ref<Monster_Base>& copy) {
                                            return Distance(copy->Position(), ada.Position());
                                        });
            });
            ASSERT_TRUE(prey);
            newcomer.WalkTo(ada.Run([&] { return prey->Position(); }), 2.5f);

            // How long each living boar has stood well within his reach, by name: it is asked after once its copy has
            // settled there for some frames.
            std::map<std::string, float> within;
            float deepest = 1;
            int frame = 0;
            bool clicked = false;
            const auto play = [&](float seconds) {
                const double end = ada.Run([] { return Time().now; }) + seconds - 1e-4;
                for (; ada.Run([] { return Time().now; }) < end; ++frame) {
                    if (frame % 10 == 0 && ada.CanTap("#popupTutorialCloseButton"))
                        ada.Tap("#popupTutorialCloseButton");
                    Step();
                    ada.Run([&] {
                        const PlayerCombatManagers& combat = *ada.Player()->PlayerCombat();
                        const SphereCollider& reach =
                            *PlayerCombatStateController::Instance()->GetComponent<SphereCollider>();
                        std::vector<geometry::Solid> player;
                        ada.Player()->CharacterController->AddSolids(player);
                        for (const auto& [id, monster] : combat.enemyNearby)
                            if (!monster)
                                note(fmt::format("{}: {} is among the foes near, gone", trace, id));
                        const std::vector<Ref<Monster_Base>> copies = living(near);
                        for (const Ref<Monster_Base>& copy : copies) {
                            const std::string& name = copy->GetObject().Name();
                            const Ref<CapsuleCollider> body = copy->GetComponent<CapsuleCollider>();
                            std::vector<geometry::Solid> own;
                            body->AddSolids(own);
                            if (const auto contact = geometry::FindContact(player.front(), own.front(), 1))
                                deepest = std::min(deepest, float(contact->distance));
                            const Vec3 middle = body->Bounds().center;
                            float& held = within[name];
                            const float off = Distance(middle, reach.GetObject().TransformPoint(reach.Center()));
                            held = off < reach.Radius() - 1 ? held + Time().delta : 0;
                            if (held < 0.3f)
                                continue;
                            const Ref<Monster_Base>* listed = combat.enemyNearby.Find(MonsterIdOf(name));
                            if (!listed || *listed != copy)
                                note(fmt::format("{}: {} stands well within his reach, not among the foes near", trace,
                                                 name));
                            if (!clicked && ada.Player()->TavrinStateMachine->combatState != CombatState::PREPARE)
                                note(fmt::format("{}: his weapon stays sheathed with {} well within his reach", trace,
                                                 name));
                            const auto found = Physics::OverlapSphere(middle, 0.05f, LayerMask::Of(body->Layer()));
                            if (std::ranges::find(found, Ref<Collider>(body)) == found.end())
                                note(fmt::format("{}: the world holds {}'s body elsewhere", trace, name));
                        }
                    });
                }
            };
            play(1);
            for (int click = 0; click < 4; ++click) {
                const auto [aimed, off] = ada.Run([&] {
                    std::pair<Ref<Monster_Base>, float> best{nullptr, 1e9f};
                    for (const Ref<Monster_Base>& copy : living(near))
                        if (const float d = Distance(Flattened(copy->Position()), Flattened(ada.Position()));
                            d < best.second)
                            best = {copy, d};
                    return best;
                });
                clicked = true;
                ada.Run([&] { Service<Input>().SetButton(*FindControl("<Mouse>/leftButton"), true); });
                play(0.06f);
                ada.Run([&] { Service<Input>().SetButton(*FindControl("<Mouse>/leftButton"), false); });
                play(0.3f);
                if (click == 0 && off < 6) {
                    const float angle = ada.Run([&, aimed = aimed] {
                        const Object& figure = ada.Player()->GetObject();
                        return aimed ? Angle(Flattened(figure.Forward()),
                                             Flattened(aimed->Position() - figure.Position()))
                                     : 0.0f;
                    });
                    if (angle > 30)
                        note(fmt::format("{}: the first click faced {:.0f} degrees off the nearest, {:.1f} m off",
                                         trace, angle, off));
                }
                play(0.6f);
            }
            if (deepest < -0.02f)
                note(fmt::format("{}: a boar's body {:.2f} m into his", trace, -deepest));
            ada.Picture(fmt::format("creatures-glade-back-{}-{}", rate, int(away)));
            if (near.size() > boars.size())
                near.back()->GetObject().Destroy();
            for (const Ref<Monster_Base>& boar : boars)
                if (boar->HPHolder()->Health() > 0)
                    boar->HPHolder()->SetHealth(boar->HPHolder()->MaxHealth());
            Place(ada, glade + Vec3(0, 0, -40));
            Wait(6);
        }
    EXPECT_THAT(faults, testing::IsEmpty());
}

TEST_F(MonsterTest, BoarsAtHandWhereHeStandsOrComesBackAreFoesAndHisFirstClickFacesTheNearest) {
    WieldTheFirstSword();
    ada.Run([] {
        for (const char* lesson : {"PTL", "PTDT", "PTDG", "PTF", "PTB", "PTSM"})
            Service<Preferences>().SetInt(lesson, 1);
    });
    struct Boar {
        const char* kind;
        /// How far it stands to his right and ahead of him.
        float right, ahead;
    };
    struct Sight {
        const char* name;
        Vec3 place;
        float yaw;
        std::vector<Boar> boars;
    };
    // As a newcomer saw them: the nearest is not always the one ahead.
    const std::vector<Sight> sights{
        {"a boar at his front left in the meadow",
         Meadow + Vec3(2, 0, 2),
         30,
         {{"Boar", -0.6f, 0.9f}, {"Boar", 3, 0.5f}}},
        {"young boars ahead of him, behind and at his right in the glade",
         {596, 31.1f, 568},
         200,
         {{"YoungBoar", -0.9f, 1.2f}, {"YoungBoar", 0.7f, -1}, {"YoungBoar", 2.1f, 0}}},
        {"a boar three metres to his right in the meadow", Meadow + Vec3(-4, 0, 6), 120, {{"Boar", 3, 0}}},
        {"the meadow's own boars about him", Meadow + Vec3(8, 0, -6), 0, {}},
        {"a boar pressed against his front left", Meadow + Vec3(-6, 0, -2), 60, {{"Boar", -0.3f, 0.45f}}},
    };
    enum class Back { Stays, Quits, QuitsAndTheServerRestarts };
    TestClient* hero = &ada;
    const auto closeLessons = [&] {
        for (int lesson = 0; lesson < 5 && hero->CanTap("#popupTutorialCloseButton"); ++lesson) {
            hero->Tap("#popupTutorialCloseButton");
            Wait(0.2f);
        }
    };
    // The client's copies of every living monster. Use it inside his `Run`.
    const auto living = [] {
        std::vector<Ref<Monster_Base>> copies = Service<World>().FindComponents<Monster_Base>();
        std::erase_if(copies, [](const Ref<Monster_Base>& copy) {
            return !copy->GetObject().IsActive() || copy->isInvisible || copy->HPHolder()->Health() <= 0;
        });
        return copies;
    };

    std::vector<std::string> faults;
    for (const float rate : {15.0f, 60.0f})
        for (const Back back : {Back::Stays, Back::Quits, Back::QuitsAndTheServerRestarts})
            for (const Sight& sight : sights) {
                const std::string trace =
                    fmt::format("at {} fps, {}{}", rate, sight.name,
                                std::array{"", ", back from a quit", ", back after a restart"}[int(back)]);
                SCOPED_TRACE(trace);
                RunClientsAt(rate);
                Place(*hero, sight.place, sight.yaw);
                std::vector<Ref<Monster_Base>> placed;
                const auto placeBoars = [&] {
                    const Quat facing = FromEuler(0, sight.yaw, 0);
                    for (const Boar& boar : sight.boars) {
                        const Vec3 by = sight.place + facing * Vec3(boar.right, 0, boar.ahead);
                        placed.push_back(Standing("Monster/Kinds/" + std::string(boar.kind),
                                                  Service<Navigation>().NearestWalkable(by).value_or(by), 0));
                    }
                };
                placeBoars();
                Wait(1);
                if (back == Back::Quits)
                    hero = &Rejoin(*hero);
                if (back == Back::QuitsAndTheServerRestarts) {
                    // A new server's world holds no monster till a player is in it: the boars come back as he does.
                    Leave(*hero);
                    RestartServer();
                    placed.clear();
                    hero = &Join("Ada");
                    RunClientsAt(rate);
                    placeBoars();
                }
                Wait(1.5f);
                closeLessons();
                // He looks about him with the mouse first, as a newcomer does on coming back.
                for (int nudge = 0; nudge < 14; ++nudge) {
                    hero->Run([] { Service<Input>().MoveMouse({600, 400}, {20, 0}); });
                    Step();
                }
                Wait(0.5f);

                hero->Run([&] {
                    const PlayerComponents& player = *hero->Player();
                    const SphereCollider& reach =
                        *PlayerCombatStateController::Instance()->GetComponent<SphereCollider>();
                    const Vec3 middle = reach.GetObject().TransformPoint(reach.Center());
                    for (const Ref<Monster_Base>& copy : living()) {
                        if (Distance(copy->GetComponent<CapsuleCollider>()->Bounds().center, middle) >
                            reach.Radius() - 1.5f)
                            continue;
                        const std::string& name = copy->GetObject().Name();
                        if (!player.PlayerCombat()->enemyNearby.Find(MonsterIdOf(name)))
                            faults.push_back(
                                fmt::format("{}: {} stands within his reach, not among the foes near", trace, name));
                        if (player.TavrinStateMachine->combatState != CombatState::PREPARE)
                            faults.push_back(
                                fmt::format("{}: his weapon stays sheathed with {} within his reach", trace, name));
                    }
                    if (Service<Screen>().cursorVisible)
                        faults.push_back(fmt::format("{}: the cursor is free in play", trace));
                });
                const auto [nearest, off] = hero->Run([&] {
                    std::pair<Ref<Monster_Base>, float> best{nullptr, 1e9f};
                    const Vec3 from = hero->Player()->PlayerAttachpoint->NearestTargetCheckPoint->Position();
                    for (const Ref<Monster_Base>& copy : living())
                        if (const float d = Distance(copy->Position(), from); d < best.second)
                            best = {copy, d};
                    return best;
                });
                hero->Run([&] { Service<Input>().SetButton(*FindControl("<Mouse>/leftButton"), true); });
                Wait(0.1f);
                hero->Run([&] { Service<Input>().SetButton(*FindControl("<Mouse>/leftButton"), false); });
                Wait(0.3f);
                const float angle = hero->Run([&, nearest = nearest] {
                    const Object& figure = hero->Player()->GetObject();
                    return Angle(Flattened(figure.Forward()), Flattened(nearest->Position() - figure.Position()));
                });
                if (off < 6 && angle > 30)
                    faults.push_back(fmt::format(
                        "{}: the first click faced {:.0f} degrees off the nearest, {:.1f} m off", trace, angle, off));
                hero->Picture(fmt::format("creatures-at-hand-{}-{}-{}", rate, int(back), &sight - sights.data()));

                for (const Ref<Monster_Base>& boar : placed)
                    boar->GetObject().Destroy();
                Wait(4);
            }
    EXPECT_THAT(faults, testing::IsEmpty());
}

namespace {

struct Kind {
    const char* name;
    bool fights;
    /// An archer keeps off at a bow's length and a rabbit meets none: their rooms stay round their bodies.
    bool roomHoldsBody = true;
    /// An orc's club, swung at the player, passes a neighbour at its side: where it stands is what is measured.
    bool swingsWide = false;
};

/// Kinds of monster that are tried together, as a test of their own.
struct KindsOf {
    std::string name;
    std::vector<Kind> kinds;
};

void PrintTo(const KindsOf& kinds, std::ostream* out) {
    *out << kinds.name;
}

}  // namespace

class MonsterTestOf : public MonsterTest, public testing::WithParamInterface<KindsOf> {};

// However it faced when it was put, a monster's path keeps a round room that holds the whole of its drawn body, out
// to an animal's snout and rump, a crab's or a spider's legs and an orc's club, and no further; so
// two of a kind sent to one spot, as two that roam together may be, or two that come at a player from the same side,
// each stand in a place of their own rather than inside one another, at a slow frame rate as at a quick one.
TEST_P(MonsterTestOf, AMonstersRoomHoldsItsDrawnBodyAndTwoThatMeetStandApart) {
    const Vec3 field = Meadow + Vec3(0, 0, -30);
    // Beyond a hunter's sight, so that each goes where it is sent, and looking on.
    const auto lookOn = [&](float off) {
        Place(ada, field + Vec3(0, 0.4f, -off));
        ada.Run([&] { ada.Player()->PlayerCamera->currentCamera->xAxis.value = 0; });
    };
    // Two of a kind for six seconds: how near their drawn bodies came, while neither swings if `standing`.
    const auto watch = [&](const std::vector<Ref<Monster_Base>>& two, const std::function<void(float)>& meanwhile,
                           const std::string& picture, bool standing = false) {
        float gap = 1;
        for (float time = 0; time < 6; time += FrameLength) {
            meanwhile(time);
            Step();
            if (standing && std::ranges::any_of(two, [](const auto& one) { return one->Attacking; }))
                continue;
            const float now = ada.Run([&] { return NearestOfTheDrawn(two); });
            if (now < -0.05f && gap >= -0.05f)
                ada.Picture(fmt::format("creatures-two-inside-{}", picture));
            gap = std::min(gap, now);
        }
        ada.Picture(fmt::format("creatures-two-{}", picture));
        for (const Ref<Monster_Base>& animal : two)
            animal->GetObject().Destroy();
        Wait(0.5f);
        return gap;
    };
    for (const auto& [kind, fights, roomHoldsBody, swingsWide] : GetParam().kinds) {
        lookOn(17);
        for (const float yaw : {0.0f, 45.0f, 90.0f}) {
            SCOPED_TRACE(fmt::format("{} put facing {} degrees", kind, yaw));
            const Ref<Monster_Base> animal = Spawn(kind, field, yaw);
            const Ref<Monster_Base> drawn = CopyOf(ada, animal);
            ASSERT_TRUE(drawn);
            const float body = ada.Run([&] {
                float reach = 0;
                for (float round = 0; round < 360; round += 15)
                    reach = std::max(reach, DrawnReach(drawn->GetObject(), drawn->Position(),
                                                       AngleAxis(round, Axis::Up) * Axis::Forward));
                return reach;
            });
            if (roomHoldsBody)
                EXPECT_GT(animal->Agent().radius, body - 0.03f) << "its room leaves its body out";
            EXPECT_LT(animal->Agent().radius, body + 0.1f) << "its room holds air round its body";
            animal->GetObject().Destroy();
            Wait(0.2f);
        }
        for (const float rate : {15.0f, 60.0f}) {
            RunClientsAt(rate);
            {
                SCOPED_TRACE(fmt::format("two of {} sent to one spot, {} frames a second", kind, rate));
                lookOn(17);
                const std::vector<Ref<Monster_Base>> two = {Spawn(kind, field + Vec3(-1.5f, 0, 0), 0),
                                                            Spawn(kind, field + Vec3(1.5f, 0, -1), 90)};
                const std::string id = two[0]->base_data->ID;
                // Each roam that begins meanwhile would choose the same spot.
                const float gap = watch(
                    two,
                    [&](float time) {
                        for (const Ref<Monster_Base>& animal : two)
                            if (time < 4)
                                animal->Agent().SetDestination(field + Vec3(0, 0, -0.5f));
                    },
                    fmt::format("{}-{}", id, rate));
                EXPECT_GT(gap, -0.05f) << "the two were drawn inside one another";
            }
            if (!fights)
                continue;
            SCOPED_TRACE(fmt::format("two of {} coming at the player from one side, {} frames a second", kind, rate));
            lookOn(5);
            const std::vector<Ref<Monster_Base>> two = {Spawn(kind, field + Vec3(0, 0, 2), 180),
                                                        Spawn(kind, field + Vec3(0.3f, 0, 5), 180)};
            for (const Ref<Monster_Base>& animal : two) {
                // Its skills wait: an orc's tackle carries it past where its path's room would hold it.
                for (const auto& skill : animal->skillList)
                    skill->UseSkill();
                Hit(*animal, 1);
            }
            const float gap =
                watch(two, [](float) {}, fmt::format("{}-{}-coming", two[0]->base_data->ID, rate), swingsWide);
            EXPECT_GT(gap, -0.05f) << "the two were drawn inside one another";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, MonsterTestOf,
                         testing::Values(KindsOf{"Beasts",
                                                 {{"Monster/Kinds/Boar", true},
                                                  {"Monster/Kinds/YoungBoar", true},
                                                  {"Monster/Kinds/Wolf", true},
                                                  {"Monster/Kinds/DireWolf", true},
                                                  {"Monster/Kinds/Deer", false},
                                                  {"Monster/Kinds/Rabbit", false, false}}},
                                         KindsOf{"Goblins",
                                                 {{"Monster/Kinds/Goblin", true},
                                                  {"Monster/Kinds/AshenGoblin", true},
                                                  {"Monster/Kinds/GoblinArcher", true, false},
                                                  {"Monster/Kinds/AshenArcher", true, false}}},
                                         KindsOf{"CrawlersAndTheOrc",
                                                 {{"Monster/Kinds/Crab", true},
                                                  {"Monster/Kinds/Spider", true},
                                                  {"Monster/Kinds/FenSpider", true},
                                                  {"Monster/Kinds/Orc", true, true, true}}}),
                         [](const testing::TestParamInfo<KindsOf>& info) { return info.param.name; });

// A boar that walks by at its roaming pace, over a line as slow as a busy machine's: a click made while the picture
// shows its body within the drawn blade lands, as it comes, as it passes and as it walks away, though it is drawn some
// time behind where the server has it and walks on while the swing holds the player's feet.
TEST_F(MonsterTest, AClickWhileAWalkingBoarIsDrawnWithinTheBladeLands) {
    WieldTheFirstSword();
    ServerStatus::UpdateStat(Stats(), Stat::ACC, StatType::ModifyFlat, 1e9f);
    network.SetConditions({.latency = 0.15, .jitter = 0.05});
    const Vec3 field = Meadow + Vec3(0, 0, -30);
    // From the player's middle to the nearest of the drawn body: the blade drawn in the swing reaches this far.
    constexpr float DrawnBlade = 1.5f;
    // When to click, by how far the drawn boar's middle has come past the player along its way and how far its body
    // is from her: as soon as it is within the blade, level with her, and once it is at the blade's tip again.
    struct Moment {
        const char* name;
        bool (*now)(float along, float gap);
    };
    const Moment moments[] = {
        {"as it comes", [](float, float) { return true; }},
        {"as it passes", [](float along, float) { return along >= 0; }},
        {"as it walks away", [](float along, float gap) { return along > 0 && gap > DrawnBlade - 0.15f; }},
    };
    for (const float rate : {10.0f, 16.0f})
        for (const float aside : {0.6f, 1.2f})
            for (const Moment& moment : moments) {
                SCOPED_TRACE(fmt::format("{} frames a second, its way {} m aside, {}", rate, aside, moment.name));
                RunClientsAt(30);
                Place(ada, field + Vec3(0, 0.4f, 0), 90);
                const Ref<Monster_Base> boar = Standing("Monster/Kinds/Boar", field + Vec3(-6, 0, aside), 90);
                NavAgent& agent = boar->Agent();
                agent.SetEnabled(true);
                Wait(0.1f);
                agent.isStopped = false;
                agent.maxSpeed = boar->Walk_Speed();
                agent.SetDestination(field + Vec3(6, 0, aside));
                const Ref<Monster_Base> drawn = CopyOf(ada, boar);
                RunClientsAt(rate);
                ASSERT_TRUE(WaitUntil(
                    [&] {
                        const auto [along, gap] = ada.Run([&] {
                            const Vec3 to = Flattened(ada.Player()->Position() - drawn->Position());
                            return std::pair(
                                drawn->Position().x - ada.Player()->Position().x,
                                Length(to) - DrawnReach(drawn->GetObject(), drawn->Position(), Normalized(to)));
                        });
                        return gap < DrawnBlade && moment.now(along, gap);
                    },
                    15));
                EXPECT_GT(Length(agent.Velocity()), 0.5f) << "the boar walks on";
                ada.Key("mouse-left", 0.06f);
                EXPECT_TRUE(WaitUntil([&] { return boar->HPHolder()->Health() < boar->HPHolder()->MaxHealth(); }, 1));
                boar->GetObject().Destroy();
                Wait(0.5f);
            }
}

// Over a slow line, a boar that comes back to life at its home is drawn there from the first frame that shows it,
// and not for a moment at the spot where it died, however quick or slow the client's frames.
TEST_F(MonsterTest, ABoarThatComesBackToLifeIsShownAtItsHomeFromTheFirstFrame) {
    network.SetConditions({.latency = 0.1});
    const Vec3 field = Meadow + Vec3(0, 0, -30);
    Place(ada, field + Vec3(0, 0.4f, -8));
    for (const float rate : {10.0f, 30.0f, 60.0f}) {
        SCOPED_TRACE(fmt::format("{} frames a second", rate));
        RunClientsAt(rate);
        const Ref<Monster_Base> boar = Standing("Monster/Kinds/Boar", field, 0);
        OwnData(*boar).respawn_time = 1;
        const Vec3 home = boar->origin_pos;
        // It had wandered off before it was killed.
        boar->GetObject().SetPosition(home + Vec3(5.8f, 0, 0));
        Wait(0.5f);
        const Ref<Monster_Base> drawn = CopyOf(ada, boar);
        ASSERT_GT(Distance(Flattened(ada.Run([&] { return drawn->Position(); })), Flattened(home)), 5.5f);
        Hit(*boar, 1e7f);
        ASSERT_TRUE(WaitUntil([&] { return !ada.Run([&] { return drawn->Monster()->MonsterSMR->IsEnabled(); }); }, 8));
        int shown = 0;
        for (int frame = 0; frame < 300 && shown < 6; ++frame) {
            Step();
            const auto [visible, at] =
                ada.Run([&] { return std::pair(drawn->Monster()->MonsterSMR->IsEnabled(), drawn->Position()); });
            if (!visible)
                continue;
            if (++shown == 1)
                ada.Picture(fmt::format("creatures-boar-back-{}", rate));
            EXPECT_LT(Distance(Flattened(at), Flattened(home)), 0.5f) << "in its frame " << shown << " shown";
        }
        EXPECT_EQ(shown, 6) << "the boar never came back";
        boar->GetObject().Destroy();
        Wait(0.5f);
    }
}

}  // namespace
