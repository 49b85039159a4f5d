/*
 * Builds the menu, server and sign-in screens under the main canvas, preselects a server, adds the
 * camera and finally lets the account manager check for a signed-in account. That check comes
 * last, when the screens it may need can be reached through this manager.
 */
#include "game/core/client/MainMenu_Scene_Manager.h"

#include "engine/content/Registry.h"
#include "game/account/client/ClientAccountManager.h"
#include "game/account/client/menu/UIMenu.h"
#include "game/account/client/menu/UIServer.h"
#include "game/account/client/menu/UISignIn.h"
#include "game/core/client/UIMain.h"
#include "game/ui/client/SafeAreaManager.h"

REGISTER_COMPONENT(MainMenu_Scene_Manager);

namespace {

template <class View>
void BuildOnce(Ref<View>& screen, const TemplatePtr& original, UIMain& canvas) {
    // A screen that is already there is kept, neither copied nor initialized again.
    if (screen)
        return;
    screen = Instantiate<View>(original, {.parent = canvas.safeRec});
    screen->Initialize();
}

}  // namespace

void MainMenu_Scene_Manager::InitScene() {
    BuildOnce(UIMenu, CanvasMenu, *mainCanvas);
    BuildOnce(UIServer, CanvasServer, *mainCanvas);
    BuildOnce(UISignIn, CanvasSignIn, *mainCanvas);

    // The first server on the list is the default; `front` on an empty vector is undefined, hence
    // the test.
    if (UIServer->useServerList.empty())
        LogWarning("[UI] UIServer or serverButtonList is not initialized correctly for OnSelectServer.");
    else
        UIServer->OnSelectServer(UIServer->useServerList.front());

    Instantiate(Camera);
    mainCanvas->safeArea->ApplySafeArea();
    if (const Ref<ClientAccountManager> account = ClientAccount())
        account->CheckSignInAccount();
}
