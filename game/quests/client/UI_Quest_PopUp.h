/*
 * Gathers the widgets and textures that the quest interface works on, with next to no behaviour of
 * its own. QuestManager reaches them through UI() to write texts, swap pictures, toggle panels and
 * find the parents for pooled objects. Tabs() is the one computed part: it pairs each story type
 * with its button and image, so that the tabs can be handled in a loop.
 */
#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/Engine.h"
#include "game/quests/StoryType.h"

// Ties a texture to a story type; an entry whose type isn't set counts as a main quest.
struct QuestUIData {
    StoryType storyType = StoryType::mainQuest;
    TexturePtr minimap;

    FIELDS(storyType, minimap)
};

/// The widgets of the quest window, the notices, the tutorial pop-up and the pinned boxes.
class UI_Quest_PopUp : public Component {
public:
    // Turned on along with questWindowPanel when the window opens.
    Ref<Object> quest_UI;

    // The two contents are parents for pooled objects: list entries and reward tiles.
    // ReturnQuestReward also uses the parent to tell which tiles to take back.
    Ref<Object> questWindowPanel, questSelectContent, itemRewardContent;
    Ref<Label> questNameText, questTypeText, questLevelText, questDetailText;
    // Without a chosen quest, the title and reward labels are hidden, while the detail label stays
    // active with its text cleared.
    Ref<Label> questObjectiveTitleText, questObjectiveDetailText, questReawrdText;
    Ref<Button> questOpenButton, questCloseButton;
    Ref<Button> mainQuestButton, subQuestButton, dailyQuestButton, communityQuestButton;
    Ref<Image> mainQuestButtonImage, subQuestButtonImage, dailyQuestButtonImage, communityQuestButtonImage;
    /// A tab's background: normal, and chosen.
    TexturePtr questType1, questType2;
    // The track button is visible just while the chosen quest is pinned.
    Ref<Button> pinQuestButton, trackQuestButton;
    Ref<Image> pinQuestImage, trackQuestImage;
    Ref<Label> pinQuestText, trackQuestText;
    // The first is shown while a switch is off, the second while it is on, for the pin button as
    // well.
    TexturePtr trackQuestSprite, unTrackQuestSprite;

    Ref<Object> tutorialMovement, popupTutorial;
    Ref<Image> popupTutorialImage;
    Ref<Label> popupTutorialTitleText, popupTutorialDetailText;
    Ref<Button> popupTutorialNextButton, popupTutorialScreenButton, popupTutorialCloseButton;
    Ref<Object> movementControllerTransform, attackTransform, playerHUD, potionHUDGO;

    Ref<Object> questDisplay;
    Ref<Image> questStoryImage, questRewardImage;
    Ref<Object> questRewardContent;
    Ref<Label> questStoryText, questText;

    Ref<Button> questBoxDisplayButton;
    Ref<ScrollView> questBoxScrollView;
    // The drop-down is shown from two boxes upwards and flipped by the scroll position. The canvas
    // turns all waypoints under it on or off at once.
    Ref<Object> questBoxDropDown, questBoxContent, navigationCanvas;
    TexturePtr navigationSprite;

    std::vector<QuestUIData> questUI;
    // Pictures for rewards that are plain amounts; the coin stands for gold.
    TexturePtr expSprite, fameSprite, coinSprite;

    // Names every member declared above in the same order, so a new widget belongs in both places.
    FIELDS(quest_UI, questWindowPanel, questSelectContent, itemRewardContent, questNameText, questTypeText,
           questLevelText, questDetailText, questObjectiveTitleText, questObjectiveDetailText, questReawrdText,
           questOpenButton, questCloseButton, mainQuestButton, subQuestButton, dailyQuestButton, communityQuestButton,
           mainQuestButtonImage, subQuestButtonImage, dailyQuestButtonImage, communityQuestButtonImage, questType1,
           questType2, pinQuestButton, trackQuestButton, pinQuestImage, trackQuestImage, pinQuestText, trackQuestText,
           trackQuestSprite, unTrackQuestSprite, tutorialMovement, popupTutorial, popupTutorialImage,
           popupTutorialTitleText, popupTutorialDetailText, popupTutorialNextButton, popupTutorialScreenButton,
           popupTutorialCloseButton, movementControllerTransform, attackTransform, playerHUD, potionHUDGO, questDisplay,
           questStoryImage, questRewardImage, questRewardContent, questStoryText, questText, questBoxDisplayButton,
           questBoxScrollView, questBoxDropDown, questBoxContent, navigationCanvas, navigationSprite, questUI,
           expSprite, fameSprite, coinSprite)

    struct Tab {
        StoryType type;
        Ref<Button> button;
        Ref<Image> image;
    };
    // Builds a new list on each call, but the references lead to the same widgets, so setting a
    // picture through a row changes the real tab. A story type without a row here has no tab to
    // light up.
    std::vector<Tab> Tabs() const {
        return {{StoryType::mainQuest, mainQuestButton, mainQuestButtonImage},
                {StoryType::sideQuest, subQuestButton, subQuestButtonImage},
                {StoryType::dailyQuest, dailyQuestButton, dailyQuestButtonImage},
                {StoryType::communityQuest, communityQuestButton, communityQuestButtonImage}};
    }
};
