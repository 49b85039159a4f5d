/*
 * Keeps the scene's characters in step with the player's quests. Quests are handed to their
 * holders by ID, and the icons are then chosen from what each holder received, so LoadNPC has to
 * come before LoadQusetIcon. Moves and swaps are looked up in the scene's tables, and a quest
 * without an entry there changes nothing. NPCMove saves the pose that
 * ReturnNPCPositionWhenQuestFinish later restores.
 */
#include "game/creatures/client/NPCManager.h"

#include "engine/content/Registry.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/core/client/ObjectPoolManager.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/creatures/client/NPCMain.h"
#include "game/player/PlayerComponents.h"
#include "game/quests/CharacterQuest.h"
#include "game/quests/client/QuestIcon.h"

REGISTER_COMPONENT(NPCManager);

// Hides the characters who are to replace others until SetNPCActive brings them in. Call it once:
// LoadQuestNPC appends without looking for duplicates, so a second call would list each quest
// twice.
void NPCManager::LoadNPC() {
    for (const NPCDisplay& display : npcDisplays)
        Show(display.npcEnableID, false);
    AddQuestWithNPC("QuestScriptable");
}

void NPCManager::AddQuestWithNPC(const std::string& path) {
    // Only the "Main" folder under the path is read, here "QuestScriptable/Main".
    for (const auto& quest : Service<Resources>().LoadAll<QuestScriptable>(path + "/Main"))
        LoadQuestNPC(quest);
}

void NPCManager::LoadQuestNPC(const std::shared_ptr<QuestScriptable>& quest) {
    // A quest whose holder is not in this scene is passed over silently.
    if (const auto holder = GetNPCMainByID(quest->object_holder_id))
        holder->listQuest.push_back(quest);
}

Ref<NPCMain> NPCManager::GetNPCMainByID(const std::string& npcID) const {
    // The first match wins. Every entry up to it is dereferenced, so each needs its npcData set.
    const auto found = std::ranges::find_if(npcDatas, [&](auto& npc) { return npc->npcData->npcID == npcID; });
    return found == npcDatas.end() ? nullptr : *found;
}

void NPCManager::Show(const std::string& npcID, bool shown) {
    if (const auto npc = GetNPCMainByID(npcID))
        npc->SetActive(shown);
}

void NPCManager::LoadQusetIcon() {
    for (const Ref<NPCMain>& npc : npcDatas) {
        npc->questIcon =
            ObjectPoolManager::Instance()->GetSpecificUIObject<QuestIcon>(PoolKeys::questIcon, npc->GetObject());
        npc->questIcon->GetObject().SetLocalPosition(Vec3(0));
        npc->questIcon->RideOver(npc->GetObject());
        // Comes last, because UpdateQuestIcon returns at once while the character has no icon.
        npc->UpdateQuestIcon();
    }
}

void NPCManager::UpdateQuestIconWithHolder() {
    for (const Ref<NPCMain>& npc : npcDatas)
        npc->UpdateQuestIcon();
}

const NPCMovePosition* NPCManager::GetNPCMovePosition(const std::string& questID) const {
    const auto found = std::ranges::find(npcMovePosition, questID, &NPCMovePosition::questID);
    return found == npcMovePosition.end() ? nullptr : &*found;
}

void NPCManager::NPCMove(const std::string& questID, int currentCount) {
    const NPCMovePosition* move = GetNPCMovePosition(questID);
    // The step has to match exactly: an entry for step 2 does nothing when called with 1 or 3.
    const auto npc = move && move->currentObjective == currentCount ? GetNPCMainByID(move->npcID) : nullptr;
    // Moved a second time, it would take the quest's spot for its own, and never find its way back.
    if (!npc || npc->Position() == move->positionTransform->Position())
        return;
    // Saved before SetPose overwrites it. There is room for one pose, so a later move replaces
    // this one.
    savePositionNpc = npc->Position();
    saveRotationNpc = npc->GetObject().Rotation();
    npc->GetObject().SetPose(move->positionTransform->Position(), move->positionTransform->Rotation());
}

void NPCManager::ReturnNPCPositionWhenQuestFinish(const std::string& questID) {
    const NPCMovePosition* move = GetNPCMovePosition(questID);
    // Without the flag the character stays at the quest's spot for good.
    if (const auto npc = move && move->backPositionQuestComplete ? GetNPCMainByID(move->npcID) : nullptr)
        npc->GetObject().SetPose(savePositionNpc, saveRotationNpc);
}

void NPCManager::SetNPCActive(const std::string& questID) {
    const auto quest = TavrinsDataBase::Instance()->GetQuestDictionary(questID);
    if (!quest)
        return;
    const std::string& holder = quest->object_holder_id;
    // The swap is found through the quest's holder: the character who gave the quest is the one to
    // be replaced.
    const auto swap = std::ranges::find(npcDisplays, holder, &NPCDisplay::npcDisableID);
    if (swap == npcDisplays.end())
        return;
    Show(swap->npcEnableID, true);
    Show(swap->npcDisableID, false);
}

void NPCManager::LoadNPCPosition() {
    const CharacterQuest& book = *LocalPlayer()->CharacterQuest;
    for (const Text& questID : book.completedQuest) {
        if (const NPCMovePosition* move = GetNPCMovePosition(questID)) {
            // Passing the entry's own step makes the test in NPCMove succeed. The return follows
            // at once, while the saved pose is still this character's, so those who go back end
            // where they began and the others stay at the quest's spot.
            NPCMove(questID, move->currentObjective);
            ReturnNPCPositionWhenQuestFinish(questID);
        }
    }
    for (const auto& [questID, quest] : book.QuestDictionary)
        if (quest->storyType() == StoryType::mainQuest)
            for (int step = 0; step < quest->StepCount(); ++step)
                NPCMove(questID, step);
}
