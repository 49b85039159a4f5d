/*
 * Keeps the server's list of parties and carries each change to the members. A change of Members
 * ends in UpdatePartyMember, which sends out the new record, or in DestroyParty when nobody is
 * left. SendPartyInvitationServerRpc must have recorded an invitation before JoinParty admits the
 * invitee, and joining uses it up. The handler set in OnStartServer clears what is kept about a
 * client when its connection stops.
 */
#include "game/social/PartyManager.h"

#include "engine/content/Registry.h"
#include "engine/netcode/NetworkServer.h"
#include "engine/netcode/RemoteCallBody.h"
#include "game/account/CharacterScriptable.h"
#include "game/account/server/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/social/PlayerPartyController.h"
#include "game/social/client/PartyMainUI.h"

REGISTER_COMPONENT(PartyManager);

namespace {

// A connection without a character gives an empty name, so callers need no check of their own.
Text CharacterNameOf(int clientId) {
    const auto character = Tavrin::Account::CharacterData::GetByConnection(clientId);
    return character ? character->character_name : Text();
}

}  // namespace

bool PartyManager::Party::Lists(int clientId) const {
    return std::ranges::count(Members, clientId, &PartyMemberInfo::memberId) > 0;
}

void PartyManager::Party::UpdatePartyMember() {
    // The lead follows the order of joining: with members 7, 3 and 9 the leaderId is "7", and once
    // 7 has left it becomes "3".
    if (!Members.empty())
        leaderId = std::to_string(Members.front().memberId);
    std::vector<Ref<PlayerComponents>> present;
    for (const PartyMemberInfo& member : Members)
        if (member.playerComponents && member.playerComponents->IsSpawned())
            present.push_back(member.playerComponents);

    // Each pass finishes for all present members before the next begins: the server's record is in
    // place everywhere before observers are refreshed, and they are refreshed for everyone before
    // the first record is sent.
    for (const Ref<PlayerComponents>& player : present)
        player->PartyController->cachedParties = shared_from_this();
    // Members far apart must have each other's objects before a record that refers to them arrives.
    for (const Ref<PlayerComponents>& player : present)
        Service<NetworkServer>().RefreshObservers(*player->GetNetworkObject());
    for (const Ref<PlayerComponents>& player : present)
        player->PartyController->UpdatePartyClientRpc(player->Owner(), shared_from_this());
}

void PartyManager::Party::RemoveMember(const Connection& conn) {
    if (std::erase_if(Members, [&](const PartyMemberInfo& member) { return member.memberId == conn.Id(); }) > 0)
        UpdatePartyMember();
}

void PartyManager::OnStartServer() {
    Service<NetworkServer>().ConnectionStateChanged.Add(this, [this](const Connection& conn, ConnectionState state) {
        if (state != ConnectionState::Stopped)
            return;
        // All of these are keyed by client id, so they go with the connection and nothing is left
        // for a later holder of the same id.
        RemovePlayerFromParty(conn);
        std::erase_if(invitations, [&](const Invitation& sent) { return sent.inviteeId == conn.Id(); });
        std::erase_if(refusalsLogged, [&](const auto& logged) { return logged.first == conn.Id(); });
        invitationPace.erase(conn.Id());
    });
}

void PartyManager::OnStopServer() {
    Service<NetworkServer>().ConnectionStateChanged.RemoveAll(this);
}

bool PartyManager::CreateParty(const std::string& partyID, int leaderID, Ref<PlayerComponents> LeaderPC) {
    // A player is in at most one party, so someone already listed must leave before creating
    // another. An empty id is refused because it stands for having no party.
    if (partyID.empty() || GetPartyByPlayer(leaderID))
        return false;
    const auto party = parties.emplace_back(std::make_shared<Party>());
    party->PartyID = partyID;
    party->Members.push_back({leaderID, LeaderPC, CharacterNameOf(leaderID)});
    party->UpdatePartyMember();
    return true;
}

bool PartyManager::JoinParty(const std::string& partyID, int playerID, Ref<PlayerComponents> pc) {
    const auto party = GetPartyByID(partyID);
    if (!party || party->Lists(playerID))
        return false;
    const auto invitation = std::ranges::find_if(
        invitations, [&](const Invitation& sent) { return sent.inviteeId == playerID && sent.party.lock() == party; });
    // With FullParty at 5, a party of four still admits one and a party of five refuses. A refusal
    // leaves the invitation in the list, so the player can try again once a place is free.
    if (invitation == invitations.end() || party->Members.size() >= FullParty) {
        if (pc)
            Refuse(pc->Owner(), invitation == invitations.end() ? "a party that did not invite them" : "a full party");
        return false;
    }
    // This erase must come before LeaveParty, which may destroy the player's old party and remove
    // other invitations; that would invalidate the iterator.
    invitations.erase(invitation);
    LeaveParty(playerID, pc);
    party->Members.push_back({playerID, pc, CharacterNameOf(playerID)});
    party->UpdatePartyMember();
    return true;
}

bool PartyManager::LeaveParty(int playerID, Ref<PlayerComponents> pc) {
    const auto party = GetPartyByPlayer(playerID);
    if (!party)
        return false;
    std::erase_if(party->Members, [&](const PartyMemberInfo& member) { return member.memberId == playerID; });
    if (pc) {
        // The leaver gets a fresh empty party on the server, and the same is sent to the client if
        // it is still connected. Otherwise the controller would go on sharing the record of the
        // party just left.
        pc->PartyController->cachedParties = std::make_shared<Party>();
        if (pc->Owner().IsActive())
            pc->PartyController->UpdatePartyClientRpc(pc->Owner(), pc->PartyController->cachedParties);
    }
    if (party->Members.empty())
        DestroyParty(party);
    else
        party->UpdatePartyMember();
    return true;
}

void PartyManager::RemovePlayerFromParty(const Connection& conn) {
    const auto party = GetPartyByPlayer(conn.Id());
    if (!party)
        return;
    // Unlike LeaveParty, this sends nothing to the one who goes, whose connection has stopped;
    // only the remaining members are updated.
    party->RemoveMember(conn);
    if (party->Members.empty())
        DestroyParty(party);
}

// The caller must hold its own pointer to the party, not a reference into the list, because the
// first erase removes that element. The caller's pointer also keeps the party alive here, so its
// invitations are found by comparison and not just by having expired.
void PartyManager::DestroyParty(const std::shared_ptr<Party>& party) {
    std::erase(parties, party);
    std::erase_if(invitations, [&](const Invitation& sent) {
        const auto invitedTo = sent.party.lock();
        return !invitedTo || invitedTo == party;
    });
}

void PartyManager::Refuse(const Connection& conn, std::string_view what) {
    // The set stores only a view of the text, so `what` must outlive it, as the string literals
    // passed here do. A repeated pair is not inserted, and so not logged.
    if (refusalsLogged.emplace(conn.Id(), what).second)
        LogWarning("[Server] Refused {} a place in {}.", CharacterNameOf(conn.Id()), what);
}

std::shared_ptr<PartyManager::Party> PartyManager::GetPartyByID(std::string_view partyID) const {
    const auto found = std::ranges::find_if(parties, [&](const auto& party) { return party->PartyID == partyID; });
    return found == parties.end() ? nullptr : *found;
}

std::shared_ptr<PartyManager::Party> PartyManager::GetPartyByPlayer(int playerID) const {
    const auto found = std::ranges::find_if(parties, [&](const auto& party) { return party->Lists(playerID); });
    return found == parties.end() ? nullptr : *found;
}

Connection PartyManager::FindPlayerByID(std::string_view playerID) {
    // Comparing text means that a client's string is never parsed: "7" finds client 7, while "07"
    // finds nobody.
    for (const Connection& conn : Service<NetworkServer>().Connections())
        if (std::to_string(conn.Id()) == playerID)
            return conn;
    return {};
}

SERVER_BODY(PartyManager, SendPartyInvitationServerRpc, const Text& targetPlayerID, int, const Text& partyID) {
    // The pace is built on a sender's first invitation and reused after that. It is asked before
    // the other checks, so requests dropped further down have passed through it too.
    PlayerRate& pace =
        invitationPace
            .try_emplace(caller.Id(), FullParty - 1, 0.5,
                         "[Server] Refused the invitations of {} that came faster than anyone sends them.")
            .first->second;
    if (!pace.Allows(Time().now, CharacterNameOf(caller.Id())))
        return;
    const auto party = GetPartyByPlayer(caller.Id());
    const Connection target = FindPlayerByID(targetPlayerID);
    if ((party && party->Members.size() >= FullParty) || !target.FirstObject())
        return;
    // The window invites from the party that it has just made, so an invitation names the sender's own.
    if (!party || party->PartyID != partyID) {
        if (refusalsLogged.emplace(caller.Id(), "invitation").second)
            LogWarning("[Server] Refused an invitation from {} to a party that is not theirs.",
                       CharacterNameOf(caller.Id()));
        return;
    }
    // Inviting the same player again shows the invitation again but adds no second record, so a
    // single join uses it up.
    if (std::ranges::none_of(invitations, [&](const Invitation& sent) {
            return sent.inviteeId == target.Id() && sent.party.lock() == party;
        }))
        invitations.push_back({target.Id(), party});
    SendInvitationRPC(target, CharacterNameOf(caller.Id()), partyID);
}

TARGET_BODY(PartyManager, SendInvitationRPC, const Text& senderName, const Text& partyID) {
    if (PartyUI)
        PartyUI->ShowInvitation(senderName, partyID);
}

SERVER_BODY(PartyManager, KickedMember, const Text& targetPlayerID) {
    const auto party = GetPartyByPlayer(caller.Id());
    const Connection target = FindPlayerByID(targetPlayerID);
    // Only the first member may kick, and not themselves: with members 7, 3 and 9, client 7 can
    // remove 3, but 3 cannot remove 9. Reading the front is valid because a party is destroyed as
    // soon as it empties.
    if (!party || party->Members.front().memberId != caller.Id() || target == caller || !party->Lists(target.Id()))
        return;
    KickedMemberRPC(target);
    // The kicked client also asks to leave, but the kick must not hang on that.
    LeaveParty(target.Id(),
               std::ranges::find(party->Members, target.Id(), &PartyMemberInfo::memberId)->playerComponents);
}

TARGET_BODY(PartyManager, KickedMemberRPC) {
    if (PartyUI)
        PartyUI->ShowKickedNotice();
}
