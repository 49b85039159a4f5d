#pragma once

#include "engine/audio/SoundInstance.h"
#include "game/ui/sound/SoundEventReference.h"

namespace NPCEnums {

enum class NPCType { Girl, Boy, TeenMan, TeenWoman, Man, Woman, OldWoman, OldMan };
enum class NPCAction {
    Hurt,
    Angry_Aargh,
    Ahhaa,
    Happy,
    Hey,
    Hi,
    Hmmm,
    Laugh,
    No,
    Sad,
    Thank,
    Yes,
    Scream,
    Shout,
    EvillLaugh
};

}  // namespace NPCEnums

/// Plays a townsperson's wordless voice line, by voice and emotion.
class NPCSound : public Component {
public:
    /// The one that started last.
    static Ref<NPCSound> Instance();

    /// An earlier line plays on.
    void NPCVoiceOver(NPCEnums::NPCType npcType, NPCEnums::NPCAction action);
    void StopCurrentPlayingSound() { currentSound.Stop(StopMode::Immediate); }

private:
    void OnStart() override;

    std::map<NPCEnums::NPCType, EventReference> npcSoundPaths;
    SoundInstance currentSound;
};
