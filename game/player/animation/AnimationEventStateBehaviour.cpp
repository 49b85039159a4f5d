/*
 * Queues a state's named events by time on entry, then fires them through the receiver as the
 * state's time reaches them.
 */
#include "game/player/animation/AnimationEventStateBehaviour.h"

#include "engine/animation/Animator.h"
#include "game/player/animation/AnimationEventReceiver.h"

REGISTER_STATE_BEHAVIOUR(AnimationEventStateBehaviour);

void AnimationEventStateBehaviour::OnStateEnter(Animator& animator, const StateInfo& state, int layer) {
    Receiver = animator.GetComponent<AnimationEventReceiver>();
    eventQueue.clear();
    for (const TriggerEvent& event : triggerEvents) {
        if (!eventQueue.emplace(event.TriggerTime, event.EventName).second) {
            LogError("The event {} has the trigger time of an earlier one", event.EventName);
            break;
        }
    }
    // Sets `Player`, without which IsOwner is false in the updates and nothing fires.
    PlayerStateBehaviour::OnStateEnter(animator, state, layer);
}

void AnimationEventStateBehaviour::OnStateUpdate(Animator& animator, const StateInfo& state, int layer) {
    // A looping state counts on past 1, so 2.25 becomes 0.25; the queue is still refilled only on
    // entry.
    const float reached = Repeat(state.normalizedTime, 1);
    while (IsOwner() && !eventQueue.empty() && eventQueue.begin()->first <= reached) {
        // Taken out of the queue before it fires, so one entry cannot fire it twice.
        const std::string name = eventQueue.extract(eventQueue.begin()).mapped();
        if (Receiver)
            Receiver->OnAnimationEventTrigger(name);
    }
    PlayerStateBehaviour::OnStateUpdate(animator, state, layer);
}
