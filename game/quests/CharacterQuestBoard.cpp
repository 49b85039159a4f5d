/*
 * Keeps a character's board filled with generated quests. `InitServer` loads the patterns and
 * draws until the board has `questBoardMax` quests; each draw picks a kind, a pattern and a count,
 * and turns them into a quest definition with a free id. Removing a quest triggers the same
 * filling again. The names in the titles come from `CharacterQuest`, whose `InitServer` has to run
 * first, or they stay empty. The owner's part only hands a received list to the dialogue.
 */
#include "game/quests/CharacterQuestBoard.h"

#include <algorithm>

#include "engine/base/Random.h"
#include "engine/content/Registry.h"
#include "game/player/PlayerComponents.h"
#include "game/quests/CharacterQuest.h"
#include "game/quests/CollectionName.h"
#include "game/quests/QuestBoardManager.h"
#include "game/quests/client/dialogue/DialogueManager.h"

REGISTER_ASSET(QuestBoardManager);
REGISTER_COMPONENT(CharacterQuestBoard);

namespace {

// Leaves `quest_id` unset; the caller gives it one before the quest goes on the board.
QuestScriptablePtr MakeBoardQuest(const QuestBoardData& pattern, int count, const std::string& name) {
    const bool isHunt = pattern.targetID.starts_with("MS");
    const auto quest = std::make_shared<QuestScriptable>();
    quest->story_type = StoryType::communityQuest;
    quest->quest_title = (isHunt ? "Defeat " : "Gather ") + name;
    quest->quest_dialog = {isHunt ? "Quest Defeat " + name + " Monsters" : "Quest Gather " + name};
    quest->quest_description = "";
    quest->levelRecommed = 1;

    ObjectiveScriptable& objective = quest->subQuestArray.emplace_back().objectiveQuestArray.emplace_back();
    objective.objectiveID = pattern.targetID;
    objective.required = count;

    // A copy, so the scaling below leaves the shared pattern alone. The pattern's amounts are per
    // unit: 10 gold and a count of 3 pay 30.
    quest->questReward = pattern.questRewardData;
    quest->questReward.exp *= count;
    quest->questReward.gold *= count;
    return quest;
}

}  // namespace

void CharacterQuestBoard::InitServer() {
    questBoardManager = Service<Resources>().Load<QuestBoardManager>("QuestScriptable/QuestBoardManager");
    RandomQuest();
}

void CharacterQuestBoard::RandomQuest() {
    // A failed draw ends the filling. Trying again instead would never finish if both kinds had no
    // patterns.
    while (questBoardManager && std::ssize(questData) < questBoardManager->questBoardMax)
        if (!RandomObjective())
            return;
}

bool CharacterQuestBoard::RandomObjective() {
    // `Range` leaves out its upper bound, so this draws 1 or 2.
    const auto& patterns = Random().Range(1, 3) == 1 ? questBoardManager->questBoardCollectionMonsterDatas
                                                     : questBoardManager->questBoardCollectionItemDatas;
    if (patterns.empty())
        return false;

    const QuestBoardData& pattern = patterns[Random().Range(0, static_cast<int>(patterns.size()))];
    // The added 1 lets the maximum itself be drawn: 3 and 5 give 3, 4 or 5.
    const int count = Random().Range(pattern.countRandomMin, pattern.countRandomMax + 1);
    const auto& names = Player()->CharacterQuest->collectionName;
    const QuestScriptablePtr quest =
        MakeBoardQuest(pattern, count, names ? names->GetCollectionNameByID(pattern.targetID, false) : Text());
    quest->quest_id = RandomIDQuestBoard();
    questData.push_back(quest);
    return true;
}

std::string CharacterQuestBoard::RandomIDQuestBoard() const {
    // Ids are used again: with BQ1 and BQ3 on the board the next is BQ2. The search ends because
    // the board is finite.
    for (int number = 1;; ++number)
        if (std::string id = fmt::format("BQ{}", number); !GetQuestBoard(id))
            return id;
}

QuestScriptablePtr CharacterQuestBoard::GetQuestBoard(std::string_view questID) const {
    const auto found = std::ranges::find_if(questData, [&](const auto& quest) { return quest->quest_id == questID; });
    return found == questData.end() ? nullptr : *found;
}

void CharacterQuestBoard::DeletQuestByID(const std::string& questID) {
    // An unknown id gives a null pointer, which matches nothing on the board, so nothing is erased
    // or drawn.
    if (std::erase(questData, GetQuestBoard(questID)) > 0)
        RandomQuest();
}

void CharacterQuestBoard::GetChoiceQuestBoardTarget(const List<QuestScriptablePtr>& quests) {
    for (const QuestScriptablePtr& quest : quests)
        DialogueManager::Instance()->InstanceChoiceQuestBoard(quest->quest_id, quest->quest_title, quest->quest_dialog);
}
