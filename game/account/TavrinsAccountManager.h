#pragma once

#include "game/core/SystemElement.h"

class ClientAccountManager;
class ServerAccountManager;
class ServerCharacterManager;

/// Makes the account managers of this side and hands them their messages. On a client it also keeps the
/// login record, by which the next start signs in again.
class TavrinsAccountManager : public SystemElement {
public:
    /// Each is empty on the side that does not use it.
    Ref<::ServerAccountManager> ServerAccountManager;
    Ref<::ServerCharacterManager> ServerCharacterManager;
    Ref<::ClientAccountManager> ClientAccountManager;

    Task<void> Initialize();

    /// Writes the guest id or the e-mail credentials, then forgets the password.
    void SaveLocalData(bool isGuest);
    /// Reads the e-mail record, or else the guest record; false if neither can be read.
    bool LoadLocalData();
    /// Deletes one record, the e-mail one first.
    void ResetLocalData();

private:
    Task<void> InitializeServer();
    Task<void> InitializeClient();
};
