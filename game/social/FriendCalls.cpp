#include "engine/content/Registry.h"
#include "engine/netcode/RemoteCallBody.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/social/PlayerFriends.h"
#include "game/social/client/friends/FriendManager.h"

REGISTER_COMPONENT(PlayerFriends);

SERVER_BODY(PlayerRPCManager, CmdRequestOnlineUsers) {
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
