#include "game/net/CustomDistanceCondition.h"

#include "engine/content/Registry.h"
#include "engine/netcode/NetworkObject.h"
#include "game/player/PlayerComponents.h"
#include "game/social/PartyManager.h"
#include "game/social/PlayerPartyController.h"

REGISTER_ASSET(CustomDistanceCondition);

namespace {

/// Only players have owners, which spares every monster the search.
Ref<PlayerComponents> PlayerOf(const NetworkObject& object) {
    return object.Owner() ? object.GetComponent<PlayerComponents>() : nullptr;
}

/// The players in the player's party; none outside a party.
std::vector<Ref<PlayerComponents>> PartyOf(const Ref<PlayerComponents>& player) {
    std::vector<Ref<PlayerComponents>> players;
    if (!player || !player->PartyController)
        return players;
    if (const auto& party = player->PartyController->cachedParties; party && party->Members.size() >= 2)
        for (const auto& member : party->Members)
            if (member.playerComponents)
                players.push_back(member.playerComponents);
    return players;
}

}  // namespace

bool CustomDistanceCondition::ConditionMet(const Connection& connection, bool currentlyAdded) const {
    const float distance = currentlyAdded ? HideDistance() : MaximumDistance;
    const Object& subject = GetNetworkObject()->GetObject();
    const Vec3 position = subject.Position();
    const auto near = [&](Vec3 own) { return DistanceSquared(own, position) <= distance * distance; };
    // The first object is the player, which is asked about most; the rest are companions.
    if (const std::optional<Vec3> viewpoint = connection.Viewpoint(); viewpoint && near(*viewpoint))
        return true;
    for (const Ref<NetworkObject>& own : connection.Objects() | std::views::drop(1))
        if (near(own->Position()))
            return true;
    // The members of a party share it, so only a player in one is worth asking the others about.
    if (PartyOf(SubjectPlayer()).empty())
        return false;
    for (const Ref<NetworkObject>& own : connection.Objects())
        for (const Ref<PlayerComponents>& member : PartyOf(PlayerOf(*own)))
            if (&member->GetObject() == &subject)
                return true;
    return false;
}

Ref<PlayerComponents> CustomDistanceCondition::SubjectPlayer() const {
    if (!subjectPlayer)
        subjectPlayer = PlayerOf(*GetNetworkObject());
    return subjectPlayer;
}

std::shared_ptr<ObserverCondition> CustomDistanceCondition::Clone() const {
    auto copy = std::make_shared<CustomDistanceCondition>();
    copy->ConditionConstructor(MaximumDistance);
    return copy;
}

std::vector<Connection> CustomDistanceCondition::DistantCandidates() const {
    std::vector<Connection> connections;
    for (const Ref<PlayerComponents>& member : PartyOf(SubjectPlayer()))
        connections.push_back(member->Owner());
    return connections;
}
