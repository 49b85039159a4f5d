/*
 * Fills one entry of the quest list from its quest and switches it between the highlighted and the
 * normal look. SetQuestSelect needs `quest` to be assigned first. A click shows the quest's
 * details and then moves the highlight, which QuestManager remembers in its questSelect, so
 * selecting one entry also resets the one before it.
 */
#include "game/quests/client/QuestSelect.h"

#include "engine/animation/Animator.h"
#include "engine/content/Registry.h"
#include "game/quests/client/QuestManager.h"
#include "game/ui/sound/UISound.h"

REGISTER_COMPONENT(QuestSelect);

void QuestSelect::SetQuestSelect() {
    questNameText->text = quest->title();
    questLevelNumberText->text = std::to_string(quest->questData->levelRecommed);
    // A pooled entry may still carry the handler of its last use.
    questSelectButton->Clicked.Clear();
    questSelectButton->Clicked.Add(this, [this] {
        QuestManager::Instance()->GetQuestWindow(quest);
        SetQuestSelectSprite();
        PlayUISound(UIEnums::UniversalUI::UI_Select);
    });

    const bool leadsSomewhere = quest->currentSubQuest().objectiveType == ObjectiveType::investigation;
    questDistanceText->SetActive(leadsSomewhere);
    if (leadsSomewhere)
        questDistanceText->text = QuestManager::Instance()->GetDistance(quest->id());
    SetOut();
}

void QuestSelect::SetQuestSelectSprite() {
    // Selecting the highlighted entry again is harmless: it is set to normal and at once back to
    // highlighted.
    if (const Ref<QuestSelect> previous = std::exchange(QuestManager::Instance()->questSelect, this))
        previous->SetOut();
    SetIN();
}

void QuestSelect::Apply(const QuestSelectSprite& look, bool selected) {
    questSelectBGImage->picture = look.questSelectBGSprite;
    questSelectLevelImage->picture = look.questLevelSprite;
    questTrackImage->picture = look.questTrackSprite;
    questNameText->color = look.titleColor;
    questLevelText->color = questLevelNumberText->color = look.levelColor;
    questDistanceText->color = look.distaceColor;
    questSelectAnimator->SetBool("select", selected);
}
