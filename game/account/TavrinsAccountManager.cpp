#include "game/account/TavrinsAccountManager.h"

#include "engine/base/Json.h"
#include "engine/content/Registry.h"
#include "engine/netcode/NetworkClient.h"
#include "engine/netcode/NetworkServer.h"
#include "game/account/client/ClientAccountManager.h"
#include "game/account/client/LoginRecordFile.h"
#include "game/account/server/ServerAccountManager.h"
#include "game/account/server/ServerCharacterManager.h"
#include "game/core/TavrinsSystem.h"

REGISTER_COMPONENT(TavrinsAccountManager);

namespace {

constexpr LoginRecordFile EmailFile{"AccountData.dat"};
constexpr LoginRecordFile GuestFile{"GuestData.dat"};

/// The file's record, or nothing. A damaged file is kept aside and noted in `unread`.
template <class Record>
std::optional<Record> ReadRecord(const LoginRecordFile& file, std::string& unread) {
    try {
        const std::optional<std::string> text = file.Read();
        if (!text)
            return std::nullopt;
        if (auto record = FromJson<Record>(*text))
            return record;
        throw std::runtime_error("it holds no login record");
    } catch (const std::exception& error) {
        const std::string aside = file.KeepAside(error.what());
        unread = aside.empty() ? file.name : aside;
        return std::nullopt;
    }
}

}  // namespace

Task<void> TavrinsAccountManager::Initialize() {
    return TavrinsSystem::IsServer() ? InitializeServer() : InitializeClient();
}

Task<void> TavrinsAccountManager::InitializeServer() {
    const auto accounts = ServerAccountManager = AddComponent<::ServerAccountManager>();
    const auto characters = ServerCharacterManager = AddComponent<::ServerCharacterManager>();

    NetworkServer& server = Service<NetworkServer>();
    server.On<SendTokenMessage>().Add(accounts.Get(), &::ServerAccountManager::ServerLoadAccountDB);
    server.On<CheckPINMessage>().Add(accounts.Get(), &::ServerAccountManager::ServerCheckPIN);
    server.On<DeleteAccountMessage>().Add(accounts.Get(), &::ServerAccountManager::ServerRemoveAccountDB);
    server.On<UpdateCharacterMessage>().Add(characters.Get(), &::ServerCharacterManager::UpdateCharacterDB);
    server.On<CreateCharacterMessage>().Add(characters.Get(), &::ServerCharacterManager::CreateCharacterData);
    server.On<DeleteCharacterMessage>().Add(characters.Get(), &::ServerCharacterManager::DeleteCharacterData);

    co_await accounts->Initialize();
    co_await characters->Initialize();
}

Task<void> TavrinsAccountManager::InitializeClient() {
    using Manager = ::ClientAccountManager;
    const auto manager = ClientAccountManager = AddComponent<Manager>();

    NetworkClient& client = Service<NetworkClient>();
    client.On<UpdateCharacterMessage>().Add(manager.Get(), &Manager::ClientUpdateCharacterDB);
    client.On<UpdateAccountDBMessage>().Add(manager.Get(), &Manager::ClientUpdateAccountDB);
    client.On<CreateCharacterMessage>().Add(manager.Get(), &Manager::OnClientReceiveResponseCreateCharacter);
    client.On<DeleteCharacterMessage>().Add(manager.Get(), &Manager::OnClientReceiveResponseDeleteCharacter);

    co_await manager->Initialize();
}

void TavrinsAccountManager::SaveLocalData(bool isGuest) {
    ::ClientAccountManager& client = *ClientAccountManager;
    const bool saved = isGuest ? GuestFile.Write(ToJson(client.guestData)) : EmailFile.Write(ToJson(client.loginData));
    client.loginData.password = nullptr;
    if (saved)
        LogInfo("[LocalDB] Game data saved!");
}

bool TavrinsAccountManager::LoadLocalData() {
    std::string& unread = ClientAccountManager->unreadRecord;
    if (const auto login = ReadRecord<JSONEmailLogin>(EmailFile, unread)) {
        ClientAccountManager->loginData = *login;
        LogInfo("[LocalDB] Account data loaded!");
        return true;
    }
    if (const auto guest = ReadRecord<JSONGuestlogin>(GuestFile, unread)) {
        ClientAccountManager->guestData = *guest;
        LogInfo("[LocalDB] Guest data loaded!");
        return true;
    }
    LogInfo("[LocalDB] There is no save data!");
    return false;
}

void TavrinsAccountManager::ResetLocalData() {
    if (EmailFile.Delete())
        LogInfo("[LocalDB] Account Data reset complete!");
    else if (GuestFile.Delete())
        LogInfo("[LocalDB] Guest Data reset complete!");
    else
        LogInfo("[LocalDB] No save data to delete.");
}
