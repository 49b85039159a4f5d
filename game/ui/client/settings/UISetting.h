#pragma once

#include "game/ui/client/settings/SettingsPanel.h"

/// The main menu's settings panel. It lasts for the whole run, and applies the stored preferences at start-up.
class UISetting : public SettingsPanel {
public:
    Ref<Object> BlackDrop_Panel;
    FIELDS_WITH_BASE(SettingsPanel, BlackDrop_Panel)

    void Initialize();

private:
    void ShowBackdrop(bool shown) override { BlackDrop_Panel->SetActive(shown); }
    void SignInConnected(const std::string& email, const std::string& password) override;
};
