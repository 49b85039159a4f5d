/*
 * Decides whether a place that an owner asks for is one that the game would send this player to.
 * The unlocked landmarks are tried first, then the tutorial's step, then the leash of a quest
 * step, and one match is enough. Nothing here changes the player.
 */
#include "game/player/server/TeleportDestinations.h"

#include "game/core/server/TavrinServerDataBase.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/player/server/MovementBound.h"
#include "game/quests/CharacterQuest.h"
#include "game/quests/Map_Scriptable.h"
#include "game/quests/Tutorial.h"

namespace TeleportDestinations {
namespace {

bool Near(Vec3 place, Vec3 destination, float tolerance = Tolerance) {
    return Distance(place, destination) <= tolerance;
}

bool IsLandmarkOf(const CharacterData& character, Vec3 destination) {
    const TavrinServerDataBase& content = MasterData();
    for (const Text& unlocked : character.LandMarkDatasServers) {
        const auto landmark = content.GetLandMarkDatabyID(LandMarkIdOf(unlocked));
        if (!landmark)
            continue;
        if (Near(landmark->Position, destination))
            return true;
        // A townsperson is looked up by id in the same table as the landmarks, and one without an
        // entry there is passed over.
        for (const std::string& townsperson : landmark->NpcInCity)
            if (const auto shown = content.GetLandMarkDatabyID(townsperson);
                shown && Near(shown->Position, destination))
                return true;
    }
    return false;
}

bool IsAtStep(const CharacterQuest& book, const std::string& questID, int step) {
    const QuestPtr quest = book.GetQuestPlayer(questID);
    return quest && quest->currentSubQuestNumber == step;
}

bool IsLeashReturn(const PlayerComponents& player, Vec3 destination) {
    const auto& leash = player.CharacterQuest->leashReturn;
    // The leash holds only while its quest is still at the step it names, so its place is refused
    // once the quest moves on.
    if (!leash || !IsAtStep(*player.CharacterQuest, leash->questID, leash->step))
        return false;
    // The owner took its own place as it heard of the step, which may be as far on as a late sample of the bound's.
    const float walked =
        MovementAllowance::Margin * MovementAllowance::SavedSeconds * player.MovementBound->Pace().fastest;
    // Only the walked part grows with the player's pace: at twice the pace it doubles, while
    // Tolerance stays 1.
    return Near(leash->place, destination, Tolerance + walked);
}

}  // namespace

bool Accounts(const PlayerComponents& player, Vec3 destination) {
    return IsLandmarkOf(*player.CharacterData, destination) ||
           (IsAtStep(*player.CharacterQuest, Tutorial::QuestId, Tutorial::Teleport) &&
            Near(Tutorial::TeleportPlace, destination)) ||
           IsLeashReturn(player, destination);
}

}  // namespace TeleportDestinations
