/*
 * Declares a panel that opens to a list of servers and closes again once one is picked, leaving
 * the choice for other screens to read.
 */
#pragma once

#include "engine/base/Settings.h"
#include "engine/widgets/Widgets.h"
#include "game/core/SystemElement.h"

using ServerData = Settings::ServerEntry;

/// The main menu's server chooser.
class UIServer : public UIElements {
public:
    Ref<Canvas> serverCanvas;
    Ref<Object> serverList;
    Ref<Object> serverPanel;
    TemplatePtr serverButtonPref;
    /// The setting `server_list` replaces it.
    std::vector<ServerData> serverButtonList;
    Ref<Button> serverDisplay;
    Ref<Button> closeButton;

    FIELDS(serverCanvas, serverList, serverPanel, serverButtonPref, serverButtonList, serverDisplay, closeButton)

    /// Those that this build kind offers.
    std::vector<ServerData> useServerList;
    // Holds a copy of the last entry passed to `OnSelectServer`, and a default one until then. It
    // isn't among the `FIELDS`.
    ServerData serverSelected;

    void Initialize();
    void OnOpenServerList();
    void OnCloseServerList() { serverPanel->SetActive(false); }
    void OnSelectServer(const ServerData& entry);
};
