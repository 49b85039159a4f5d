#pragma once

#include <optional>

#include "engine/netcode/Connection.h"
#include "game/account/Gender.h"
#include "game/backend/AccountRecords.h"

/// What the lobby shows of a character.
class CharacterLobbyScriptable {
public:
    Text character_id;
    Text character_name;
    int character_slot = 0;
    int level = 0;
    Gender gender = Gender::Male;
    AppearanceList appearance = EmptyAppearance();
    std::optional<JSONCharacterEquipment> equipment = JSONCharacterEquipment{};

    FIELDS(character_id, character_name, character_slot, level, gender, appearance, equipment)
};

/// A signed-in account with its lobby slots. Its records may arrive null, and are then kept null.
class AccountScriptable {
public:
    static constexpr int SlotCount = 3;

    /// On the server, the connection that signed it in.
    Connection connection;
    Text username;
    Text token;
    std::optional<JSONProviderAccount> account = JSONProviderAccount{};
    RoleType role = RoleType::Player;
    /// On the server the PIN itself; a client's copy holds only "valid". Empty when there is none.
    Text pin;
    /// Null when the backend gave none.
    std::optional<JSONWallet> wallet = JSONWallet{};
    /// An empty slot is null.
    List<std::shared_ptr<CharacterLobbyScriptable>> playerSlot =
        std::vector<std::shared_ptr<CharacterLobbyScriptable>>(SlotCount);
    /// Set while a newer login is replacing this one.
    bool isKick = false;

    FIELDS(connection, username, token, account, role, pin, wallet, playerSlot, isKick)

    /// The key of the account everywhere; null while there is no `account`.
    const Text& AccountId() const {
        static const Text none;
        return account ? account->account_id : none;
    }
};
