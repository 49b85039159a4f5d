// The pinned boxes, which quest is tracked, and the layer of its waypoint.

#include <algorithm>

#include "game/core/client/LocalClientGameManagers.h"
#include "game/core/client/ObjectPoolManager.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/PlayerComponents.h"
#include "game/quests/CharacterQuest.h"
#include "game/quests/client/Cutscene_Manager.h"
#include "game/quests/client/Navigation.h"
#include "game/quests/client/QuestBox.h"
#include "game/quests/client/QuestManager.h"
#include "game/quests/client/dialogue/DialogueManager.h"
#include "game/quests/client/map/Map_Manager.h"

// Places a box for a quest the player holds and has pinned. A quest that already has a box gets no
// second one, so repeated calls are fine; the layout is updated either way.
void QuestManager::InstantiateQuestBox(const std::string& questID) {
    const QuestPtr quest = PlayerQuest()->GetQuestPlayer(questID);
    if (quest && quest->is_pin && !GetQuestBoxByID(questID)) {
        const auto box =
            ObjectPoolManager::Instance()->GetSpecificUIObject<QuestBox>(PoolKeys::questBox, UI()->questBoxContent);
        questBoxList.push_back(box);
        box->SetQuestBox(questID);
        // The tracked quest's box goes first among its siblings. This changes its place on screen,
        // not its place in questBoxList.
        if (questID == trackQuestID)
            box->GetObject().SetSiblingIndex(0);
    }
    SetScaleQuestBox();
}

void QuestManager::ReturnQuestBox(const std::string& questID) {
    const Ref<QuestBox> box = GetQuestBoxByID(questID);
    // Tracking ends even if the quest has no box, so this comes before the early return.
    if (trackQuestID == questID)
        trackQuestID.clear();
    if (!box)
        return;
    // The box gives up its waypoint before it goes to the pool, from where it can be handed to
    // another quest.
    box->ReturnNavigation();
    std::erase(questBoxList, box);
    ObjectPoolManager::Instance()->ReturnUIObjectToPool(PoolKeys::questBox, box->GetObject());
    UI()->questBoxDropDown->SetActive(questBoxList.size() > 1);
}

Ref<QuestBox> QuestManager::GetQuestBoxByID(std::string_view questID) const {
    const auto found = std::ranges::find_if(questBoxList, [&](const auto& box) { return box->quest_id == questID; });
    return found == questBoxList.end() ? nullptr : *found;
}

// Returns copies of the ids in list order, so a caller can loop over them without depending on
// questBoxList staying unchanged.
std::vector<std::string> QuestManager::PinnedQuests() const {
    std::vector<std::string> ids;
    ids.reserve(questBoxList.size());
    for (const Ref<QuestBox>& box : questBoxList)
        ids.push_back(box->quest_id);
    return ids;
}

void QuestManager::RefreshQuestBox(const std::string& questID) {
    if (const Ref<QuestBox> box = GetQuestBoxByID(questID))
        box->SetQuestBox(questID);
}

// Picks the first box of a main quest, or the first box in the list if there is none. With no
// boxes the tracked id stays as it was.
void QuestManager::AutoTrackQuestBox() {
    if (questBoxList.empty())
        return;
    const auto main = std::ranges::find_if(
        questBoxList, [](const auto& box) { return box->questCurrent->storyType() == StoryType::mainQuest; });
    Track((main == questBoxList.end() ? questBoxList.front() : *main)->quest_id);
}

// Makes this the one tracked quest; an empty id leaves none tracked.
void QuestManager::Track(const std::string& questID) {
    trackQuestID = questID;
    // The exchange writes the new flag and yields the old one, so unchanged quests send nothing.
    // Going from A to B, A turns from true to false and B from false to true: two reports, however
    // many quests there are.
    for (const auto& [id, quest] : PlayerQuest()->QuestDictionary)
        if (std::exchange(quest->is_track, id == trackQuestID) != (id == trackQuestID))
            ReportFlags(*quest);
    SetTrackQuestBox();
}

void QuestManager::ReportFlags(const Quest& quest) {
    LocalPlayer()->RPC->CmdPinAndTrackQuest(quest.id(), quest.is_pin, quest.is_track);
}

// Refreshes all the boxes, because a change of tracking concerns the box that lost it as well as
// the one that gained it.
void QuestManager::SetTrackQuestBox() {
    for (const std::string& questID : PinnedQuests())
        RefreshQuestBox(questID);
    if (const Ref<QuestBox> tracked = GetQuestBoxByID(trackQuestID)) {
        tracked->GetObject().SetSiblingIndex(0);
        UI()->questBoxScrollView->SetValue(1);
    }
}

void QuestManager::ReturnNavigation(const std::string& questID) {
    if (const Ref<QuestBox> box = GetQuestBoxByID(questID))
        box->ReturnNavigation();
}

void QuestManager::QuestBoxSetActive(bool active) {
    UI()->questBoxScrollView->SetActive(active);
}

// Sets visibility, not size: the scroll view is turned on, and the drop-down mark appears from two
// boxes upwards.
void QuestManager::SetScaleQuestBox() {
    QuestBoxSetActive(true);
    UI()->questBoxDropDown->SetActive(questBoxList.size() > 1);
}

void QuestManager::QuestBoxDirection() {
    const float scroll = UI()->questBoxScrollView->Value();
    // Between 0.3 and 0.7 the mark keeps its last direction, so it doesn't flicker around a single
    // threshold. At 0.2 it is flipped to -1, at 0.8 it is set to 1, and at 0.5 nothing changes.
    if (questBoxList.size() > 1 && (scroll <= 0.3f || scroll >= 0.7f))
        UI()->questBoxDropDown->SetLocalScale({1, scroll <= 0.3f ? -1 : 1, 1});
}

// Reacts just for the tracked quest, and then only if its current waypoint is the given area.
void QuestManager::NavigationInteractArea(std::string_view areaID, bool show) {
    const Ref<QuestBox> box = GetQuestBoxByID(trackQuestID);
    if (box && box->navigationCurrent && box->navigationCurrent->navigationID == areaID)
        box->navigationCurrent->DisplayNavigation(show);
}

void QuestManager::AddQuestIconOnMap(const std::string& id, Vec3 position, TexturePtr sprite) {
    // Without a map instance the request is dropped, not stored for later.
    if (const auto map = Map_Manager::Instance())
        map->CreateQuestIcon(id, position.x, position.y, position.z, std::move(sprite));
}

void QuestManager::RemoveQuestIconOnMap(const std::string& id) {
    if (const auto map = Map_Manager::Instance())
        map->RemoveQuestIconOnMap(id);
}

void QuestManager::DisplayQuestNavigation(bool active) {
    // An open dialogue blocks both showing and hiding. A cutscene blocks showing alone, so the
    // waypoints can still be hidden while it runs.
    if (DialogueManager::Instance()->IsOpen() || (active && Cutscene_Manager::Instance()->IsShowing()))
        return;
    UI()->navigationCanvas->SetActive(active);
}
