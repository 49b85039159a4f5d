#pragma once

#include "engine/widgets/Widgets.h"
#include "game/quests/Quest.h"

namespace engine {
class Animator;
}

/// One look of an entry in the quest list.
struct QuestSelectSprite {
    TexturePtr questSelectBGSprite, questLevelSprite, questTrackSprite;
    Color titleColor, levelColor, distaceColor;

    FIELDS(questSelectBGSprite, questLevelSprite, questTrackSprite, titleColor, levelColor, distaceColor)
};

/// A pooled entry of the quest window's list.
class QuestSelect : public Component {
public:
    QuestPtr quest;
    Ref<Animator> questSelectAnimator;
    Ref<Button> questSelectButton;
    Ref<Image> questSelectBGImage, questSelectLevelImage, questTrackImage;
    Ref<Label> questNameText, questLevelText, questLevelNumberText, questDistanceText;
    /// Highlighted, and normal.
    QuestSelectSprite questSelectSpriteIn, questSelectSpriteOut;
    FIELDS(questSelectAnimator, questSelectButton, questSelectBGImage, questSelectLevelImage, questTrackImage,
           questNameText, questLevelText, questLevelNumberText, questDistanceText, questSelectSpriteIn,
           questSelectSpriteOut)

    /// Fills it from `quest`.
    void SetQuestSelect();
    /// Makes it the highlighted entry.
    void SetQuestSelectSprite();
    void SetIN() { Apply(questSelectSpriteIn, true); }
    void SetOut() { Apply(questSelectSpriteOut, false); }

private:
    void Apply(const QuestSelectSprite& look, bool selected);
};
