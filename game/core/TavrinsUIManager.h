#pragma once

#include "engine/render/Texture.h"
#include "game/core/SystemElement.h"

namespace engine {
class TextInput;
class Toggle;
}  // namespace engine

class UILoading;
class UIMain;
class UINewsUpdate;
class UISetting;
class UIWaring;

/// Owns the system panels that outlive scenes, and builds the main menu at start-up.
class TavrinsUIManager : public SystemElement {
public:
    Ref<::UIMain> UIMain;
    Ref<UIWaring> UIWarning;
    Ref<::UILoading> UILoading;
    Ref<::UISetting> UISetting;
    Ref<::UINewsUpdate> UINewsUpdate;

    TexturePtr passwordOnToggle;
    TexturePtr passwordOffToggle;
    FIELDS(passwordOnToggle, passwordOffToggle)

    Task<void> Initialize();
    void AdjustCanvas();
    /// Shows or masks a password field by its eye toggle.
    static void TogglePassChange(Toggle& toggle, TextInput& input);
};

/// The running root's interface manager.
Ref<TavrinsUIManager> SystemUI();
