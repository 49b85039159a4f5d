/*
 * Plays interface sounds by name, one at a time. Initialize copies the events out of their asset,
 * and until then requests are dropped in silence. PlayUISound is the way in for other code and
 * does nothing while there is no sound manager.
 */
#include "game/ui/sound/UISound.h"

#include "engine/content/Registry.h"
#include "game/ui/sound/TavrinsSoundManager.h"
#include "game/ui/sound/UISoundRef.h"

REGISTER_COMPONENT(UISound);

namespace {

/// The names that end a loop, with the loop of each.
const std::map<std::string, std::string> LoopEnds{{"UI_Dialouge_Text_End", "UI_Dialouge_Text_Loop"},
                                                  {"Zoom_End", "Zoom_Loop"}};

}  // namespace

Task<void> UISound::Initialize() {
    if (App().IsServer())
        co_return;
    InitializeSoundEvents();
    co_await NextFrame();
}

void UISound::InitializeSoundEvents() {
    const auto references = Service<Resources>().Find<UISoundRef>("UISoundRef");
    if (!references) {
        LogError(
            "[System] UISoundRef not found in Resources at 'UISoundRef'. Please check the path and resource type.");
        throw std::runtime_error("Failed to load UISoundRef.");
    }
    soundEvents = references->events;
    // Replaces whatever the asset has under the ending name, so loop and ending share one event.
    for (const auto& [end, loop] : LoopEnds)
        soundEvents[end] = soundEvents[loop];
}

void UISound::UISoundPlayer(const std::string& name) {
    if (soundEvents.empty())  // On a server, and before start-up.
        return;
    const auto found = soundEvents.find(name);
    if (found == soundEvents.end()) {
        LogError("There is no interface sound \"{}\".", name);
        return;
    }

    // Reached only with a known name, so a wrong one leaves the current sound playing.
    currentSound.Stop(StopMode::Immediate);
    currentSound.Release();
    currentSound = SoundInstance::Create(found->second, this);
    if (!currentSound.IsValid()) {
        LogError("Event instance is not valid.");
        return;
    }
    currentSound.AttachTo(GetObject());
    // For "Zoom_End" the running loop has just been stopped, and its event starts anew with this
    // parameter at 1.
    if (LoopEnds.contains(name))
        currentSound.SetParameter("FromLoopTo_Impact", 1);
    currentSound.Start();
}

void PlayUISound(const std::string& name) {
    if (const Ref<TavrinsSoundManager> sound = SystemSound())
        sound->soundUI->UISoundPlayer(name);
}
