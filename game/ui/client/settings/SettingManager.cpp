/*
 * Fills in what SettingsPanel leaves to its owner: the backdrop goes through UI_Manager, with a
 * picture given only when it is shown, and a finished sign-up goes on to the account manager. A
 * component whose Claim fails removes itself.
 */
#include "game/ui/client/settings/SettingManager.h"

#include "engine/content/Registry.h"
#include "game/account/client/ClientAccountManager.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/ui/client/UI_Manager.h"
#include "game/ui/client/settings/UI_Setting_PopUp.h"

REGISTER_COMPONENT(SettingManager);

void SettingManager::OnCreate() {
    if (!Claim())
        DestroyComponent();
}

void SettingManager::ShowBackdrop(bool shown) {
    UI_Manager::Instance()->OnActivePanel(shown, shown ? TavrinsDataBase::Instance()->GetBgScene("Profi") : nullptr);
}

void SettingManager::SignInConnected(const std::string& email, const std::string& password) {
    ClientAccount()->OnConnectGuestAccountInGame(email, password);
}
