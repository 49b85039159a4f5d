/*
 * Gives a player's owner the party controls. A finger held still over the world becomes a ray that
 * looks for a player outside the party and opens the invitation prompt. Creating, joining and
 * leaving are calls to the server, where PartyManager decides. Its answer comes back through
 * UpdatePartyClientRpc, which replaces cachedParties and updates the panel.
 */
#include "game/social/PlayerPartyController.h"

#include "engine/base/Crypto.h"
#include "engine/content/Registry.h"
#include "engine/input/Input.h"
#include "engine/netcode/NetworkClient.h"
#include "engine/netcode/RemoteCallBody.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/widgets/Interface.h"
#include "game/player/PlayerComponents.h"
#include "game/player/client/input/TouchLookArea.h"
#include "game/social/client/PartyMainUI.h"

REGISTER_COMPONENT(PlayerPartyController);

namespace {

/// A finger that moves more pixels than this at once is dragging.
constexpr float LongestStillMove = 10;
constexpr float InvitationReach = 15;

}  // namespace

void PlayerPartyController::OnCreate() {
    playerComponents = GetComponent<PlayerComponents>();
}

void PlayerPartyController::OnStartOwner() {
    Input& input = Service<Input>();
    // A second finger is ignored while a press is being watched, so holdFinger keeps naming the
    // finger that started it.
    input.FingerDown.Add(this, [this](const Touch& finger) {
        if (IsEnabled() && !press.IsRunning() && TouchLookArea::IsOverWorld(finger.position))
            press = WatchPress(finger);
    });
    // The limit applies to each move event, not to the whole path: two moves of 6 pixels leave the
    // press running, while one of 12 ends it.
    input.FingerMove.Add(this, [this](const Touch& finger) {
        if (finger.id == holdFinger && Length(finger.delta) > LongestStillMove)
            press.Stop();
    });
    input.FingerUp.Add(this, [this](const Touch& finger) {
        if (finger.id == holdFinger)
            press.Stop();
    });
    Service<NetworkClient>().StateChanged.Add(this, [this](ConnectionState state) {
        if (state == ConnectionState::Stopping)
            OwnerLeaveParty();
    });
}

Routine PlayerPartyController::WatchPress(Touch finger) {
    holdFinger = finger.id;
    co_await Delay(holdThreshold);
    // Small moves may have shifted the finger during the wait, so the ray starts from where it is
    // now, not from where it went down.
    const auto& touches = Service<Input>().Touches();
    if (const auto held = std::ranges::find(touches, holdFinger, &Touch::id); held != touches.end())
        CheckforPartyInvitation(held->position);
}

void PlayerPartyController::CheckforPartyInvitation(Vec2 screenPosition) {
    const Ref<Camera> camera = Camera::Main();
    const Ref<PartyMainUI> panel = PartyMainUI::Instance();
    if (!camera || !panel)
        return;
    const Camera::Ray ray = camera->ScreenToRay(screenPosition);
    for (const RaycastHit& hit :
         Physics::RaycastAll(ray.origin, ray.direction, InvitationReach, Layers::Mask({"Player"}))) {
        const auto other = hit.collider->GetComponentInParents<PlayerComponents>();
        // A hit that cannot be invited is skipped and does not end the search, so the player's own
        // body or a party member on the ray does not hide someone else.
        if (hit.collider->GetObject().Tag() != "PlayerBody" || !other || other == playerComponents ||
            cachedParties->Lists(other->Owner().Id()))
            continue;
        panel->ShowInvitationConfirm(std::to_string(other->Owner().Id()));
        return;
    }
}

void PlayerPartyController::CreateParty() {
    if (IsOwner())
        CreatePartyServerRpc(NewGuid(), Owner().Id(), playerComponents);
}

void PlayerPartyController::JoinParty(const std::string& partyID) {
    if (!IsOwner())
        return;
    OwnerLeaveParty();
    JoinPartyServerRpc(partyID, Owner().Id());
}

void PlayerPartyController::OwnerLeaveParty() {
    if (IsOwner())
        LeavePartyServerRpc(Owner().Id());
}

void PlayerPartyController::SendPartyInvitaiton(const std::string& targetPlayerID) {
    if (IsOwner() && cachedParties->Members.size() < PartyManager::FullParty)
        CreateAndInvite(targetPlayerID);
}

Routine PlayerPartyController::CreateAndInvite(std::string targetPlayerID) {
    if (!isInParty())
        CreateParty();
    // Creating is a call to the server, so the party is known here only once UpdatePartyClientRpc
    // has filled cachedParties. An invitation sent earlier would carry an empty PartyID, which the
    // server refuses.
    while (!isInParty())
        co_await Delay(1);
    PartyManager::Instance()->SendPartyInvitationServerRpc(targetPlayerID, Owner().Id(), cachedParties->PartyID);
}

void PlayerPartyController::ServerLeaveParty(int connectionID) {
    if (const Ref<PartyManager> registry = PartyManager::Instance())
        registry->LeaveParty(connectionID, playerComponents);
}

SERVER_BODY(PlayerPartyController, CreatePartyServerRpc, const Text& partyID, int, Ref<PlayerComponents>) {
    PartyManager::Instance()->CreateParty(partyID, caller.Id(), playerComponents);
}

SERVER_BODY(PlayerPartyController, JoinPartyServerRpc, const Text& partyID, int) {
    PartyManager::Instance()->JoinParty(partyID, caller.Id(), playerComponents);
}

SERVER_BODY(PlayerPartyController, LeavePartyServerRpc, int) {
    ServerLeaveParty(caller.Id());
}

TARGET_BODY(PlayerPartyController, UpdatePartyClientRpc, const std::shared_ptr<PartyManager::Party>& party) {
    // A null record becomes an empty party, because isInParty and the other readers use
    // cachedParties without a check.
    cachedParties = party ? party : std::make_shared<PartyManager::Party>();
    if (const Ref<PartyMainUI> panel = PartyMainUI::Instance())
        panel->UpdateMemberList(*cachedParties);
}
