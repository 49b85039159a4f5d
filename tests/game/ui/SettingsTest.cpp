#include "engine/base/Preferences.h"
#include "engine/render/Screen.h"
#include "game/account/client/ClientAccountManager.h"
#include "tests/game/support/Enter.h"
#include "tests/game/support/GameTest.h"
#include "tests/game/ui/Listening.h"

namespace {

class SettingsTest : public GameTest {
protected:
    static void Tap(TestClient& client, std::initializer_list<const char*> widgets) {
        for (const char* widget : widgets)
            TapWhenReady(client, widget);
    }

    static void Fill(TestClient& client, const std::string& field, const std::string& text) {
        client.Tap(field);
        client.Key("ctrl+a");
        client.Type(text);
    }

    static std::string Graphics(TestClient& client) {
        return client.Run([] {
            return fmt::format("{} {}x {}", Service<Screen>().renderScale, Service<Screen>().multisampling,
                               App().targetFrameRate);
        });
    }

    static std::string Volumes(TestClient& client) {
        return client.Run([] {
            return fmt::format("{:.1f} {:.1f} {:.1f}", GroupVolume("MasterVCA"), GroupVolume("SFXVCA"),
                               GroupVolume("BGMVCA"));
        });
    }

    TestClient& Restart(TestClient& client) {
        Kill(client);
        return StartClient("Ada");
    }

    /// From the open settings to the point where only the connect button is left to press.
    void FillInConnection(TestClient& client) {
        Tap(client, {"#ConnectAccount_BTN"});
        Fill(client, "#ConnectEmail_Input", "ada@example.org");
        Tap(client, {"GET CODE"});
        client.Expect("30 S");
        Fill(client, "#ConnectVerify_Input", backend.mails.back().code);
        Fill(client, "#ConnectUsername_Input", "adalove");
        Fill(client, "#ConnectPassword_Input", "Engine1843!");
        Tap(client, {"#ConnectTerm_Toggle"});
    }
};

TEST_F(SettingsTest, GraphicsFollowTheButtonsAndSurviveARestart) {
    TestClient& client = StartClient("Ada");
    EXPECT_EQ(Graphics(client), "0.6 4x 30");
    Tap(client, {"#settingButton", "Graphic"});

    struct Step {
        const char* button;
        const char* applied;
        const char* shown;
    };
    for (const auto& [button, applied, shown] : {
             Step{"#All_Increase_BTN", "0.7 8x 45", "Hight"},
             {"#FPS_Increase_BTN", "0.7 8x 45", "Hight"},
             {"#All_Decrease_BTN", "0.6 4x 30", "Medium"},
             {"#FPS_Increase_BTN", "0.6 4x 30", "Medium"},  // Its key still holds the level of the preset before.
             {"#Resolution_Decrease_BTN", "0.5 4x 30", "Custom"},
             {"#All_Decrease_BTN", "0.5 2x 30", "Low"},
             {"#MSAA_Decrease_BTN", "0.5 2x 30", "Low"},
             {"#FPS_Increase_BTN", "0.5 2x 45", "Custom"},
         }) {
        client.Tap(button);
        EXPECT_EQ(Graphics(client), applied) << button;
        EXPECT_TRUE(client.Sees(shown)) << button;
        EXPECT_EQ(client.Sees("Custom"), std::string(shown) == "Custom") << button;
    }
    client.Picture("hud-settings-graphic");
    EXPECT_EQ(Graphics(Restart(client)), "0.5 2x 45");
}

TEST_F(SettingsTest, PresetsSurviveTheWayIntoTheWorldAndChangeItsPicture) {
    TestClient& first = StartClient("Ada");
    Tap(first, {"#settingButton", "Graphic", "#All_Decrease_BTN"});
    Kill(first);

    TestClient& client = Join("Ada");
    EXPECT_EQ(Graphics(client), "0.5 2x 30");
    Place(client, {640, 29.5f, 740}, 0);
    Tap(client, {"#TRH_menuButton", "#HUD_Menu_Setting", "Graphic"});
    for (const auto& [preset, applied] :
         {std::pair{"low", "0.5 2x 30"}, {"medium", "0.6 4x 30"}, {"high", "0.7 8x 45"}}) {
        if (preset != std::string("low"))
            client.Tap("#All_Increase_BTN");
        EXPECT_EQ(Graphics(client), applied) << preset;
        // Settings took the menu away with it, so the next press opens the menu again.
        client.Tap("#Close_BTN");
        Wait(0.5f);
        EXPECT_FALSE(client.CanTap("#HUD_Menu_Setting")) << preset;
        client.Picture(fmt::format("settings-preset-{}", preset));
        Tap(client, {"#TRH_menuButton", "#HUD_Menu_Setting", "Graphic"});
    }
}

TEST_F(SettingsTest, VolumesAndMuteSurviveARestartAndTheWayIntoTheWorld) {
    TestClient& first = StartClient("Ada");
    EXPECT_EQ(Volumes(first), "1.0 1.0 1.0");
    Tap(first, {"#settingButton", "Sound", "#Master_Decrease_BTN", "#Master_Decrease_BTN", "#Music_Decrease_BTN",
                "#SFX_Increase_BTN"});
    EXPECT_EQ(Volumes(first), "0.8 1.0 0.9");
    EXPECT_THAT(first.Texts(), testing::IsSupersetOf({"8", "10", "9"}));
    Tap(first, {"#Mute_BTN"});
    first.Picture("hud-settings-sound");
    Kill(first);

    TestClient& second = Join("Ada");
    EXPECT_EQ(Volumes(second), "0.0 1.0 0.9");
    Tap(second, {"#TRH_menuButton", "#HUD_Menu_Setting", "Sound", "#SFX_Decrease_BTN"});
    EXPECT_EQ(Volumes(second), "0.0 1.0 0.9");
    Tap(second, {"#Mute_BTN"});
    EXPECT_EQ(Volumes(second), "0.8 1.0 0.9") << "the effects slider was moved while muted, and not taken";
    EXPECT_EQ(Volumes(Restart(second)), "0.8 1.0 0.9");
}

TEST_F(SettingsTest, AGuestConnectsInTheWorldAndKeepsTheCharacter) {
    TestClient& client = Join("Ada");
    Tap(client, {"#TRH_menuButton", "#HUD_Menu_Setting"});
    client.Picture("hud-settings-general");
    Tap(client, {"#ConnectAccount_BTN"});
    Fill(client, "#ConnectEmail_Input", "ada@example");
    client.Tap("GET CODE");
    Wait(1);
    EXPECT_THAT(backend.mails, testing::IsEmpty());
    Tap(client, {"#CloseConnect_BTN"});

    FillInConnection(client);
    client.Picture("hud-settings-connect");
    const std::size_t requests = client.web.sent.size();
    client.Tap("#ConnectGetCode_BTN");
    Wait(30);
    EXPECT_EQ(client.web.sent.size(), requests);
    EXPECT_TRUE(client.Sees("GET CODE"));

    Fill(client, "#ConnectVerify_Input", "wrong");
    Tap(client, {"#Connect_BTN"});
    Wait(1);
    EXPECT_FALSE(client.Sees("Connected"));
    Fill(client, "#ConnectVerify_Input", backend.mails.back().code);
    Tap(client, {"#Connect_BTN"});
    client.Expect("Connected");
    Wait(2);
    ASSERT_TRUE(OnServer(client));

    Leave(client);
    TestClient& again = StartClient("Ada");
    again.Run([&] { EnterLobby(again); });
    again.Expect("Ada");
    EXPECT_TRUE(again.Run([] { return ClientAccount()->guestData.guest_id.empty(); }));
}

TEST_F(SettingsTest, AGuestSignsOutConnectsInTheMenuAndKeepsTheCharacter) {
    TestClient& client = Join("Ada");
    Tap(client, {"#TRH_menuButton", "#HUD_Menu_Exit", "Confirm", "#settingButton"});
    FillInConnection(client);
    Tap(client, {"#Connect_BTN"});
    client.Expect("Connected");
    Wait(4);
    Tap(client, {"#Close_BTN"});
    client.Run([&] { EnterLobby(client); });
    client.Expect("Ada");
}

}  // namespace
