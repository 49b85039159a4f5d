#pragma once

#include "game/backend/CharacterRecords.h"
#include "game/backend/InventoryRecords.h"

enum class RoleType { Player, Admin };

struct JSONEmailLogin {
    Text email;
    Text password;

    FIELDS(email, password)
};

struct JSONGuestlogin {
    Text guest_id;  ///< A guest account's only credential.

    FIELDS(guest_id)
};

struct JSONProviderLogin {
    Text email;
    Text provider_name;
    Text provider_access_token;

    FIELDS(email, provider_name, provider_access_token)
};

/// Wraps the local login record; never sent to the backend.
struct JSONEncryption {
    Text data;

    FIELDS(data)
};

struct JSONSignUp {
    Text email;
    Text guest_id;  ///< The guest account to link; empty for a new account.
    Text verificationCode;
    Text invitationCode;
    Text username;
    Text password;

    FIELDS(email, guest_id, verificationCode, invitationCode, username, password)
};

struct JSONEmailVerify {
    Text email;

    FIELDS(email)
};

struct JSONResetPassword {
    Text email;
    Text verification_code;
    Text password;
    Text confirm_password;

    FIELDS(email, verification_code, password, confirm_password)
};

struct JSONCreatePIN {
    Text new_pin;
    Text confirm_pin;

    FIELDS(new_pin, confirm_pin)
};

struct JSONUpdatePIN {
    Text old_pin;
    Text new_pin;
    Text confirm_pin;

    FIELDS(old_pin, new_pin, confirm_pin)
};

struct JSONToken {
    Text token;

    FIELDS(token)
};

/// An account's id and its linked identities.
struct JSONProviderAccount {
    static constexpr bool HasNullFlag = true;

    Text account_id;
    Text google_id;
    Text facebook_id;
    Text apple_id;

    void Fields(auto&& field) {
        field("account_id", account_id);
        field("google_access_token", google_id);
        field("facebook_access_token", facebook_id);
        field("appleid_access_token", apple_id);
    }
};

struct JSONWallet {
    static constexpr bool HasNullFlag = true;

    Text wallet_address;
    int land_coin = 0;
    int gem_coin = 0;

    FIELDS(wallet_address, land_coin, gem_coin)
};

struct JSONPenalty {
    Text status;  ///< "not" unless the account is banned.
    Text time;

    void Fields(auto&& field) {
        field("penalty_status", status);
        field("penalty_time", time);
    }
};

/// One of an account's characters, as the lobby shows it.
struct JSONCharacterLobbyData {
    Text character_id;
    Text character_name;
    int character_slot = 0;
    int level = 0;
    int gender = 0;                            ///< 1 male, 2 female.
    List<JSONCharacterAppearance> appearance;  ///< In any order.
    List<JSONEquipmentSlot> equipment;

    void Fields(auto&& field) {
        field("_id", character_id);
        field("character_name", character_name);
        field("slot_number", character_slot);
        field("level", level);
        field("gender", gender);
        field("appearances", appearance);
        field("equipment", equipment);
    }
};

struct JSONAccountData {
    Text username;
    JSONProviderAccount account;
    RoleType role = RoleType::Player;
    Text pin;  ///< Empty when the account has none.
    std::optional<JSONWallet> wallet;
    JSONPenalty penalty;
    List<JSONCharacterLobbyData> character_slot;

    FIELDS(username, account, role, pin, wallet, penalty, character_slot)
};

/// The reply to a sign-in and to the token check.
struct JSONAccount {
    bool status = false;
    Text message;  ///< "login" after a successful sign-in, otherwise the reason to show.
    JSONToken token;
    std::optional<JSONAccountData> data;

    FIELDS(status, message, token, data)
};
