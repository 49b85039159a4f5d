/*
 * Finds the system panels among the manager's own children, starts three of them, and a frame
 * later has the main menu built and fitted to the safe area. The static password toggle has no
 * manager at hand, so it takes its two pictures from `SystemUI`, which goes through the root
 * `TavrinsSystem`. The root must therefore exist, with its `UI` set, before either is used.
 */
#include "game/core/TavrinsUIManager.h"

#include "engine/content/Registry.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/TextInput.h"
#include "engine/widgets/Toggle.h"
#include "game/account/client/menu/UINewsUpdate.h"
#include "game/core/TavrinsSystem.h"
#include "game/core/client/MainMenu_Scene_Manager.h"
#include "game/core/client/UILoading.h"
#include "game/core/client/UIMain.h"
#include "game/core/client/UIWaring.h"
#include "game/ui/client/SafeAreaManager.h"
#include "game/ui/client/settings/UISetting.h"

REGISTER_COMPONENT(TavrinsUIManager);

Task<void> TavrinsUIManager::Initialize() {
    UIMain = GetComponentInChildren<::UIMain>(Inactive::Include);
    UIWarning = GetComponentInChildren<UIWaring>(Inactive::Include);
    UILoading = GetComponentInChildren<::UILoading>(Inactive::Include);
    UISetting = GetComponentInChildren<::UISetting>(Inactive::Include);
    UINewsUpdate = GetComponentInChildren<::UINewsUpdate>(Inactive::Include);

    UISetting->Initialize();
    UILoading->Initialize();
    UINewsUpdate->Initialize();
    co_await NextFrame();
    MainMenu_Scene_Manager::Instance()->InitScene();
    AdjustCanvas();
}

void TavrinsUIManager::AdjustCanvas() {
    UIMain->safeArea->ApplySafeArea();
}

void TavrinsUIManager::TogglePassChange(Toggle& toggle, TextInput& input) {
    const Ref<TavrinsUIManager> ui = SystemUI();
    // With the toggle on, the password is readable and the eye shows `passwordOffToggle`; with it
    // off, the text is masked.
    input.password = !toggle.IsOn();
    toggle.GetComponentInChildren<Image>()->picture = toggle.IsOn() ? ui->passwordOffToggle : ui->passwordOnToggle;
}

Ref<TavrinsUIManager> SystemUI() {
    return TavrinsSystem::Instance()->UI;
}
