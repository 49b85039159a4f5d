#pragma once

// The broadcast messages that belong to no one class. The spawn commands are declared with their handlers.

#include "engine/netcode/RemoteCall.h"
#include "game/account/AccountScriptable.h"
#include "game/account/CharacterScriptable.h"

/// Why an account is being loaded.
enum class OriginData { Loading, Creating, Reloading };
/// What a character or PIN message asks for.
enum class DatabaseProcess { Load, Update, Remove, Check };

// To the server

struct VersionMessageBroadcast {
    Text GameVersion;
    FIELDS(GameVersion)
};

struct SendTokenMessage {
    Text token;
    OriginData origin_data = OriginData::Loading;
    FIELDS(token, origin_data)
};

struct DeleteAccountMessage {
    Text accountID;
    FIELDS(accountID)
};

struct EnterGameMessage {
    Text sceneName;
    FIELDS(sceneName)
};

struct LeaveGameMessage {
    /// Where the client goes back to.
    Text sceneName;
    FIELDS(sceneName)
};

struct SpawnMonsterMessage {
    static constexpr Right requiredRight = Right::Admin;
};

// To a client

struct ServerVerifyAuthenMessage {
    bool IsAutenticationPass = false;
    bool IsServerActive = false;
    bool IsAlreadyLogin = false;
    FIELDS(IsAutenticationPass, IsServerActive, IsAlreadyLogin)
};

struct AnouncementMessage {
    Text message;
    FIELDS(message)
};

struct UpdateAccountDBMessage {
    std::shared_ptr<AccountScriptable> account;
    FIELDS(account)
};

// Both ways: a request, and its answer

struct CheckPINMessage {
    DatabaseProcess process = DatabaseProcess::Load;
    Text account_id;
    /// The digits; in the answer, a status word.
    Text pin;
    FIELDS(process, account_id, pin)
};

struct CreateCharacterMessage {
    std::shared_ptr<CharacterScriptable> characterscriptable;
    Text response;
    FIELDS(characterscriptable, response)
};

struct DeleteCharacterMessage {
    Text account_id;
    int index = 0;
    Text token;
    Text response;
    FIELDS(account_id, index, token, response)
};

struct UpdateCharacterMessage {
    DatabaseProcess Process = DatabaseProcess::Load;
    std::shared_ptr<CharacterScriptable> characterscriptable;
    FIELDS(Process, characterscriptable)
};
