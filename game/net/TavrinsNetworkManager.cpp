/*
 * Carries a connection from its start to its end, on whichever side the program runs. A client
 * answers the connected state with its version, offers its account token after the handshake, and
 * picks a farewell dialog by connectionStatus when the connection ends. The server registers
 * message handlers once it has started, counts connections, and queues a save for each one that
 * stops. OnEnable has to subscribe before Initialize starts the server, because the Started state
 * triggers that registration. A close queues the saves of active connections, stops the server,
 * waits for the queue or the operator's refusal to wait, and quits.
 */
#include "game/net/TavrinsNetworkManager.h"

#include "engine/content/Registry.h"
#include "engine/netcode/NetworkClient.h"
#include "engine/netcode/NetworkServer.h"
#include "game/account/TavrinsAccountManager.h"
#include "game/account/client/ClientAccountManager.h"
#include "game/account/server/AccountData.h"
#include "game/account/server/CharacterData.h"
#include "game/account/server/SavePauses.h"
#include "game/backend/APIController.h"
#include "game/backend/server/APIServer.h"
#include "game/core/TavrinsDatabaseManager.h"
#include "game/core/TavrinsSceneManager.h"
#include "game/core/TavrinsSystem.h"
#include "game/core/TavrinsUIManager.h"
#include "game/core/client/UILoading.h"
#include "game/core/client/UIWaring.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/net/AppVersionManager.h"
#include "game/net/ManualSpawn.h"
#include "game/net/Messages.h"
#include "game/net/ObjectPoolSpawner.h"
#include "game/player/PlayerSpawnManager.h"

REGISTER_COMPONENT(TavrinsNetworkManager);

namespace {

constexpr int ServerFrameRate = 30;
/// How often a close that waits for the backend says so: as long as the save's own attempts last.
constexpr float SaveWaitNotice = 15;

// The texts are string literals and the table below is constant, so a pointer to a row stays valid
// for the whole run; the dialog's callback relies on that.
struct Farewell {
    NetworkStatus status;
    const char* header;
    const char* text;
    bool returnsToMenu;
};

/// What the player is told, by the status that the connection ended in. A chosen end needs no words.
constexpr Farewell Farewells[] = {
    {NetworkStatus::Connecting, "Server closed", "Server is close, please try again later.", true},
    {NetworkStatus::Connected, "Lost connection", "Lost connect from server.", true},
    {NetworkStatus::FailVersion, "Update Version", "There is new game version. Please update.", false},
    {NetworkStatus::AlreadyLogin, "Multiple Logins", "Someone else may be logged into your account.", true},
};

// Handed to the NetworkServer as its test for administrators. A connection that has no account
// counts as none, and the null check has to come before the role is read.
bool IsAdmin(const Connection& conn) {
    const auto account = AccountData::Get(conn);
    return account && account->role == RoleType::Admin;
}

}  // namespace

std::uint16_t TavrinsNetworkManager::ServerPort() {
    switch (TavrinsSystem::BuildVersion()) {
    case BuildVersion::Dev:
        return 9998;
    case BuildVersion::Prod1:
        return 8000;
    case BuildVersion::Prod2:
        return 8002;
    }
    return 9990;
}

void TavrinsNetworkManager::OnCreate() {
    if (!TavrinsSystem::IsServer())
        return;
    if (const auto& arguments = App().Options().arguments; !arguments.empty())
        APIController::API_Key() = arguments.front();
    LogInfo("API_MMO_URL: {}", APIController::MMO_URL());
    LogInfo("API_VORSTAG_URL: {}", APIController::VORSTAG_URL());
}

void TavrinsNetworkManager::OnEnable() {
    App().QuitRequested.Add(this, &TavrinsNetworkManager::OnQuitRequested);
    if (TavrinsSystem::IsServer())
        App().QuitRequestedAgain.Add(this, &TavrinsNetworkManager::GiveUpOnTheSaves);
    if (TavrinsSystem::IsServer()) {
        NetworkServer& server = Service<NetworkServer>();
        server.StateChanged.Add(this, &TavrinsNetworkManager::OnServerConnectionState);
        server.ConnectionStateChanged.Add(this, &TavrinsNetworkManager::OnServerRemoteConnectionState);
    } else {
        Service<NetworkClient>().StateChanged.Add(this, &TavrinsNetworkManager::OnClientConnectionState);
    }
}

void TavrinsNetworkManager::OnDisable() {
    App().QuitRequested.RemoveAll(this);
    App().QuitRequestedAgain.RemoveAll(this);
    if (TavrinsSystem::IsServer()) {
        Service<NetworkServer>().StateChanged.RemoveAll(this);
        Service<NetworkServer>().ConnectionStateChanged.RemoveAll(this);
    } else {
        Service<NetworkClient>().StateChanged.RemoveAll(this);
    }
}

Task<void> TavrinsNetworkManager::Initialize() {
    // These references have to be set before the server starts, since the Started handler
    // dereferences them to register their message handlers.
    playerSpawnManager = GetComponent<PlayerSpawnManager>();
    maualSpawn = GetComponent<ManualSpawn>();
    objectPoolSpawner = GetComponent<ObjectPoolSpawner>();
    if (TavrinsSystem::IsServer()) {
        App().targetFrameRate = ServerFrameRate;
        Service<NetworkServer>().isAdmin = IsAdmin;
        // A client sends its version as soon as it is connected; one that does not only holds a slot.
        Service<NetworkServer>().introductionSeconds = 5;
        // Without its port the server is of no use, so a failed start asks the app to quit and
        // throws, which skips everything below.
        if (!Service<NetworkServer>().Start(ServerPort())) {
            App().RequestQuit();
            throw std::runtime_error("the server cannot listen");
        }
        apiServer = AddComponent<APIServer>();
    }
    co_await NextFrame();
}

void TavrinsNetworkManager::OnQuitRequested() {
    if (TavrinsSystem::IsServer()) {
        // A signal during the close that the administration began finds it waiting for the backend.
        if (Service<ServerStop>().savingEveryone)
            GiveUpOnTheSaves();
        else
            ForceUpdateDisconnectPlayer();
    } else {
        // Saying goodbye lets the server save at once, instead of when the connection has timed out.
        connectionStatus = NetworkStatus::SignOut;
        // The status has to change before this call: the Stopping handler picks the dialog by it,
        // and SignOut has no row in Farewells, whereas Connected would announce a lost connection.
        Service<NetworkClient>().Stop();
    }
}

void TavrinsNetworkManager::OnClientConnectionState(ConnectionState state) {
    switch (state) {
    case ConnectionState::Stopped:
        LogInfo("[Client] Disconected from server");
        break;
    case ConnectionState::Starting:
        LogInfo("[Client] Start connecting to server");
        System()->UI->UILoading->OnOpenLoading();
        connectionStatus = NetworkStatus::Connecting;
        break;
    case ConnectionState::Started:
        LogInfo("[Client] Connected to server");
        Service<NetworkClient>().Send(VersionMessageBroadcast{System()->AppVersionManager->AppVersion});
        break;
    case ConnectionState::Stopping:
        LogInfo("[Client] Stop connect to server");
        System()->Account->ClientAccountManager->ClientRemoveCharacterDB();
        // Has to read connectionStatus before it is reset below; Disconected has no row in
        // Farewells, so the other order would show no dialog for any ending.
        CheckClientConnectionStatus();
        System()->UI->UILoading->OnCloseLoading();
        System()->UI->UILoading->OnCloseLoadingScene();
        connectionStatus = NetworkStatus::Disconected;
        break;
    }
}

void TavrinsNetworkManager::CheckClientConnectionStatus() {
    const Farewell* farewell = std::ranges::find(Farewells, connectionStatus, &Farewell::status);
    if (farewell == std::end(Farewells))
        return;
    System()->UI->UIWarning->OnSingleInteractWarning(
        farewell->header, farewell->text,
        [farewell] {
            if (farewell->returnsToMenu)
                TavrinsSystem::Instance()->Scene->LoadAsyncSceneSingle(SceneNames::MainMenu).Forget();
        },
        "Confirm");
}

void TavrinsNetworkManager::BroadcastConnectionStated() {
    NetworkClient& client = Service<NetworkClient>();
    // Signed out while the handshake was under way: there is no token to offer, so the client leaves quietly.
    if (!System()->Account->ClientAccountManager->accountScriptable) {
        LogWarning("[Client] No account is signed in; leaving the server.");
        connectionStatus = NetworkStatus::Disconected;
        client.Stop();
        return;
    }
    client.On<AnouncementMessage>().Add(this, &TavrinsNetworkManager::ClientGetAnouncement);
    client.Send(
        SendTokenMessage{System()->Account->ClientAccountManager->accountScriptable->token, OriginData::Loading});
    // Set after the token is sent, so a connection that ends before this point is still Connecting
    // and is explained as a closed server, not as a lost connection.
    connectionStatus = NetworkStatus::Connected;
}

void TavrinsNetworkManager::ClientGetAnouncement(const AnouncementMessage& message) {
    System()->UI->UIWarning->OnOpenAnnounce(message.message);
}

void TavrinsNetworkManager::OnServerConnectionState(ConnectionState state) {
    if (state == ConnectionState::Stopped)
        LogInfo("[Server] Server stopped.");
    if (state != ConnectionState::Started)
        return;
    LogInfo("[Server] Server started.");

    NetworkServer& server = Service<NetworkServer>();
    server.On<EnterGameMessage>().Add(this, [this](const Connection& conn, const EnterGameMessage& message) {
        System()->Scene->LoadClientConnectionScene(conn, message.sceneName);
    });
    server.On<PlayerSpawnManager::SpawnMessage>().Add(&*playerSpawnManager, &PlayerSpawnManager::SpawnPlayer);
    server.On<ManualSpawn::SpawnNetObject>().Add(&*maualSpawn, &ManualSpawn::OnSpawn);
    server.On<ManualSpawn::DestroyNetObject>().Add(&*maualSpawn, &ManualSpawn::OnDestroyOne);
    server.On<ManualSpawn::DestroyAllNetObjects>().Add(&*maualSpawn, &ManualSpawn::OnDestroyAll);
    server.On<ObjectPoolSpawner::ClientReturnObject>().Add(&*objectPoolSpawner, &ObjectPoolSpawner::CmdReturnObject);
    server.On<LeaveGameMessage>().Add(&*System()->Scene, &TavrinsSceneManager::UnloadClientConnectionScene);

    System()->Database->serverDataBase->InitServerDatabase();
    // The flag is raised last, after the handlers and the database call, and
    // AnnounceToNewConnection sends nothing until then.
    IsServerActive = true;
}

void TavrinsNetworkManager::OnServerRemoteConnectionState(const Connection& conn, ConnectionState state) {
    if (state == ConnectionState::Started) {
        LogInfo("[Server] IP : {0} => connect server | Player Connected : {1} | Player Logined : {2}", conn.Address(),
                ++_currentPlayers, conn.Id());
        AnnounceToNewConnection(conn).Forget();
    } else if (state == ConnectionState::Stopped) {
        LogInfo("[Server] IP : {0} => disconnect server | Player Connected : {1} | Player Logined : {2}",
                conn.Address(), --_currentPlayers, conn.Id());
        // Whatever ended the connection, its stop starts the save here. Putting the task in the
        // queue is what makes a close of the server wait for it.
        EnqueueDisconnect(UpdatePlayerDisconnected(conn, true));
    }
    // Logs a new peak, not each change. With a peak of 3, a drop to 2 and a return to 3 log
    // nothing, since 3 is not above 3; the next arrival makes 4 and is logged.
    if (_currentPlayers > _maxConnection) {
        _maxConnection = _currentPlayers;
        LogInfo("[Server] =======> Max player at {0} = {1} <=======", TavrinsSystem::GetDateTime(), _maxConnection);
    }
}

// Takes the connection by value because the coroutine goes on after its caller has returned, when
// a reference might dangle.
Task<void> TavrinsNetworkManager::AnnounceToNewConnection(Connection conn) {
    if (!IsServerActive || apiServer->CurrentAnnounceText.empty())
        co_return;
    // The client listens for announcements only once its handshake has passed.
    co_await Delay(1);
    Service<NetworkServer>().Send(conn, AnouncementMessage{apiServer->CurrentAnnounceText});
}

void TavrinsNetworkManager::EnqueueDisconnect(Task<void> task) {
    _disconnectQueue.push_back(std::move(task));
    // One loop at a time works through the queue; a loop that is already running picks up the new
    // task itself.
    if (!_isDisconnectProcressing)
        ProcessDisconnectQueue().Forget();
}

Task<void> TavrinsNetworkManager::ProcessDisconnectQueue() {
    _isDisconnectProcressing = true;
    while (!_disconnectQueue.empty()) {
        // The task leaves the queue before it is awaited, so the queue can be empty while a save
        // is still running. That is why IsDisconnectQueueEmpty tests the flag as well.
        const Task<void> save = _disconnectQueue.front();
        _disconnectQueue.pop_front();
        try {
            co_await save;
        } catch (...) {
            // A failed save is logged and the loop goes on. Were the exception to leave the loop,
            // later saves would not be awaited and the flag would stay true, so a closing server
            // would wait until the operator gave up.
            LogCurrentException("[Server] A save on leave");
        }
    }
    _isDisconnectProcressing = false;
}

void TavrinsNetworkManager::ClearDisconnectQueue() {
    _disconnectQueue.clear();
    _isDisconnectProcressing = false;
}

bool TavrinsNetworkManager::IsDisconnectQueueEmpty() const {
    return _disconnectQueue.empty() && !_isDisconnectProcressing;
}

Routine TavrinsNetworkManager::ForceUpdateDisconnectPlayer() {
    ServerStop& stop = Service<ServerStop>();
    // A close already under way saves everyone and quits.
    if (std::exchange(stop.savingEveryone, true))
        co_return;
    // Held until the coroutine ends, so that the app does not quit while the saves are still
    // awaited.
    const auto hold = App().HoldQuit();
    IsServerActive = false;
    NetworkServer& server = Service<NetworkServer>();
    // The saves are queued before the server stops, while the connections are still active and
    // pass the IsActive test.
    for (const Connection& conn : server.Connections())
        if (conn.IsActive())
            EnqueueDisconnect(UpdatePlayerDisconnected(conn, true));
    if (server.State() != ConnectionState::Stopped)
        server.Stop();
    co_await AwaitTheSaves();
    App().RequestQuit();
}

namespace {

/// "Ann: the place, the bag and the equipment; Bob: the landmarks"
std::string WhatIsSent(const ServerStop& stop) {
    std::vector<std::string> saves;
    for (const auto& [name, writes] : stop.sending) {
        std::vector<std::string> holds;
        // The count is left out of the text: two pending writes of a player's bag show as one
        // mention of the bag.
        for (const auto& [what, count] : writes)
            holds.push_back(what);
        saves.push_back(fmt::format("{}: {}", name, fmt::join(holds, ", ")));
    }
    return fmt::format("{}", fmt::join(saves, "; "));
}

}  // namespace

// The saves outlast an outage of the backend, however long; the operator hears of the wait, and may give up on it.
Task<void> TavrinsNetworkManager::AwaitTheSaves() {
    const ServerStop& stop = Service<ServerStop>();
    float told = Time().now;
    co_await Until([&] {
        if (IsDisconnectQueueEmpty() || stop.givenUp)
            return true;
        // If the wait begins at second 100, the first notice comes at about 115 and the next at
        // 130. While nothing is listed as being sent, told stays put, so an overdue notice follows
        // as soon as something is listed.
        if (Time().now - told >= SaveWaitNotice && !stop.sending.empty()) {
            told = Time().now;
            LogWarning(
                "[Server] Waiting for the backend to store the saves of {}. A stop signal now quits without "
                "them.",
                WhatIsSent(stop));
        }
        return false;
    });
    if (stop.givenUp && !stop.sending.empty())
        LogError(
            "[Server] Quit without storing the saves of {}. What these players did since it was last stored "
            "is lost.",
            WhatIsSent(stop));
}

void TavrinsNetworkManager::GiveUpOnTheSaves() {
    ServerStop& stop = Service<ServerStop>();
    // The order of the tests matters: the exchange comes last, so givenUp is set only when a close
    // is under way and saves are still awaited. A signal with nothing to give up leaves no mark,
    // and a repeated one does not log twice.
    if (!stop.savingEveryone || IsDisconnectQueueEmpty() || std::exchange(stop.givenUp, true))
        return;
    LogWarning("[Server] Stopped waiting for the backend.");
}

void TavrinsNetworkManager::KickAccountFromServer(const std::string& characterName) {
    // A name without a character leaves this without effect. Nothing is saved here; the save
    // follows when the kicked connection reaches Stopped.
    if (const auto character = Tavrin::Account::CharacterData::GetByName(characterName))
        character->connection.Kick(fmt::format(
            "[Server] Account : {} => is kicked from server. | Reason : Your character is struck in server.",
            character->account_id));
}
