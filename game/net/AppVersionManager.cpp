/*
 * Checks that client and server run the same version before the client goes on. Initialized
 * registers one handler, depending on which side is running. The server's handler answers a
 * version message with three flags, and the client's handler either carries on connecting or
 * records why it may not and stops.
 */
#include "game/net/AppVersionManager.h"

#include "engine/base/Settings.h"
#include "engine/content/Registry.h"
#include "engine/netcode/NetworkClient.h"
#include "engine/netcode/NetworkServer.h"
#include "game/core/TavrinsSystem.h"
#include "game/core/TavrinsUIManager.h"
#include "game/core/client/UILoading.h"
#include "game/net/Messages.h"
#include "game/net/TavrinsNetworkManager.h"

REGISTER_COMPONENT(AppVersionManager);

namespace {

/// Why the client must give up; nothing if it may go on.
std::optional<NetworkStatus> RefusalIn(const ServerVerifyAuthenMessage& answer) {
    // The order sets which reason wins: a wrong version on an inactive server is reported as
    // FailVersion.
    if (!answer.IsAutenticationPass)
        return NetworkStatus::FailVersion;
    if (!answer.IsServerActive)
        return NetworkStatus::Connecting;
    if (answer.IsAlreadyLogin)
        return NetworkStatus::AlreadyLogin;
    return std::nullopt;
}

/// A client's text, cut and escaped so that it cannot flood the log or forge a line of it.
std::string ForLog(const std::string& text) {
    std::string shown = text.substr(0, 40);
    // This works on bytes, so a line break becomes one question mark and a multi-byte UTF-8 letter
    // several.
    std::ranges::replace_if(shown, [](char c) { return c < ' ' || c > '~'; }, '?');
    return shown;
}

}  // namespace

std::string AppVersionManager::GameVersion() {
    return TAVRIN_VERSION;
}

Task<void> AppVersionManager::Initialized() {
    _updateUrl = App().GetSettings().pages.update;
    // Set before the handler is registered, because the handler compares against it.
    AppVersion = GameVersion();
    if (TavrinsSystem::IsServer())
        Service<NetworkServer>().On<VersionMessageBroadcast>().Add(this, &AppVersionManager::OnServerReceivedVersion);
    else
        Service<NetworkClient>().On<ServerVerifyAuthenMessage>().Add(this, &AppVersionManager::OnClientReceivedRequest);
    co_await NextFrame();
}

void AppVersionManager::OnOpenURLForUpdate() const {
    TavrinsSystem::OpenURL(_updateUrl);
}

void AppVersionManager::OnServerReceivedVersion(const Connection& conn, const VersionMessageBroadcast& message) {
    Service<NetworkServer>().Introduced(conn);
    const std::string theirs = ForLog(message.GameVersion);
    LogInfo("[Authen] Client {0} server receive version authentication {1}", conn.Id(), theirs);
    // Compares the full text, not the shortened form for the log, which could make different
    // versions look alike.
    const bool pass = message.GameVersion == AppVersion;
    if (!pass)
        LogWarning("[Authen] Client {0} failed authentication. Their version: {1}, Server version: {2}", conn.Id(),
                   theirs, AppVersion);
    // A failed check is answered too; the client then stops its own connection.
    Service<NetworkServer>().Send(conn, ServerVerifyAuthenMessage{pass, System()->Network->IsServerActive, false});
}

void AppVersionManager::OnClientReceivedRequest(const ServerVerifyAuthenMessage& message) {
    LogInfo("[Authen] client receive version authentication is {}", message.IsAutenticationPass ? "Pass" : "Fail");
    const auto refusal = RefusalIn(message);
    if (!refusal) {
        System()->Network->BroadcastConnectionStated();
        return;
    }
    System()->UI->UILoading->OnCloseLoading();
    // The status is set before Stop, so whatever reacts to the stop already finds the reason.
    System()->Network->connectionStatus = *refusal;
    Service<NetworkClient>().Stop();
}
