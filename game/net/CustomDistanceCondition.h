#pragma once

#include "engine/netcode/NetworkObserver.h"
#include "game/core/Engine.h"

class PlayerComponents;

/// A client observes what is near one of its own objects, and its party's players wherever they are.
class CustomDistanceCondition : public ObserverCondition {
public:
    float MaximumDistance = 10;
    /// How much farther than that an observed object may go before it is hidden, so that it does not flicker.
    float _hideDistancePercent = 0.1f;
    /// Not read: the framework decides how often to ask.
    float UpdateFrequency = 0;
    FIELDS(MaximumDistance, _hideDistancePercent, UpdateFrequency)

    void ConditionConstructor(float maximumDistance) { MaximumDistance = maximumDistance; }

    bool ConditionMet(const Connection& connection, bool currentlyAdded) const override;
    Type GetConditionType() const override { return Type::Timed; }
    /// The copy has the default margin.
    std::shared_ptr<ObserverCondition> Clone() const override;
    float Reach() const override { return MaximumDistance; }
    std::optional<SureWithin> MetWithin() const override { return SureWithin{MaximumDistance, HideDistance()}; }
    std::vector<Connection> DistantCandidates() const override;

private:
    float HideDistance() const { return MaximumDistance * (1 + _hideDistancePercent); }
    /// The player that the object is, if it is one; once found, it is kept.
    Ref<PlayerComponents> SubjectPlayer() const;

    mutable Ref<PlayerComponents> subjectPlayer;
};
