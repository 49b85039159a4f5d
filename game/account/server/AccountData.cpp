/*
 * Keeps the signed-in accounts in memory, by account id, beside a set of the ids whose PIN has
 * been confirmed. Both live in one service, so the static methods share the same state. A
 * confirmation belongs to the record that stood when it was given: replacing or removing that
 * record drops it.
 */
#include "game/account/server/AccountData.h"

#include <set>

#include "engine/base/DateTime.h"
#include "game/account/server/CharacterData.h"

namespace {

// Written into the account's facebook_id, which serves as the flag for a record that is leaving.
constexpr const char* LeavingMarker = "out";

struct AccountTable {
    OrderedMap<std::string, AccountData::Record> accountDictionary;
    std::set<std::string> pinConfirmedAccounts;
};

AccountTable& Table() {
    return Service<AccountTable>();
}

}  // namespace

bool AccountData::Contains(const std::string& account_id) {
    return Table().accountDictionary.contains(account_id);
}

void AccountData::Add(const Record& record) {
    const Text& id = record->AccountId();
    if (Table().accountDictionary.TryAdd(id, record))
        LogInfo("[{0}][Database] ----->> Account : {1}[{2}] is Login. <<-----", DateTime::Now().ToString(),
                record->username, id);
}

void AccountData::Update(const Record& record) {
    if (Record* stored = Table().accountDictionary.Find(record->AccountId())) {
        *stored = record;
        // The new record has to confirm its PIN again, even though the account id is the same.
        Table().pinConfirmedAccounts.erase(record->AccountId());
    }
}

AccountData::Record AccountData::Get(const std::string& account_id) {
    return Table().accountDictionary.Get(account_id);
}

// Walks the whole table, since it is keyed by account and not by connection. Null if no record has
// that connection's id.
AccountData::Record AccountData::Get(const Connection& connection) {
    for (const auto& [id, record] : Table().accountDictionary)
        if (record->connection.Id() == connection.Id())
            return record;
    return nullptr;
}

std::vector<AccountData::Record> AccountData::GetList() {
    return Table().accountDictionary.Values();
}

void AccountData::Remove(const Connection& connection) {
    using Characters = Tavrin::Account::CharacterData;
    // Done before the account is looked up, so the character goes even if the connection has no
    // account here.
    if (const auto character = Characters::GetByConnection(connection.Id()))
        Characters::Remove(character->character_id);

    // This shared pointer keeps the record alive after the erase, so the id taken from it stays
    // usable for the second one.
    const Record record = Get(connection);
    if (!record)
        return;
    const Text& id = record->AccountId();
    LogInfo("[{0}][Database] <<----- Account : {1}[{2}] is Logout ----->>", DateTime::Now().ToString(),
            record->username, id);
    Table().accountDictionary.erase(id);
    Table().pinConfirmedAccounts.erase(id);
}

void AccountData::ConfirmPin(const Record& record) {
    // Compares pointers, so a record that has since been replaced cannot confirm the PIN for its
    // successor.
    if (Get(record->AccountId()) == record)
        Table().pinConfirmedAccounts.insert(record->AccountId());
}

bool AccountData::IsPinConfirmed(const Record& record) {
    return Table().pinConfirmedAccounts.contains(record->AccountId());
}

// Needs a record with an account, and overwrites the facebook_id it held.
void AccountData::MarkLeaving(AccountScriptable& record) {
    record.account->facebook_id = LeavingMarker;
}

bool AccountData::IsLeaving(const AccountScriptable& record) {
    return record.account && record.account->facebook_id == LeavingMarker;
}
