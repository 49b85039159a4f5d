#pragma once

#include "game/account/AccountScriptable.h"

/// The server's table of signed-in accounts. A connection holds at most one.
class AccountData {
public:
    using Record = std::shared_ptr<AccountScriptable>;

    static bool Contains(const std::string& account_id);
    /// Does nothing if the account is there already.
    static void Add(const Record& record);
    /// Replaces the record of that account, if there is one.
    static void Update(const Record& record);
    static Record Get(const std::string& account_id);
    static Record Get(const Connection& connection);
    static std::vector<Record> GetList();
    /// Forgets the connection's account and its character. Nothing is saved.
    static void Remove(const Connection& connection);

    /// Notes that the record's connection has given the right PIN, for as long as the record stands.
    static void ConfirmPin(const Record& record);
    static bool IsPinConfirmed(const Record& record);

    /// Marks the record as belonging to a save on leave, whose end drops or replaces it.
    static void MarkLeaving(AccountScriptable& record);
    static bool IsLeaving(const AccountScriptable& record);
};
