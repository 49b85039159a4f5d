/*
 * Signs a connection in by reading the account behind its token, keeps the result in AccountData
 * and sends the client a copy. A load that finds the account already held has the older login
 * leave first and then reads again, while the read after a character's creation swaps the
 * connection's own record in place. PIN requests work on that same record, and a new PIN enters it
 * only once the backend has stored it. Records can be dropped or replaced during an await, so code
 * that resumes looks them up anew.
 */
#include "game/account/server/ServerAccountManager.h"

#include "engine/base/Crypto.h"
#include "engine/netcode/NetworkServer.h"
#include "game/account/AppearanceParts.h"
#include "game/account/Fetch.h"
#include "game/account/server/CharacterData.h"
#include "game/backend/APIController.h"
#include "game/core/SceneNames.h"
#include "game/core/TavrinsSceneManager.h"
#include "game/core/TavrinsSystem.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/net/TavrinsNetworkManager.h"

namespace {

/// How long a replaced client has to say why it leaves, before it is kicked.
constexpr float KickDelay = 1;

bool IsBanned(const JSONAccountData& data) {
    return data.penalty.status != "not";
}

AccountData::Record BuildRecord(const Connection& conn, const std::string& token, const JSONAccountData& data) {
    auto record = std::make_shared<AccountScriptable>();
    record->connection = conn;
    record->username = data.username;
    record->token = token;
    record->account = data.account;
    record->role = data.role;
    record->pin = std::string(data.pin);
    record->wallet = data.wallet;
    for (const JSONCharacterLobbyData& entry : data.character_slot) {
        const int slot = entry.character_slot;
        // An entry with a slot number out of range is passed over, and of two entries for one slot
        // the first is kept.
        if (slot >= 0 && slot < AccountScriptable::SlotCount && !record->playerSlot[slot])
            record->playerSlot[slot] = ServerAccountManager::FillCharacterLobbyData(entry);
    }
    return record;
}

// Asks for the three weapon skills for every filled slot, not only for the new character, and
// awaits none of the answers.
void UnlockStartingSkills(const AccountScriptable& account) {
    std::vector<Text> skills;
    for (const char* weapon : {"Sword", "Axe", "Lance"})
        skills.emplace_back(MasterData().GetPresetWeaponType(weapon));
    for (const auto& character : account.playerSlot)
        if (character)
            APIController::UnlockSkill(account.token, {character->character_id, skills}).Forget();
}

/// A record read again replaces only the same connection's own, and never one whose save is still running.
void ReplaceOwnRecord(const AccountData::Record& record) {
    const AccountData::Record stored = AccountData::Get(record->AccountId());
    const auto character = Tavrin::Account::CharacterData::GetByConnection(record->connection.Id());
    if (!stored || stored->connection != record->connection || (character && character->isDisconnecting))
        return;
    // The fresh record knows nothing of a newer login, so a mark set by ServerCheckOnlineAccount
    // is carried over before the old record is replaced.
    record->isKick = stored->isKick;
    AccountData::Update(record);
}

void SendRecord(const AccountScriptable& record) {
    // The PIN is overwritten in a copy because the stored record must keep the real one for
    // CheckPIN to compare. The client learns only whether a PIN is set.
    auto copy = std::make_shared<AccountScriptable>(record);
    copy->pin = record.pin.empty() ? "" : "valid";
    Service<NetworkServer>().Send(record.connection, UpdateAccountDBMessage{copy});
}

void AnswerPin(const Connection& conn, const char* word) {
    Service<NetworkServer>().Send(conn, CheckPINMessage{.pin = word});
}

/// What to do once the backend has answered a request to store `pin`.
std::function<void(bool)> AdoptPin(const AccountScriptable& asker, const Text& pin, const char* word) {
    return [conn = asker.connection, id = asker.AccountId(), pin, word](bool stored) {
        // The record may have been read again, or dropped, meanwhile.
        const AccountData::Record record = AccountData::Get(id);
        if (stored && record) {
            // The backend holds the new PIN by now, so the record follows even if another
            // connection owns it. Only the connection that asked counts as having entered it.
            record->pin = pin;
            if (record->connection == conn)
                AccountData::ConfirmPin(record);
        }
        AnswerPin(conn, stored ? word : "ERROR");
    };
}

}  // namespace

Task<void> ServerAccountManager::Initialize() {
    ClearUpdateQueue();
    co_await NextFrame();
}

void ServerAccountManager::ServerLoadAccountDB(const Connection& conn, const SendTokenMessage& msg) {
    if (IsDefined(msg.origin_data))
        EnqueueUpdate(ServerAssignAccountData(conn, msg.token, msg.origin_data));
}

Task<void> ServerAccountManager::ServerAssignAccountData(Connection conn, std::string token, OriginData origin) {
    const auto reply = co_await Fetch<JSONAccount>(APIController::ServerLoadPlayerData, token);
    if (!reply || !reply->status || !reply->data)
        co_return;
    const JSONAccountData& data = *reply->data;
    const AccountData::Record record = BuildRecord(conn, token, data);
    // A new character needs these even if its player has gone meanwhile.
    if (origin == OriginData::Creating && !IsBanned(data))
        UnlockStartingSkills(*record);
    if (!conn.IsActive())
        co_return;

    // This is asked after the fetch, so that of two loads by one connection the one that finishes
    // second finds the first one's record and stops.
    if (origin == OriginData::Loading && AccountData::Get(conn)) {
        LogWarning("[Server] Client {} is signed in already.", conn.Id());
        co_return;
    }
    // Once the older login is gone, the whole method runs again with a new read and every check,
    // since yet another login may have taken the account during the wait.
    if (origin == OriginData::Loading && AccountData::Contains(data.account.account_id)) {
        co_await ServerCheckOnlineAccount(conn, data.account.account_id);
        // What was read is older than the other login's save.
        if (conn.IsActive())
            co_await ServerAssignAccountData(conn, token, origin);
        co_return;
    }
    if (IsBanned(data))
        co_return;

    if (origin == OriginData::Loading)
        AccountData::Add(record);
    else
        ReplaceOwnRecord(record);
    SendRecord(*record);
}

// A record must be stored for the account, because it is used here without a null check. The
// caller asks Contains just before.
Task<void> ServerAccountManager::ServerCheckOnlineAccount(Connection newcomer, std::string account_id) {
    const AccountData::Record older = AccountData::Get(account_id);
    older->isKick = true;
    // With no connection there is no client to tell or to kick, so the record is removed at once.
    if (!older->connection) {
        AccountData::Remove(older->connection);
        co_return;
    }

    // A login that is already leaving is neither told nor kicked, only waited for below.
    if (!AccountData::IsLeaving(*older)) {
        TellOfNewerLogin(older->connection);
        co_await Delay(KickDelay);
        if (older->connection.IsActive())
            older->connection.Kick(
                fmt::format("[Server] Account : {} => is kicked from server. | Reason : There has "
                            "been a login from another location.",
                            account_id));
    }
    // Records are compared by pointer, so a replaced record ends the wait as a removed one does.
    // The newcomer's own departure ends it too, or the task would wait on for nobody.
    co_await Until([&] { return AccountData::Get(account_id) != older || !newcomer.IsActive(); });
}

void ServerAccountManager::TellOfNewerLogin(const Connection& conn) {
    const bool active = TavrinsSystem::Instance()->Network->IsServerActive;
    Service<NetworkServer>().Send(
        conn, ServerVerifyAuthenMessage{.IsAutenticationPass = true, .IsServerActive = active, .IsAlreadyLogin = true});
}

std::shared_ptr<CharacterLobbyScriptable> ServerAccountManager::FillCharacterLobbyData(
    const JSONCharacterLobbyData& entry) {
    auto lobby = std::make_shared<CharacterLobbyScriptable>();
    lobby->character_id = entry.character_id;
    lobby->character_name = entry.character_name;
    lobby->character_slot = entry.character_slot;
    lobby->level = entry.level;
    lobby->gender = GenderFromBackend(entry.gender);
    // The parts are put in the order of AppearanceEntries, whatever order the backend sent: a part
    // that arrives third but matches entry 0 lands at index 0. An entry without a match keeps its
    // default.
    for (std::size_t i = 0; i < AppearanceEntries.size(); ++i) {
        const auto part = std::ranges::find_if(entry.appearance, [&](const JSONCharacterAppearance& stored) {
            return stored.type_data == AppearanceEntries[i].type_data;
        });
        if (part != entry.appearance.end())
            lobby->appearance[i] = *part;
    }
    lobby->equipment->item.assign(entry.equipment.begin(), entry.equipment.end());
    return lobby;
}

void ServerAccountManager::ServerRemoveCharacterInAccount(const std::string& account_id, int index) {
    // The account may have signed out before the backend confirmed the deletion, and then there is
    // no slot to clear.
    if (const AccountData::Record record = AccountData::Get(account_id))
        record->playerSlot.at(index) = nullptr;
}

void ServerAccountManager::ServerRemoveAccountDB(const Connection& conn, const DeleteAccountMessage&) {
    // With a character in the world, the account's record is not removed here: the way out leads
    // through the unloading of the scene.
    if (Tavrin::Account::CharacterData::GetByConnection(conn.Id()))
        TavrinsSystem::Instance()->Scene->UnloadClientConnectionScene(conn, {SceneNames::MainMenu});
    else
        AccountData::Remove(conn);
}

void ServerAccountManager::ServerCheckPIN(const Connection& conn, const CheckPINMessage& msg) {
    const AccountData::Record record = AccountData::Get(conn);
    if (!record)
        return;
    // Load stands for creating a PIN, Update for changing it and Check for entering it. Any other
    // value gets no answer.
    if (msg.process == DatabaseProcess::Load)
        CreatePIN(conn, msg.pin, record);
    else if (msg.process == DatabaseProcess::Update)
        UpdatePIN(conn, msg.pin, record);
    else if (msg.process == DatabaseProcess::Check)
        CheckPIN(conn, msg.pin, record);
}

void ServerAccountManager::CreatePIN(const Connection& conn, const Text& pin, const AccountData::Record& record) {
    if (!record->pin.empty())
        return AnswerPin(conn, "VALID");
    APIController::CreatePin(*this, record->token, {pin, pin}, AdoptPin(*record, pin, "CREATED"));
}

void ServerAccountManager::UpdatePIN(const Connection& conn, const Text& pin, const AccountData::Record& record) {
    if (record->pin.empty())
        return AnswerPin(conn, "INVALID");
    // The message carries only the new PIN. The old one is taken from the record, so the
    // connection must have proved before that it knows it.
    if (!AccountData::IsPinConfirmed(record))
        return AnswerPin(conn, "WRONG");
    APIController::UpdatePin(*this, record->token, {record->pin, pin, pin}, AdoptPin(*record, pin, "UPDATED"));
}

void ServerAccountManager::CheckPIN(const Connection& conn, const Text& pin, const AccountData::Record& record) {
    if (record->pin.empty())
        return AnswerPin(conn, "INVALID");
    PinMisses& misses = MissesOf(record->AccountId());
    // Ten wrong PINs are compared and raise the count from 0 to 10. From the eleventh try on, the
    // first condition decides alone, and even the right PIN is answered with WRONG until the
    // window ends.
    if (misses.count >= MostPinMisses || !ConstantTimeEquals(record->pin, pin)) {
        // Only the first miss sets the time, so further tries do not prolong the window.
        if (misses.count++ == 0)
            misses.since = Time().now;
        return AnswerPin(conn, "WRONG");
    }
    // The erase leaves the reference to the misses dangling, so nothing after it may use that.
    pinMisses.erase(record->AccountId());
    AccountData::ConfirmPin(record);
    AnswerPin(conn, "CORRECT");
}

ServerAccountManager::PinMisses& ServerAccountManager::MissesOf(const std::string& account_id) {
    // Expired entries of all accounts go before the lookup, so the caller gets either a running
    // count or a new one at 0. After a first miss at 100 seconds, the entry is dropped by the
    // first call from 1000 on.
    std::erase_if(pinMisses, [](const auto& entry) { return Time().now - entry.second.since >= PinMissWindow; });
    return pinMisses[account_id];
}
