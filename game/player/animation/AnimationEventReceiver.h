#pragma once

#include "engine/content/ConfiguredAction.h"
#include "game/core/Engine.h"

/// Runs the actions that its template gives to the events of `AnimationEventStateBehaviour`.
class AnimationEventReceiver : public Component {
public:
    struct AnimationEvent {
        std::string EventName;
        std::vector<ConfiguredAction> OnAnimationEvent;
        FIELDS(EventName, OnAnimationEvent)
    };

    std::vector<AnimationEvent> animEvent;
    FIELDS(animEvent)

    /// An unknown name is ignored.
    void OnAnimationEventTrigger(std::string_view eventName) const;
};
