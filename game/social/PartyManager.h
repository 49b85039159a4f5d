#pragma once

#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "engine/netcode/NetworkComponent.h"
#include "engine/netcode/RemoteCall.h"
#include "game/core/Singleton.h"
#include "game/player/PlayerRate.h"

class PartyMainUI;
class PlayerComponents;

struct PartyMemberInfo {
    static constexpr bool HasNullFlag = true;

    /// The member's client id.
    int memberId = 0;
    /// Empty on a client that has no copy of that player.
    Ref<PlayerComponents> playerComponents;
    Text memberName;

    FIELDS(memberId, playerComponents, memberName)
};

/// The server's registry of parties, which live only in its memory. A player is in at most one.
/// Every client has a copy, through which invitations and kicks travel.
class PartyManager : public SingletonBase<PartyManager, NetworkComponent> {
public:
    /// One with an empty id stands for being in no party.
    struct Party : std::enable_shared_from_this<Party> {
        Text PartyID = "";
        Text leaderId;
        /// In the order of joining; the first leads.
        List<PartyMemberInfo> Members = List<PartyMemberInfo>::Empty();

        FIELDS(PartyID, leaderId, Members)

        bool Lists(int clientId) const;
        /// Sends every member the whole record.
        void UpdatePartyMember();
        void RemoveMember(const Connection& conn);
    };

    /// A party of this size sends no more invitations.
    static constexpr std::size_t FullParty = 5;

    Ref<PartyMainUI> PartyUI;

    // On the server. A refused request returns false and sends nothing.

    bool CreateParty(const std::string& partyID, int leaderID, Ref<PlayerComponents> LeaderPC);
    /// Takes the player out of any other party first. Only a player invited to that party, while it has room, joins.
    bool JoinParty(const std::string& partyID, int playerID, Ref<PlayerComponents> pc);
    bool LeaveParty(int playerID, Ref<PlayerComponents> pc);
    void RemovePlayerFromParty(const Connection& conn);
    void DestroyParty(const std::shared_ptr<Party>& party);

    std::shared_ptr<Party> GetPartyByID(std::string_view partyID) const;
    std::shared_ptr<Party> GetPartyByPlayer(int playerID) const;
    /// The connection whose client id is spelt exactly so.
    static Connection FindPlayerByID(std::string_view playerID);
    const std::vector<std::shared_ptr<Party>>& GetAllParties() const { return parties; }

    SERVER_CALL(0, Anyone, SendPartyInvitationServerRpc, const Text& targetPlayerID, int senderID, const Text& partyID);
    TARGET_CALL(1, SendInvitationRPC, const Text& senderName, const Text& partyID);
    SERVER_CALL(2, Anyone, KickedMember, const Text& targetPlayerID);
    TARGET_CALL(3, KickedMemberRPC);

private:
    void OnCreate() override { Claim(); }
    void OnStartServer() override;
    void OnStopServer() override;

    /// Logs the first refusal of each kind for each connection.
    void Refuse(const Connection& conn, std::string_view what);

    std::vector<std::shared_ptr<Party>> parties;
    /// An invitation that was relayed: a player may join only the party that invited them, once for each
    /// invitation, so that one who was kicked or never asked cannot join by the party's id alone.
    struct Invitation {
        int inviteeId;
        std::weak_ptr<Party> party;
    };
    std::vector<Invitation> invitations;
    std::set<std::pair<int, std::string_view>> refusalsLogged;
    /// By the sender's client id: invitations go out as a person sends them, one to each of a party's four
    /// places at once and then one every two seconds.
    std::map<int, PlayerRate> invitationPace;
};
