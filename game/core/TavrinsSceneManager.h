#pragma once

#include "engine/netcode/Connection.h"
#include "game/core/SceneNames.h"
#include "game/core/SystemElement.h"

struct LeaveGameMessage;

/// Moves the program between its scenes. A client loads the menu and the lobby itself;
/// the world is loaded once on the server, which then tells each entering client to load it.
class TavrinsSceneManager : public SystemElement {
public:
    /// The scene that the client switched to last.
    std::string currentScene;

    Task<void> Initialize();

    // On a client

    /// Replaces the loaded scenes and starts the new one; does nothing if it is the current one.
    Task<void> LoadAsyncSceneSingle(std::string scene);
    Task<void> LoadAsyncSceneAdditive(std::string scene);
    /// Leaves the world for the lobby, which loads when the server has saved and sent the account again.
    void ClientLoadCharacterSelectScene();
    Task<void> ClientLoadServerSelectScene();

    // On the server

    /// Brings a connection whose character is loaded into the world.
    void LoadClientConnectionScene(const Connection& conn, const std::string& sceneName);
    /// Takes it out again, and queues the save.
    void UnloadClientConnectionScene(const Connection& conn, const LeaveGameMessage& message);
    void LoadServerConnectionScene(const std::string& sceneName);

private:
    void SceneManager_OnLoadStart(const std::string& sceneName);
    void SceneManager_OnLoadEnd(engine::Scene& scene);
    void StartWorldOnServer(const std::string& sceneName);
    void StartWorldOnClient(engine::Scene& scene);

    /// The one world that this server runs; empty until somebody enters.
    std::string serverWorld;
};
