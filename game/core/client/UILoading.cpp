/*
 * Runs two separate waiting displays: a panel with a turning icon, and a loading screen whose tips
 * and pictures change on repeating timers. Opening the screen clears the old timers and tweens,
 * shows a first tip and picture at once, and leaves the timers to fade in the later ones. The
 * shown indexes link the drawing to the display: -1 lets any entry be drawn and makes it appear
 * without a fade. Load progress comes from the network manager's event and goes straight to the
 * bar.
 */
#include "game/core/client/UILoading.h"

#include "engine/base/Preferences.h"
#include "engine/base/Random.h"
#include "engine/content/Registry.h"
#include "engine/netcode/NetworkManager.h"
#include "game/core/TavrinsUIManager.h"
#include "game/quests/client/QuestManager.h"
#include "game/ui/sound/AudioSettings.h"
#include "game/ui/sound/TavrinsSoundManager.h"

REGISTER_COMPONENT(UILoading);

namespace {

constexpr float TipSeconds = 10;
constexpr float PictureSeconds = 15;
constexpr float StartZoom = 1.1f;

/// A random index other than the shown one, or -1 if the list has no other.
int DrawOther(std::size_t count, int shown) {
    // The shown entry is taken out of the count and skipped afterwards. With 4 entries and index 1
    // shown, the draws 0, 1 and 2 become 0, 2 and 3.
    const int others = static_cast<int>(count) - (shown >= 0);
    if (others <= 0)
        return -1;
    const int index = Random().Range(0, others);
    return shown >= 0 && index >= shown ? index + 1 : index;
}

}  // namespace

Ref<UILoading> SystemLoading() {
    return SystemUI()->UILoading;
}

void UILoading::Initialize() {
    Service<NetworkManager>().SceneLoadProgressed.Add(this, &UILoading::SceneManager_OnLoadPercentChange);
}

void UILoading::OnOpenLoading() {
    loadingPanel->SetActive(true);
    // A second opening without a close would otherwise add another endless rotation to the icon.
    KillTweens(*loadingIcon);
    RotateBy(loadingIcon, {0, 0, -360}, 10).SetEase(Ease::Linear).SetLoops(Tween::Forever);
}

void UILoading::OnCloseLoading() {
    loadingPanel->SetActive(false);
    KillTweens(*loadingIcon);
}

void UILoading::OnOpenLoadingScene() {
    // This also cancels a delayed close that is still waiting, which would hide the screen just
    // opened.
    StopTimers();
    // A fade-out still running would otherwise end by deactivating the panel that is shown again
    // below.
    for (const Ref<Component>& moving :
         std::initializer_list<Ref<Component>>{PanelGroup, tipsGroup, descriptionGroup, loadingImage, preImage})
        KillTweens(moving->GetObject());

    loadingScenePanel->SetActive(true);
    PanelGroup->alpha = 1;
    RandomTips();
    RandomImage();
    CallEvery("RandomTips", TipSeconds, TipSeconds, [this] { RandomTips(); });
    CallEvery("RandomImage", PictureSeconds, PictureSeconds, [this] { RandomImage(); });
}

void UILoading::OnCloseLoadingScene() {
    StopTimers();
    KillTweens(PanelGroup->GetObject());
    FadeTo(PanelGroup, 0, 0.5f).OnComplete(this, [this] {
        loadingScenePanel->SetActive(false);
        if (const Ref<QuestManager> quests = QuestManager::Instance())
            quests->DisplayQuestNavigation(true);
    });
    // The sound returns as the fade begins, not when it ends.
    SystemSound()->soundSetting->UnMute(Service<Preferences>().GetFloat("Master", 1));
}

void UILoading::OnCloseLoadingScene(float seconds) {
    // The timers are stopped inside the call, so tips and pictures go on changing until the screen
    // is hidden.
    CallAfter("Close", seconds, [this] {
        StopTimers();
        loadingScenePanel->SetActive(false);
    });
}

bool UILoading::StandsOverTheWorld() const {
    return loadingScenePanel->IsActive() && PanelGroup->alpha > 0;
}

void UILoading::StopTimers() {
    CancelAllCalls();
    imageIndex = tipsIndex = -1;
    loadingSceneBar->fill = 0;
}

void UILoading::RandomTips() {
    const int index = DrawOther(tipsList.size(), tipsIndex);
    if (index < 0)
        return;
    // The new index is stored before the fade, while the old one tells whether a tip was already
    // showing.
    if (std::exchange(tipsIndex, index) < 0) {
        tipsGroup->alpha = 1;
        tipsText->text = tipsList[index];
        return;
    }
    FadeTo(tipsGroup, 0, 1).SetDelay(0.2f).OnComplete(this, [this, index] {
        tipsText->text = tipsList[index];
        FadeTo(tipsGroup, 1, 1);
    });
}

void UILoading::RandomImage() {
    const int index = DrawOther(contentList.size(), imageIndex);
    if (index < 0)
        return;
    if (std::exchange(imageIndex, index) < 0) {
        ShowPicture(contentList[index], PictureSeconds);
        ShowCaption(contentList[index]);
        descriptionGroup->alpha = 1;
        return;
    }

    preImage->picture = contentList[index].picture;
    // The next picture appears over the present one while it shrinks from 1.5 to 1.1, the scale at
    // which ShowPicture starts the main image, so the swap between them does not jump.
    ColorTo(preImage, Color::White, 1);
    ScaleTo(preImage->GetObject(), StartZoom, 1).SetEase(Ease::OutExpo).OnComplete(this, [this, index] {
        // The swap comes 1 second after the timer, so this zoom of 14.5 seconds ends half a second
        // before the next swap.
        ShowPicture(contentList[index], PictureSeconds - 0.5f);
    });
    FadeTo(descriptionGroup, 0, 1).OnComplete(this, [this, index] {
        ShowCaption(contentList[index]);
        FadeTo(descriptionGroup, 1, 1.5f);
    });
}

void UILoading::ShowPicture(const Description& entry, float zoomSeconds) {
    KillTweens(loadingImage->GetObject());
    loadingImage->picture = entry.picture;
    loadingImage->GetObject().SetLocalScale(Vec3(StartZoom));
    ScaleTo(loadingImage->GetObject(), 1, zoomSeconds);

    // A colour tween still running would make the overlay visible again after it is cleared here.
    KillTweens(preImage->GetObject());
    preImage->color = Color::White.WithAlpha(0);
    preImage->GetObject().SetLocalScale(Vec3(1.5f));
}

void UILoading::ShowCaption(const Description& entry) {
    descriptionHeader->text = entry.header;
    descriptionContent->text = entry.content;
}
