/*
 * Gives the shared settings panel a single instance that sets itself up on start and supplies its
 * backdrop and sign-in.
 */
#pragma once

#include "game/core/Singleton.h"
#include "game/ui/client/settings/SettingsPanel.h"

/// The in-world settings window.
class SettingManager : public SingletonBase<SettingManager, SettingsPanel> {
private:
    void OnCreate() override;
    void OnStart() override { SetUp(); }
    void ShowBackdrop(bool shown) override;
    void SignInConnected(const std::string& email, const std::string& password) override;
};
