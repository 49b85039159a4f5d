/*
 * Drives skills from cast to consequence: a client presses keys and taps the HUD or sends RPCs
 * directly, and the tests compare the resulting hits, mana, cooldowns, buffs and presets. Most
 * tests follow one order: wield a weapon, put a skill into a slot with Ready, set the mana, then
 * cast and look at both the character and what the client draws. State is written through
 * Character() and often read back through Mirror(), so waits stand between a change and its check.
 * Sending an RPC directly goes around the client's own interface, which lets a test see what the
 * server itself refuses.
 */
#include "engine/netcode/NetworkClient.h"
#include "engine/netcode/NetworkManager.h"
#include "engine/netcode/NetworkObject.h"
#include "game/combat/HitTargets.h"
#include "game/combat/client/Skill_Manager.h"
#include "game/combat/client/UI_Skill_Pop_Up.h"
#include "game/combat/server/ServerSkill.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/player/AttachPoint.h"
#include "game/player/PlayerOutfits.h"
#include "game/player/animation/PlayerAnimationEventsHelper.h"
#include "game/progression/client/BuffDisplay.h"
#include "game/progression/server/ServerBuff.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "game/ui/client/UI_Manager.h"
#include "tests/game/combat/CombatTest.h"

namespace {

class Skills : public CombatTest {
protected:
    /// Teaches it, and puts it into a slot of its weapon's preset.
    void Ready(int slot, const Text& skillId) {
        // Learning comes before the swap because the server turns down changes to a preset that it
        // does not accept, and the tests below count such refusals.
        Server().Skill->UnlockSkill(Conn(), skillId);
        // The weapon type comes from the skill's own data and not from the hand, so an axe skill
        // can be made ready while a sword is held; it then lands in the axe's preset.
        const WeaponType weapon = MasterData().GetSkillData(skillId)->requireWeaponType;
        Send([&](PlayerRPCManager& rpc) { rpc.ForceSwapSkill(slot, weapon, "", skillId); });
    }

    bool ShowsCooldown(int slot) {
        return hero->Run([&] { return Skill_Manager::Instance()->GetCoolDownPanel(slot)->IsActiveSelf(); });
    }

    // Copies one weapon's preset into plain pairs of slot and skill id, which the gmock matchers
    // can compare directly.
    static std::vector<std::pair<int, Text>> Slots(const CharacterData& character, WeaponType weapon) {
        const auto& slots = character.Skill_Preset.at(weapon).skillInPreset;
        return {slots.begin(), slots.end()};
    }
};

TEST_F(Skills, EachPlaysItsClipAndLandsAllItsHits) {
    // One weapon to wield for each type. The lookups use at(), which throws for a type that is not
    // listed, so a skill for a further weapon type needs an entry here first.
    const std::map<WeaponType, std::string> models{
        {WeaponType::Sword, "WB0101"}, {WeaponType::Axe, "WB0301"}, {WeaponType::Lance, "WB0201"}};
    FaceDummy();
    // Without a lower bound an empty or half-loaded database would let the loop below pass while
    // checking little or nothing.
    ASSERT_GE(MasterData().SkillDataBase.size(), 12);
    for (const auto& [id, skill] : MasterData().SkillDataBase) {
        SCOPED_TRACE(id);
        hero->Run([&] {
            const TavrinsDataBase& data = *TavrinsDataBase::Instance();
            EXPECT_TRUE(data.GetVideo(skill->skillName));
            // Getting Bag_Icon back counts as having no picture of its own.
            EXPECT_NE(data.GetItemImageByID(id), data.Bag_Icon);
        });
        // Changes weapon only when the next skill needs another one, so neighbouring skills of one
        // type share a single Wield.
        if (Character().MainWeaponId() != models.at(skill->requireWeaponType))
            Wield(models.at(skill->requireWeaponType));
        Ready(1, id);
        // Mana is refilled for each skill, which is what makes the check of 100 less manaUsage
        // hold on every round.
        Character().MP = 100;

        // An ASSERT inside this lambda returns from the lambda only. A cast that does not start is
        // reported, and the checks after it still run for that skill.
        const auto cast = [&] {
            hero->Key("1", 0.06f);
            ASSERT_TRUE(WaitUntil([&] { return Machine().onSkill; }, 1));
            Wait(0.9f);
            hero->Picture("combat-skill-" + id);
        };
        // Each entry of skillDamageModifier stands for one expected hit. std::ssize keeps the size
        // signed for the comparison.
        EXPECT_EQ(HitsOf(cast, 1.3f), std::ssize(skill->skillDamageModifier));
        EXPECT_EQ(Mirror().MP, 100 - skill->manaUsage);
        EXPECT_FALSE(Machine().onSkill);
    }
}

// A client that reports a skill's effect and its end five hundred times a frame reaches those nearby no faster than
// skills are cast, while a real cast beside it still shows its effect to them.
TEST_F(Skills, ForgedEffectsReachThoseNearbyNoFasterThanSkillsAreCast) {
    TestClient& cheat = JoinWithoutTutorials("Eve");
    FaceDummy();
    Place(cheat, dummy->Position() + Vec3(1.5f, 0.1f, -1.5f));
    Wield("WB0101");
    Ready(1, "SW001");
    Character().MP = 100;
    Wait(1);
    // The network id is what both clients share, so the cheat can find its own copy of the hero by
    // it.
    const int heroId = Player()->ObjectId();
    // Looks at the hero as the cheating client has it, and answers false while that object is not
    // there. Since it checks the hero's attach point and not the cheat's, forged effects cannot
    // pass for the real cast.
    const auto cheatSeesTheHerosEffect = [&] {
        return cheat.Run([&] {
            const Ref<NetworkObject> seen = Service<NetworkManager>().FindObject(heroId);
            return seen && seen->GetObject().GetComponent<PlayerComponents>()->PlayerAttachpoint->VfxSkillActive->Find(
                               "Sword_FurySlash");
        });
    };
    // Plays 90 frames with the given number of forged pairs in each and returns how many bytes the
    // hero's client received meanwhile. Running it with 0 gives the ordinary traffic to measure
    // the flood against.
    const auto receivedOver = [&](int perFrame) {
        const auto received = [&] { return hero->app.Get<NetworkClient>().Received().bytes; };
        const uint64_t before = received();
        bool shown = false;
        for (int frame = 0; frame < 90; ++frame) {
            cheat.Run([&] {
                PlayerOutfits& outfits = *cheat.Player()->PlayerOutfit();
                // At 500 a frame this makes 45,000 pairs over the 90 frames, which is 90,000
                // calls.
                for (int sent = 0; sent < perFrame; ++sent) {
                    outfits.CastVFXonServer("Sword_FurySlash");
                    outfits.ReturnVFXonServer();
                }
            });
            // The real cast comes a third of the way in, when the flood is well under way, and is
            // left out of the quiet run.
            if (perFrame > 0 && frame == 30)
                hero->Key("1", 0.06f);
            // Looked at once a frame until first seen, because the effect is gone again by the end
            // of the run.
            if (!shown && cheatSeesTheHerosEffect()) {
                shown = true;
                cheat.Picture("a cast's effect beside forged ones");
            }
            Step();
        }
        // Holds both ways: the quiet run must show no effect, as nobody casts, and the flooded run
        // must show one.
        EXPECT_EQ(shown, perFrame > 0);
        return received() - before;
    };
    const uint64_t quiet = receivedOver(0);
    const uint64_t flooded = receivedOver(500);
    // A cast's effect and its end take some 40 bytes; eight at once and then two a second, against 90,000.
    EXPECT_LT(flooded, quiet + 4000) << flooded << " bytes against " << quiet << " in three quiet seconds";
    EXPECT_EQ(server.log.Count("[Server] Refused the skill effects of Eve that came faster than any skill is cast."),
              1);
    EXPECT_EQ(server.log.Count("[Server] Refused the skill effects of Hero"), 0);
}

TEST_F(Skills, ACastFromRestDrawsTheWeaponAndNoUnseenSwingLandsUnderIt) {
    Place(*hero, Town);
    Wield("WB0101");
    Ready(1, "SW001");
    Character().MP = 100;
    // Long enough for the hero to leave the battle stance; the assertion below makes sure of it,
    // so that the cast truly starts from rest.
    Wait(3);
    const auto stands = [&] { return hero->Player()->Animator->TargetState().IsName("Battle_Idle"); };
    ASSERT_FALSE(stands());

    hero->Key("1", 0.06f);
    // All three must hold at the same moment: the skill plays, the body heads for the stance, and
    // an attack state is open. That overlap is the case under test.
    ASSERT_TRUE(WaitUntil([&] { return Machine().onSkill && stands() && Machine().onAttackState; }, 1));
    // The body's layer comes back to the stance while the skill's layer still plays.
    hero->Run([&] { hero->Player()->Animator->CrossFade("Battle_Idle", 0.05f); });
    Wait(0.2f);
    // If the skill had already ended, the checks that follow would prove nothing about a swing
    // under it.
    ASSERT_TRUE(Machine().onSkill);
    EXPECT_FALSE(Machine().onAttackState) << "entering the stance ends any attack, under a skill too";
    // The listener adds onSkill as 0 or 1, so a blow that lands after the skill has ended is not
    // counted.
    int blowsUnderTheSkill = 0;
    hero->Player()->GetComponent<PlayerAnimationEventsHelper>()->OnAttackHit.Add(
        [&](const std::string&) { blowsUnderTheSkill += Machine().onSkill; });
    hero->Key("mouse-left", 0.06f);
    EXPECT_FALSE(Machine().onFireInput) << "a click during a skill is not kept for later either";
    Wait(3);
    EXPECT_EQ(blowsUnderTheSkill, 0);
}

TEST_F(Skills, ACastCostsManaAndWaitsOutItsCooldown) {
    Wield("WB0101");
    Ready(1, "SW001");
    Ready(2, "SW002");
    FaceDummy();
    // Returns the tap as a callable instead of doing it, so that HitsOf can run it and count what
    // lands; tap(1)() does it at once. The slot is captured by value because the parameter is gone
    // by then.
    const auto tap = [&](int slot) {
        return [=, this] { hero->Tap(fmt::format("#HUD_Combat_Skill_Slot_{}_BTN", slot)); };
    };

    // A long press only describes, and the tap after it casts the slot that is tapped.
    EXPECT_EQ(HitsOf([&] { hero->Hold("#HUD_Combat_Skill_Slot_1_BTN", 0.5f); }), 0);
    EXPECT_EQ(HitsOf(tap(2)), 2);
    // 100 less 12 for the one cast of SW002. The long press on slot 1 before it has cost nothing.
    EXPECT_EQ(Mirror().MP, 88);
    EXPECT_TRUE(ShowsCooldown(2));
    EXPECT_FALSE(ShowsCooldown(1));
    EXPECT_TRUE(hero->Sees("5"));
    hero->Picture("combat-cooldown");
    EXPECT_EQ(HitsOf(tap(2)), 0);
    // The tap above may be stopped by the client, so the same cast is also sent straight to the
    // server. Mana staying at 88 shows that it was refused there too.
    Send([](PlayerRPCManager& rpc) { rpc.OnCmdUseSkill("SW002"); });
    EXPECT_EQ(Character().MP, 88);
    Wait(3);
    EXPECT_FALSE(ShowsCooldown(2));
    EXPECT_EQ(HitsOf(tap(2)), 2);

    Character().MP = 5;
    // Gives the lowered mana time to reach the client, whose message is expected after the tap.
    Wait(0.2f);
    tap(1)();
    hero->Expect("Mana is not Enough");
    Send([](PlayerRPCManager& rpc) { rpc.OnCmdUseSkill("SW001"); });
    EXPECT_EQ(Character().MP, 5);
}

TEST_F(Skills, ASlotShowsItsOwnMarkOnceItsCooldownIsOverOrItsPresetPutAway) {
    Wield("WB0101");
    Ready(2, "SW002");
    FaceDummy();
    const auto count = [&](int slot) {
        return hero->Run([&] { return HudView().SkillSlot(slot).cooldownText->text; });
    };
    // Also checks that the panel and its count did appear, since otherwise finding them gone later
    // would mean nothing.
    const auto cast = [&] {
        hero->Tap("#HUD_Combat_Skill_Slot_2_BTN");
        Wait(1);
        EXPECT_TRUE(ShowsCooldown(2));
        EXPECT_NE(count(2), "");
    };
    const float cooldown = MasterData().GetSkillData("SW002")->skillCooldown;

    cast();
    Wait(cooldown);
    hero->Picture("combat-cooldown-over");
    EXPECT_FALSE(ShowsCooldown(2));
    EXPECT_EQ(count(2), "");

    cast();
    // Far more damage than the hero can bear, so death comes while the cooldown is still shown.
    Player()->PlayerCombat()->TakeDamage(1e6f);
    ASSERT_TRUE(hero->WaitUntil([&] { return hero->CanTap("#DeadButton"); }));
    Wait(3.2f);
    hero->Tap("#DeadButton");
    Wait(cooldown);
    hero->Picture("combat-slots-after-death");
    EXPECT_FALSE(ShowsCooldown(2)) << "after a death";
    EXPECT_EQ(count(2), "") << "after a death";

    // The axe's preset is empty, so every slot shows the mark that invites a skill.
    cast();
    // Unlike the two rounds above, this one does not wait for the cooldown: the slots must clear
    // because the preset changed.
    Wield("WB0301");
    hero->Picture("combat-skill-slots");
    for (int slot = 1; slot <= PresetSkill::SlotCount; ++slot) {
        EXPECT_FALSE(ShowsCooldown(slot)) << slot;
        EXPECT_EQ(count(slot), "") << slot;
    }
}

// Bare hands have no preset, so a swap to them leaves every slot with the mark that invites a skill and casts nothing
// from a slot; a swap back draws the sword's skill again, with the cooldown that ran on meanwhile. At a slow and a fast
// frame rate alike.
TEST_F(Skills, ASwapToBareHandsEmptiesTheSlotsAndASwapBackRefillsThem) {
    Wield("WB0101");
    Ready(1, "SW001");
    // One flag for each slot in order, true where a skill's picture is drawn.
    const auto drawn = [&] {
        return hero->Run([] {
            std::vector<bool> shown;
            for (int slot = 1; slot <= PresetSkill::SlotCount; ++slot)
                shown.push_back(HudView().SkillSlot(slot).picture->IsActiveSelf());
            return shown;
        });
    };
    const auto swap = [&] {
        hero->Tap("#swapWeaponButton");
        Wait(1.2f);
    };
    // Tells whether a skill started within a second of the key press, so a false answer is a valid
    // result for bare hands.
    const auto pressOne = [&] {
        hero->Key("1", 0.06f);
        return WaitUntil([&] { return Machine().onSkill; }, 1);
    };
    // Only slot 1 is filled. Vectors of different length are unequal, so this also relies on there
    // being four slots.
    const std::vector sword{true, false, false, false};
    for (const float rate : {15.0f, 60.0f}) {
        SCOPED_TRACE(rate);
        RunClientsAt(rate);
        Character().MP = 100;
        ASSERT_EQ(drawn(), sword);
        ASSERT_TRUE(pressOne());
        ASSERT_TRUE(WaitUntil([&] { return !Machine().onSkill; }, 3));
        Wait(0.5f);
        // The cooldown must still be running here, or the checks after the two swaps would pass
        // for the wrong reason.
        ASSERT_TRUE(ShowsCooldown(1));

        swap();
        ASSERT_EQ(Mirror().MainWeaponId(), "");
        hero->Picture(fmt::format("combat-slots-bare-hands-{}", rate));
        EXPECT_EQ(drawn(), std::vector(PresetSkill::SlotCount, false));
        EXPECT_FALSE(ShowsCooldown(1));
        const float mana = Character().MP;
        EXPECT_FALSE(pressOne());
        // A cast would lower the mana; a rise is allowed.
        EXPECT_GE(Character().MP, mana) << "nothing was cast";

        swap();
        ASSERT_EQ(Mirror().MainWeaponId(), "WB0101");
        EXPECT_EQ(drawn(), sword);
        EXPECT_TRUE(ShowsCooldown(1)) << "its cooldown is not over";
        // Lets the cooldown run out, so that the round at the next frame rate can cast the same
        // skill again.
        Wait(MasterData().GetSkillData("SW001")->skillCooldown);
    }
}

TEST_F(Skills, OnlyTheHitsOfAnAcceptedCastCount) {
    // The skill is learnt but put into no slot, as the casts and hits below are sent as RPCs and
    // not through the HUD.
    Server().Skill->UnlockSkill(Conn(), "SW001");
    FaceDummy();
    const auto modifiers = MasterData().GetSkillData("SW001")->skillDamageModifier;
    // Sends the same hit report a number of times and returns how many hits landed. Each report
    // names the dummy twice, yet is expected to count once: the three reports of the accepted cast
    // below give 3, not 6.
    const auto report = [&](const SkillDamageModifier& modifier, int times = 1) {
        const HitTargets hit{modifier.element, {dummy->uniqueName(), dummy->uniqueName()}};
        const auto calls = [&](PlayerRPCManager& rpc) {
            for (int sent = 0; sent < times; ++sent)
                rpc.DoSkillDamage(hit, modifier);
        };
        return HitsOf([&] { Send(calls); }, 0);
    };
    const auto cast = [&](const Text& id) { Send([&](PlayerRPCManager& rpc) { rpc.OnCmdUseSkill(id); }); };

    EXPECT_EQ(report(modifiers[0]), 0) << "nothing was cast";
    cast("SW005");
    EXPECT_EQ(report(MasterData().GetSkillData("SW005")->skillDamageModifier[0]), 0) << "it has not been learnt";
    cast("SW001");
    // A made-up modifier with a huge value, sent while a real cast is open: having cast something
    // does not let the client choose its own damage.
    EXPECT_EQ(report({9999, 0.7f, {}, Element::PHYSICAL}), 0);
    EXPECT_EQ(report(modifiers[3]), 0) << "out of turn";
    EXPECT_EQ(report(modifiers[0], 2) + report(modifiers[2]), 3);
    // Ten reports of the last modifier are sent and three count.
    EXPECT_EQ(report(modifiers[3], 10), 3) << "the last may repeat, but not for ever";
    Wait(8);
    cast("SW001");
    // The same first modifier counted right after the earlier cast; eight seconds after this one
    // it no longer does.
    Wait(8);
    EXPECT_EQ(report(modifiers[0]), 0) << "too late";
}

TEST_F(Skills, ABuffDrainsAndGoesAndASecondCastOnlyStartsItOver) {
    const SkillPtr buff = MasterData().GetSkillData("SW003");
    const auto icons = [&] {
        return hero->Run([] { return HudView().buffContainers->GetComponentsInChildren<BuffDisplay>(); });
    };
    // The buff lasts 20 seconds, so after 15 the fill is 5 / 20 = 0.25. The second round applies
    // it with those 5 seconds left and must read the same: attack at 6 and not 7, one icon and not
    // two, and again a quarter left.
    for (int cast = 0; cast < 2; ++cast) {
        Server().Buff->ApplyBuff(Conn(), Buff::BuffSkill, buff);
        Wait(15);
        EXPECT_FLOAT_EQ(Mirror().PlayerStat->Get(Stat::PATK), 6);
        // Has to be an ASSERT, because the next line indexes the first icon.
        ASSERT_EQ(icons().size(), 1);
        EXPECT_NEAR(icons()[0]->cdPanel->fill, 0.25f, 0.02f);
    }
    hero->Picture("combat-buff");
    // The 5 seconds left over from the second cast and a little more, after which attack is back
    // at 5.
    Wait(5.3f);
    EXPECT_EQ(Mirror().PlayerStat->Get(Stat::PATK), 5);
    EXPECT_TRUE(icons().empty());
}

TEST_F(Skills, PresetsArePutTogetherOnThePanelAndKept) {
    Wield("WB0301");
    for (const char* id : {"AX003", "AX001", "AX002", "AX005", "SW001"})
        Server().Skill->UnlockSkill(Conn(), id);
    // Picks the skill in the list, then the slot. The appearance of "Unequip" confirms that the
    // skill is in before the next step starts.
    const auto equip = [&](const std::string& id, int slot) {
        hero->Tap("#" + id);
        Wait(1);
        hero->Tap("Equip");
        hero->Picture("combat-skills-equip");
        hero->Tap(fmt::format("#PresetSlot{}", slot));
        hero->Expect("Unequip");
    };

    OpenMenu("Skill");
    hero->Picture("combat-skills-open");
    EXPECT_FALSE(hero->CanTap("#SW001")) << "it opens on the weapon in hand";
    equip("AX001", 1);
    equip("AX002", 2);
    equip("AX003", 4);
    // Slot 2 already holds AX002, so this replaces it. With slot 1 emptied below, the axe's preset
    // ends as AX005 in slot 2 and AX003 in slot 4.
    equip("AX005", 2);
    hero->Tap("#PresetSlot1");
    hero->Expect("Rapid Cleave");
    hero->Tap("Unequip");
    Wait(0.3f);
    hero->Tap("#Skill_Icon_Sword_BTN");
    Wait(1);
    equip("SW001", 3);
    hero->Tap("#Skill_Leave_Btn");
    // Editing the sword's preset on its tab must not change which preset is in use.
    EXPECT_EQ(Mirror().current_SkillPreset, WeaponType::Axe);

    // Three changes, each to be refused: a slot beyond the four, an axe skill in a bow's preset,
    // and AX004, which was not unlocked above.
    Send([](PlayerRPCManager& rpc) {
        rpc.CmdEquipSkill(5, WeaponType::Axe, "AX001");
        rpc.CmdEquipSkill(1, WeaponType::Bow, "AX001");
        rpc.ForceSwapSkill(2, WeaponType::Axe, "AX005", "AX004");
    });
    EXPECT_EQ(server.log.Count("Refused a change"), 3);

    // After a new login the presets come from what was saved, so these checks cover storage and
    // not just the running session.
    LogInAgain();
    using testing::Pair;
    EXPECT_THAT(Slots(Mirror(), WeaponType::Axe), testing::UnorderedElementsAre(Pair(2, "AX005"), Pair(4, "AX003")));
    EXPECT_THAT(Slots(Mirror(), WeaponType::Sword), testing::ElementsAre(Pair(3, "SW001")));
    hero->Key("4", 0.06f);
    Wait(2);
    EXPECT_EQ(Character().MP, 80) << "cast with the weapon still on the back";
}

TEST_F(Skills, TheListHoldsStillWhileATabIsShownSoThatTapsInARowEquipWhatTheyLandOn) {
    Wield("WB0301");
    for (const char* id : {"AX001", "AX002", "AX003", "AX005"})
        Server().Skill->UnlockSkill(Conn(), id);
    // Collects the entries in the order shown, leaving out children that are inactive.
    const auto listed = [&] {
        std::vector<Ref<Object>> entries;
        hero->Run([&] {
            for (const Ref<Object>& entry : UI_Manager::Instance()->Skill_PopUp->Skill_ListSkill_Content->Children())
                if (entry->IsActiveSelf())
                    entries.push_back(entry);
        });
        return entries;
    };
    const auto names = [&] {
        std::vector<std::string> shown;
        for (const Ref<Object>& entry : listed())
            shown.push_back(entry->Name());
        return shown;
    };

    OpenMenu("Skill");
    const std::vector<std::string> before = names();
    ASSERT_EQ(before, (std::vector<std::string>{"AX001", "AX002", "AX003", "AX005"}));
    // Reads the list anew for each place. If an equipped skill moved to the end at once, AX001
    // would leave the front and the second round would find AX003 at place 1 instead of AX002.
    for (int place = 0; place < 3; ++place) {
        hero->Tap("#" + listed().at(place)->Name());
        Wait(1);
        hero->Tap("Equip");
        hero->Tap(fmt::format("#PresetSlot{}", place + 1));
        hero->Expect("Unequip");
    }
    EXPECT_THAT(Slots(Character(), WeaponType::Axe),
                testing::ElementsAre(testing::Pair(1, "AX001"), testing::Pair(2, "AX002"), testing::Pair(3, "AX003")));

    // Leaving the tab and coming back is what sorts the list again: AX005, the only one not
    // equipped, now comes first.
    hero->Tap("#Skill_Icon_Sword_BTN");
    hero->Tap("#Skill_Icon_Axe_BTN");
    EXPECT_EQ(names(), (std::vector<std::string>{"AX005", "AX001", "AX002", "AX003"})) << "a tab shows the preset last";
}

TEST_F(Skills, PresetsWhoseSaveFailsAreStoredOnceEach) {
    // One skill for each of two weapon types, so there are two presets to save.
    Ready(1, "SW001");
    Ready(2, "AX001");
    // The first preset is stored but its answer lost, and the backend then misses a request.
    int presetRequests = 0;
    // Decides what happens to each request. Those for other addresses go through and are not
    // counted; of the preset requests the first loses its reply, the second does not arrive, and
    // the rest succeed.
    server.web.fate = [&](const HttpRequest& request) {
        if (request.url.find("skill/preset") == std::string::npos)
            return HttpFate{};
        ++presetRequests;
        return presetRequests == 1   ? HttpFate{.dropReply = true}
               : presetRequests == 2 ? HttpFate::Unreachable()
                                     : HttpFate{};
    };
    Leave(*hero);
    // Cleared before joining again, so that the presets load from a backend that answers normally.
    server.web.fate = nullptr;
    hero = &JoinWithoutTutorials();

    using testing::Pair;
    EXPECT_THAT(Slots(Mirror(), WeaponType::Sword), testing::ElementsAre(Pair(1, "SW001")));
    EXPECT_THAT(Slots(Mirror(), WeaponType::Axe), testing::ElementsAre(Pair(2, "AX001")));
    // Counts over everything sent, retries included. Answering the lost reply with another create
    // would push this past two.
    EXPECT_EQ(std::ranges::count_if(server.web.sent,
                                    [](const HttpRequest& request) {
                                        return request.url.find("skill/preset/create") != std::string::npos;
                                    }),
              2)
        << "one create for each preset";
}

}  // namespace
