/*
 * Looks up an animation event by name and runs the actions configured for it.
 */
#include "game/player/animation/AnimationEventReceiver.h"

#include <algorithm>

#include "engine/content/Registry.h"

REGISTER_COMPONENT(AnimationEventReceiver);

void AnimationEventReceiver::OnAnimationEventTrigger(std::string_view eventName) const {
    // Where entries share a name, only the first one's actions run.
    const auto found = std::ranges::find(animEvent, eventName, &AnimationEvent::EventName);
    if (found == animEvent.end())
        return;
    for (const ConfiguredAction& action : found->OnAnimationEvent)
        action.Invoke();
}
