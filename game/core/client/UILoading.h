#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/SystemElement.h"

/// The two independent faces of waiting: an overlay with a turning icon for a request, and a screen of
/// pictures and tips for a change of place.
class UILoading : public UIElements {
public:
    struct Description {
        TexturePtr picture;
        std::string header;
        std::string content;

        FIELDS(picture, header, content)
    };

    Ref<Object> loadingScenePanel;
    Ref<Image> loadingSceneBar;
    Ref<Image> loadingImage;
    /// The next picture, as it fades in over the present one.
    Ref<Image> preImage;
    Ref<Label> descriptionHeader;
    Ref<Label> descriptionContent;
    Ref<CanvasGroup> descriptionGroup;
    Ref<Label> tipsText;
    Ref<CanvasGroup> tipsGroup;
    Ref<CanvasGroup> PanelGroup;
    Ref<Object> loadingPanel;
    Ref<Object> loadingIcon;
    std::vector<Description> contentList;
    std::vector<std::string> tipsList;

    FIELDS(loadingScenePanel, loadingSceneBar, loadingImage, preImage, descriptionHeader, descriptionContent,
           descriptionGroup, tipsText, tipsGroup, PanelGroup, loadingPanel, loadingIcon, contentList, tipsList)

    void Initialize();

    void OnOpenLoading();
    void OnCloseLoading();

    /// Starts afresh if it is open or closing.
    void OnOpenLoadingScene();
    /// Fades out, and gives the sound back.
    void OnCloseLoadingScene();
    /// Only hides it, after that long.
    void OnCloseLoadingScene(float seconds);
    /// Whether the screen of a change of place stands over the world: from its opening until it has faded out.
    bool StandsOverTheWorld() const;

private:
    void SceneManager_OnLoadPercentChange(float percent) { loadingSceneBar->fill = percent; }
    void RandomTips();
    void RandomImage();
    void ShowPicture(const Description& entry, float zoomSeconds);
    void ShowCaption(const Description& entry);
    void StopTimers();

    /// What is shown now; -1 for nothing yet.
    int imageIndex = -1;
    int tipsIndex = -1;
};

/// The running root's loading displays.
Ref<UILoading> SystemLoading();
