/*
 * Plays a joined character through the server's level, status, outfit, buff and proficiency
 * services, and compares the server's character with the client's copy and with what a new login
 * brings back. Changes enter through service calls, client requests or taps on the status panel,
 * and the tests wait before reading what the client or the backend received. Logging in again is
 * the proof that a change was stored rather than merely held in memory. The last test mixes
 * equipment, durability, buffs and proficiency nodes at random, then undoes them to see that no
 * bonus stays behind.
 */
#include "engine/base/Random.h"
#include "engine/netcode/NetworkManager.h"
#include "engine/netcode/NetworkObject.h"
#include "game/combat/PlayerElemental.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/items/server/ServerOutfits.h"
#include "game/player/PlayerSyncVar.h"
#include "game/progression/BaseLevel.h"
#include "game/progression/CombatProficiency.h"
#include "game/progression/server/ServerBuff.h"
#include "game/progression/server/ServerLevel.h"
#include "game/progression/server/ServerProficiency.h"
#include "game/progression/server/ServerStatus.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "tests/game/progression/HeroTest.h"

namespace {

using enum Stat;

class Stats : public HeroTest {
protected:
    // Takes the final values in the order of GetAllStatBase, so two snapshots can be compared
    // position by position.
    static std::vector<float> ValuesOf(const CharacterData& character) {
        std::vector<float> values;
        for (const StatPtr& stat : character.PlayerStat->GetAllStatBase())
            values.push_back(stat->FinalValue());
        return values;
    }

    std::vector<float> ElementValues() {
        std::vector<float> values;
        for (const auto& [element, row] : Player()->Elemental()->PlayerElementalStruct)
            values.insert(values.end(), {row.DMG, row.RES, row.CHANCE});
        return values;
    }

    /// Breaks or repairs a piece, worn or not.
    void SetDurability(ItemIdentifier& piece, float durability) {
        // The new durability is stored before the server is told, and it is told only when the
        // value crosses zero: 100 to 0 breaks, 0 to 100 repairs, while 100 to 50 or 0 to 0 sends
        // nothing. A second break notice for the same piece would take its bonuses off twice.
        const bool wasBroken = std::exchange(piece.itemDurability, durability) <= 0;
        if (!wasBroken && durability <= 0)
            Server().Status->UpdateStatWhenItemBroke(Conn(), piece);
        else if (wasBroken && durability > 0)
            Server().Status->UpdateStatWhenItemRepaired(Conn(), piece);
    }
};

TEST_F(Stats, LevelsGivePointsWhichArePlacedOnThePanelAndKept) {
    TestClient& watcher = Join("Watcher");
    // Level 1 costs 124 and level 2 costs 262, so 400 gives level 3 with 14 left over. At 3 points
    // a level, that is the 6 points on the panel below.
    Server().Level->GainXpFlat(Conn(), 400);
    Wait(5);
    EXPECT_EQ(std::pair(Mirror().PlayerBaseLevel->level, Mirror().PlayerBaseLevel->curXp), std::pair(3, 14.0f));
    const auto levelWrite = std::ranges::find_if(server.web.sent, [](const HttpRequest& sent) {
        return sent.body.find(R"("current_level":3)") != std::string::npos;
    });
    ASSERT_NE(levelWrite, server.web.sent.end());
    EXPECT_THAT(levelWrite->body, testing::HasSubstr(R"("fp_point":100)")) << "a level-up stores a full pool";
    EXPECT_EQ(Mirror().MAX_HP, 130);
    watcher.Run([&] {
        const auto seen = Service<NetworkManager>().FindObject(Player()->ObjectId());
        EXPECT_EQ(seen->GetComponent<PlayerSyncVar>()->CharacterLevel, 3);
    });
    Kill(watcher);

    OpenMenu("Status");
    hero->Expect("Attribute Point : 6");
    // This point is placed but not confirmed, so closing the panel drops it and the pool reads 6
    // again on reopening.
    hero->Tap("#AddVIT");
    hero->Tap("#CloseStatus");
    OpenMenu("Status");
    hero->Expect("Attribute Point : 6");
    // Five points are added and the DEX one is taken back, so 4 of the 6 are placed and 2 remain.
    for (const char* button : {"#AddSTR", "#AddSTR", "#AddLUX", "#AddAGI", "#AddDEX", "#RemoveDEX"})
        hero->Tap(button);
    Wait(0.5f);
    hero->Picture("combat-status");
    EXPECT_THAT(hero->Texts(), testing::IsSupersetOf({"Attribute Point : 2", "+ 2", "+6", "+0.25", "+2.5"}));
    hero->Tap("Confirm");
    Wait(0.5f);
    EXPECT_THAT(hero->Texts(), testing::IsSupersetOf({"Attribute Point : 2", "156", "0.25", "4.5"}));
    EXPECT_FALSE(hero->Sees("+"));

    // Taken from the server before the login and compared with the client's copy after it, so the
    // check covers both the storing and the sending of the stats.
    const std::vector<float> before = ValuesOf(Character());
    LogInAgain();
    EXPECT_EQ(ValuesOf(Mirror()), before);
    EXPECT_EQ(StatOf(PATK), 8);
    EXPECT_EQ(Character().PlayerStat->_attributePoint, 2);
}

// The menu's marks are the news of a new level: they stay through other windows until the status is opened. A character
// who comes back with points unspent finds none, as the client hears of the points only when the status opens.
TEST_F(Stats, ANewLevelIsMarkedOnTheMenuUntilTheStatusIsOpened) {
    const auto marks = [&] {
        return hero->Run([] {
            return std::pair(HudView().TRH_menu_Notice->IsActiveSelf(), HudView().StatusHud_Notice->IsActiveSelf());
        });
    };
    const auto levelUp = [&] {
        // Grants exactly what the current level costs, so each call raises one level and leaves no
        // experience over.
        Server().Level->GainXpFlat(Conn(), Server().Level->GetExp(Character().PlayerBaseLevel->level));
        Wait(5);
    };
    EXPECT_EQ(marks(), std::pair(false, false));
    levelUp();
    EXPECT_EQ(marks(), std::pair(true, true));
    OpenMenu("Party");
    hero->Picture("menu marks after a level");
    hero->Tap("#closePartyButton");
    EXPECT_EQ(marks(), std::pair(true, true)) << "another window leaves them";
    OpenMenu("Status");
    hero->Expect("Attribute Point : 3");
    EXPECT_EQ(marks(), std::pair(false, false));
    hero->Tap("#CloseStatus");

    levelUp();
    LogInAgain();
    EXPECT_EQ(Character().PlayerStat->_attributePoint, 6);
    EXPECT_EQ(marks(), std::pair(false, false));
}

TEST_F(Stats, BadSpendsAreRefusedAndLevelsEndAtTheCap) {
    Server().Level->GainXpFlat(Conn(), 124);
    Wait(0.3f);
    const std::vector<float> before = ValuesOf(Character());
    // The character has 3 points. These ask for a stat that takes no points, half a point, 4
    // points in all, a negative amount that would bring 9 down to a net 1, an infinite amount, NaN
    // beside a valid entry, a stat outside the enum, and two finite amounts whose float sum
    // overflows to infinity. A request is refused whole: the valid STR 1 beside the NaN must not
    // be applied either.
    const std::vector<StatStruct> requests[] = {
        {{PATK, 1}},       {{STR, 0.5f}},          {{STR, 2}, {AGI, 2}},         {{STR, 9}, {AGI, -8}},
        {{STR, INFINITY}}, {{STR, 1}, {AGI, NAN}}, {{static_cast<Stat>(-1), 1}}, {{STR, 3e38f}, {AGI, 3e38f}}};
    for (const auto& request : requests)
        Server().Status->HandleUpdateAttribute(Conn(), request);
    EXPECT_EQ(ValuesOf(Character()), before);
    EXPECT_EQ(server.log.Count("Refused an attribute request"), std::ssize(requests));

    // The backend answers 500 while this valid point is spent. The point stays spent on the
    // character, which the last check of this test counts on.
    server.web.fate = [](const HttpRequest&) { return HttpFate::Answer(500); };
    Send([](PlayerRPCManager& rpc) { rpc.UpdateAttribute({{STR, 1}}); });
    server.web.fate = nullptr;
    EXPECT_TRUE(server.log.Has("UpdateStatistic"));
    EXPECT_EQ(server.log.Count("update statistic success"), 1) << "only the level-up's write was stored";

    const BaseLevel& level = *Character().PlayerBaseLevel;
    // Draining more than the character has stops at zero experience and takes no level.
    Server().Level->DrainEXPfromDie(Conn(), 1000);
    EXPECT_EQ(std::pair(level.level, level.curXp), std::pair(2, 0.0f));
    Server().Level->GainXpFlat(Conn(), 1e9f);
    // At the cap further experience is dropped rather than collected, so curXp stays 0.
    Server().Level->GainXpFlat(Conn(), 50);
    EXPECT_EQ(std::pair(level.level, level.curXp), std::pair(25, 0.0f));
    // Going from level 1 to 25 is 24 level-ups, 72 points, less the one spent on STR.
    EXPECT_EQ(Character().PlayerStat->_attributePoint, 24 * 3 - 1);
}

TEST_F(Stats, PointsSpentWhileTheBackendIsDownAreKept) {
    const auto spend = [&](Stat stat) { Send([&](PlayerRPCManager& rpc) { rpc.UpdateAttribute({{stat, 1}}); }); };
    const auto spent = [&] {
        const PlayerStat& table = *Character().PlayerStat;
        return std::tuple(table.GetStatAttribute(STR), table.GetStatAttribute(AGI), table.GetStatAttribute(VIT),
                          table._attributePoint);
    };
    Server().Level->GainXpFlat(Conn(), 400);
    Wait(0.5f);
    ASSERT_EQ(Character().PlayerStat->_attributePoint, 6);

    // The first spend's write fails, and the second's is stored before the first is tried again.
    CutBackend("statistics/update");
    spend(STR);
    CutBackend();
    spend(AGI);
    // Leaves time for the failed first write to be tried again. If it went out with its old
    // contents after the second, the login would bring back AGI 0 and 5 points instead of AGI 1
    // and 4.
    Wait(3);
    LogInAgain();
    EXPECT_EQ(spent(), std::tuple(1.0f, 1.0f, 0.0f, 4)) << "an older write came last";

    // Down from the spend until some seconds after the player has left.
    CutBackend("statistics/update");
    spend(VIT);
    Wait(20);
    LeaveDuringOutage(*hero, 5);
    // The earlier client has left, so hero has to point at the new one before the helpers are used
    // again.
    hero = &JoinWithoutTutorials();
    EXPECT_EQ(spent(), std::tuple(1.0f, 1.0f, 1.0f, 3));
}

TEST_F(Stats, WhateverIsDoneLeavesNothingBehindOnceUndone) {
    // Taken before any proficiency is gained, so bonuses from nodes bought below must also be gone
    // once the weapons are off.
    const std::vector<float> stats = ValuesOf(Character()), elements = ElementValues();
    const std::pair<ItemPtr, int> pieces[] = {{Give("WR0101"), 0}, {Give("WL0201"), 0}, {Give("WL0301"), 0},
                                              {Give("WR0501"), 0}, {Give("EG0204"), 3}, {Give("ER0204"), 3}};
    for (const Proficiency name : {Proficiency::Sword, Proficiency::Lance})
        Server().Proficiency->GainProficiencyExp(Conn(), name, 200);

    // What was worn at login must come off like anything else.
    Server().Outfits->HandleClientEquipItem(Conn(), pieces[0].first->itemGUID, 0);
    const std::vector<float> wornElements = ElementValues();
    // Makes sure the worn piece changes the elements at all; otherwise the comparison after the
    // login would prove nothing.
    EXPECT_NE(wornElements, elements);
    LogInAgain();
    EXPECT_EQ(ElementValues(), wornElements);

    // The fixed seed repeats the same 150 steps on every run, so a failure can be reproduced.
    RandomSource random(7);
    for (int step = 0; step < 150; ++step) {
        const auto& [given, slot] = pieces[random.Range(0, static_cast<int>(std::size(pieces)))];
        // Looked up by GUID at each step, since the pointers in pieces were handed out before the
        // login above.
        const ItemPtr piece = Character().ItemInServerbBag.at(given->itemGUID);
        // One of these runs per step without a look at whether it fits, so pieces not worn are
        // taken off too. The second equip puts a weapon in slot 1 instead of 0; the accessories
        // keep slot 3.
        const std::function<void()> actions[] = {
            [&] { Server().Outfits->HandleClientEquipItem(Conn(), piece->itemGUID, slot); },
            [&] { Server().Outfits->HandleClientEquipItem(Conn(), piece->itemGUID, slot == 0 ? 1 : slot); },
            [&] { Server().Outfits->HandleClientUnequipItem(Conn(), piece->itemGUID); },
            [&] { Server().Outfits->HandleSwapWeapon(Conn()); },
            [&] { SetDurability(*piece, piece->itemDurability > 0 ? 0 : 100); },
            [&] { Server().Buff->ApplyBuffSkill(Conn(), MasterData().GetSkillData(step % 2 ? "SW003" : "AX003")); },
            [&] { Server().Proficiency->UpdateNormalNode(Conn(), step % 2 ? Proficiency::Sword : Proficiency::Lance); },
        };
        actions[random.Range(0, static_cast<int>(std::size(actions)))]();
        Step();
    }
    Wait(0.3f);
    EXPECT_EQ(ValuesOf(Mirror()), ValuesOf(Character()));

    for (const Text& guid : Character().EquippedItemids())
        Server().Outfits->HandleClientUnequipItem(Conn(), guid);
    // Buffs run out by themselves, and until the last has ended the stats are still raised.
    ASSERT_TRUE(WaitUntil([&] { return Character().BuffDurationCoroutine.empty(); }));
    // Adding and removing bonuses in differing orders leaves small float rounding, hence the
    // tolerance for stats.
    EXPECT_THAT(ValuesOf(Character()), testing::Pointwise(testing::FloatNear(0.001f), stats));
    EXPECT_EQ(ElementValues(), elements);
}

}  // namespace
