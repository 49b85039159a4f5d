/*
 * Runs the start-up of the persistent root and offers a few helpers for dates, addresses and
 * links. OnCreate claims the single instance and picks the backend's addresses; OnStart then
 * launches the chain that finds the managers, creates sound and UI, and initializes each in turn.
 * The server's own system is added only when that chain has finished. Other classes reach the
 * managers through the references filled here, which are empty until then.
 */
#include "game/core/TavrinsSystem.h"

#include <regex>

#include "engine/base/Browser.h"
#include "engine/base/DateTime.h"
#include "engine/base/Settings.h"
#include "engine/content/Registry.h"
#include "game/account/TavrinsAccountManager.h"
#include "game/backend/APIController.h"
#include "game/core/TavrinsAddressableManager.h"
#include "game/core/TavrinsDatabaseManager.h"
#include "game/core/TavrinsSceneManager.h"
#include "game/core/TavrinsUIManager.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/net/AppVersionManager.h"
#include "game/net/TavrinsNetworkManager.h"
#include "game/ui/sound/TavrinsSoundManager.h"

REGISTER_COMPONENT(TavrinsSystem);
REGISTER_COMPONENT(TavrinsAddressableManager);

::BuildVersion TavrinsSystem::BuildVersion() {
    // The leading colons name the enum, because inside the class BuildVersion means this function.
    return static_cast<::BuildVersion>(App().GetSettings().build_kind);
}

bool TavrinsSystem::IsValidEmail(std::string_view text) {
    // The matcher recurses once for each character, and no real address is longer.
    constexpr std::size_t LongestAddress = 320;
    static const std::regex address(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)");
    // The length is tested first, so longer text never reaches the matcher.
    return text.size() <= LongestAddress && std::regex_match(text.begin(), text.end(), address);
}

void TavrinsSystem::OpenURL(const std::string& url) {
    OpenInBrowser(url);
    LogInfo("[Web] Opening URL: {}", url);
}

std::string TavrinsSystem::GetDateTime() {
    std::string today = DateTime::Now().Date();
    // The exchange stores today's date and returns the previous one, so the new day is logged
    // once, by the first call after the date changes.
    if (std::exchange(Instance()->LastDateRecord, today) != today)
        LogInfo("[Server] =======> NEW DAY : {} <=======", today);
    return today;
}

// Gives the time one minute from now as hours and minutes. At 23:59 it returns "00:00".
std::string TavrinsSystem::GetTimeForCLose() {
    const DateTime close = DateTime::Local(App().WallTime() + std::chrono::minutes(1));
    return fmt::format("{:02}:{:02}", close.hour, close.minute);
}

void TavrinsSystem::OnCreate() {
    SingletonPersistent::OnCreate();
    // Set here so that the first GetDateTime of the same day does not log a new day.
    LastDateRecord = DateTime::Now().Date();
    APIController::ChooseBaseUrls(static_cast<int>(BuildVersion()));
}

void TavrinsSystem::OnStart() {
    StartUp().Forget();
}

Task<void> TavrinsSystem::StartUp() {
    // The server's system is created after this, so it can count on the managers being
    // initialized. On a client ServerSystem stays empty.
    co_await EnterGame();
    if (IsServer()) {
        ServerSystem = AddComponent<ServerSystemManager>();
        ServerSystem->Initialized();
    }
}

// The first two must sit on the root object itself, while the others may also lie among its
// children. Sound and UI are not looked for, because EnterGame creates them afterwards.
void TavrinsSystem::FindManagers() {
    AppVersionManager = GetComponent<::AppVersionManager>();
    Addressable = GetComponent<TavrinsAddressableManager>();
    Database = GetComponentInChildren<TavrinsDatabaseManager>();
    Network = GetComponentInChildren<TavrinsNetworkManager>();
    Scene = GetComponentInChildren<TavrinsSceneManager>();
    Account = GetComponentInChildren<TavrinsAccountManager>();
    if (AppVersionManager && Addressable && Database && Network && Scene && Account)
        return;
    LogError("[System] One or more managers were not found on the root object or among its children.");
    // Ends EnterGame before it uses a missing manager.
    throw std::runtime_error("Missing required Managers for initialization.");
}

// The order matters. The scene manager's load handlers use sound and UI, so those come first, and
// the handlers are registered before the network starts its own set-up. Each step is awaited, so
// none begins before the one ahead of it is done.
Task<void> TavrinsSystem::EnterGame() {
    FindManagers();
    Sound = Instantiate<TavrinsSoundManager>("Manager/SoundManager", {.parent = GetObject()});
    UI = Instantiate<TavrinsUIManager>("Manager/UIManager", {.parent = GetObject()});

    co_await Sound->Initialize();
    co_await UI->Initialize();
    Addressable->Initialize();
    co_await AppVersionManager->Initialized();
    co_await Database->Initialize();
    co_await Scene->Initialize();
    co_await Account->Initialize();
    co_await Network->Initialize();
}
