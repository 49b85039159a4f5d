/*
 * Keeps the settings widgets, the stored preferences and the running engine in step. SetUp wires
 * the widgets, applies the stored graphics and shows the stored volumes; the volumes reach the
 * sound system through ApplySound or OnEditVolume. A step on a graphics row stores the new level,
 * applies it and then rewrites the labels. Two preferences steer the rest: Custom chooses between
 * the preset and separate levels, and Mute holds back volume changes.
 */
#include "game/ui/client/settings/SettingsPanel.h"

#include <algorithm>

#include "engine/base/Preferences.h"
#include "engine/render/Screen.h"
#include "game/ui/client/settings/GuestConnectPanel.h"
#include "game/ui/client/settings/UI_Setting_PopUp.h"
#include "game/ui/sound/AudioSettings.h"
#include "game/ui/sound/TavrinsSoundManager.h"
#include "game/ui/sound/UISound.h"

namespace {

using enum UIEnums::UniversalUI;

Preferences& Stored() {
    return Service<Preferences>();
}

bool IsCustom() {
    return Stored().GetInt("Custom") == 1;
}

bool IsMuted() {
    return Stored().GetInt("Mute") == 1;
}

const char* LevelText(int level) {
    return level == 3 ? "Hight" : level == 2 ? "Medium" : "Low";
}

/// Whole tenths. The nudge keeps a value reached in steps of 0.1 from reading one too low.
std::string VolumeText(float volume) {
    // A volume of 0.6999999 gives 6.999999, which the nudge takes to 7.000999, and so it reads 7.
    return std::to_string(FloorToInt(volume * 10 + 0.001f));
}

template <class Array, class Key>
auto& At(Array& array, Key key) {
    // The enum's values serve as indices, so they must run from 0 in the order of the array.
    return array[static_cast<int>(key)];
}

}  // namespace

void SettingsPanel::SetUp() {
    WireWidgets();
    OnEditAllGraphic();
    OnEditAllSound();
}

void SettingsPanel::WireWidgets() {
    view->connect->InitConnectAccountPanel();
    view->connect->SignedUp.Add(this, &SettingsPanel::SignInConnected);
    for (const GraphicType type : EnumValues<GraphicType>()) {
        At(view->graphics, type).increase->Clicked.Add(this, [this, type] { OnClickIncreaseGarphic(type); });
        At(view->graphics, type).decrease->Clicked.Add(this, [this, type] { OnClickDecreaseGarphic(type); });
    }
    for (const AudioType type : EnumValues<AudioType>()) {
        const UI_Setting_PopUp::Stepper& row = At(view->volumes, type);
        row.slider->Changed.Add(this, [this, type](float) { OnEditVolume(type); });
        row.increase->Clicked.Add(this, [this, type] { OnClickIncreaseAudio(type); });
        row.decrease->Clicked.Add(this, [this, type] { OnClickDecreaseAudio(type); });
    }
    for (const SettingState tab : EnumValues<SettingState>())
        At(view->tabs, tab).button->Clicked.Add(this, [this, tab] { OpenTab(tab); });
    view->Mute_BTN->Clicked.Add(this, &SettingsPanel::OnMute);
    view->Close_BTN->Clicked.Add(this, &SettingsPanel::CloseSetting);
}

void SettingsPanel::OpenSetting() {
    // The other panel may have changed the preferences since this one last showed them.
    ShowGraphics();
    OnEditAllSound();
    ShowBackdrop(true);
    view->Setting_Panel->SetActive(true);
    OnOpenGeneralPanel();
}

void SettingsPanel::CloseSetting() {
    PlayUISound(UI_Select);
    ShowBackdrop(false);
    view->Setting_Panel->SetActive(false);
}

void SettingsPanel::OpenTab(SettingState tab) {
    for (const SettingState each : EnumValues<SettingState>()) {
        const auto& [button, content] = At(view->tabs, each);
        const bool selected = each == tab;
        button->GetComponent<Image>()->picture = selected ? view->SelectBTN : view->DefaultBTN;
        button->GetComponentInChildren<Label>()->color = selected ? Color::White : Color::FromBytes(188, 154, 146);
        content->SetActive(selected);
    }
    PlayUISound(UI_Select);
    if (tab == SettingState::General)
        view->connect->InitGeneralSystem();
}

void SettingsPanel::StepGraphic(GraphicType type, int step) {
    const int level = Stored().GetInt(EnumName(type));
    // Frame rate has two levels, the others three; stepping down ends at 1.
    const int last = step < 0 ? 1 : type == GraphicType::FPS ? 2 : 3;
    // The preset may always be pressed, since that also ends custom mode.
    if (type != GraphicType::ALL && level == last)
        return;

    // The inner clamp bounds a stored level that is out of range: 9 becomes 4, and a step down
    // gives 3. A preset already at 3 stays there when stepped up.
    const int stepped = std::clamp(std::clamp(level, 0, 4) + step, 1, 3);
    // Custom and the level are stored before OnEditWithType, since for the preset that leads to
    // OnEditAllGraphic, which reads both back.
    Stored().SetInt("Custom", type != GraphicType::ALL);
    Stored().SetInt(EnumName(type), stepped);
    OnEditWithType(type, stepped);
    ShowGraphics();
    PlayUISound(UI_Select);
}

void SettingsPanel::OnEditAllGraphic() {
    // Without a stored preset, medium is taken; it is written back at the end, because
    // ShowGraphics reads it without a default.
    const int preset = Stored().GetInt("ALL", 2);
    // ALL is left out of the list, or OnEditWithType would call back into this method without end.
    for (const GraphicType type : {GraphicType::Resolution, GraphicType::MSAA, GraphicType::FPS}) {
        const std::string key = EnumName(type);
        // Three presets are fitted to two frame rates: 3 gives level 2 and so 45, while 2 and 1
        // both give level 1 and so 30.
        const int presetLevel = type == GraphicType::FPS && (preset == 2 || preset == 3) ? preset - 1 : preset;
        const int level = IsCustom() ? Stored().GetInt(key, 1) : presetLevel;
        OnEditWithType(type, level);
        if (Stored().GetInt(key) != preset)
            Stored().SetInt(key, level);
    }
    Stored().SetInt("ALL", preset);
}

void SettingsPanel::OnEditWithType(GraphicType type, int level) {
    switch (type) {
    case GraphicType::Resolution:
        Service<Screen>().renderScale = level == 1 ? 0.5f : level == 3 ? 0.7f : 0.6f;
        break;
    case GraphicType::MSAA:
        Service<Screen>().multisampling = level == 3 ? 8 : level == 2 ? 4 : 2;
        break;
    case GraphicType::FPS:
        App().targetFrameRate = level == 2 ? 45 : 30;
        break;
    case GraphicType::ALL:
        OnEditAllGraphic();
        break;
    }
}

void SettingsPanel::ShowGraphics() {
    const auto text = [&](GraphicType type) -> std::string& { return At(view->graphics, type).text->text; };
    text(GraphicType::Resolution) = LevelText(Stored().GetInt("Resolution"));
    // Samples and frame rate are read from what is in effect, so the levels have to be applied
    // before the labels are written.
    text(GraphicType::MSAA) = fmt::format("{}x", Service<Screen>().multisampling);
    text(GraphicType::FPS) = std::to_string(App().targetFrameRate);
    text(GraphicType::ALL) = IsCustom() ? "Custom" : LevelText(Stored().GetInt("ALL"));
}

void SettingsPanel::OnEditAllSound() {
    for (const AudioType type : EnumValues<AudioType>()) {
        const UI_Setting_PopUp::Stepper& row = At(view->volumes, type);
        // Set silently, so that showing a stored volume does not run OnEditVolume and store it
        // again.
        row.slider->SetValueSilently(Stored().GetFloat(EnumName(type), 1));
        row.text->text = VolumeText(row.slider->Value());
    }
    ShowMute();
}

void SettingsPanel::ApplySound() {
    AudioSettings& audio = *SystemSound()->soundSetting;
    if (IsMuted())
        return audio.Mute();
    // The values come from the sliders, so OnEditAllSound must have filled them by now; otherwise
    // OnEditVolume would store the sliders' own values over the preferences.
    audio.UnMute(At(view->volumes, AudioType::Master).slider->Value());
    for (const AudioType type : EnumValues<AudioType>())
        OnEditVolume(type);
}

void SettingsPanel::OnEditVolume(AudioType type) {
    // Indexed by AudioType, so the order here has to follow that enum.
    constexpr std::array Setters{&AudioSettings::SetMasterVolume, &AudioSettings::SetSFXVolume,
                                 &AudioSettings::SetMusicVolume};
    const UI_Setting_PopUp::Stepper& row = At(view->volumes, type);
    float& held = At(heldVolumes, type);
    // While muted, the slider's value is neither applied nor stored, and the text is written from
    // the held one.
    if (!IsMuted()) {
        held = row.slider->Value();
        (*SystemSound()->soundSetting.*At(Setters, type))(held);
        Stored().SetFloat(EnumName(type), held);
    }
    row.text->text = VolumeText(held);
}

void SettingsPanel::StepVolume(AudioType type, int step) {
    PlayUISound(UI_Select);
    const UI_Setting_PopUp::Stepper& row = At(view->volumes, type);
    row.slider->SetValue(row.slider->Value() + 0.1f * static_cast<float>(step));
    row.text->text = VolumeText(row.slider->Value());
}

void SettingsPanel::OnMute() {
    PlayUISound(UI_Select);
    const bool wasMuted = IsMuted();
    // Stored before ShowMute, which reads the preference to choose its picture; `wasMuted` keeps
    // the earlier state for the choice below.
    Stored().SetInt("Mute", !wasMuted);
    // Only the master group comes back: a slider moved while muted was not taken, and still is not.
    AudioSettings& audio = *SystemSound()->soundSetting;
    if (wasMuted)
        audio.UnMute(At(view->volumes, AudioType::Master).slider->Value());
    else
        audio.Mute();
    ShowMute();
}

void SettingsPanel::ShowMute() {
    view->Mute_IMG->picture = IsMuted() ? view->Mute : view->UnMute;
}
