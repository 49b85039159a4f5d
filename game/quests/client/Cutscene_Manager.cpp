/*
 * Runs one video at a time on a full-screen layer. SwapCutsceneClip covers the screen and starts
 * Play, which fetches the clip and then shows it. A missing clip, the clip's end and the skip
 * button all lead to FadeBackground, once InitButton has hooked up the last two. currentClip stays
 * null until the fetch is done, which tells loading from playing.
 */
#include "game/quests/client/Cutscene_Manager.h"

#include "engine/base/Preferences.h"
#include "engine/content/Registry.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"
#include "engine/widgets/Widgets.h"
#include "game/core/client/UILoading.h"
#include "game/quests/client/QuestManager.h"
#include "game/ui/sound/AudioSettings.h"
#include "game/ui/sound/CutSceneSound.h"
#include "game/ui/sound/TavrinsSoundManager.h"

REGISTER_COMPONENT(Cutscene_Manager);

namespace {

void RestoreMasterVolume() {
    SystemSound()->soundSetting->SetMasterVolume(Service<Preferences>().GetFloat("Master", 1));
}

}  // namespace

void Cutscene_Manager::InitButton() {
    skipCutsceneButton->Clicked.Add(this, &Cutscene_Manager::FadeBackground);
    cutsceneplayer->Ended.Add(this, &Cutscene_Manager::FadeBackground);
    screen->GetComponent<Image>()->picture = cutsceneplayer->Output();
}

bool Cutscene_Manager::IsShowing() const {
    return cutscene->GetObject().IsActive();
}

void Cutscene_Manager::SwapCutsceneClip(const std::string& clipName) {
    SystemSound()->soundSetting->PlayCutsceneSound();
    QuestManager::Instance()->DisplayQuestNavigation(false);
    Cover();
    background->SetActive(false);
    skipCutsceneButton->SetActive(true);
    // A load still under way is dropped, so that an earlier clip cannot start over this one.
    loading.Stop();
    loading = Play(clipName);
}

// Takes the name by value, because the routine can outlive the caller's string while it waits for
// the fetch.
Routine Cutscene_Manager::Play(std::string clipName) {
    currentClip = co_await VideoClip::Fetch(clipName);
    if (!currentClip)
        co_return FadeBackground();

    cutsceneplayer->clip = currentClip;
    screen->SetActive(true);
    CheckSound(clipName);
    cutsceneplayer->Play();
    RestoreMasterVolume();
    SystemLoading()->OnCloseLoadingScene();
}

void Cutscene_Manager::CheckSound(std::string_view clipName) {
    static constexpr std::pair<const char*, CutSceneList> Tracks[] = {
        {"Intro", CutSceneList::cutIntro}, {"CSVQ16-1", CutSceneList::cutQ16_1}, {"CSVQ16-2", CutSceneList::cutQ16_2}};
    for (const auto& [name, track] : Tracks)
        if (clipName == name)
            SystemSound()->cutsceneSound->PlayCutSceneSound(track);
}

void Cutscene_Manager::FadeBackground() {
    // A clip's start is what lifts the loading screen from the intro.
    if (!currentClip)
        SystemLoading()->OnCloseLoadingScene();
    cutsceneplayer->Stop();
    cutsceneplayer->clip = currentClip = nullptr;
    SystemSound()->cutsceneSound->SkipCutSceneSound();
    Uncover();
    // Without this, a clip skipped during its fetch would still start after the fade had begun.
    loading.Stop();
}

void Cutscene_Manager::Blink() {
    // A cutscene that is loading or playing owns the layer, and Uncover would fade it out midway.
    if (currentClip || loading.IsRunning())
        return;
    Cover();
    Uncover();
}

void Cutscene_Manager::Cover() {
    // A fade still running from an earlier Uncover would pull the alpha back down.
    KillTweens(cutscene->GetObject());
    cutscene->alpha = 1;
    cutscene->SetActive(true);
    screen->SetActive(false);
}

void Cutscene_Manager::Uncover() {
    skipCutsceneButton->SetActive(false);
    background->SetActive(true);
    screen->SetActive(false);
    // The layer stays active until the fade completes, so IsShowing is true during the fade too.
    FadeTo(cutscene, 0, 1).OnComplete(this, [this] {
        cutscene->SetActive(false);
        QuestManager::Instance()->DisplayQuestNavigation(true);
    });
}

void Cutscene_Manager::OnCheckPlayCutScene() {
    Preferences& stored = Service<Preferences>();
    if (stored.GetInt("FirstCutScene") != 0)
        return SystemLoading()->OnCloseLoadingScene();
    stored.SetInt("FirstCutScene", 1);
    stored.Save();
    SwapCutsceneClip("Intro");
}

// Ends the cutscene's track and the loading screen, but leaves the clip and the layer alone.
Routine Cutscene_Manager::OnForceUnMute() {
    co_await Delay(1);
    SystemLoading()->OnCloseLoadingScene();
    SystemSound()->cutsceneSound->SkipCutSceneSound();
    RestoreMasterVolume();
}
