/*
 * Turns a character's gaze to the local player who is inside its trigger, and shows its remarks as
 * bubbles. The trigger methods choose whom to watch, Update moves the target and eases the weight,
 * and LateUpdate hands both to the animator.
 */
#include "game/creatures/client/ambient/NPC_IKManager.h"

#include "engine/animation/Animator.h"
#include "engine/base/Random.h"
#include "engine/content/Registry.h"
#include "engine/physics/Collider.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/creatures/client/ambient/InteractChatBubble.h"

REGISTER_COMPONENT(NPC_IKManager);

namespace {

constexpr float FadeTime = 2.5f;
constexpr float EaseRate = 2.5f;
constexpr float WidestGlance = 80;

}  // namespace

void NPC_IKManager::OnCreate() {
    _animator = GetComponent<Animator>();
}

void NPC_IKManager::Update() {
    if (_activePlayerLooking && _playerCharacter) {
        _objTarget->SetPosition(_playerCharacter->Position());
        const bool inFront = Angle(GetObject().Forward(), _objTarget->Position() - Position()) < WidestGlance;
        // Each frame closes a share of the remaining gap: at 0.02 seconds a frame that is 5 per
        // cent, so a weight of 0 becomes 0.05 on the way to 1.
        _lookWeight = Lerp(_lookWeight, inFront ? 1.0f : 0.0f, Time().delta * EaseRate);
    } else if (_lookWeight > 0) {
        // While the gaze fades, the target stays where it was last, so the head does not swing
        // towards the origin before the weight is gone.
        return;
    } else {
        _objTarget->SetPosition(Vec3(0));
    }
    _objPivot->LookAt(_objTarget->Position());
}

void NPC_IKManager::LateUpdate() {
    _animator->SetLookAtWeight(_lookWeight);
    if (_ikActive && _objTarget)
        _animator->SetLookAtPosition(_objTarget->Position());
}

void NPC_IKManager::OnTriggerEnter(Collider& other) {
    if (!IsLocalPlayer(other))
        return;
    _playerCharacter = other.GetObject().FindDescendant("LookAt");
    Watch(true);
}

void NPC_IKManager::OnTriggerExit(Collider& other) {
    if (IsLocalPlayer(other))
        Watch(false);
}

void NPC_IKManager::Watch(bool watching) {
    _activePlayerLooking = watching;
    // The earlier fade is stopped first, or two of them would write the weight in turn.
    fade.Stop();
    if (IsActiveAndEnabled())
        fade = ChangeLookWeight(0, FadeTime);
}

Routine NPC_IKManager::ChangeLookWeight(float target, float duration) {
    const float start = _lookWeight;
    for (float elapsed = 0; elapsed < duration; elapsed += Time().delta) {
        _lookWeight = Lerp(start, target, elapsed / duration);
        co_await NextFrame();
    }
    // The loop ends just short of the target. Setting it exactly matters, since Update waits for a
    // weight that is no longer above 0 before it resets the target.
    _lookWeight = target;
}

void NPC_IKManager::RandomDialog(const std::vector<std::string>& dialogues) {
    // An empty list has no index to draw, so it is turned away before the random pick.
    if (dialogues.empty())
        return LogWarning("The dialog list is empty!");
    InteractChatBubble::Create(GetObject(), {0, 2, 0}, dialogues[Random().Range(0, int(dialogues.size()))]);
}
