/*
 * Filters the landmark ids that a player asks to unlock and stores the accepted ones in the
 * backend. `ReachableLandMarks` judges by the server's own player position, and `StoreLandMarks`
 * trusts its input, so the filter has to come first. The cached character follows the backend: an
 * id enters its list only after the write has succeeded.
 */
#include "game/quests/server/ServerMap.h"

#include "engine/base/DateTime.h"
#include "engine/netcode/NetworkManager.h"
#include "engine/netcode/NetworkServer.h"
#include "game/account/server/CharacterData.h"
#include "game/account/server/SavePauses.h"
#include "game/backend/APIController.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/player/PlayerComponents.h"
#include "game/quests/Map_Scriptable.h"

namespace {

/// Measured from where a teleport lands, which is a few steps from the bonfire itself.
constexpr float UnlockReach = 15;

}  // namespace

List<Text> ServerMap::ReachableLandMarks(const Connection& conn, const List<Text>& ids) const {
    List<Text> accepted;
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    if (!player)
        return accepted;

    // `isAdmin` is a callback that may be unset, so it is tested before it is called; unset means
    // that nobody reaches all.
    const auto& isAdmin = Service<NetworkServer>().isAdmin;
    const bool reachesAll = isAdmin && isAdmin(conn);
    for (const Text& id : ids) {
        const auto landmark = MasterData().GetLandMarkDatabyID(id);
        // Unknown ids and repeats are dropped here, so asking for the same landmark twice yields
        // it once.
        if (!landmark || std::ranges::count(accepted, landmark->LandMarkID) > 0)
            continue;
        // The limit is inclusive: a landmark 15 away is accepted, one 15.5 away is not.
        if (reachesAll || Distance(player->Position(), landmark->Position) <= UnlockReach)
            accepted.emplace_back(landmark->LandMarkID);
    }
    return accepted;
}

bool ServerMap::BesideABonfire(Vec3 position) {
    return std::ranges::any_of(MasterData().MapDictionary.Values(), [&](const auto& landmark) {
        return landmark->landMarkType == LandMarkType::Bonfire && Distance(position, landmark->Position) <= UnlockReach;
    });
}

Routine ServerMap::ServerUpdateTeleport(Connection conn, List<Text> ids) {
    if (!RequireServer("ServerUpdateTeleport"))
        co_return;
    // The shared pointer keeps the character alive across the wait, and the ids are moved along,
    // since the caller's list may be gone by then.
    const auto character = Tavrin::Account::CharacterData::GetByConnection(conn.Id());
    if (character)
        co_await StoreLandMarks(character, std::move(ids));
}

Task<void> ServerMap::StoreLandMarks(std::shared_ptr<CharacterScriptable> character, List<Text> ids) {
    for (const Text& id : ids) {
        const auto write = std::bind_front(Answered<const ServerMap, JSONCharacterTeleport>, Ref<const ServerMap>(this),
                                           &APIController::UpdateTeleport, std::string(character->token),
                                           JSONCharacterTeleport{character->character_id, id});
        // A failed id is only left out of the list; the ids after it still get their turn.
        if (!co_await Insist(write))
            continue;
        LogInfo("[{}][Backend] Character : {} Update teleport success.", DateTime::Now().ToString(),
                std::string(character->character_name));
        if (std::ranges::count(character->teleport_list, id) == 0)
            character->teleport_list.push_back(id);
    }
}
