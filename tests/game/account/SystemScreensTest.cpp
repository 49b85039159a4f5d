/*
 * Opens one client's loading screen, dialogs, notices, banner and news, and checks what happens
 * when they are opened again or closed at an awkward moment. The tests mainly call the screens'
 * own objects, let time pass with Wait, and then look at the result through the client or the
 * objects' fields. The expected values depend on the lengths of the waits, so changing one wait
 * can shift the checks after it.
 */
#include "engine/base/Preferences.h"
#include "game/account/client/menu/UINewsUpdate.h"
#include "game/core/TavrinsUIManager.h"
#include "game/core/client/UILoading.h"
#include "game/core/client/UIWaring.h"
#include "game/ui/sound/AudioSettings.h"
#include "game/ui/sound/TavrinsSoundManager.h"
#include "tests/game/support/GameTest.h"

namespace {

class SystemScreensTest : public GameTest {
protected:
    TestClient& client = StartClient("Ann");
    // Members are initialised in the order they are declared: the client must exist before its
    // scope is entered, and the scope must be active before the two screens are looked up.
    Application::Scope onClient{client.app};
    UILoading& loading = *SystemLoading();
    UIWaring& warning = *SystemWarning();
};

TEST_F(SystemScreensTest, AnEarlierCloseDoesNotHideTheReopenedLoadingScreen) {
    loading.OnOpenLoadingScene();
    loading.OnCloseLoadingScene();
    Wait(0.3f);
    loading.OnOpenLoadingScene();
    const std::string tip = loading.tipsText->text;
    const TexturePtr picture = loading.loadingImage->picture;
    loading.loadingSceneBar->fill = 0.6f;
    // Long enough for anything left over from the earlier close to take effect, which would hide
    // the tip.
    Wait(2);
    EXPECT_TRUE(client.Sees(tip));
    client.Picture("accounts-loading");

    Wait(15);
    EXPECT_NE(loading.tipsText->text, tip);
    EXPECT_NE(loading.loadingImage->picture, picture);
    loading.OnCloseLoadingScene();
    Wait(0.6f);
    EXPECT_FALSE(loading.loadingScenePanel->IsActive());
}

TEST_F(SystemScreensTest, ClosingTheLoadingScreenGivesTheSoundBackUnlessMuted) {
    // Mutes the sound as loading does, closes the screen and returns the volume that results. With
    // no stored volume that is 1, and with the mute preference set it stays 0.
    const auto volumeAfterLoading = [&] {
        SystemSound()->soundSetting->Mute();
        loading.OnCloseLoadingScene();
        return VolumeGroup::Find("vca:/MasterVCA").Volume();
    };
    Service<Preferences>().Remove("Master");
    EXPECT_EQ(volumeAfterLoading(), 1);
    Service<Preferences>().SetInt("Mute", 1);
    EXPECT_EQ(volumeAfterLoading(), 0);
}

TEST_F(SystemScreensTest, TheOverlaysIconTurnsAtOneSpeedHoweverOftenItIsOpened) {
    for (int i = 0; i < 3; ++i)
        loading.OnOpenLoading();
    Wait(1);
    // One opening turns the icon 36 degrees in a second. If the three added up, it would stand
    // near -108.
    EXPECT_NEAR(DeltaAngle(0, ToEuler(loading.loadingIcon->LocalRotation()).z), -36, 2);
    client.Picture("accounts-overlay");
}

TEST_F(SystemScreensTest, ANewDialogDropsTheActionsOfTheOld) {
    std::string ran;
    // Both actions of the old dialog write the same word, so either one surviving would show up in
    // the result.
    warning.OnDoubleInteractWarning("Old", "", [&] { ran += "old "; }, [&] { ran += "old "; });
    warning.OnDoubleInteractWarning("New", "", [&] { ran += "yes "; }, [&] { ran += "no "; });
    client.Tap("#ConfirmButton");
    client.Tap("Cancel");
    EXPECT_EQ(ran, "yes no ");
    EXPECT_FALSE(client.CanTap("#ConfirmButton"));

    // The second dialog is opened from within the first one's action, so closing the first must
    // not take the second with it.
    warning.OnSingleInteractWarning("First", "", [&] { warning.OnSingleInteractWarning("Second", ""); }, "OK");
    client.Tap("OK");
    EXPECT_TRUE(client.Sees("Second"));
}

TEST_F(SystemScreensTest, OnlyANewTextStartsANoticeOrTheBannerAgain) {
    warning.OnOpenAnnounce("The gates close at dusk");
    warning.OnOpenNotice("First notice");
    Wait(2);
    client.Picture("accounts-notice");
    warning.OnOpenAnnounce("The gates close at dusk");
    warning.OnOpenNotice("First notice");
    Wait(1.5f);
    // The notice is fading 3.5 seconds after it first opened, so repeating its text at 2 seconds
    // did not start it again.
    EXPECT_LT(warning.NoticePanel->alpha, 1);
    warning.OnOpenNotice("Second notice");
    Wait(2.5f);
    EXPECT_TRUE(client.Sees("Second notice"));

    Wait(54.5f);
    EXPECT_FALSE(client.Sees("Second notice"));
    // By now 2 + 1.5 + 2.5 + 54.5 = 60.5 seconds have passed since the banner opened, but only
    // 58.5 since its text was repeated. That it is fading shows the time runs from the first
    // opening.
    EXPECT_LT(warning.AnnouncePanel->alpha, 1);
    warning.OnOpenAnnounce("The gates are open");
    Wait(2);
    EXPECT_TRUE(client.Sees("The gates are open"));
}

TEST_F(SystemScreensTest, NewsRemembersWhatWasReadAndAccepted) {
    UINewsUpdate& news = *SystemUI()->UINewsUpdate;
    UINewsUpdate::NewsUpdate& gift = news.newsContent.at(1);
    gift.items = {{"Potion", 25}};
    const auto isMarked = [&](int topic) { return news.newsList->Child(topic)->Find("notiIcon")->IsActive(); };

    client.Tap("News");
    EXPECT_FALSE(isMarked(0));
    client.Tap(gift.topic);
    // Reading is not enough for a topic with items: its mark stays until they are accepted. Topic
    // 0 has lost its mark just by being shown, and topic 2, never opened, keeps its own.
    EXPECT_TRUE(isMarked(1) && client.Sees("25"));
    client.Picture("accounts-news");
    client.Tap("Accept");
    client.Tap("#closeButton");
    client.Tap("News");
    EXPECT_FALSE(isMarked(1));
    EXPECT_TRUE(isMarked(2));
}

}  // namespace
