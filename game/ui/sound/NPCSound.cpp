/*
 * Finds the event for a speaker's voice and passes it the emotion as a number. OnStart fills the
 * table of voices and makes this component the one that Instance returns.
 */
#include "game/ui/sound/NPCSound.h"

#include "engine/content/Registry.h"

REGISTER_COMPONENT(NPCSound);

namespace {

struct LastStarted {
    Ref<NPCSound> sound;
};

}  // namespace

Ref<NPCSound> NPCSound::Instance() {
    return Service<LastStarted>().sound;
}

void NPCSound::OnStart() {
    using enum NPCEnums::NPCType;
    Service<LastStarted>().sound = this;
    if (const auto voices = Service<Resources>().Load<VoiceOverSoundRef>("NpcSoundRef"))
        npcSoundPaths = {{Girl, voices->girl},           {Boy, voices->boy},      {TeenMan, voices->teenMan},
                         {TeenWoman, voices->teenWoman}, {Man, voices->man},      {Woman, voices->woman},
                         {OldWoman, voices->oldWoman},   {OldMan, voices->oldMan}};
}

void NPCSound::NPCVoiceOver(NPCEnums::NPCType npcType, NPCEnums::NPCAction action) {
    using enum NPCEnums::NPCAction;
    // A voice that is not in the table, as when the asset was not found, gets an empty reference
    // here.
    const EventReference& voice = npcSoundPaths[npcType];
    // No voice has a wicked laugh of its own.
    const int emotion = static_cast<int>(action == EvillLaugh ? Laugh : action);
    LogInfo("{}", voice ? voice->AssetPath() : "");
    LogInfo("{}", emotion);

    const SoundInstance line = SoundInstance::Create(voice, this);
    if (!line.IsValid()) {
        LogError("Event instance is not valid.");
        return;
    }
    line.AttachTo(GetObject());
    // The number is the action's place in NPCAction: Hurt sends 0, and Laugh and EvillLaugh both
    // send 7. Reordering the enumeration changes the emotion.
    line.SetParameter("VoiceOverEmotion", static_cast<float>(emotion));
    line.Start();
    // Only the handle of the earlier line is given up, so StopCurrentPlayingSound reaches just the
    // newest line.
    std::exchange(currentSound, line).Release();
}
