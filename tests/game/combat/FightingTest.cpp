#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/FreeLookCamera.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Interface.h"
#include "engine/widgets/core/WidgetTree.h"
#include "game/core/World_Scene_Manager.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/core/client/UILoading.h"
#include "game/core/client/UIWaring.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/creatures/client/NPCMain.h"
#include "game/items/ChestMap.h"
#include "game/items/InteractChest.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/PlayerSyncVar.h"
#include "game/player/animation/PlayerAnimationEventsHelper.h"
#include "game/player/client/PlayerCamera.h"
#include "game/player/client/movement/PlayerMovementStateMachine.h"
#include "game/progression/BaseLevel.h"
#include "game/progression/server/ServerLevel.h"
#include "game/quests/Map_Scriptable.h"
#include "game/quests/client/Cutscene_Manager.h"
#include "game/quests/client/dialogue/DialogueManager.h"
#include "game/quests/client/map/Map_Manager.h"
#include "game/quests/server/ServerQuest.h"
#include "game/trade/client/blacksmith/BlackSmith_Manager.h"
#include "game/trade/client/blacksmith/UI_BlackSmith_PopUp.h"
#include "game/ui/client/HUD_Managers.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "tests/game/combat/CombatTest.h"

namespace {

class Fighting : public CombatTest {
protected:
    void Click() { hero->Key("mouse-left", 0.06f); }

    /// Holds the guard's button down, or lets it go, until told otherwise.
    void SetGuard(bool down) {
        hero->Run([&] { Service<Input>().SetButton(*FindControl("<Mouse>/rightButton"), down); });
    }

    /// Strikes the monster from beside it, a few times at most, until it fights the hero.
    bool TakeUpAFightWith(Monster_Base& monster) {
        Place(*hero, monster.Position() + Vec3(0, 0.1f, -1.3f));
        for (int clicks = 0; monster.targetPC != Player() && clicks < 5; ++clicks) {
            Click();
            Wait(0.9f);
        }
        return monster.targetPC == Player();
    }

    /// How many blows the clips deliver, whether or not they touch anything.
    int SwingsOf(const std::function<void()>& action) {
        auto& blows = hero->Player()->GetComponent<PlayerAnimationEventsHelper>()->OnAttackHit;
        int count = 0;
        const HandlerId counter = blows.Add([&](const std::string&) { ++count; });
        action();
        Wait(2.5f);
        blows.Remove(counter);
        return count;
    }
};

TEST_F(Fighting, TheWeaponIsDrawnNearAMonsterAndSheathedAfterwards) {
    Place(*hero, Town);
    Wield("WB0101");
    Wait(3);
    EXPECT_FALSE(HoldsWeapon());

    FaceDummy(5);
    EXPECT_TRUE(HoldsWeapon());
    EXPECT_EQ(Player()->PlayerCombat()->CombatState, CombatState::PREPARE);
    Place(*hero, Town);
    EXPECT_TRUE(HoldsWeapon());
    Wait(3);
    EXPECT_FALSE(HoldsWeapon());
    EXPECT_EQ(Player()->PlayerCombat()->CombatState, CombatState::IDLE);

    // A click with the weapon on the back draws it and swings once; then all is as before.
    EXPECT_EQ(SwingsOf([&] { Click(); }), 1);
    EXPECT_TRUE(HoldsWeapon());
    const Vec3 start = hero->Position();
    hero->Key("w", 3);
    EXPECT_GT(Distance(hero->Position(), start), 5);
    EXPECT_FALSE(HoldsWeapon());
}

// The weapon put on as a monster comes near: the fight may begin on the owner before the server's echo of it comes
// back, and the weapon is drawn for it all the same, and swung.
TEST_F(Fighting, AWeaponPutOnJustAsAFightBeginsIsDrawnAndSwung) {
    for (const float rate : {10.0f, 15.0f, 30.0f, 60.0f}) {
        SCOPED_TRACE(fmt::format("{} frames a second", rate));
        RunClientsAt(rate);
        Place(*hero, Town);
        if (const ItemPtr held = Mirror().MainWeapon())
            Send([&](PlayerRPCManager& rpc) { rpc.ClientUnequipEquipments(held->itemGUID); });
        Wait(3.5f);
        ASSERT_EQ(Machine().combatState, CombatState::IDLE);
        const ItemPtr sword = Give("WB0101");
        hero->Run([&] { hero->Player()->RPC->ClientEquipEquipments(sword->itemGUID, 0); });
        FaceDummy();
        ASSERT_EQ(Machine().combatState, CombatState::PREPARE);
        ASSERT_EQ(Character().MainWeapon(), sword);
        EXPECT_TRUE(HoldsWeapon()) << "drawn for the fight";
        EXPECT_EQ(HitsOf([&] {
                      Click();
                      Wait(0.3f);
                      hero->Picture(fmt::format("combat-sword-put-on-as-the-fight-begins-{}", rate));
                  }),
                  1);
        EXPECT_TRUE(HoldsWeapon());
    }
}

TEST_F(Fighting, TheTurnTowardsTheNearestMonsterKeepsTheClockAtAnyFrameRate) {
    Wield("WB0101");
    const Vec3 target = dummy->Position();
    const auto offTarget = [&] {
        return hero->Run([&] {
            const Object& body = hero->Player()->GetObject();
            return Angle(Flattened(body.Forward()), Flattened(target - body.Position()));
        });
    };
    for (const float rate : {10.0f, 30.0f, 60.0f}) {
        SCOPED_TRACE(rate);
        // Side on to the dummy, close enough to be ready to fight.
        Place(*hero, target + Vec3(0, 0.1f, -3), 90);
        ASSERT_EQ(Player()->PlayerCombat()->CombatState, CombatState::PREPARE);
        ASSERT_NEAR(offTarget(), 90, 1);
        // The press comes in a frame as long as the others.
        RunClientAt(*hero, rate, 1 / rate);
        hero->Run([&] { Machine().currentCombatState->NearestTargetCheck(); });
        RunClientAt(*hero, rate, 0.1f - 1 / rate);
        EXPECT_NEAR(offTarget(), 90 * std::pow(0.75f, 6.0f), 1) << "a tenth of a second in";
        RunClientAt(*hero, rate, 0.2f);
        EXPECT_LT(offTarget(), 0.5f) << "facing it once the quarter second is over";
    }
}

// A window's events are read once a frame, so a quick click's press and release often come in the same one, and a
// slow machine may take long over the frame that follows. Side on to the dummy, such a click still turns to it and
// lands.
TEST_F(Fighting, AClickPressedAndReleasedInOneFrameTurnsToTheMonsterAndLands) {
    Wield("WB0101");
    const Vec3 target = dummy->Position();
    const Control button = *FindControl("<Mouse>/leftButton");
    for (const float rate : {5.0f, 10.0f, 60.0f})
        for (const float stall : {0.0f, 0.5f}) {
            SCOPED_TRACE(fmt::format("at {} fps, {} s in the frame after the click", rate, stall));
            RunClientsAt(rate);
            Place(*hero, target + Vec3(0, 0.1f, -1.5f), 90);
            Wait(1);
            ASSERT_EQ(Player()->PlayerCombat()->CombatState, CombatState::PREPARE);
            const int hits = HitsOf([&] {
                hero->Run([&] {
                    Service<Input>().SetButton(button, true);
                    Service<Input>().SetButton(button, false);
                });
                if (stall > 0)
                    RunClientAt(*hero, 1 / stall, stall);
                Wait(0.4f);
                const float off = hero->Run([&] {
                    const Object& body = hero->Player()->GetObject();
                    return Angle(Flattened(body.Forward()), Flattened(target - body.Position()));
                });
                EXPECT_LT(off, 2) << "degrees off the dummy";
            });
            EXPECT_EQ(hits, 1);
        }
}

TEST_F(Fighting, OneClickIsOneSwingAndThreeAreTheComboWithEveryWeapon) {
    FaceDummy();
    for (const std::string model : {"", "WB0101", "WB0201", "WB0301", "WB0401"}) {
        SCOPED_TRACE(model);
        if (!model.empty())
            Wield(model);
        Wait(1);
        EXPECT_EQ(HitsOf([&] { Click(); }), 1);
        EXPECT_EQ(HitsOf([&] { hero->Key("mouse-left", 1); }), 1);
        EXPECT_EQ(HitsOf([&] { hero->Tap("#AttackButton"); }), 1);

        const auto combo = [&] {
            for (const char* swing : {"Attack1", "Attack2", "Attack3"}) {
                Click();
                EXPECT_TRUE(WaitUntil([&] { return hero->Player()->Animator->TargetState().IsName(swing); }, 2));
                Wait(0.25f);
            }
            hero->Picture("combat-combo-" + model);
        };
        EXPECT_EQ(HitsOf(combo), 3);
        EXPECT_FALSE(Machine().onAttackState);
    }
}

// A hand that keeps clicking presses while one swing fades into the next. The combo still ends at its third swing:
// a fourth would start with the feet free and no turn, and go wherever the walking keys point.
TEST_F(Fighting, AClickAsTheLastSwingFadesInBringsNoFourth) {
    Wield("WB0101");
    FaceDummy();
    const auto shows = [&](const char* state) { return hero->Player()->Animator->TargetState().IsName(state); };
    for (const float rate : {30.0f, 60.0f}) {
        SCOPED_TRACE(rate);
        RunClientsAt(rate);
        Wait(1.5f);
        const auto combo = [&] {
            for (const char* swing : {"Attack1", "Attack2"}) {
                Click();
                ASSERT_TRUE(hero->WaitUntil([&] { return shows(swing); }, 2));
                Wait(0.2f);
            }
            Click();
            ASSERT_TRUE(hero->WaitUntil([&] { return shows("Attack3"); }, 2));
            ASSERT_TRUE(hero->Player()->Animator->CurrentState().IsName("Attack2")) << "still fading out";
            Click();
        };
        EXPECT_EQ(SwingsOf(combo), 3);
    }
}

// Twenty clicks at a steady pace, each held a tenth of a second, give the swings that the combo's clock gives, at any
// frame rate: a click before a swing's last moment to chain carries on to the next, the third swing swallows clicks
// until it has faded out, and a click after a swing's end starts the combo over.
TEST_F(Fighting, ClicksAtASteadyPaceGiveTheSameSwingsAtAnyFrameRate) {
    Wield("WB0101");
    FaceDummy();
    auto& blows = hero->Player()->GetComponent<PlayerAnimationEventsHelper>()->OnAttackHit;
    int swings = 0;
    const HandlerId counter = blows.Add([&](const std::string&) { ++swings; });
    const Control mouse = *FindControl("<Mouse>/leftButton");
    const auto at = [&](double moment) { hero->WaitUntil([&] { return Time().now >= moment - 1e-4; }, 5); };
    // Seconds between clicks, and the swings of twenty: at 0.3 s and 0.45 s the click before a chain's last moment
    // comes within the frame before it.
    for (const auto& [pace, expected] : {std::pair(0.3f, 11), {0.45f, 15}, {0.6f, 15}, {0.65f, 20}, {0.9f, 20}})
        for (const float rate : {10.0f, 15.0f, 30.0f, 60.0f}) {
            SCOPED_TRACE(fmt::format("a click every {} s at {} frames a second", pace, rate));
            RunClientsAt(rate);
            Wait(1.5f);
            swings = 0;
            const int hits = HitsOf([&] {
                const double start = hero->Run([&] { return Time().now; });
                for (int click = 0; click < 20; ++click) {
                    at(start + click * pace);
                    hero->Run([&] { Service<Input>().SetButton(mouse, true); });
                    at(start + click * pace + 0.1);
                    hero->Run([&] { Service<Input>().SetButton(mouse, false); });
                }
            });
            EXPECT_EQ(swings, expected);
            EXPECT_EQ(hits, swings) << "each swing reaches the dummy before it";
        }
    blows.Remove(counter);
}

// The click that the combo's end swallows as its last swing fades out asks for nothing, and leaves the feet free.
TEST_F(Fighting, AClickAsTheLastSwingFadesOutLeavesTheFeetFree) {
    Wield("WB0101");
    const auto shows = [&](const char* state) { return hero->Player()->Animator->TargetState().IsName(state); };
    for (const float rate : {10.0f, 15.0f, 30.0f, 60.0f}) {
        SCOPED_TRACE(fmt::format("{} frames a second", rate));
        RunClientsAt(rate);
        FaceDummy();
        Wait(1.5f);
        for (const char* swing : {"Attack1", "Attack2", "Attack3"}) {
            Click();
            ASSERT_TRUE(hero->WaitUntil([&] { return shows(swing); }, 2));
            Wait(0.2f);
        }
        ASSERT_TRUE(hero->WaitUntil([&] { return shows("Battle_Idle"); }, 2));
        ASSERT_TRUE(hero->Player()->Animator->CurrentState().IsName("Attack3")) << "still fading out";
        Click();
        const Vec3 start = hero->Position();
        hero->Key("a", 1);
        EXPECT_GT(Length(Flattened(hero->Position() - start)), 1) << "walked away";
    }
}

TEST_F(Fighting, AClickInTheAirAboveWaterLeavesTheSwimmerFreeToMove) {
    Place(*hero, {478, 70, 745});
    ASSERT_TRUE(hero->Player()->MovementStateMachine->isFall);
    Click();
    ASSERT_TRUE(WaitUntil([&] { return hero->Player()->Animator->TargetState().IsName("Swim"); }, 5));
    const Vec3 start = hero->Position();
    hero->Key("w", 1);
    EXPECT_GT(Length(Flattened(hero->Position() - start)), 1);
}

TEST_F(Fighting, TheGuardLastsAsLongAsItsButtonIsHeld) {
    Wield("WB0101");
    FaceDummy();
    SetGuard(true);
    Wait(0.5f);
    EXPECT_TRUE(Player()->PlayerSyncVar->OnWeaponAction);
    EXPECT_EQ(HitsOf([&] { Click(); }), 0);
    SetGuard(false);
    Wait(0.5f);
    EXPECT_FALSE(Player()->PlayerSyncVar->OnWeaponAction);

    for (const float seconds : {0.0f, 0.06f, 0.1f}) {
        hero->Key("mouse-right", seconds);
        Wait(0.6f);
        EXPECT_FALSE(Player()->PlayerSyncVar->OnWeaponAction) << seconds;
    }
    EXPECT_EQ(HitsOf([&] { Click(); }), 1);
}

// While the guard is still known to be up, each call of its button fades into the guard, the release's too.
TEST_F(Fighting, LettingGoOfTheGuardFadesIntoItOnceMore) {
    Wield("WB0101");
    FaceDummy();
    SetGuard(true);
    Wait(1);
    ASSERT_TRUE(Player()->PlayerSyncVar->OnWeaponAction);
    const Animator& graph = *hero->Player()->Animator;
    const float held = graph.TargetState().normalizedTime;
    SetGuard(false);
    Wait(0.02f);
    EXPECT_TRUE(graph.TargetState().IsName("weapon_action"));
    EXPECT_LT(graph.TargetState().normalizedTime, held) << "the guard's clip starts again";
    Wait(0.5f);
    EXPECT_FALSE(graph.TargetState().IsName("weapon_action"));
}

TEST_F(Fighting, ABowWornAtLoginAimsAndShootsWithoutHarm) {
    Wield("WB0501");
    FaceDummy(3);
    LogInAgain();
    Wait(1);
    int shots = 0;
    hero->Player()->GetComponent<PlayerAnimationEventsHelper>()->OnCastItem.Add([&](const std::string&) { ++shots; });

    hero->Key("mouse-right", 0.06f);
    Wait(0.8f);
    EXPECT_TRUE(Machine().isAiming);
    hero->Picture("combat-bow");
    EXPECT_EQ(HitsOf([&] { Click(); }), 0);
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(Machine().CastItemDamage, 2 * StatOf(Stat::PATK));
    hero->Key("mouse-right", 0.06f);
    Wait(0.5f);
    EXPECT_FALSE(Machine().isAiming);

    hero->Key("mouse-left", 1.2f);
    Wait(1.5f);
    EXPECT_EQ(shots, 2);
    EXPECT_FALSE(Machine().isAiming);

    hero->Key("mouse-right", 0.06f);
    Wield("WB0101");
    Wait(1);
    EXPECT_FALSE(Machine().isAiming);
    EXPECT_FALSE(Player()->PlayerSyncVar->OnWeaponAction);
}

TEST_F(Fighting, AnAimedBowHoldsTheStrideWhereItStood) {
    Place(*hero, Town);
    Wield("WB0501");
    Wait(1);
    hero->Key("mouse-right", 0.06f);
    Wait(0.5f);
    ASSERT_TRUE(Machine().isAiming && hero->Player()->PlayerSyncVar->OnWeaponAction);
    const Animator& graph = *hero->Player()->Animator;
    const float stride = graph.GetFloat("moveZ");
    const Vec3 start = hero->Position();
    hero->Key("w", 1);
    EXPECT_GT(Distance(hero->Position(), start), 1) << "an archer walks while aiming";
    EXPECT_EQ(graph.GetFloat("moveZ"), stride);
}

TEST_F(Fighting, ABowStillAimsByItsButtonAfterARevival) {
    Place(*hero, Town);
    Wield("WB0501");
    Wait(1);
    const Ref<PlayerCombatManagers> combat = Player()->PlayerCombat();
    combat->TakeDamage(1e6f);
    ASSERT_TRUE(hero->WaitUntil([&] { return hero->CanTap("#DeadButton"); }));
    Wait(3.2f);
    hero->Tap("#DeadButton");
    Wait(2);
    ASSERT_FALSE(combat->IsDie);
    hero->Key("mouse-right", 0.06f);
    Wait(0.8f);
    EXPECT_TRUE(Machine().isAiming);
    EXPECT_TRUE(hero->Player()->PlayerSyncVar->OnWeaponAction);
}

TEST_F(Fighting, TheFirstMonsterFallsToAFewSwingsAndGivesExperience) {
    Wield("WB0101");
    const Ref<Monster_Base> boar = FindMonster("MS001");
    ASSERT_TRUE(boar);
    int clicks = 0;
    for (; !boar->IsDead && clicks < 20; ++clicks) {
        if (Distance(boar->Position(), hero->Position()) > 2)
            Place(*hero, boar->Position() + Vec3(0, 0.1f, -1.3f));
        Click();
        Wait(0.5f);
        hero->Picture("combat-boar");
        Wait(0.4f);
    }
    EXPECT_THAT(clicks, testing::AllOf(testing::Ge(2), testing::Le(8)));
    EXPECT_GT(Mirror().PlayerBaseLevel->curXp, 0);
    EXPECT_FALSE(hero->Player()->PlayerCombat()->enemyNearby.contains(boar->uniqueName()));
}

// A talk or a story hides its player from the monsters, and the client says when one opens. A client that says so in
// the midst of a fight lands no blow while hidden, so that it cannot fell a wolf that never sees it to strike back.
TEST_F(Fighting, APlayerHiddenFromTheMonstersByATalkLandsNoBlow) {
    Wield("WB0101");
    Raise(Stat::PATK, 40);
    // Hidden from the start, in the middle of the wolves' den.
    Send([](PlayerRPCManager& rpc) { rpc.RequestActiveInvisibleMode(); });
    Place(*hero, {627, 31.1f, 462.5f});
    Wait(2);
    const Ref<Monster_Base> wolf = FindMonster("MS003");
    ASSERT_TRUE(wolf);
    const auto fight = [&](int clicks) {
        for (int click = 0; click < clicks && !wolf->IsDead; ++click) {
            if (Distance(wolf->Position(), hero->Position()) > 2)
                Place(*hero, wolf->Position() + Vec3(0, 0.1f, -1.3f));
            Click();
            Wait(0.9f);
        }
    };
    fight(10);
    EXPECT_FALSE(wolf->IsDead) << "felled by a player that it could not see";
    EXPECT_EQ(wolf->HPHolder()->Health(), wolf->HPHolder()->MaxHealth());
    EXPECT_EQ(server.log.Count("[Server] Refused the blows of Hero, whom a talk or a story hides."), 1);

    Send([](PlayerRPCManager& rpc) { rpc.RequestInactiveInvisibleMode(); });
    fight(20);
    EXPECT_TRUE(wolf->IsDead) << "seen again, the player's blows did not land";
}

// A client that hides from the monsters for a moment whenever it likes, without any talk or story, in the midst of a
// fight with a boar. A monster that loses its target gives up and heals on its way home, so each hide would undo the
// fight: the boar keeps the player as its target, fights on and stays hurt.
TEST_F(Fighting, AHideCalledUpInTheMidstOfAFightIsRefusedAndTheBoarFightsOn) {
    for (const float rate : {15.0f, 60.0f}) {
        SCOPED_TRACE(fmt::format("{} frames a second", rate));
        RunClientsAt(rate);
        Wield("WB0101");
        Place(*hero, {682, 29.5f, 668});
        Wait(3);
        const Ref<Monster_Base> boar = FindMonster("MS002");
        ASSERT_TRUE(boar);
        const float start = Character().HP;
        int dropped = 0, healed = 0, cycles = 0;
        for (; cycles < 16 && !boar->IsDead; ++cycles) {
            if (Distance(boar->Position(), hero->Position()) > 2)
                Place(*hero, boar->Position() + Vec3(0, 0.1f, -1.3f));
            Click();
            Wait(0.5f);
            const float struck = boar->HPHolder()->Health();
            hero->Run([&] { hero->Player()->RPC->RequestActiveInvisibleMode(); });
            Wait(0.15f);
            hero->Run([&] { hero->Player()->RPC->RequestInactiveInvisibleMode(); });
            Wait(0.35f);
            dropped += boar->targetPC != Player() && !boar->IsDead;
            healed += boar->HPHolder()->Health() > struck;
        }
        EXPECT_EQ(dropped, 0) << "of " << cycles;
        EXPECT_EQ(healed, 0) << "of " << cycles;
        EXPECT_TRUE(boar->IsDead) << "after " << cycles << " blows";
        EXPECT_LT(Character().HP, start) << "never bitten";
        EXPECT_EQ(server.log.Count("[Server] Refused to hide Hero from the monsters that fight them."), 1);
        Character().HP = start;
    }
}

// Beside that: a player whom no monster fights hides for a talk, and one whose fight earns a new level hides for its
// page, and neither is refused.
TEST_F(Fighting, AnHonestPlayerHidesForATalkOrForTheNewsOfAFight) {
    TestClient& walker = JoinWithoutTutorials("Walker");
    Place(walker, Town);
    Wield("WB0101");
    Place(*hero, {682, 29.5f, 668});
    Wait(3);
    const Ref<Monster_Base> boar = FindMonster("MS002");
    ASSERT_TRUE(boar);
    ASSERT_TRUE(TakeUpAFightWith(*boar));

    walker.Run([&] { walker.Player()->RPC->RequestActiveInvisibleMode(); });
    Server().Level->GainXpFlat(Conn(), Server().Level->GetExp(Character().PlayerBaseLevel->level));
    Wait(0.3f);
    Send([](PlayerRPCManager& rpc) { rpc.RequestActiveInvisibleMode(); });
    EXPECT_TRUE(OnServer(walker)->PlayerCombat()->Isinvisible());
    EXPECT_TRUE(Player()->PlayerCombat()->Isinvisible());
    EXPECT_EQ(server.log.Count("[Server] Refused to hide"), 0);
    // Hidden, the player is dropped, as a talk drops him; and he fights on once it is over.
    Wait(1);
    EXPECT_NE(boar->targetPC, Player());
    Send([](PlayerRPCManager& rpc) { rpc.RequestInactiveInvisibleMode(); });
    walker.Run([&] { walker.Player()->RPC->RequestInactiveInvisibleMode(); });
    Wait(5);
    const float before = boar->HPHolder()->Health();
    Place(*hero, boar->Position() + Vec3(0, 0.1f, -1.3f));
    Click();
    Wait(0.9f);
    EXPECT_LT(boar->HPHolder()->Health(), before);
}

// The news of a new level opens its page once: a client that shows itself again at once and hides a second time in
// the seconds after the news is refused, and the boar fights on.
TEST_F(Fighting, TheNewsOfANewLevelLetsOneHideThroughInTheMidstOfAFightNotTwo) {
    Wield("WB0101");
    Place(*hero, {682, 29.5f, 668});
    Wait(3);
    const Ref<Monster_Base> boar = FindMonster("MS002");
    ASSERT_TRUE(boar);
    for (const float rate : {15.0f, 60.0f}) {
        SCOPED_TRACE(fmt::format("{} frames a second", rate));
        RunClientsAt(rate);
        ASSERT_TRUE(TakeUpAFightWith(*boar));

        const int refused = server.log.Count("[Server] Refused to hide");
        Server().Level->GainXpFlat(Conn(), Server().Level->GetExp(Character().PlayerBaseLevel->level));
        Wait(0.3f);
        // Hidden and seen again within one frame of the server's, before the boar can drop the player.
        hero->Run([&] {
            hero->Player()->RPC->RequestActiveInvisibleMode();
            hero->Player()->RPC->RequestInactiveInvisibleMode();
        });
        Wait(0.2f);
        EXPECT_EQ(server.log.Count("[Server] Refused to hide"), refused) << "the page's own hide";
        Send([](PlayerRPCManager& rpc) { rpc.RequestActiveInvisibleMode(); });
        EXPECT_FALSE(Player()->PlayerCombat()->Isinvisible()) << "a second hide for one page";
        Wait(1);
        EXPECT_EQ(boar->targetPC, Player());
    }
    EXPECT_EQ(server.log.Count("[Server] Refused to hide Hero from the monsters that fight them."), 1);
}

// A boar that the player strikes in the meadow and leaves there, as the arch or a teleport takes him to town. It runs
// after him until it gives up at the end of its leash, but it can no longer reach him: a talk with Elder Maud hides
// him as soon as it opens, and in a while no monster holds him at all. In the midst of the fight a hide is still
// refused.
TEST_F(Fighting, APlayerWhoHasLeftAFightHidesForATalkInTown) {
    Wield("WB0101");
    const auto holders = [&] {
        return std::ranges::count_if(Server().MonsterDictionaryDictionary, [&](const auto& entry) {
            const Ref<Object> target = entry.second ? entry.second->Enemy()->target_GO : nullptr;
            return target && target->GetComponent<PlayerComponents>() == Player();
        });
    };
    const auto talkToMaud = [&](const std::string& when) {
        SCOPED_TRACE(when);
        const int refused = server.log.Count("[Server] Refused to hide");
        Place(*hero, {650.8f, 29.6f, 768.8f}, 45);
        Wait(1);
        ASSERT_TRUE(hero->CanTap("Talk")) << "no talk offered beside her";
        hero->Tap("Talk");
        Wait(0.5f);
        EXPECT_TRUE(hero->Run([] {
            const DialogueManager& dialogue = *DialogueManager::Instance();
            return dialogue.IsOpen() && dialogue.npcCurrent->npcData->npcID == "NPCCV4";
        }));
        hero->Picture("combat-talk-after-a-fight");
        EXPECT_TRUE(Player()->PlayerCombat()->Isinvisible()) << "not hidden by the talk";
        EXPECT_EQ(server.log.Count("[Server] Refused to hide"), refused);
        hero->Run([] { DialogueManager::Instance()->ClostDialogue(); });
        Wait(0.5f);
        EXPECT_FALSE(Player()->PlayerCombat()->Isinvisible()) << "still hidden after the talk";
    };
    for (const float rate : {15.0f, 60.0f}) {
        SCOPED_TRACE(fmt::format("{} frames a second", rate));
        RunClientsAt(rate);
        Place(*hero, {682, 29.5f, 668});
        Wait(3);
        const Ref<Monster_Base> boar = FindMonster("MS002");
        ASSERT_TRUE(boar);
        // The last round's boar back home first, rested.
        ASSERT_TRUE(WaitUntil(
            [&] { return !boar->is_exhausted && Distance(boar->Position(), boar->origin_pos) < boar->roam_radius; },
            60));
        ASSERT_TRUE(TakeUpAFightWith(*boar));
        Send([](PlayerRPCManager& rpc) { rpc.RequestActiveInvisibleMode(); });
        EXPECT_FALSE(Player()->PlayerCombat()->Isinvisible()) << "hidden in the midst of the fight";

        talkToMaud("just arrived");
        Wait(25);
        EXPECT_EQ(holders(), 0);
        talkToMaud("some time after");
    }
    EXPECT_EQ(server.log.Count("[Server] Refused to hide Hero from the monsters that fight them."), 1);
}

// Fallen beside a townsperson, the player is offered nothing, her talk neither, until he has risen and come back.
TEST_F(Fighting, TheFallenAreOfferedNoTalk) {
    const Ref<PlayerCombatManagers> combat = Player()->PlayerCombat();
    for (const float rate : {15.0f, 60.0f}) {
        SCOPED_TRACE(fmt::format("{} frames a second", rate));
        RunClientsAt(rate);
        Place(*hero, {650.8f, 29.6f, 768.8f}, 45);
        Wait(1);
        ASSERT_TRUE(hero->CanTap("Talk"));
        combat->TakeDamage(1000);
        Wait(1);
        ASSERT_TRUE(combat->IsDie);
        hero->Picture(fmt::format("combat-fallen-beside-maud-{}", rate));
        EXPECT_FALSE(hero->CanTap("Talk"));
        EXPECT_FALSE(hero->Run([] { return HudView().interactpanel->GetObject().IsActive(); }));
        ASSERT_TRUE(hero->WaitUntil([&] { return hero->CanTap("#DeadButton"); }));
        Wait(3.2f);
        hero->Tap("#DeadButton");
        Wait(2);
        ASSERT_FALSE(combat->IsDie);
        Place(*hero, {650.8f, 29.6f, 768.8f}, 45);
        Wait(1);
        EXPECT_TRUE(hero->CanTap("Talk")) << "after rising";
    }
}

// Whatever's reach the player is set down in, by a rise or by the server's move, offers what walking up to it offers:
// Elder Maud her Talk, the smith his Blacksmith, Shop and Talk, a bonfire its Teleport and Restore, a bush and a chest
// its button. A tap opens what the first button says, and walking off takes the buttons away.
TEST_F(Fighting, WhereThePlayerRisesOrIsSetDownWhatStandsWithinReachOffersWhatWalkingInOffers) {
    Player()->RPC->ServerUnlockLandMark({"H0002"});
    hero->Run([] {
        Map_Manager::Instance()->LocalUnlockThisLocation("H0002");
        // The smithy's and the gathering's lessons have been read.
        Service<Preferences>().SetInt("PTC", 1);
        Service<Preferences>().SetInt("PTR", 1);
    });
    struct Offerer {
        const char* what;
        Vec3 beside;
        float yaw;
        /// The button tapped, and what must show once it is; none where a tap would use the offer up.
        const char* tapped;
        std::function<bool()> opened;
    };
    const auto talkOpen = [&](const char* id) {
        return [this, id] {
            return hero->Run([&] {
                const DialogueManager& dialogue = *DialogueManager::Instance();
                return dialogue.IsOpen() && dialogue.npcCurrent->npcData->npcID == id;
            });
        };
    };
    const Vec3 bonfire = hero->Run([] { return Service<World>().FindObject("H0002_Bonfire")->Position(); });
    const Vec3 chest = hero->Run([] {
        const auto chests = ChestMap::Current()->WorldChests();
        const auto shown = std::ranges::find_if(chests, [](const auto& c) { return c->IsActiveSelf(); });
        return shown != chests.end() ? (*shown)->Position() : Vec3(0);
    });
    ASSERT_NE(chest, Vec3(0));
    const Offerer offerers[] = {
        {"Elder Maud", {650.8f, 29.6f, 768.8f}, 45, "Talk", talkOpen("NPCCV4")},
        // Within her reach, a stride beyond where his body would meet her.
        {"Elder Maud a stride off", {649.75f, 29.6f, 767.75f}, 45, "Talk", talkOpen("NPCCV4")},
        {"the smith",
         {649, 29.6f, 746.5f},
         225,
         "Blacksmith",
         [this] { return hero->Run([] { return BlackSmith_Manager::Instance()->UI->BlackSmithPanel->IsActive(); }); }},
        {"the glade's bonfire", bonfire + Vec3(2, 0.3f, 0), 270, "Restore",
         [this] { return hero->Sees("Your HP and MP are already full"); }},
        {"a berry bush", {707, 30.2f, 734.8f}, 0, nullptr, nullptr},
        {"a chest", chest + Vec3(0, 0.3f, -1.2f), 0, nullptr, nullptr},
    };
    const Ref<PlayerCombatManagers> combat = Player()->PlayerCombat();
    const auto offered = [&] { return hero->Offered(); };
    const auto fallAndRise = [&](const Offerer& offerer) {
        combat->TakeDamage(1000);
        Wait(1);
        ASSERT_TRUE(combat->IsDie);
        EXPECT_EQ(offered(), std::vector<std::string>{}) << "while fallen";
        combat->_spawnPosition = offerer.beside;
        ASSERT_TRUE(hero->WaitUntil([&] { return hero->CanTap("#DeadButton"); }));
        Wait(3.2f);
        hero->Tap("#DeadButton");
        Wait(2);
        ASSERT_FALSE(combat->IsDie);
        ASSERT_LT(Distance(Flattened(hero->Position()), Flattened(offerer.beside)), 1.5f) << "risen there";
    };
    // What came up must be what walking in brought, its first button must open, and walking off must take it all.
    const auto expectAsWalkedIn = [&](const std::vector<std::string>& walkedIn, const Offerer& offerer) {
        EXPECT_EQ(offered(), walkedIn);
        if (offerer.tapped && !hero->CanTap(offerer.tapped)) {
            ADD_FAILURE() << "no " << offerer.tapped << " to tap";
        } else if (offerer.tapped) {
            hero->Tap(offerer.tapped);
            Wait(0.5f);
            EXPECT_TRUE(offerer.opened()) << offerer.tapped << " opened nothing";
            hero->Run([] {
                DialogueManager::Instance()->ClostDialogue();
                if (BlackSmith_Manager& smith = *BlackSmith_Manager::Instance(); smith.UI->BlackSmithPanel->IsActive())
                    smith.CloseBlackSmith();
            });
            Wait(2.5f);
        }
        Place(*hero, Town);
        EXPECT_EQ(offered(), std::vector<std::string>{}) << "walked off";
        EXPECT_FALSE(hero->Run([] { return HudView().interactpanel->GetObject().IsActive(); })) << "walked off";
    };
    for (const float rate : {15.0f, 60.0f})
        for (const Offerer& offerer : offerers) {
            SCOPED_TRACE(fmt::format("{} frames a second, {}", rate, offerer.what));
            RunClientsAt(rate);
            Place(*hero, Town);
            Place(*hero, offerer.beside, offerer.yaw);
            Wait(0.5f);
            const std::vector<std::string> walkedIn = offered();
            ASSERT_FALSE(walkedIn.empty());
            if (offerer.tapped)
                ASSERT_TRUE(std::ranges::count(walkedIn, offerer.tapped))
                    << fmt::format("{}", fmt::join(walkedIn, ", "));
            {
                SCOPED_TRACE("risen where he fell");
                fallAndRise(offerer);
                std::string shot = offerer.what;
                std::ranges::replace_if(shot, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '-');
                hero->Picture(fmt::format("combat-risen-beside-{}-{}", shot, rate));
                expectAsWalkedIn(walkedIn, offerer);
            }
            {
                SCOPED_TRACE("fallen in the open, risen there");
                fallAndRise(offerer);
                expectAsWalkedIn(walkedIn, offerer);
            }
            {
                SCOPED_TRACE("set down there from within its reach");
                Place(*hero, offerer.beside, offerer.yaw);
                Wait(0.5f);
                combat->MovePlayer(offerer.beside + Vec3(0.3f, 0, 0));
                Wait(1.2f);
                expectAsWalkedIn(walkedIn, offerer);
            }
            {
                SCOPED_TRACE("set down there from within another's reach");
                const Offerer& another = &offerer == &offerers[2] ? offerers[0] : offerers[2];
                Place(*hero, another.beside, another.yaw);
                Wait(0.5f);
                combat->MovePlayer(offerer.beside);
                Wait(1.2f);
                expectAsWalkedIn(walkedIn, offerer);
            }
            {
                SCOPED_TRACE("set down there from the open");
                combat->MovePlayer(offerer.beside);
                Wait(1.2f);
                expectAsWalkedIn(walkedIn, offerer);
            }
        }
}

TEST_F(Fighting, AKillRaisesTheLevelOnTheOtherPlayersPlateToo) {
    Wield("WB0101");
    const Ref<Monster_Base> boar = FindMonster("MS001");
    ASSERT_TRUE(boar);
    TestClient& watcher = JoinWithoutTutorials("Watcher");
    watcher.Player()->PlayerCamera->currentCamera->xAxis.value = 0;
    Place(watcher, boar->Position() + Vec3(1.5f, 0.1f, -6));
    Place(*hero, boar->Position() + Vec3(0, 0.1f, -1.3f));
    // One kill short of the next level.
    Server().Level->GainXpFlat(Conn(), Server().Level->GetExp(1) - 1);
    Wait(1);
    EXPECT_TRUE(watcher.Sees("LV. 1"));

    for (int clicks = 0; !boar->IsDead && clicks < 20; ++clicks) {
        Click();
        Wait(0.9f);
    }
    ASSERT_TRUE(boar->IsDead);
    EXPECT_EQ(Character().PlayerBaseLevel->level, 2);
    Wait(1);
    watcher.Picture("combat-plate-after-kill");
    EXPECT_TRUE(watcher.Sees("LV. 2"));
    EXPECT_FALSE(watcher.Sees("LV. 1"));
    EXPECT_TRUE(watcher.Sees("Hero"));
}

TEST_F(Fighting, TheDeadReviveAtTheNearestBonfireForATwentiethOfTheirExperience) {
    const Ref<PlayerCombatManagers> combat = Player()->PlayerCombat();
    Server().Level->GainXpFlat(Conn(), 100);
    Player()->RPC->ServerUnlockLandMark({"H0004", "H0001", "H0002"});
    Raise(Stat::PDEF, 38);
    combat->TakeDamage(100);
    EXPECT_EQ(combat->PlayerHP(), 50);
    hero->Run([&] { hero->Player()->PlayerCombat()->ServerRevivePlayer(); });
    combat->SetImmortal(true);
    Send([](PlayerRPCManager& rpc) { rpc.Drown(); });
    combat->SetImmortal(false);
    EXPECT_EQ(combat->PlayerHP(), 50) << "neither a revival of the living nor harm to the immortal";

    // Dying with the weapon about to be sheathed, and being moved while dead.
    FaceDummy();
    Place(*hero, Town);
    combat->TakeDamage(99);
    EXPECT_TRUE(combat->IsDie);
    EXPECT_EQ(combat->PlayerHP(), 0);
    combat->MovePlayer(Town + Axis::Right);
    ASSERT_TRUE(hero->WaitUntil([&] { return hero->CanTap("#DeadButton"); }));
    Wait(3.2f);
    EXPECT_EQ(Machine().combatState, CombatState::DIE);
    hero->Picture("combat-dead");
    hero->Tap("#DeadButton");
    Wait(2);
    hero->Picture("combat-revived");

    EXPECT_FALSE(combat->IsDie);
    EXPECT_EQ(Mirror().HP, 100);
    EXPECT_FLOAT_EQ(Mirror().PlayerBaseLevel->curXp, 95);
    const Vec3 bonfire = MasterData().GetLandMarkDatabyID("H0001")->Position;
    EXPECT_LT(Distance(hero->Position(), bonfire), 1);
    hero->Key("s", 1);
    EXPECT_GT(Distance(hero->Position(), bonfire), 1.5f);
    EXPECT_EQ(SwingsOf([&] { Click(); }), 1);

    combat->TakeDamage(120);
    Send([](PlayerRPCManager& rpc) { rpc.CmdRestoreOnBonfire(); });
    EXPECT_EQ(Mirror().HP, 100);
    EXPECT_TRUE(hero->Sees("60"));
}

// The bonfire's restore heals only the living beside a bonfire: a client that asks for it anywhere else, as in the
// middle of a fight, or while dead, is refused, and the first refusal is logged.
TEST_F(Fighting, OnlyTheLivingBesideABonfireAreRestored) {
    const Vec3 bonfire = MasterData().GetLandMarkDatabyID("H0001")->Position;
    const Ref<PlayerCombatManagers> combat = Player()->PlayerCombat();
    const float full = StatOf(Stat::MAX_HP);
    const struct {
        const char* where;
        Vec3 place;
        bool dead;
        float after;
    } cases[] = {{"beside the town's bonfire", bonfire + Vec3(1.5f, 0, 0), false, full},
                 {"across the square", Town, false, 40},
                 {"dead beside the bonfire", bonfire + Vec3(1.5f, 0, 0), true, 0}};
    for (const auto& [where, place, dead, after] : cases) {
        SCOPED_TRACE(where);
        Place(*hero, place);
        combat->SetPlayerHP(40);
        if (dead)
            combat->TakeDamage(1e6f);
        Send([](PlayerRPCManager& rpc) { rpc.CmdRestoreOnBonfire(); });
        EXPECT_EQ(combat->PlayerHP(), after);
        EXPECT_EQ(combat->IsDie, dead);
    }
    EXPECT_EQ(server.log.Count("[Server] Refused a restore of Hero"), 1);
}

TEST_F(Fighting, NobodyRevivesOrArrivesInsideAnotherPlayer) {
    const auto across = [](Vec3 a, Vec3 b) { return Length(Vec2(a.x - b.x, a.z - b.z)); };
    const Vec3 bonfire = MasterData().GetLandMarkDatabyID("H0001")->Position;
    Player()->RPC->ServerUnlockLandMark({"H0001"});
    TestClient& bo = JoinWithoutTutorials("Bo");
    Place(bo, bonfire);
    Place(*hero, Town);
    Player()->PlayerCombat()->TakeDamage(1000);
    ASSERT_TRUE(hero->WaitUntil([&] { return hero->CanTap("#DeadButton"); }));
    Wait(3.2f);
    hero->Tap("#DeadButton");
    Wait(2);
    EXPECT_FALSE(Player()->PlayerCombat()->IsDie);
    EXPECT_GT(across(hero->Position(), bo.Position()), 0.6f) << "not inside the one who stands on the point";
    EXPECT_LT(Distance(hero->Position(), bonfire), 4) << "but beside the point";

    const Vec3 spawn = World_Scene_Manager::Instance()->PlayerSpawnPoint->Position();
    Place(bo, spawn);
    TestClient& cy = JoinWithoutTutorials("Cy");
    EXPECT_GT(across(cy.Position(), bo.Position()), 0.6f);
    EXPECT_LT(Distance(cy.Position(), spawn), 4);
}

TEST_F(Fighting, EveryButtonOfTheDisplayIsWithinReachOfTheFreedCursor) {
    hero->Key("alt");
    Wait(0.35f);
    ASSERT_TRUE(hero->app.Get<Screen>().cursorVisible);
    const auto [buttons, covered] = hero->Run([] {
        const Object& hud = HudView().HUD->GetObject();
        const auto onDisplay = [&](Ref<Object> object) {
            while (object && &*object != &hud)
                object = object->Parent();
            return bool(object);
        };
        int seen = 0;
        std::vector<std::string> under;
        for (const Interface::Visible& widget : Service<Interface>().VisibleWidgets())
            if (widget.object->GetComponent<Button>() && onDisplay(widget.object)) {
                ++seen;
                if (Service<Interface>().PressTargetAt((widget.min + widget.max) / 2.0f) != widget.object)
                    under.push_back(widget.object->Name());
            }
        return std::pair{seen, under};
    });
    EXPECT_GT(buttons, 15);
    EXPECT_THAT(covered, testing::IsEmpty()) << "something else takes the click in the middle of these";
}

TEST_F(Fighting, TheCursorIsHeldInPlayAndFreeWhileTheMenuOrAWindowIsOpenOrAltHasFreedIt) {
    FaceDummy();
    Wield("WB0101");
    // The menu fades for 0.2 s, and the cursor follows what shows ten times a second.
    const auto freed = [&] {
        Wait(0.35f);
        return hero->app.Get<Screen>().cursorVisible;
    };
    const auto clickOn = [&](Ref<Button> UI_GameHUD_Popup::* button) {
        hero->Run([&] {
            Object& widget = (HudView().*button)->GetObject();
            Service<Input>().MoveMouse(WidgetTree::AppearanceOf(widget).ToScreen(Vec2(0)), Vec2(0));
        });
        Click();
    };
    const auto menuOpen = [&] { return hero->Run([] { return HudView().HUD_Menu->GetObject().IsActive(); }); };

    EXPECT_FALSE(freed());
    EXPECT_EQ(SwingsOf([&] { Click(); }), 1) << "in play a click swings";
    hero->Key("alt");
    ASSERT_TRUE(freed());
    EXPECT_EQ(SwingsOf([&] { clickOn(&UI_GameHUD_Popup::TRH_menuButton); }), 0)
        << "the freed cursor presses the display's buttons";
    ASSERT_TRUE(menuOpen());
    hero->Key("alt");
    EXPECT_TRUE(freed()) << "the menu frees the cursor, whatever Alt did";

    clickOn(&UI_GameHUD_Popup::HUD_Menu_Map);
    EXPECT_TRUE(freed()) << "the map is a window";
    hero->Picture("cursor-map-from-menu");
    EXPECT_FALSE(menuOpen()) << "choosing an entry closes the menu";
    hero->Tap("#Close_Map_BTN");
    EXPECT_FALSE(freed()) << "with the last window gone the cursor is held again, Alt's freeing forgotten";
    EXPECT_EQ(SwingsOf([&] { Click(); }), 1);

    hero->Key("alt");
    ASSERT_TRUE(freed());
    clickOn(&UI_GameHUD_Popup::TRH_menuButton);
    ASSERT_TRUE(menuOpen());
    clickOn(&UI_GameHUD_Popup::TRH_menuButton);
    EXPECT_FALSE(freed()) << "closing the menu goes back to play";
    hero->Key("alt");
    ASSERT_TRUE(freed());
    clickOn(&UI_GameHUD_Popup::TRH_menuButton);
    ASSERT_TRUE(menuOpen());
    ASSERT_TRUE(freed());
    Player()->PlayerCombat()->MovePlayer(dummy->Position() + Vec3(0, 0.1f, -3));
    Wait(0.5f);
    EXPECT_FALSE(menuOpen()) << "a teleport closes the menu";
    EXPECT_FALSE(freed());
    hero->Picture("cursor-menu-after-teleport");
}

/// Whether a widget that takes presses shows at that order or above, found on the whole screen's tree.
bool ControlsShownOnWholeScreen(int fromOrder) {
    WidgetTree tree;
    for (const Ref<Canvas>& canvas : Service<World>().FindComponents<Canvas>())
        if (canvas->IsActiveAndEnabled() && !canvas->inWorld &&
            !(canvas->GetObject().Parent() && canvas->GetObject().Parent()->GetComponentInParents<Canvas>()))
            tree.Add(canvas->GetObject());
    const Vec2 screen(Service<Screen>().Size());
    return std::ranges::any_of(tree.Entries(), [&](const WidgetTree::Entry& entry) {
        Appearance shown = entry.appearance;
        if (shown.order < fromOrder || !shown.takesPointer || shown.alpha <= 0)
            return false;
        shown.ClipTo(-shown.size / 2.0f, shown.size / 2.0f);
        const Vec2 seen = glm::min(shown.clip->max, screen) - glm::max(shown.clip->min, Vec2(0));
        return seen.x > 0 && seen.y > 0 && std::ranges::any_of(entry.node->parts, [](WidgetPart* part) {
                   const auto* handler = dynamic_cast<PointerHandler*>(part);
                   return handler && handler->TakesPresses();
               });
    });
}

TEST_F(Fighting, TheCursorsCheckForWindowsAgreesWithTheWholeScreenAtEveryFrame) {
    FaceDummy();
    Wield("WB0101");
    constexpr int WindowOrder = 20;
    int frames = 0, shown = 0;
    const auto compareFor = [&](int count) {
        for (int frame = 0; frame < count; ++frame) {
            Step();
            const auto [whole, answer] = hero->Run([&] {
                return std::pair(ControlsShownOnWholeScreen(WindowOrder),
                                 Service<Interface>().ShowsControls(WindowOrder));
            });
            ASSERT_EQ(answer, whole) << "at frame " << frames;
            ++frames;
            shown += answer;
        }
    };
    const auto clickOn = [&](Ref<Button> UI_GameHUD_Popup::* button) {
        hero->Run([&] {
            Object& widget = (HudView().*button)->GetObject();
            Service<Input>().MoveMouse(WidgetTree::AppearanceOf(widget).ToScreen(Vec2(0)), Vec2(0));
        });
        Click();
    };

    compareFor(18);
    hero->Key("alt");
    compareFor(18);
    // The menu fades in and out, and choosing an entry opens a window or a dialogue over it.
    clickOn(&UI_GameHUD_Popup::TRH_menuButton);
    compareFor(24);
    clickOn(&UI_GameHUD_Popup::TRH_menuButton);
    compareFor(24);
    // From play, an entry of the menu, and what it opened closed again.
    const auto throughTheMenu = [&](Ref<Button> UI_GameHUD_Popup::* entry, const std::function<void()>& close) {
        hero->Key("alt");
        clickOn(&UI_GameHUD_Popup::TRH_menuButton);
        compareFor(18);
        clickOn(entry);
        compareFor(24);
        close();
        compareFor(24);
    };
    throughTheMenu(&UI_GameHUD_Popup::HUD_Menu_Map, [&] { hero->Tap("#Close_Map_BTN"); });
    throughTheMenu(&UI_GameHUD_Popup::HUD_Menu_Switch, [&] { hero->Run([] { SystemWarning()->CancelWarning(); }); });
    EXPECT_GT(shown, 20);
    EXPECT_LT(shown, frames - 20);
}

TEST_F(Fighting, AClickRightAfterAltGoesWhereAltHasJustPutTheCursor) {
    FaceDummy();
    Wield("WB0101");
    const Control alt = *FindControl("<Keyboard>/alt"), mouse = *FindControl("<Mouse>/leftButton");
    const auto menuOpen = [&] { return hero->Run([] { return HudView().HUD_Menu->GetObject().IsActive(); }); };
    // A quick hand lets go of Alt and clicks on the menu's button within the same frame, or in the next.
    const auto altThenClick = [&](int framesBetween) {
        hero->Run([&] { Service<Input>().SetButton(alt, true); });
        Step();
        hero->Run([&] {
            Object& menu = HudView().TRH_menuButton->GetObject();
            Service<Input>().SetButton(alt, false);
            Service<Input>().MoveMouse(WidgetTree::AppearanceOf(menu).ToScreen(Vec2(0)), Vec2(0));
        });
        for (int frame = 0; frame < framesBetween; ++frame)
            Step();
        hero->Run([&] { Service<Input>().SetButton(mouse, true); });
        Step();
        hero->Run([&] { Service<Input>().SetButton(mouse, false); });
    };
    Wait(0.5f);
    for (const int framesBetween : {0, 1}) {
        SCOPED_TRACE(fmt::format("{} frames between", framesBetween));
        ASSERT_FALSE(hero->app.Get<Screen>().cursorVisible);
        EXPECT_EQ(SwingsOf([&] { altThenClick(framesBetween); }), 0) << "freed, the cursor presses the button under it";
        EXPECT_TRUE(menuOpen());
        hero->Run([] { HUD_Managers::Instance()->CloseHUDMenu(); });
        Wait(0.5f);
        ASSERT_FALSE(menuOpen());

        hero->Key("alt");
        Wait(0.35f);
        ASSERT_TRUE(hero->app.Get<Screen>().cursorVisible);
        EXPECT_EQ(SwingsOf([&] { altThenClick(framesBetween); }), 1) << "held again, the cursor's button strikes";
        EXPECT_FALSE(menuOpen());
    }
}

}  // namespace

namespace {

// Play begins under the loading screen with the cursor held. A hand that moves the mouse meanwhile, as one does to find
// a pointer that has gone, sees no view to turn, nor while the screen fades, nor, for a newcomer, while the world fades
// in after the story's Skip: play begins facing the way the player was left, and the mouse turns the view as soon as
// the world shows whole.
TEST_F(Fighting, TheMouseMovedUnderTheLoadingScreenLeavesTheViewThatPlayBeginsWith) {
    Server().Quest->InvestigationProgressServer(Conn(), "MQT", "IA_FirstSteps");
    Wait(0.5f);
    for (const float rate : {10.0f, 15.0f, 60.0f}) {
        for (const bool newcomer : {false, true}) {
            SCOPED_TRACE(fmt::format("{} frames a second, {}", rate, newcomer ? "a newcomer" : "a returning player"));
            Leave(*hero);
            RunClientsAt(rate);
            const std::string name = newcomer ? fmt::format("Newcomer{}", rate) : "Hero";
            hero = &StartClient(name);
            hero->Run([&] {
                EnterLobby(*hero);
                ChooseCharacter(*hero, name);
                TapWhenReady(*hero, "#startButton");
                TypePin(*hero, "Enter Game");
            });
            // The heading that the camera takes as it comes, and the one it has once the world shows whole.
            std::optional<float> begun, shown;
            bool skipped = false;
            for (int frame = 0; frame < 30 * rate && !shown; ++frame) {
                Step();
                if (newcomer && !skipped && hero->CanTap("#skipCutsceneButton")) {
                    hero->Tap("#skipCutsceneButton");
                    skipped = true;
                }
                hero->Run([&] {
                    Service<Input>().MoveMouse(Service<Input>().PointerPosition(), Vec2(40, 25));
                    const Ref<PlayerComponents> player = LocalPlayer();
                    const Ref<FreeLookCamera> view = player ? player->PlayerCamera->currentCamera : nullptr;
                    if (!view)
                        return;
                    const UILoading& screen = *SystemLoading();
                    if (!begun)
                        begun = view->xAxis.value;
                    else if (!screen.loadingScenePanel->IsActive() && !Cutscene_Manager::Instance()->IsShowing())
                        shown = view->xAxis.value;
                });
            }
            ASSERT_TRUE(begun && shown) << "play did not begin";
            EXPECT_EQ(skipped, newcomer) << "the story and its Skip are the newcomer's";
            EXPECT_NEAR(DeltaAngle(*shown, *begun), 0, 0.5f);
            Wait(1);
            if (rate == 15)
                hero->Picture(newcomer ? "cursor-play-begins-after-the-story" : "cursor-play-begins");
            const float before = hero->Run([&] { return hero->Player()->PlayerCamera->currentCamera->xAxis.value; });
            hero->Run([] { Service<Input>().MoveMouse(Service<Input>().PointerPosition(), Vec2(40, 0)); });
            Wait(0.2f);
            const float after = hero->Run([&] { return hero->Player()->PlayerCamera->currentCamera->xAxis.value; });
            EXPECT_GT(std::abs(DeltaAngle(after, before)), 5) << "in play the mouse turns the view";
        }
    }
}

}  // namespace

namespace {

// Moves of the mouse made while the sword swings, and right after, turn the view as far as the same moves made with no
// swing: the swing turns the body to the nearest monster, never the view, and a click in the frame of a move, or a
// button held through it, takes none of the move.
TEST_F(Fighting, TheMouseTurnsTheViewAsFarDuringAndRightAfterASwing) {
    Wield("WB0101");
    const Control mouse = *FindControl("<Mouse>/leftButton");
    const auto shownYaw = [&] {
        return hero->Run([] { return Yaw(Flattened(Camera::Main()->GetObject().Forward())); });
    };
    const auto offTheDummy = [&] {
        return hero->Run([&] {
            const Object& body = hero->Player()->GetObject();
            return Angle(Flattened(body.Forward()), Flattened(dummy->Position() - body.Position()));
        });
    };
    const float degreesAPixel = hero->Run([&] { return hero->Player()->PlayerCamera->currentCamera->xAxis.maxSpeed; });
    const struct {
        const char* how;
        // Frames that each of the three clicks holds the button down; none for no swing.
        int heldFor;
    } ways[] = {{"no swing", 0}, {"three quick clicks", 1}, {"three clicks held a few frames", 3}};
    auto& blows = hero->Player()->GetComponent<PlayerAnimationEventsHelper>()->OnAttackHit;
    int swings = 0;
    const HandlerId counter = blows.Add([&](const std::string&) { ++swings; });
    for (const float rate : {15.0f, 60.0f})
        for (const auto& [how, heldFor] : ways) {
            SCOPED_TRACE(fmt::format("{} at {} frames a second", how, rate));
            RunClientsAt(rate);
            // Side on to the dummy, near enough that a swing turns the body to it.
            Place(*hero, dummy->Position() + Vec3(0, 0.1f, -2.5f), 60);
            hero->Run([&] { hero->Player()->PlayerCamera->currentCamera->xAxis.value = 60; });
            Wait(3);
            ASSERT_EQ(Player()->PlayerCombat()->CombatState, CombatState::PREPARE);
            ASSERT_NEAR(offTheDummy(), 60, 1);
            const float from = shownYaw();
            swings = 0;
            float travel = 0;
            // The clicks of a combo; a move of 20 px in each of eight frames from the first click on, eight from the
            // third, and eight more as the last swing ends.
            const std::array clicks{0, int(0.5f * rate), int(1.0f * rate)};
            const int lastEnds = int(1.8f * rate);
            for (int frame = 0; frame < int(2.4f * rate); ++frame) {
                const bool down =
                    std::ranges::any_of(clicks, [&](int at) { return frame >= at && frame < at + heldFor; });
                const bool moves = std::ranges::any_of(std::array{clicks[0], clicks[2], lastEnds},
                                                       [&](int at) { return frame >= at && frame < at + 8; });
                hero->Run([&] {
                    Service<Input>().SetButton(mouse, down);
                    if (moves)
                        Service<Input>().MoveMouse({600, 400}, {20, 0});
                });
                travel += moves ? 20 : 0;
                Step();
            }
            Wait(0.5f);
            EXPECT_EQ(swings, heldFor > 0 ? 3 : 0);
            EXPECT_NEAR(DeltaAngle(from, shownYaw()), DeltaAngle(0, travel * degreesAPixel), 0.5f)
                << travel << " px of travel";
            if (heldFor > 0)
                EXPECT_LT(offTheDummy(), 5) << "the swings turned the body to the dummy";
            if (rate == 15 && heldFor < 3)
                hero->Picture(fmt::format("combat-view-turned-{}", heldFor == 0 ? "with-no-swing" : "while-swinging"));
        }
    blows.Remove(counter);
}

}  // namespace
