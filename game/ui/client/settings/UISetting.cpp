/*
 * Runs the shared set-up before applying the sound, because the volumes given to the sound layer
 * are those the widgets show by then.
 */
#include "game/ui/client/settings/UISetting.h"

#include "engine/content/Registry.h"
#include "game/account/client/ClientAccountManager.h"
#include "game/ui/client/settings/UI_Setting_PopUp.h"

REGISTER_COMPONENT(UISetting);

void UISetting::Initialize() {
    SetUp();
    ApplySound();
}

void UISetting::SignInConnected(const std::string& email, const std::string& password) {
    ClientAccount()->OnConnectGuestAccountMainMenu(email, password);
}
