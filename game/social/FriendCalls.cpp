#include "engine/content/Registry.h"
#include "engine/netcode/RemoteCallBody.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/player/PlayerRate.h"
#include "game/social/PlayerFriends.h"
#include "game/social/client/friends/FriendManager.h"

REGISTER_COMPONENT(PlayerFriends);

/// The list goes whole, a name for each player on the server, and the friends window asks for it each time it opens:
/// ten at once, then two a second. The first refusal is logged.
constexpr CallPace OnlineListAsks{
    10, 2, "[Server] Refused the lists of players online that {} asked for faster than any window asks."};

SERVER_BODY(PlayerRPCManager, CmdRequestOnlineUsers) {
    if (!PlayerCallRate<OnlineListAsks>::Allows(GetObject(), Player()->CharacterData->characterName))
        return;
    auto users = List<Text>::Empty();
    for (const auto& [conn, player] : Server().PlayersDictionary)
        if (player)
            users.push_back(player->CharacterData->characterName);
    NoticeTargetreceiveOnlineUsers(caller, users);
}

TARGET_BODY(PlayerRPCManager, NoticeTargetreceiveOnlineUsers, const List<Text>& users) {
    const Ref<FriendManager> window = FriendManager::Instance();
    window->OnllineUser = users;
    window->OnCompleteRequestOnlineUser();
}
