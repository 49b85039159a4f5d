#pragma once

#include "engine/netcode/Connection.h"
#include "game/core/SystemElement.h"

struct ServerVerifyAuthenMessage;
struct VersionMessageBroadcast;

namespace VersionManager {

/// Describes a published build; nothing fills it yet.
struct TavrinsVersion {
    Text platform;
    Text lastedVersion;
    Text updateUrl;

    FIELDS(platform, lastedVersion, updateUrl)
};

}  // namespace VersionManager

/// The version handshake: a client goes on to sign in only if the server is active and runs the same version.
class AppVersionManager : public SystemElement {
public:
    std::string AppVersion;

    /// The version of this build.
    static std::string GameVersion();

    Task<void> Initialized();
    void OnOpenURLForUpdate() const;

private:
    void OnServerReceivedVersion(const Connection& conn, const VersionMessageBroadcast& message);
    void OnClientReceivedRequest(const ServerVerifyAuthenMessage& message);

    std::string _updateUrl;
};
