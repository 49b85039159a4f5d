#pragma once

#include <map>

#include "game/player/animation/PlayerStateBehaviour.h"

class AnimationEventReceiver;

struct TriggerEvent {
    std::string EventName;
    /// The state's normalised time, 0 to 1.
    float TriggerTime = 0;
    FIELDS(EventName, TriggerTime)
};

/// Fires named events on the owner at chosen moments of its state, each once for each entry.
class AnimationEventStateBehaviour : public PlayerStateBehaviour {
public:
    std::vector<TriggerEvent> triggerEvents;
    FIELDS(triggerEvents)

    void OnStateEnter(Animator& animator, const StateInfo& state, int layer) override;
    void OnStateUpdate(Animator& animator, const StateInfo& state, int layer) override;

private:
    Ref<AnimationEventReceiver> Receiver;
    /// The names still to fire, by time.
    std::map<float, std::string> eventQueue;
};
