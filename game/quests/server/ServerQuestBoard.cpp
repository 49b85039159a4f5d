/*
 * Answers a request for the board with those of the player's board quests that their book does not
 * already have, held or completed.
 */
#include "game/quests/server/ServerQuestBoard.h"

#include "game/core/server/ServerSystemManager.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/PlayerComponents.h"
#include "game/quests/CharacterQuest.h"
#include "game/quests/CharacterQuestBoard.h"

void ServerQuestBoard::GetChoiceQuestBoardServer(const Connection& conn) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    if (!player)
        return;

    // The list is sent even if it stays empty, so the client gets an answer either way.
    auto offered = List<QuestScriptablePtr>::Empty();
    for (const QuestScriptablePtr& quest : player->CharacterQuestBoard->questData)
        if (!player->CharacterQuest->IsQuestHolderAndComplete(quest->quest_id))
            offered.push_back(quest);
    player->RPC->TargetGetchiceQuestBoard(conn, offered);
}
