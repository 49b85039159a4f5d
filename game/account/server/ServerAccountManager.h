#pragma once

#include <map>

#include "game/account/server/AccountData.h"
#include "game/account/server/JobQueue.h"
#include "game/net/Messages.h"

/// Signs accounts in by their backend tokens, replaces an older login of the same account, and guards the PIN.
class ServerAccountManager : public JobQueue {
public:
    Task<void> Initialize();

    void ServerLoadAccountDB(const Connection& conn, const SendTokenMessage& msg);
    void ServerCheckPIN(const Connection& conn, const CheckPINMessage& msg);
    /// Signs the connection's own account out; a character in the world is saved first.
    void ServerRemoveAccountDB(const Connection& conn, const DeleteAccountMessage& msg);

    /// Reads the token's account, stores it for the connection and sends it to the client.
    /// A refused token and a banned account get no answer.
    Task<void> ServerAssignAccountData(Connection conn, std::string token, OriginData origin);
    void ServerRemoveCharacterInAccount(const std::string& account_id, int index);

    static std::shared_ptr<CharacterLobbyScriptable> FillCharacterLobbyData(const JSONCharacterLobbyData& entry);

    /// Has a client show that its account was signed in elsewhere, and leave.
    static void TellOfNewerLogin(const Connection& conn);

private:
    /// Completes when no older login of the account is left, or the newcomer has gone.
    Task<void> ServerCheckOnlineAccount(Connection newcomer, std::string account_id);

    void CreatePIN(const Connection& conn, const Text& pin, const AccountData::Record& record);
    void UpdatePIN(const Connection& conn, const Text& pin, const AccountData::Record& record);
    void CheckPIN(const Connection& conn, const Text& pin, const AccountData::Record& record);

    /// Wrong PINs for an account, counted from the first of them for a quarter of an hour. Past the most,
    /// every PIN is wrong until then, so that trying all ten thousand takes more than ten days.
    struct PinMisses {
        double since = 0;
        int count = 0;
    };
    static constexpr int MostPinMisses = 10;
    static constexpr double PinMissWindow = 15 * 60;
    /// The account's misses in the present window.
    PinMisses& MissesOf(const std::string& account_id);

    std::map<std::string, PinMisses> pinMisses;
};
