#pragma once

#include "game/core/Engine.h"

class UI_Setting_PopUp;

/// A member's name is its key in the stored preferences.
enum class GraphicType { Resolution, MSAA, FPS, ALL };
enum class AudioType { Master, SFX, Music };
enum class SettingState { General, Graphic, Sound };

/// What the main menu's settings panel and the in-world one share: the tabs, and the graphics and sound
/// preferences, which it stores and applies as they are changed.
class SettingsPanel : public Component {
public:
    Ref<UI_Setting_PopUp> view;
    FIELDS(view)

    void OpenSetting();
    void CloseSetting();
    void OnOpenGeneralPanel() { OpenTab(SettingState::General); }
    void OnOpenGraphicPanel() { OpenTab(SettingState::Graphic); }
    void OnOpenSoundPanel() { OpenTab(SettingState::Sound); }

    void OnClickIncreaseGarphic(GraphicType type) { StepGraphic(type, 1); }
    void OnClickDecreaseGarphic(GraphicType type) { StepGraphic(type, -1); }
    void OnClickIncreaseAudio(AudioType type) { StepVolume(type, 1); }
    void OnClickDecreaseAudio(AudioType type) { StepVolume(type, -1); }
    void OnMute();

protected:
    /// Wires the widgets, applies the stored graphics and shows the stored sound settings.
    void SetUp();
    /// Gives the sound layer the volumes on show and the stored mute state.
    void ApplySound();

    virtual void ShowBackdrop(bool shown) = 0;
    /// Signs in with the account that a guest has just made.
    virtual void SignInConnected(const std::string& email, const std::string& password) = 0;

private:
    void WireWidgets();
    void OpenTab(SettingState tab);

    void StepGraphic(GraphicType type, int step);
    void OnEditAllGraphic();
    void OnEditWithType(GraphicType type, int level);
    void ShowGraphics();

    void OnEditAllSound();
    void OnEditVolume(AudioType type);
    void StepVolume(AudioType type, int step);
    void ShowMute();

    /// The volumes last taken while sounding, by `AudioType`.
    float heldVolumes[3] = {1, 1, 1};
};
