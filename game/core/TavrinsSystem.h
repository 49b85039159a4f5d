#pragma once

#include "game/core/Singleton.h"

class AppVersionManager;
class ServerSystemManager;
class TavrinsAccountManager;
class TavrinsAddressableManager;
class TavrinsDatabaseManager;
class TavrinsNetworkManager;
class TavrinsSceneManager;
class TavrinsSoundManager;
class TavrinsUIManager;

/// Chooses the backend's addresses, the server's port and the servers offered.
enum class BuildVersion { Dev, Prod1, Prod2 };

/// The persistent root of the program on both sides. It carries the system managers and brings them up
/// in a fixed order.
class TavrinsSystem : public SingletonPersistent<TavrinsSystem> {
public:
    Ref<TavrinsDatabaseManager> Database;
    Ref<TavrinsNetworkManager> Network;
    Ref<TavrinsSceneManager> Scene;
    Ref<TavrinsAccountManager> Account;
    Ref<TavrinsUIManager> UI;
    Ref<TavrinsSoundManager> Sound;
    Ref<TavrinsAddressableManager> Addressable;
    Ref<::AppVersionManager> AppVersionManager;
    /// Empty on a client.
    Ref<ServerSystemManager> ServerSystem;

    static bool IsServer() { return App().IsServer(); }
    static ::BuildVersion BuildVersion();
    static bool IsValidEmail(std::string_view text);
    static void OpenURL(const std::string& url);
    /// Today's date as "yyyy-MM-dd". The first call of a new day marks it in the log.
    static std::string GetDateTime();
    /// The time a minute from now, as "HH:mm".
    static std::string GetTimeForCLose();

    /// Completes when every manager is up; fails at the first that is missing or fails.
    Task<void> EnterGame();

private:
    void OnCreate() override;
    void OnStart() override;
    Task<void> StartUp();
    void FindManagers();

    std::string LastDateRecord;
};
