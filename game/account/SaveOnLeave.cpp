// The network manager's routine for a connection that leaves the world or the server.

#include "engine/netcode/NetworkObject.h"
#include "game/account/TavrinsAccountManager.h"
#include "game/account/server/CharacterData.h"
#include "game/account/server/CharacterSave.h"
#include "game/account/server/ServerAccountManager.h"
#include "game/backend/APIController.h"
#include "game/core/TavrinsSystem.h"
#include "game/net/TavrinsNetworkManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/social/PlayerPartyController.h"

namespace {

using Characters = Tavrin::Account::CharacterData;

Ref<PlayerComponents> PlayerOf(const Connection& conn) {
    const Ref<NetworkObject> first = conn.FirstObject();
    return first ? first->GetComponent<PlayerComponents>() : nullptr;
}

Task<void> LogOut(Connection conn, AccountData::Record account) {
    co_await APIController::SendLogout(account->token, account->AccountId());
    AccountData::Remove(conn);
}

Task<void> ReturnToLobby(Connection conn, AccountData::Record account) {
    co_await TavrinsSystem::Instance()->Account->ServerAccountManager->ServerAssignAccountData(conn, account->token,
                                                                                               OriginData::Reloading);
    // Without a fresh record the client would wait for ever, and so would the account's next login.
    if (AccountData::Get(conn) == account && conn.IsActive())
        conn.Kick(fmt::format("[Server] Account : {} could not be read again.", account->AccountId()));
}

}  // namespace

Task<void> TavrinsNetworkManager::UpdatePlayerDisconnected(Connection conn, bool isOffline) {
    const AccountData::Record account = AccountData::Get(conn);
    if (!account)
        co_return;
    AccountData::MarkLeaving(*account);

    const Characters::Record character = Characters::GetByAccount(account->AccountId());
    if (!character)
        co_return AccountData::Remove(conn);

    // A second start leaves the character to the first.
    if (std::exchange(character->isDisconnecting, true)) {
        co_await Until([&] { return Characters::GetByCharacter(character->character_id) != character; });
        if (isOffline && AccountData::Get(conn))
            co_await LogOut(conn, account);
        co_return;
    }

    const Ref<PlayerComponents> player = PlayerOf(conn);
    if (!player)
        co_return co_await LogOut(conn, account);

    Guarded("leaving the party", [&] { player->PartyController->ServerLeaveParty(conn.Id()); });
    // A player whose load has not ended holds start values, not progress.
    if (player->CharacterData && player->CharacterData->IsLoaded())
        co_await CharacterSave::Save(account->token, character, player);

    if (account->isKick) {
        if (!isOffline)
            ServerAccountManager::TellOfNewerLogin(conn);
        AccountData::Remove(conn);
    } else if (isOffline) {
        co_await LogOut(conn, account);
    } else {
        Characters::Remove(character->character_id);
        ReturnToLobby(conn, account).Forget();
    }
}
