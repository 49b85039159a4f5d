#include "game/net/CustomDistanceCondition.h"

#include "engine/content/Registry.h"
#include "engine/netcode/NetworkObject.h"
#include "game/player/PlayerComponents.h"
#include "game/social/PartyManager.h"
#include "game/social/PlayerPartyController.h"

REGISTER_ASSET(CustomDistanceCondition);

namespace {

/// The players in the party of the player that `object` is; none for any other object.
std::vector<Ref<PlayerComponents>> PartyOf(const NetworkObject& object) {
    std::vector<Ref<PlayerComponents>> players;
    // Only players have owners, which spares every monster the search.
    const auto player = object.Owner() ? object.GetComponent<PlayerComponents>() : nullptr;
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
    const float distance = currentlyAdded ? MaximumDistance * (1 + _hideDistancePercent) : MaximumDistance;
    const NetworkObject& networked = *GetNetworkObject();
    const Object& subject = networked.GetObject();
    // Only a player can be a member, and only players have owners.
    const bool mayBeMember = static_cast<bool>(networked.Owner());
    for (const Ref<NetworkObject>& own : connection.Objects()) {
        if (DistanceSquared(own->Position(), subject.Position()) <= distance * distance)
            return true;
        if (!mayBeMember)
            continue;
        for (const Ref<PlayerComponents>& member : PartyOf(*own))
            if (&member->GetObject() == &subject)
                return true;
    }
    return false;
}

std::shared_ptr<ObserverCondition> CustomDistanceCondition::Clone() const {
    auto copy = std::make_shared<CustomDistanceCondition>();
    copy->ConditionConstructor(MaximumDistance);
    return copy;
}

std::vector<Connection> CustomDistanceCondition::DistantCandidates() const {
    std::vector<Connection> connections;
    for (const Ref<PlayerComponents>& member : PartyOf(*GetNetworkObject()))
        connections.push_back(member->Owner());
    return connections;
}
