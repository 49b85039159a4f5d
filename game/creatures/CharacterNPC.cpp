/*
 * Keeps one record for each town character, with its relationship and the topics heard, and
 * answers from it what is unlocked. The constructor makes all the records, and a look-up with
 * another id finds null, on which the methods here do nothing or answer with false. A heard topic
 * travels by the two remote calls at the end: one hands it to the server's own system, the other
 * marks it in the owner's copy and refreshes the character's icon.
 */
#include "game/creatures/CharacterNPC.h"

#include "engine/content/Registry.h"
#include "engine/netcode/RemoteCallBody.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/creatures/client/NPCMain.h"
#include "game/creatures/client/NPCManager.h"
#include "game/creatures/server/ServerNPC.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/PlayerComponents.h"
#include "game/quests/CharacterQuest.h"

REGISTER_COMPONENT(CharacterNPC);

CharacterNPC::CharacterNPC() {
    for (const char* id : {"NPCCV1", "NPCCV2", "NPCCV3", "NPCCV4", "NPCCV5", "NPCCV6", "NPCCV7", "NPCCV8", "NPCCV9",
                           "NPCCV10", "NPCBlacksmith", "QuestBoard"})
        npcData[id].npcID = id;
}

void CharacterNPC::Init() {
    if (const auto manager = NPCManager::Instance())
        manager->LoadNPC();
}

const NPCData* CharacterNPC::GetNPCData(const std::string& id) const {
    const auto found = npcData.find(id);
    return found == npcData.end() ? nullptr : &found->second;
}

NPCData* CharacterNPC::GetNPCData(const std::string& id) {
    // `as_const` picks the const overload; without it this method would call itself without end.
    // The cast takes back only the const added here.
    return const_cast<NPCData*>(std::as_const(*this).GetNPCData(id));
}

void CharacterNPC::IncreasedRelationship(const std::string& id) {
    if (NPCData* data = GetNPCData(id))
        ++data->relationship;
}

bool CharacterNPC::GetNPCRelationship(const std::string& id, int relationship) const {
    const NPCData* data = GetNPCData(id);
    return data && data->relationship >= relationship;
}

bool CharacterNPC::GetUnlockNomalSentence(const std::string& id) const {
    const NPCData* data = GetNPCData(id);
    return data && std::ranges::count(data->unlockNomalSentence, false) == 0;
}

std::string CharacterNPC::GetTextUnlockNomalSentence(const std::string& id) const {
    const NPCData* data = GetNPCData(id);
    // An unknown id is counted on a fresh record and so reads "0 / 3".
    const auto heard = data ? data->unlockNomalSentence : NPCData().unlockNomalSentence;
    return fmt::format("{} / {}", std::ranges::count(heard, true), heard.size());
}

bool CharacterNPC::UnlockSentence(const std::string& id, int number) {
    NPCData* data = GetNPCData(id);
    if (!data || number < 0 || number >= int(data->unlockNomalSentence.size()))
        return false;
    // The old value decides the result: the first call for topic 1 returns true, a second one
    // false.
    return !std::exchange(data->unlockNomalSentence[number], true);
}

void CharacterNPC::UnlockNomalSentenceTarget(const std::string& id, int number) {
    // The result is ignored, so the icon is refreshed even when the topic was already marked.
    UnlockSentence(id, number);
    if (const auto manager = NPCManager::Instance())
        if (const auto npc = manager->GetNPCMainByID(id))
            npc->UpdateQuestIcon();
}

bool CharacterNPC::GetQuestUnlock(const std::string& questID, bool unlock) const {
    const CharacterQuest& book = *Player()->CharacterQuest;
    const auto quest = TavrinsDataBase::Instance()->GetQuestDictionary(questID);
    // A quest is on offer only while it is neither taken nor completed, whatever `unlock` says.
    if (!quest || book.GetQuestPlayer(questID) || book.GetQuestComplete(questID) || !book.HasPrerequisites(*quest))
        return false;
    // A holder that has no record never counts as heard, so with `unlock` its quests stay closed.
    return !unlock || GetUnlockNomalSentence(quest->object_holder_id);
}

SERVER_BODY(PlayerRPCManager, CmdUnlockNomalSentence, const Text& npcID, int number) {
    Server().NPC->UnlockNomalSentenceServer(caller, npcID, number);
}

TARGET_BODY(PlayerRPCManager, TargetUnlockNomalSentence, const Text& npcID, int number) {
    Player()->CharacterNPC->UnlockNomalSentenceTarget(npcID, number);
}
