/*
 * Creates an instance for each cue up front, then starts the one whose operation name is called.
 */
#include "game/ui/sound/CreatureSound.h"

#include <algorithm>

#include "engine/base/Random.h"
#include "game/ui/sound/SFXSound.h"

void CreatureSound::InitializeSoundEvents() {
    for (Cue& cue : cues)
        cue.instance = SFXSound::Create(cue.role, *this);
}

// A pooled creature is only deactivated, and its loops must not go on without it.
void CreatureSound::OnDisable() {
    for (const Cue& cue : cues)
        cue.instance.Stop(StopMode::AllowFadeOut);
}

void CreatureSound::HitSound() {
    // An argument is needed for the sound to start: with null, `Perform` only tells whether the
    // cue exists.
    const OperationArgument none;
    Perform("HitSound", &none);
}

// True means that the name is known, even if the cue stayed silent. With `oneIn` at 4, the roll
// has to come up 0 out of four values.
bool CreatureSound::Perform(std::string_view operationName, const OperationArgument* argument) {
    const auto cue = std::ranges::find(cues, operationName, &Cue::operation);
    if (cue == cues.end())
        return false;
    if (argument && cue->instance.IsValid() && (cue->oneIn == 1 || Random().Range(0, cue->oneIn) == 0))
        cue->instance.Start();
    return true;
}
