#pragma once

#include "game/player/PlayerElements.h"
#include "game/quests/QuestScriptable.h"

class QuestBoardManager;

/// One character's quest board: random community quests that live in the server's memory until the player leaves.
class CharacterQuestBoard : public PlayerElements {
public:
    std::shared_ptr<QuestBoardManager> questBoardManager;
    std::vector<QuestScriptablePtr> questData;

    // Server

    void InitServer();
    /// Fills the board, as far as the patterns allow.
    void RandomQuest();
    /// Adds one quest; false if the kind that was drawn has no patterns.
    bool RandomObjective();
    /// The lowest id that is free on the board.
    std::string RandomIDQuestBoard() const;
    QuestScriptablePtr GetQuestBoard(std::string_view questID) const;
    /// Replaces that quest with a new one.
    void DeletQuestByID(const std::string& questID);

    // Owner

    void GetChoiceQuestBoardTarget(const List<QuestScriptablePtr>& quests);
};
