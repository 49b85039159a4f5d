#pragma once

#include <deque>

#include "engine/netcode/Connection.h"
#include "game/core/SystemElement.h"

class APIServer;
class ManualSpawn;
class ObjectPoolSpawner;
class PlayerSpawnManager;
struct AnouncementMessage;

/// Where a client's connection stands; it decides the dialog shown when the connection ends.
enum class NetworkStatus { Disconected, Connecting, Connected, SignOut, FailVersion, AlreadyLogin };

/// The game's side of the connection. On a client it follows the connection's states and explains its end;
/// on the server it listens, counts players, and sees that every player who leaves is saved.
class TavrinsNetworkManager : public SystemElement {
public:
    TemplatePtr playerGO;
    FIELDS(playerGO)

    NetworkStatus connectionStatus = NetworkStatus::Disconected;
    Ref<PlayerSpawnManager> playerSpawnManager;
    Ref<ManualSpawn> maualSpawn;
    Ref<ObjectPoolSpawner> objectPoolSpawner;
    Ref<APIServer> apiServer;
    /// True from the server's start until its close is announced.
    bool IsServerActive = false;

    /// The port that a server of this build kind listens on.
    static std::uint16_t ServerPort();

    Task<void> Initialize();

    // On a client

    /// Goes on to sign in, once the version handshake has passed.
    void BroadcastConnectionStated();

    // On the server

    /// Starts the save of the connection's character, then logs it out or sends it back to the lobby.
    Task<void> UpdatePlayerDisconnected(Connection conn, bool isOffline);
    /// Has the server's close wait for a save that is already running.
    void EnqueueDisconnect(Task<void> task);
    void ClearDisconnectQueue();
    bool IsDisconnectQueueEmpty() const;
    /// The last step of the close: saves everyone, stops the server, and quits when the saves have been stored, or
    /// once the operator gives up on them by a stop signal.
    Routine ForceUpdateDisconnectPlayer();
    void KickAccountFromServer(const std::string& characterName);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnClientConnectionState(ConnectionState state);
    void CheckClientConnectionStatus();
    void ClientGetAnouncement(const AnouncementMessage& message);

    void OnServerConnectionState(ConnectionState state);
    void OnServerRemoteConnectionState(const Connection& conn, ConnectionState state);
    Task<void> AnnounceToNewConnection(Connection conn);
    Task<void> ProcessDisconnectQueue();
    void OnQuitRequested();
    Task<void> AwaitTheSaves();
    /// Quits without the saves that the backend has not stored yet, if the close waits for any.
    void GiveUpOnTheSaves();

    int _currentPlayers = 0;
    int _maxConnection = 0;
    std::deque<Task<void>> _disconnectQueue;
    bool _isDisconnectProcressing = false;
};
