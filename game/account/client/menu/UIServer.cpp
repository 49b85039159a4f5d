/*
 * Fills the server list with a button for each entry this build offers and keeps the pressed one
 * in `serverSelected`, which the title screen reads when it connects. `Initialize` itself selects
 * none.
 */
#include "game/account/client/menu/UIServer.h"

#include "engine/content/Registry.h"
#include "game/core/TavrinsSystem.h"
#include "game/ui/sound/UISound.h"

REGISTER_COMPONENT(UIServer);

namespace {

/// A production build is tied to one entry.
std::vector<ServerData> Offered(const std::vector<ServerData>& all, BuildVersion kind) {
    if (kind != BuildVersion::Prod1 && kind != BuildVersion::Prod2)
        return all;
    // Prod1 takes entry 0 and Prod2 entry 1. With a single entry in the list, Prod2 therefore
    // offers nothing.
    const std::size_t index = kind == BuildVersion::Prod1 ? 0 : 1;
    return index < all.size() ? std::vector{all[index]} : std::vector<ServerData>{};
}

}  // namespace

void UIServer::Initialize() {
    useServerList = Offered(App().GetSettings().server_list.value_or(serverButtonList), TavrinsSystem::BuildVersion());
    serverDisplay->Clicked.Add(this, &UIServer::OnOpenServerList);
    closeButton->Clicked.Add(this, &UIServer::OnCloseServerList);

    for (const ServerData& entry : useServerList) {
        const Ref<Button> button = Instantiate<Button>(serverButtonPref, {.parent = serverList});
        button->GetObject().SetName(entry.name + " Server");
        button->SetCaption(entry.name);
        // Each handler captures its own copy of the entry, so it doesn't depend on the loop's
        // reference.
        button->Clicked.Add(this, [this, entry] {
            OnSelectServer(entry);
            PlayUISound(UIEnums::UniversalUI::UI_Select);
        });
    }
}

void UIServer::OnOpenServerList() {
    serverPanel->SetActive(true);
    PlayUISound(UIEnums::UniversalUI::UI_Select);
}

void UIServer::OnSelectServer(const ServerData& entry) {
    serverSelected = entry;
    serverDisplay->SetCaption(entry.name);
    OnCloseServerList();
}
