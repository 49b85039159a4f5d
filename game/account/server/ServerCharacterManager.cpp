/*
 * Answers a client's requests to load, leave, create and delete characters. Each request is
 * checked against the server's own account record, and a refusal is logged and, for loading,
 * creating and deleting, answered. A load reads the full character, registers it in CharacterData
 * and then opens the world scene, whereas creating and deleting go to the backend and change the
 * account's slots only after it has agreed. Loading waits in several places, so its checks are
 * repeated afterwards.
 */
#include "game/account/server/ServerCharacterManager.h"

#include "engine/base/Strings.h"
#include "engine/content/Mesh.h"
#include "engine/netcode/NetworkServer.h"
#include "game/account/AppearanceParts.h"
#include "game/account/TavrinsAccountManager.h"
#include "game/account/server/CharacterLoad.h"
#include "game/account/server/ServerAccountManager.h"
#include "game/backend/APIController.h"
#include "game/core/SceneNames.h"
#include "game/core/TavrinsDatabaseManager.h"
#include "game/core/TavrinsSceneManager.h"
#include "game/core/TavrinsSystem.h"

namespace {

using Characters = Tavrin::Account::CharacterData;

constexpr int LongestName = 32;

template <class Message>
void Send(const Connection& conn, const Message& message) {
    Service<NetworkServer>().Send(conn, message);
}

void LogRefusal(const Connection& conn, std::string_view deed, std::string_view why) {
    LogWarning("[Database] Client {} may not {} a character: {}", conn.Id(), deed, why);
}

bool IsSlot(int index) {
    return index >= 0 && index < AccountScriptable::SlotCount;
}

// Each ...Problem function says why a request must be refused, or nothing.

std::string_view AccessProblem(const AccountData::Record& account, int slot) {
    if (!account)
        return "You are not signed in.";
    // The range is tested before the array is read, so an index sent by a client can be passed in
    // as it is. Callers may use the slot without a check once the answer is empty.
    if (!IsSlot(slot) || !account->playerSlot[slot])
        return "There is no character in that slot.";
    if (!account->pin.empty() && !AccountData::IsPinConfirmed(account))
        return "Enter your PIN first.";
    return {};
}

std::string_view NameProblem(const std::string& name) {
    // Counts the bytes that begin a UTF-8 character by leaving out continuation bytes, which have
    // the form 10xxxxxx. "Zoë" has 4 bytes and counts as 3 letters.
    const auto letters = std::ranges::count_if(name, [](unsigned char byte) { return (byte & 0xC0) != 0x80; });
    // A UTF-8 character takes at most 4 bytes, so 128 bytes are enough for any 32 letters. The
    // byte limit stops a long run of continuation bytes, which would count as no letters at all.
    if (IsBlank(name) || letters > LongestName || name.size() > 4 * LongestName)
        return "A name has 1 to 32 letters.";
    // Angle brackets would be read as markup wherever the name is shown.
    if (std::ranges::any_of(name, [](unsigned char byte) { return byte < ' ' || byte == '<' || byte == '>'; }))
        return "That name has a sign that cannot be used.";
    return {};
}

bool IsKnownLook(const JSONCharacterAppearance& look, const AppearanceEntry& entry, Gender gender) {
    if (look.type_data != entry.type_data || !Color::FromHex(look.color))
        return false;
    // An entry without a part has no mesh to look up, so the one accepted id is that of the skin.
    if (!entry.part)
        return look.appearance_id == SkinId;
    const auto& meshes = MeshesOf(*TavrinsSystem::Instance()->Database->allAppearanceDatabase, gender, *entry.part);
    return std::ranges::any_of(meshes, [&](const auto& mesh) { return mesh && mesh->name == look.appearance_id; });
}

bool HasKnownLooks(const CharacterScriptable& wish) {
    if (!IsDefined(wish.gender) || wish.appearance.size() != AppearanceEntries.size())
        return false;
    // Look i must match entry i, so together with the size check no part can be missing, doubled
    // or out of order.
    for (std::size_t i = 0; i < AppearanceEntries.size(); ++i) {
        const auto& look = wish.appearance[i];
        if (!look || !IsKnownLook(*look, AppearanceEntries[i], wish.gender))
            return false;
    }
    return true;
}

std::string_view CreationProblem(const AccountData::Record& account, const CharacterScriptable* wish) {
    if (!account)
        return "You are not signed in.";
    // The wish is a pointer from the message and may be null, so this comes before the checks that
    // dereference it.
    if (!wish || !IsSlot(wish->character_slot) || account->playerSlot[wish->character_slot])
        return "That slot is not free.";
    if (!HasKnownLooks(*wish))
        return "That appearance does not exist.";
    return NameProblem(wish->character_name);
}

/// A load answered without a record leaves the player in the lobby.
void RefuseLoad(const Connection& conn) {
    Send(conn, UpdateCharacterMessage{DatabaseProcess::Load, nullptr});
}

/// Says so if the character, or another one of this connection, is in the world.
bool RefuseSecondLoad(const Connection& conn, const std::string& id) {
    // Two cases are caught: the character is in the world through whatever connection, or this
    // connection already has a character there, perhaps a different one.
    if (!Characters::Contains(id) && !Characters::GetByConnection(conn.Id()))
        return false;
    LogInfo("[Database] Client : {} already have data.", id);
    Send(conn, UpdateCharacterMessage{DatabaseProcess::Check, nullptr});
    return true;
}

bool IsLeaving(const Connection& conn) {
    const AccountData::Record account = AccountData::Get(conn);
    // Without an account record this is false, so a wait for the leaving to end also ends when the
    // record is removed.
    return account && AccountData::IsLeaving(*account);
}

void RemoveCharacter(const Connection& conn, const CharacterScriptable* named) {
    const Characters::Record character = Characters::GetByConnection(conn.Id());
    if (!character) {
        // The id comes from the client, so at most 64 characters of it reach the log.
        LogInfo("[Database] Client : {:.64} doesn't exist.", named ? std::string(named->character_id) : "");
    } else if (conn.FirstObject()) {
        // A player with an object in the world leaves by way of the scene's unloading, and the
        // record is not removed here.
        TavrinsSystem::Instance()->Scene->UnloadClientConnectionScene(conn, {SceneNames::Lobby});
    } else if (!character->isDisconnecting) {
        // With no object yet there is no scene to unload, so the record is dropped directly. One
        // that is already disconnecting is left alone, as its departure is under way.
        Service<NetworkServer>().RemoveFromScene(conn);
        Characters::Remove(character->character_id);
        LogInfo("[Database] Client : {} data removed from dictionary.", character->character_id);
    }
}

}  // namespace

Task<void> ServerCharacterManager::Initialize() {
    ClearUpdateQueue();
    co_await NextFrame();
}

Characters::Record ServerCharacterManager::ServerLoadCharacterDBByCharacterID(const std::string& character_id) {
    return Characters::GetByCharacter(character_id);
}

Characters::Record ServerCharacterManager::ServerLoadCharacterDBByConnection(const Connection& conn) {
    return Characters::GetByConnection(conn.Id());
}

void ServerCharacterManager::UpdateCharacterDB(const Connection& conn, const UpdateCharacterMessage& msg) {
    EnqueueUpdate(UpdateCharacterAsync(conn, msg.Process, msg.characterscriptable));
}

Task<void> ServerCharacterManager::UpdateCharacterAsync(Connection conn, DatabaseProcess process,
                                                        std::shared_ptr<CharacterScriptable> character) {
    // Of the character the client sent, only the slot number is used. A missing one becomes -1,
    // which AccessProblem refuses like any empty slot.
    if (process == DatabaseProcess::Load)
        co_await LoadCharacter(conn, character ? character->character_slot : -1);
    else if (process == DatabaseProcess::Update)
        LogRefusal(conn, "replace", "The server keeps its own record.");
    else if (process == DatabaseProcess::Remove)
        RemoveCharacter(conn, character.get());
}

Task<void> ServerCharacterManager::LoadCharacter(Connection conn, int slot) {
    const AccountData::Record account = AccountData::Get(conn);
    if (const std::string_view problem = AccessProblem(account, slot); !problem.empty()) {
        LogRefusal(conn, "load", problem);
        co_return RefuseLoad(conn);
    }
    // The shared pointer is held across the awaits below, both to keep the entry alive and to tell
    // later whether the slot still holds this very entry.
    const std::shared_ptr<CharacterLobbyScriptable> lobby = account->playerSlot[slot];
    const std::string id = lobby->character_id;

    if (IsLeaving(conn)) {
        LogInfo("[Database] Client : {} is disconnecting, please wait....", id);
        // After the wait everything is checked from the start, because the account may have been
        // signed out or the slot emptied meanwhile.
        co_await Until([&] { return !IsLeaving(conn); });
        co_return co_await LoadCharacter(conn, slot);
    }
    if (RefuseSecondLoad(conn, id))
        co_return;

    const Characters::Record character = co_await ReadCharacter(account->token, *lobby);
    if (!character)
        LogError("[Database] Failed to load or convert character data for {}.", id);
    // During the read the client may have gone, signed out or begun to leave, or the character may
    // have been deleted. The comparisons are by pointer, so an account record that was read again
    // counts as a different one, and the load is refused.
    const bool stillWanted =
        conn.IsActive() && AccountData::Get(conn) == account && !IsLeaving(conn) && account->playerSlot[slot] == lobby;
    if (!character || !stillWanted)
        co_return RefuseLoad(conn);
    // Another load may have finished during the read, so the question is put again. No await may
    // come between this check and Add, or two characters could be registered for one connection.
    if (RefuseSecondLoad(conn, id))
        co_return;

    // The record has its connection and is registered before the world scene is asked for, so it
    // can be found once the loading begins.
    character->connection = conn;
    Characters::Add(character);
    Send(conn, UpdateCharacterMessage{DatabaseProcess::Load, character});
    TavrinsSystem::Instance()->Scene->LoadClientConnectionScene(conn, SceneNames::World);
}

void ServerCharacterManager::CreateCharacterData(const Connection& conn, const CreateCharacterMessage& msg) {
    const AccountData::Record account = AccountData::Get(conn);
    const CharacterScriptable* wish = msg.characterscriptable.get();
    // An empty problem also proves that the account and the wish are not null, which the lines
    // below rely on.
    if (const std::string_view problem = CreationProblem(account, wish); !problem.empty()) {
        LogRefusal(conn, "create", problem);
        return Send(conn, CreateCharacterMessage{.response = problem});
    }

    LogInfo("[Server] Create character:{}", account->AccountId());
    // The backend's gender number is one above the enum's, so the value 0 is sent as 1.
    const JSONCreateCharacter body{wish->character_name, wish->character_slot, static_cast<int>(wish->gender) + 1,
                                   wish->appearance};
    // The answer comes later, so the callback holds its own copies of the connection and the token
    // and does not depend on the account record.
    APIController::ServerCreateCharacterData(
        *this, account->token, body, [this, conn, token = account->token](bool created, std::string response) {
            // The new character reaches the slots by a fresh read of the account. That read is
            // only queued here, so the response does not wait for it.
            if (created)
                Account()->ServerAccountManager->ServerLoadAccountDB(conn, {token, OriginData::Creating});
            Send(conn, CreateCharacterMessage{.response = std::move(response)});
        });
}

void ServerCharacterManager::DeleteCharacterData(const Connection& conn, const DeleteCharacterMessage& msg) {
    const AccountData::Record account = AccountData::Get(conn);
    std::string_view problem = AccessProblem(account, msg.index);
    // The slot is dereferenced only when AccessProblem found nothing, which guarantees that it is
    // filled.
    if (problem.empty() && Characters::Contains(account->playerSlot[msg.index]->character_id))
        problem = "That character is in the world.";
    if (!problem.empty()) {
        LogRefusal(conn, "delete", problem);
        return Send(conn, DeleteCharacterMessage{.response = problem});
    }

    APIController::ServerDeleteCharacterData(
        *this, account->token, account->playerSlot[msg.index]->character_id,
        [this, conn, id = account->AccountId(), index = msg.index](bool deleted, std::string response) {
            // The slot is emptied only after the backend has deleted the character, so a failure
            // leaves the lobby as it was. The account is found by id, as its record may have been
            // replaced meanwhile.
            if (deleted)
                Account()->ServerAccountManager->ServerRemoveCharacterInAccount(id, index);
            Send(conn, DeleteCharacterMessage{.response = std::move(response)});
        });
}
