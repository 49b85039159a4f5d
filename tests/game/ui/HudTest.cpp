/*
 * Plays the game as a joined client and checks what the HUD shows and which sounds are heard.
 * Tests act through taps, keys and placement, and change health, experience or spawns on the
 * server's side. Code inside client.Run works on that client's objects, while code outside it
 * works on the server's, so one lookup can yield a different copy on each side. Results are read
 * back from widgets, visible texts and recorded sound names, mostly after a wait that lets the
 * change arrive. Sounds pile up until ears->Take(), so some tests drain them before the action
 * they listen to.
 */
#include "engine/audio/SoundDevice.h"
#include "engine/audio/SoundEmitter.h"
#include "engine/base/Preferences.h"
#include "engine/input/Control.h"
#include "engine/input/Input.h"
#include "engine/netcode/NetworkServer.h"
#include "engine/render/Screen.h"
#include "engine/widgets/Canvas.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/combat/SkillScriptable.h"
#include "game/combat/server/ServerCombat.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/creatures/monsters/MonsterHP.h"
#include "game/creatures/monsters/MonsterUI.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/progression/server/ServerLevel.h"
#include "game/ui/client/HUD_Managers.h"
#include "game/ui/client/HpBarIndicator.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "game/ui/client/UI_Game_PlayerHUD.h"
#include "game/ui/client/UI_Manager.h"
#include "game/ui/client/effects/DamagePopUp.h"
#include "game/ui/client/effects/DamagePopupManager.h"
#include "game/ui/client/effects/GetItemVFXFromPool.h"
#include "game/ui/sound/AudioSettings.h"
#include "game/ui/sound/TavrinsSoundManager.h"
#include "tests/game/support/GameTest.h"
#include "tests/game/ui/Listening.h"

using testing::Not;

namespace {

const Vec3 TownSquare{640, 29.5f, 745};
const Vec3 CrabBeach{852, 23.5f, 412};

class HudTest : public GameTest {
protected:
    // The client has already joined here, because its member initializer runs while the fixture is
    // constructed. The listener is built inside Run so that it belongs to the client's side and
    // hears what that player hears.
    void SetUp() override {
        ears = client.Run([] { return std::make_unique<Listening>(); });
    }

    /// The boss on the beach, as the current side has it.
    static Ref<Monster_Base> Crab() {
        for (const Ref<Monster_Base>& monster : Service<World>().FindComponents<Monster_Base>())
            if (monster->IsBoss() && Distance(monster->Position(), CrabBeach) < 40)
                return monster;
        // A null result is normal until the boss has reached this side; ChallengeTheCrab polls for
        // it to end.
        return nullptr;
    }

    Ref<Image> BossBar() {
        return client.Run([] { return UI_Manager::Instance()->PlayerHUD->EnemyHp_Bar; });
    }

    // Brings the player to the boss and puts the boss on the top bar. Immortality comes first, as
    // the player then stands beside a fighting boss through long waits. The target can only be set
    // once the client has its own copy of the crab, hence the wait before SetTarget.
    void ChallengeTheCrab() {
        OnServer(client)->PlayerCombat()->SetImmortal(true);
        Place(client, CrabBeach);
        ASSERT_TRUE(WaitUntil([&] { return client.Run([] { return bool(Crab()); }); }));
        client.Run([] { HpBarIndicator::Instance()->SetTarget(Crab()); });
        Wait(0.5f);
        ASSERT_TRUE(BossBar()->GetObject().IsActive());
        EXPECT_FALSE(CrabPlateShown()) << "the bar at the top already shows the boss";
    }

    // Needs the crab to exist on the client, since the result of the lookup is used without a null
    // check.
    bool CrabPlateShown() {
        return client.Run([] { return Crab()->UI()->GetObject().GetComponent<Canvas>()->IsEnabled(); });
    }

    TestClient& client = Join("Ada");
    std::unique_ptr<Listening> ears;
};

TEST_F(HudTest, TheMenuNoticesAndBuffsComeAndGo) {
    client.Tap("#TRH_menuButton");
    Wait(0.3f);
    EXPECT_FALSE(client.CanTap("#AttackButton"));
    client.Picture("hud-menu");
    // The menu is open after the first tap, so three more close, open and close it. They come
    // without waits between them, so the menu must also settle correctly after quick toggling.
    for (int taps = 0; taps < 3; ++taps)
        client.Tap("#TRH_menuButton");
    Wait(0.3f);
    EXPECT_TRUE(client.CanTap("#AttackButton"));
    EXPECT_FALSE(client.CanTap("#HUD_Menu_Setting"));

    client.Run([&] {
        HUD_Managers& hud = *HUD_Managers::Instance();
        SkillScriptable skill;
        skill.skillId = "Rage";
        skill.skillDuration = 10;
        // Showing a buff that is already shown must not add a second icon: four calls leave two
        // children.
        for (int twice = 0; twice < 2; ++twice) {
            hud.DisplayBuffIcon(skill);
            hud.DisplayPermaBuff("OverWeight");
        }
        EXPECT_EQ(HudView().buffContainers->GetObject().ChildCount(), 2);
        // The second removal finds no such buff and must leave the other icon alone, so the count
        // stays at one.
        hud.DisactiveBuff("Rage");
        hud.DisactiveBuff("Rage");
        EXPECT_EQ(HudView().buffContainers->GetObject().ChildCount(), 1);
        hud.ActiveBuffDescription(HUD_Managers::GetBuffDescription("OverWeight"), "OverWeight");
        hud.DisplayObtainedCoinPanel(7);
        GetItemVFXFromPool::Instance()->OnGainItemVFX(client.Position() + Vec3(3, 0, 4), {{"M0020", 2}, {"WL0101", 1}},
                                                      true);
    });
    Wait(0.6f);
    client.Picture("hud-orbs");
    EXPECT_TRUE(client.Sees("Coin X 7"));
    // The coin notice is up by now, but the one for the two M0020 must come later, within the next
    // 1.5 seconds.
    EXPECT_FALSE(client.Sees(" X 2"));
    client.Expect(" X 2", 1.5f);
    client.Picture("hud-notices");

    // The list must also empty itself while a window hides the display.
    client.Run([] {
        HUD_Managers::Instance()->DisactiveBuff("OverWeight");
        UI_Manager::Instance()->OnActivePanel(true);
    });
    Wait(3);
    // Closing the window and checking happen in one Run, so no frame passes between them and the
    // lists must have emptied during the three hidden seconds.
    client.Run([] {
        UI_Manager::Instance()->OnActivePanel(false);
        EXPECT_FALSE(HudView().obtainedPanel->IsActiveSelf());
        EXPECT_FALSE(HudView().buffDescriptionContents->IsActiveSelf());
    });
}

TEST_F(HudTest, ABlowShowsItsNumberAndExperienceFillsTheBar) {
    Place(client, {583, 31, 592.6f});
    const auto numberShows = [] { return bool(DamagePopupManager::Instance()->GetComponentInChildren<DamagePopUp>()); };
    client.Tap("#AttackButton");
    ASSERT_TRUE(client.WaitUntil([&] { return client.Run(numberShows); }, 3));
    Wait(0.1f);
    client.Picture("hud-number");
    EXPECT_THAT(ears->Take(), testing::Contains("Player/Fist Normal_ATK=0"));

    Server().Level->GainXpFlat(OnServer(client)->Owner(), 31);
    client.Expect("31 / 124");
    // 31 / 124 is exactly 0.25 and representable as a float, so plain equality is enough.
    EXPECT_EQ(client.Run([] { return UI_Manager::Instance()->PlayerHUD->Exp_Bar_Hud->fill; }), 0.25f);
    client.Run([] { Service<Preferences>().SetInt("PTL", 1); });  // The hint about levels has been read.
    // 31 + 100 = 131 passes the 124 needed, which brings the second level.
    Server().Level->GainXpFlat(OnServer(client)->Owner(), 100);
    client.Expect("Lv. 2");
    Wait(0.8f);
    client.Picture("hud-level");
}

TEST_F(HudTest, TheFallenRiseByThemselvesOrSoonerByTheButton) {
    const Ref<PlayerCombatManagers> combat = OnServer(client)->PlayerCombat();
    client.Run([] { Service<Preferences>().SetInt("PTDT", 1); });  // The hint about dying has been read.
    // Both rounds tap once and find the player still dead 0.7 seconds later. With the second tap
    // the player must rise within 0.5 seconds; without it, within 2.3 more, about 5.5 seconds
    // after the message appeared.
    for (const bool byButton : {false, true}) {
        Server().Combat->DamagedPlayer(combat->Owner(), 1e6f);
        client.Expect("You have fallen");
        Wait(2.5f);
        client.Picture("hud-death");
        client.Tap("Revive");
        Wait(0.7f);
        EXPECT_TRUE(combat->IsDie.Get());
        if (byButton)
            client.Tap("Revive");
        EXPECT_TRUE(WaitUntil([&] { return !combat->IsDie.Get(); }, byButton ? 0.5f : 2.3f));
        EXPECT_FALSE(client.Sees("You have fallen"));
        Wait(6);
    }
}

TEST_F(HudTest, APlayerHearsTheirOwnStepsAndZoneAndSeesOnlyOthersPlates) {
    TestClient& other = Join("Bea");
    Place(other, client.Position() + Vec3(1.5f, 0, 3));
    client.Expect("Bea");
    client.Picture("hud-plate");
    // One match is the player's own name elsewhere on the display; a plate over their own head
    // would make it two.
    EXPECT_EQ(std::ranges::count(client.Texts(), "Ada"), 1);

    // Drops what was heard so far, so that the check below covers only the other player's run and
    // move to town.
    ears->Take();
    other.Key("w", 1);
    Place(other, TownSquare);
    Wait(3);
    EXPECT_THAT(ears->Take(), Not(testing::Contains(testing::AnyOf("Music/Town", testing::StartsWith("Player/Run")))));

    Place(client, {612, 31, 570});
    client.Key("w", 1);
    EXPECT_THAT(ears->Take(), testing::Contains("Player/Run Footsteps=1"));
    Place(client, TownSquare);
    client.Key("w", 1);
    Wait(1);
    // The same run now reports surface 4 instead of 1, and the zone's music starts because this
    // time the listening player has moved.
    EXPECT_THAT(ears->Take(), testing::IsSupersetOf({"Player/Run Footsteps=4", "Music/Town"}));
}

TEST_F(HudTest, StepsSoundInTheMixersOutputAndDifferBySurface) {
    // Only the steps are left to hear.
    client.Run([] {
        Service<Audio>().RenderToMemory();
        SystemSound()->soundSetting->SetMusicVolume(0);
        for (const Ref<SoundEmitter>& emitter : Service<World>().FindComponents<SoundEmitter>())
            emitter->SetEnabled(false);
    });
    const Control forward = *FindControl("<Keyboard>/w");
    // Holds or releases the forward key and collects the sound of the given time. The condition is
    // never true, so the wait lasts its full length, and each poll renders another FrameLength of
    // output.
    const auto record = [&](bool running, float seconds) {
        std::vector<float> output;
        client.Run([&] { Service<Input>().SetButton(forward, running); });
        client.WaitUntil(
            [&] {
                std::ranges::copy(Service<Audio>().Render(FrameLength), std::back_inserter(output));
                return false;
            },
            seconds);
        return output;
    };

    // The loudness of each hundredth of a second.
    constexpr std::size_t Window = 2 * SoundDevice::renderRate / 100;
    const auto levels = [&](std::span<const float> output) {
        std::vector<float> result;
        // The samples of both channels lie in one row, hence the factor 2 in Window. An incomplete
        // window at the end is dropped.
        for (std::size_t at = 0; at + Window <= output.size(); at += Window)
            result.push_back(RootMeanSquare(output.subspan(at, Window)));
        return result;
    };

    std::map<std::string, float> lingering;
    struct Ground {
        const char* surface;
        Vec3 at;
    };
    for (const auto& [surface, at] : {Ground{"Footsteps=1", {620, 32.1f, 650}}, {"Footsteps=4", TownSquare}}) {
        SCOPED_TRACE(surface);
        Place(client, at);
        // Lets earlier sounds die away first. The next second must then be nearly silent, or the
        // search for rises out of silence below would miss steps.
        record(false, 2);
        EXPECT_LT(RootMeanSquare(record(false, 1)), 0.0005f);
        ears->Take();
        const std::vector<float> running = levels(record(true, 2));
        const auto started = std::ranges::count(ears->Take(), fmt::format("Player/Run {}", surface));
        record(false, 0.5f);

        // A step is a rise out of silence, and what is left of it 50 ms after its peak is its tail.
        // A rise within 0.1 s of the last belongs to the same step.
        std::vector<float> tails;
        // The margin of 10 keeps the reads inside the vector: the peak is at most window + 4, and
        // the tail is read 5 further, at window + 9.
        for (std::size_t window = 1; window + 10 < running.size(); ++window)
            if (running[window] > 0.005f && running[window - 1] < 0.001f) {
                const auto loudest = std::max_element(running.begin() + window, running.begin() + window + 5);
                // A peak of 0.08 that has dropped to 0.02 gives a tail of 0.25. The peak is above
                // 0.005, so the division is sound.
                tails.push_back(*(loudest + 5) / *loudest);
                window += 10;
            }
        EXPECT_GE(tails.size(), 4u);
        // One step of difference is allowed, as a step near the end of the recording may have
        // started without being scanned.
        EXPECT_NEAR(tails.size(), started, 1);
        // The lower bound of 1 avoids dividing by zero when no step was found, since the failed
        // expectation above does not end the test.
        lingering[surface] = std::accumulate(tails.begin(), tails.end(), 0.0f) / std::max<std::size_t>(tails.size(), 1);
    }
    // Grass rustles on; stone knocks and is still.
    EXPECT_GT(lingering["Footsteps=1"], 3 * lingering["Footsteps=4"]);
}

TEST_F(HudTest, TheBossBarFollowsItsBossToTheDeath) {
    ChallengeTheCrab();
    EXPECT_THAT(ears->Take(), testing::Contains("Music/Boss Boss_HealthToDead=0"));
    const Ref<Monster_Base> crab = Crab();
    // Set on the server's crab, so the client's bar must follow over the network.
    crab->HPHolder()->SetHealth(0.6f * crab->HPHolder()->MaxHealth());
    Wait(1.5f);
    EXPECT_NEAR(BossBar()->fill, 0.6f, 0.02f);

    for (const auto& [width, height] : {std::pair{1024, 768}, {1600, 720}, {1280, 720}}) {
        client.Run([&] { Service<Screen>().SetSize(width, height); });
        Wait(1);
        client.Tap("#AttackButton");
        Wait(0.3f);
        client.Picture(fmt::format("hud-fight-{}x{}", width, height));
    }

    ears->Take();
    // The second blow hits a boss that is already beaten. It must not repeat the ending, so the
    // world's music may start only once.
    for (int blows = 0; blows < 2; ++blows)
        crab->TakeDamage(1e7f, OnServer(client)->Owner(), 0, false, false);
    EXPECT_TRUE(WaitUntil([&] { return !BossBar()->GetObject().IsActive(); }, 6));
    Wait(7);
    EXPECT_EQ(std::ranges::count(ears->Take(), "Music/World"), 1);
}

TEST_F(HudTest, ABossGetsItsOwnPlateBackWhenItsBarGoes) {
    ChallengeTheCrab();
    // At once, as a crab that still fights would bring its bar back.
    const auto [barShown, plateShown] = client.Run([] {
        HpBarIndicator::Instance()->ResetTarget();
        return std::pair{UI_Manager::Instance()->PlayerHUD->EnemyHp_Bar->GetObject().IsActive(),
                         Crab()->UI()->GetObject().GetComponent<Canvas>()->IsEnabled()};
    });
    EXPECT_FALSE(barShown);
    EXPECT_TRUE(plateShown);
}

TEST_F(HudTest, TheBarOfABossThatHasGoneHides) {
    ChallengeTheCrab();
    // The boss vanishes without dying, so the bar has to notice the loss of its target rather than
    // a death.
    Service<NetworkServer>().Despawn(Crab()->GetObject());
    Wait(0.5f);
    EXPECT_FALSE(BossBar()->GetObject().IsActive());
    Wait(6.5f);
    EXPECT_THAT(ears->Take(), testing::Contains("Music/World"));
}

}  // namespace
