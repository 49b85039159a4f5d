#pragma once

#include "game/social/PartyManager.h"

namespace engine {
struct Touch;
}

/// A player's party: on the server as the registry keeps it, on the owner as it was last sent.
/// The owner asks through it to create, join and leave, and picks someone to invite by a long press.
class PlayerPartyController : public NetworkComponent {
public:
    /// Never null.
    std::shared_ptr<PartyManager::Party> cachedParties = std::make_shared<PartyManager::Party>();

    float holdThreshold = 0.5f;
    FIELDS(holdThreshold)

    bool isInParty() const { return !cachedParties->PartyID.empty(); }

    // On the owner; elsewhere they do nothing.

    void CreateParty();
    void JoinParty(const std::string& partyID);
    void OwnerLeaveParty();
    /// Makes a party first if the player has none.
    void SendPartyInvitaiton(const std::string& targetPlayerID);

    /// On the server.
    void ServerLeaveParty(int connectionID);

    // The server goes by the caller, whatever ids and player the arguments name.
    SERVER_CALL(0, Owner, CreatePartyServerRpc, const Text& partyID, int connectionID, Ref<PlayerComponents> leaderPC);
    SERVER_CALL(1, Owner, JoinPartyServerRpc, const Text& partyID, int connectionID);
    SERVER_CALL(2, Owner, LeavePartyServerRpc, int connectionID);
    TARGET_CALL(3, UpdatePartyClientRpc, const std::shared_ptr<PartyManager::Party>& party);

private:
    void OnCreate() override;
    void OnStartOwner() override;

    Routine CreateAndInvite(std::string targetPlayerID);
    /// Watches one finger until it is lifted, moves or has been held long enough.
    Routine WatchPress(Touch finger);
    void CheckforPartyInvitation(Vec2 screenPosition);

    Ref<PlayerComponents> playerComponents;
    Routine press;
    int holdFinger = 0;
};
