/*
 * Checks that the parts of the sound layer are in place, then prepares the interface sounds.
 */
#include "game/ui/sound/TavrinsSoundManager.h"

#include "engine/content/Registry.h"
#include "game/core/TavrinsSystem.h"
#include "game/ui/sound/AudioSettings.h"
#include "game/ui/sound/BGMManager.h"
#include "game/ui/sound/CutSceneSound.h"
#include "game/ui/sound/SFXSound.h"
#include "game/ui/sound/UISound.h"

REGISTER_COMPONENT(TavrinsSoundManager);

Task<void> TavrinsSoundManager::Initialize() {
    // SFXSound::Create and PlayUISound follow these references without a check of their own, so a
    // missing one has to end start-up here.
    if (!soundBGM || !soundUI || !soundSetting || !sfxSound || !cutsceneSound) {
        LogError("[System] One or more sound components were not found on this object.");
        throw std::runtime_error("Missing required sound components for initialization.");
    }
    co_await soundUI->Initialize();
}

Ref<TavrinsSoundManager> SystemSound() {
    const Ref<TavrinsSystem> system = TavrinsSystem::Instance();
    return system ? system->Sound : nullptr;
}
