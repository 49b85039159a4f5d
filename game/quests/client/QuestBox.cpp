/*
 * Fills one quest's box in the quest list and, while that quest is tracked, leads the player to
 * its goal with a pooled marker and a map icon. SetQuestBox is the way in: it gives back the old
 * marker, takes the new quest, sets a marker if there is a goal to point at, then sizes the box
 * and starts the distance routine. The later steps all read navigationCurrent, which is null
 * whenever nothing is pointed at.
 */
#include "game/quests/client/QuestBox.h"

#include "engine/content/Registry.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/core/client/ObjectPoolManager.h"
#include "game/player/PlayerComponents.h"
#include "game/quests/CharacterQuest.h"
#include "game/quests/client/Navigation.h"
#include "game/quests/client/QuestManager.h"
#include "game/ui/sound/UISound.h"

REGISTER_COMPONENT(QuestBox);

namespace {

/// The id of whom or where the current step leads to; empty if it leads nowhere.
std::string GoalOf(const Quest& quest) {
    const Ref<QuestManager> quests = QuestManager::Instance();
    const SubQuest& step = quest.currentSubQuest();
    if (step.objectiveList.empty())
        return {};

    const Text& first = step.objectiveList.front().objectiveID;
    // A fetch step that fails this test matches no case below and so leads nowhere.
    if (step.objectiveType == ObjectiveType::fetch && quests->PlayerQuest()->IsFetchQuest(quest))
        return CharacterQuest::GetBackID(first);
    if (step.objectiveType == ObjectiveType::collection && first.starts_with("MS") &&
        quest.storyType() == StoryType::communityQuest)
        return first;
    // The first objective still at zero progress is the goal, so with progress 1, 0, 0 the second
    // one's id is returned.
    if (step.objectiveType == ObjectiveType::investigation && quests->GetPlayerLevelRequired(step.requiredLevel))
        for (const Objective& objective : step.objectiveList)
            if (!objective.is_requiredRelationship && objective.progress == 0)
                return objective.objectiveID;
    return {};
}

}  // namespace

void QuestBox::OnCreate() {
    questBoxButton->Clicked.Add(this, &QuestBox::TrackQuestBoxButton);
}

void QuestBox::TrackQuestBoxButton() {
    // Pressing the box of the quest already tracked neither tracks it again nor plays the sound.
    if (QuestManager::Instance()->trackQuestID == quest_id)
        return;
    QuestManager::Instance()->Track(quest_id);
    PlayUISound(UIEnums::UniversalUI::UI_Select);
}

void QuestBox::SetQuestBox(const std::string& questID) {
    const Ref<QuestManager> quests = QuestManager::Instance();
    // Must come before quest_id changes, because the old map icon is found by an id built from the
    // old quest_id.
    ReturnNavigation();
    quest_id = questID;
    if (const QuestPtr held = quests->PlayerQuest()->GetQuestPlayer(questID))
        questCurrent = held;
    questHeaderText->text = questCurrent->title();
    SetQuestConditionText();

    const bool tracked = quest_id == quests->trackQuestID;
    // Comes before the sizing and the distance routine, since both look at whether a marker was
    // obtained.
    if (tracked)
        SetNavigation();
    SetQuestBoxInfo(tracked);
    SetDisplayDistance();
}

void QuestBox::SetQuestConditionText() {
    questConditionText->text = QuestManager::Instance()->GetQuestDetail(quest_id);
}

void QuestBox::SetQuestBoxInfo(bool large) {
    WidgetOf(questBoxImage->GetObject()).size = large ? Vec2(430, 220) : Vec2(335, 70);
    questConditionText->SetActive(large);
    questDistanceText->SetActive(large && navigationCurrent);
    questCountDownText->SetActive(large && questCurrent->countdownTime > 0);
}

void QuestBox::SetNavigation() {
    const std::string goal = GoalOf(*questCurrent);
    // A goal whose id starts with "UI" gets no marker, so the distance stays hidden even in a
    // large box.
    if (!goal.empty() && !goal.starts_with("UI"))
        SetNavigationPoint(goal);
}

void QuestBox::SetNavigationPoint(const std::string& targetID) {
    const Ref<Object> target = QuestManager::FindGoal(targetID);
    if (!target)
        return;

    const Ref<QuestManager> quests = QuestManager::Instance();
    navigationCurrent = ObjectPoolManager::Instance()->GetSpecificUIObject<Tavrin::Quests::Navigation>(
        PoolKeys::navigation, quests->UI()->navigationCanvas);
    // Set before the map icon is added, as MapIconID reads it.
    navigationCurrent->navigationID = targetID;
    navigationCurrent->target = target;
    navigationCurrent->playerTarget = LocalPlayer()->GetObject();
    quests->AddQuestIconOnMap(MapIconID(), target->Position(), quests->UI()->navigationSprite);
}

void QuestBox::ReturnNavigation() {
    if (!navigationCurrent)
        return;
    // The icon goes first, while navigationCurrent still holds the id it was added under.
    QuestManager::Instance()->RemoveQuestIconOnMap(MapIconID());
    ObjectPoolManager::Instance()->ReturnUIObjectToPool(PoolKeys::navigation, navigationCurrent->GetObject());
    navigationCurrent = nullptr;
}

std::string QuestBox::MapIconID() const {
    // Needs a marker: navigationID "A1" and quest_id "B2" give "IQA1B2".
    return "IQ" + navigationCurrent->navigationID + quest_id;
}

void QuestBox::SetDisplayDistance() {
    // Ends the routine of an earlier call, so that two never write the same text.
    StopAllRoutines();
    if (GetObject().IsActive())
        DisplayQuestDistance();
}

Routine QuestBox::DisplayQuestDistance() {
    // Checked again each frame, so the routine ends by itself once the marker is given back.
    while (navigationCurrent) {
        // Whole metres cut, as the marker and the quest window show them, and in every frame as the marker tells
        // them, so that the two never read a metre apart, even at a sprint.
        questDistanceText->text = QuestManager::GetDistanceMete(FloorToInt(navigationCurrent->Distance()));
        co_await NextFrame();
    }
}
