/*
 * Switches scenes along two paths. Menu and lobby go through LoadAsyncSceneSingle, which loads a
 * scene and then starts its manager. The world goes through the network: the server loads it for a
 * connection, and the load events registered in Initialize lead to StartWorldOnServer or
 * StartWorldOnClient, the latter ending with a request to spawn the character. The client's path
 * is tracked in currentScene, the server's single world in serverWorld.
 */
#include "game/core/TavrinsSceneManager.h"

#include "engine/content/Registry.h"
#include "engine/content/SceneLoader.h"
#include "engine/netcode/NetworkClient.h"
#include "engine/netcode/NetworkManager.h"
#include "engine/netcode/NetworkServer.h"
#include "game/account/TavrinsAccountManager.h"
#include "game/account/client/ClientAccountManager.h"
#include "game/account/server/CharacterData.h"
#include "game/core/TavrinsDatabaseManager.h"
#include "game/core/TavrinsSystem.h"
#include "game/core/TavrinsUIManager.h"
#include "game/core/World_Scene_Manager.h"
#include "game/core/client/Lobby_Scene_Manager.h"
#include "game/core/client/MainMenu_Scene_Manager.h"
#include "game/core/client/UILoading.h"
#include "game/items/server/TavrinsChestDataBase.h"
#include "game/net/Messages.h"
#include "game/net/ObjectPoolSpawner.h"
#include "game/net/TavrinsNetworkManager.h"
#include "game/player/PlayerSpawnManager.h"
#include "game/ui/sound/BGMManager.h"
#include "game/ui/sound/TavrinsSoundManager.h"

REGISTER_COMPONENT(TavrinsSceneManager);

Task<void> TavrinsSceneManager::Initialize() {
    NetworkManager& network = Service<NetworkManager>();
    network.SceneLoadEnded.Add(this, &TavrinsSceneManager::SceneManager_OnLoadEnd);
    network.SceneLoadStarted.Add(this, &TavrinsSceneManager::SceneManager_OnLoadStart);
    // Starts from the scene that is already active, so that a switch to that same scene does
    // nothing.
    currentScene = Service<World>().ActiveScene().Name();
    co_return;
}

Task<void> TavrinsSceneManager::LoadAsyncSceneSingle(std::string scene) {
    // The name is recorded before the load begins, so a second call for the same scene returns at
    // once instead of loading it twice. It also lets the check after the load notice a later
    // switch.
    if (std::exchange(currentScene, scene) == scene)
        co_return;
    const Ref<engine::Scene> loaded = co_await LoadScene(scene);
    // A later switch has replaced it already, and starts its own scene.
    if (!loaded || currentScene != scene)
        co_return;

    if (scene == SceneNames::Lobby) {
        // Awaited before the loading screens close, so the lobby is not shown while it is still
        // being set up.
        if (const auto lobby = Lobby_Scene_Manager::Instance())
            co_await lobby->InitScene();
        System()->UI->UILoading->OnCloseLoadingScene();
        System()->UI->UILoading->OnCloseLoading();
        System()->Sound->soundBGM->CloseSound();
    } else if (scene == SceneNames::MainMenu) {
        Service<NetworkClient>().Stop();
        System()->Sound->soundBGM->Initialize();
        MainMenu_Scene_Manager::Instance()->InitScene();
    } else if (SceneNames::IsWorld(scene)) {
        if (IsClientConnected())
            LogInfo("[Client] (LoadAsyncSceneSingle) Player : {0} is connected to the world : {1}. ",
                    Service<NetworkClient>().LocalConnection().Id(), scene);
        if (IsServerRunning())
            World_Scene_Manager::Instance()->InitScene();
    }
}

// Leaves currentScene alone and starts no scene manager, since the scenes already loaded stay in
// use.
Task<void> TavrinsSceneManager::LoadAsyncSceneAdditive(std::string scene) {
    co_await LoadScene(std::move(scene), SceneMode::Additive);
}

// Only asks the server to let the player go. The loading scene opened here is closed by the lobby
// branch of LoadAsyncSceneSingle.
void TavrinsSceneManager::ClientLoadCharacterSelectScene() {
    System()->UI->UILoading->OnOpenLoadingScene();
    Service<NetworkClient>().Send(LeaveGameMessage{SceneNames::Lobby});
}

Task<void> TavrinsSceneManager::ClientLoadServerSelectScene() {
    co_await LoadAsyncSceneSingle(SceneNames::MainMenu);
    Service<NetworkClient>().Send(LeaveGameMessage{SceneNames::MainMenu});
}

void TavrinsSceneManager::SceneManager_OnLoadStart(const std::string&) {
    LogInfo("[Client] Player start load world scene.");
    if (IsClientConnected())
        System()->UI->UILoading->OnOpenLoadingScene();
}

// Other scenes are passed over because LoadAsyncSceneSingle sets them up itself. The server is
// tested first, so a program that is both server and client takes the server's path.
void TavrinsSceneManager::SceneManager_OnLoadEnd(engine::Scene& scene) {
    if (!SceneNames::IsWorld(scene.Name()))
        return;
    if (IsServerRunning())
        StartWorldOnServer(scene.Name());
    else if (IsClientConnected())
        StartWorldOnClient(scene);
}

void TavrinsSceneManager::StartWorldOnServer(const std::string& sceneName) {
    // The scene is loaded again for each entering connection, so this can be reached more than
    // once. A filled serverWorld keeps the managers, pools and chests from being set up twice.
    if (!serverWorld.empty())
        return;
    serverWorld = sceneName;
    World_Scene_Manager::Instance()->InitScene();
    System()->Network->objectPoolSpawner->InitObjects();
    System()->Database->chestDataBase->InitServer();
}

void TavrinsSceneManager::StartWorldOnClient(engine::Scene& scene) {
    System()->UI->UILoading->OnCloseLoading();
    System()->Sound->soundBGM->MenuSceneToGameScene();
    // The world did not come through LoadAsyncSceneSingle, so the name has to be recorded here.
    // Otherwise currentScene would still be "LobbyScene" after entering from the lobby, and the
    // later switch back would return without loading anything.
    currentScene = scene.Name();
    Service<World>().SetActiveScene(scene);
    World_Scene_Manager::Instance()->InitScene();

    NetworkClient& client = Service<NetworkClient>();
    const int clientId = client.LocalConnection().Id();
    const Text characterId = System()->Account->ClientAccountManager->GetLocalCharacterLobbyData()->character_id;
    // Sent after the world's manager is set up, so that the character is not requested for a world
    // that is not ready.
    client.Send(PlayerSpawnManager::SpawnMessage{clientId, characterId});
    LogInfo("[Client] (SceneManager_OnLoadEnd) Player : {0}({1}) is connected to the world : {2}.", clientId,
            characterId, currentScene);
}

// Each refusal returns without an answer to the client. The sceneName comes from outside, so
// anything but a world scene is turned down before the character is looked up.
void TavrinsSceneManager::LoadClientConnectionScene(const Connection& conn, const std::string& sceneName) {
    if (!conn.IsActive() || !SceneNames::IsWorld(sceneName))
        return;
    const auto character = Tavrin::Account::CharacterData::GetByConnection(conn.Id());
    // A character must be loaded and not on its way out, and the connection must not own an object
    // yet, which keeps one connection from entering twice.
    if (!character || character->isDisconnecting || conn.FirstObject()) {
        LogWarning("[Server] Client {} may not enter the world now.", conn.Id());
        return;
    }
    // The world's managers are singletons, so a second world could not run beside the first.
    if (!serverWorld.empty() && serverWorld != sceneName) {
        LogWarning("[Server] Client {} asked for {}, but this server runs {}.", conn.Id(), sceneName, serverWorld);
        return;
    }
    // The end of this load arrives at SceneManager_OnLoadEnd, which sets the world up the first
    // time.
    Service<NetworkServer>().LoadScene(sceneName, conn);
}

void TavrinsSceneManager::UnloadClientConnectionScene(const Connection& conn, const LeaveGameMessage& message) {
    NetworkServer& server = Service<NetworkServer>();
    server.RemoveFromScene(conn);
    const Ref<TavrinsNetworkManager> network = System()->Network;
    // The flag is true when the player leaves for the main menu and false for the lobby. The task
    // is created and queued before the despawn below, while the connection still has its player
    // object.
    network->EnqueueDisconnect(network->UpdatePlayerDisconnected(conn, message.sceneName == SceneNames::MainMenu));
    // A connection that leaves before its character has spawned has no object to remove.
    if (const Ref<NetworkObject> player = conn.FirstObject())
        server.Despawn(player->GetObject());
}

void TavrinsSceneManager::LoadServerConnectionScene(const std::string& sceneName) {
    if (!RequireServer("LoadServerConnectionScene"))
        return;
    Service<NetworkServer>().LoadScene(sceneName);
    World& world = Service<World>();
    // Only loading the Test scene takes the menu away; with any other name it stays loaded.
    if (const auto menu = world.FindScene(SceneNames::MainMenu); menu && sceneName == SceneNames::Test)
        world.UnloadScene(*menu);
}
