#include "game/player/animation/PlayerStateBehaviour.h"

#include "engine/animation/Animator.h"
#include "game/player/PlayerComponents.h"

bool PlayerStateBehaviour::IsOwner() const {
    return Player && Player->IsOwner();
}

void PlayerStateBehaviour::OnStateEnter(Animator& animator, const StateInfo& state, int) {
    Player = animator.GetComponent<PlayerComponents>();
    if (IsOwner())
        OnOwnerEnter(state);
}

void PlayerStateBehaviour::OnStateUpdate(Animator&, const StateInfo& state, int) {
    // A player does not change hands, so elsewhere nothing will happen until the state is entered again.
    if (IsOwner())
        OnOwnerUpdate(state);
    else
        SkipUpdates();
}

void PlayerStateBehaviour::OnStateExit(Animator&, const StateInfo& state, int) {
    if (IsOwner())
        OnOwnerExit(state);
}
