#pragma once

#include "engine/netcode/NetworkObserver.h"
#include "game/core/Engine.h"

/// An observer condition that names a party and that no connection meets. No object uses it:
/// `CustomDistanceCondition` is what lets members see each other.
class PartyCondition : public ObserverCondition {
public:
    std::string PartyID;
    FIELDS(PartyID)

    void ConditionConstructor(std::string partyId) { PartyID = std::move(partyId); }

    bool ConditionMet(const Connection&, bool) const override { return false; }
    Type GetConditionType() const override { return Type::Normal; }
    std::shared_ptr<ObserverCondition> Clone() const override;
};
