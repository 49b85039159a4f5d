/*
 * Wires the title screen and decides what a tap on it does. Without an account it opens the
 * sign-in screen, with an account that has no token it explains why it can't connect, and
 * otherwise it starts the network client with the address chosen in the server list.
 */
#include "game/account/client/menu/UIMenu.h"

#include "engine/content/Registry.h"
#include "engine/netcode/NetworkClient.h"
#include "game/account/client/ClientAccountManager.h"
#include "game/account/client/menu/UINewsUpdate.h"
#include "game/account/client/menu/UIServer.h"
#include "game/account/client/menu/UISignIn.h"
#include "game/core/TavrinsUIManager.h"
#include "game/core/client/MainMenu_Scene_Manager.h"
#include "game/core/client/UIWaring.h"
#include "game/net/AppVersionManager.h"
#include "game/ui/client/settings/UISetting.h"
#include "game/ui/sound/UISound.h"

REGISTER_COMPONENT(UIMenu);

void UIMenu::Initialize() {
    settingButton->Clicked.Add(this, [this] { UI()->UISetting->OpenSetting(); });
    screenButton->Clicked.Add(this, &UIMenu::OnStartGame);
    signOutButton->Clicked.Add(this, [] {
        // `OnCheckGuest` is handed over as the dialog's action, so the button alone doesn't sign
        // out.
        SystemWarning()->OnDoubleInteractWarning("Sign Out", "Do you want to sign out?",
                                                 [] { ClientAccount()->OnCheckGuest(); });
    });
    FadeTo(startText, 0, startTestDuration).SetEase(Ease::Linear).SetLoops(Tween::Forever, true);
    version->text = "Version " + AppVersionManager::GameVersion();
}

void UIMenu::OnStartGame() {
    const Ref<ClientAccountManager> client = ClientAccount();
    NetworkClient& network = Service<NetworkClient>();
    // Only a stopped client may start, so a second tap while it is connecting or connected does
    // nothing, not even a sound.
    if (!client || network.State() != ConnectionState::Stopped)
        return;

    const Ref<MainMenu_Scene_Manager> menu = MainMenu_Scene_Manager::Instance();
    // The account has to be tested before its token, because it is null until someone has signed
    // in.
    if (!client->accountScriptable)
        menu->UISignIn->OnOpenSignIn();
    else if (client->accountScriptable->token.empty())
        SystemWarning()->OnOpenNotice(
            "This sign-in cannot reach the realm. Sign out, then play as a guest or by e-mail.");
    else
        network.Start(menu->UIServer->serverSelected.ip, menu->UIServer->serverSelected.port);
    PlayUISound(UIEnums::UniversalUI::UI_Select);
}

void UIMenu::OpenNews() {
    UI()->UINewsUpdate->OnOpen();
}

void UIMenu::ShowSignedIn(bool signedIn) {
    startText->text = signedIn ? "Tap to start" : "Tap to SignIn";
    signOutButton->SetActive(signedIn);
}

void UIMenu::ShowTitle(bool shown) {
    startText->SetActive(shown);
    logo->SetActive(shown);
    buttonList->SetActive(shown);
}
