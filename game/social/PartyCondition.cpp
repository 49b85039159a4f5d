/*
 * Copies the condition by building a new one that carries the same PartyID.
 */
#include "game/social/PartyCondition.h"

#include "engine/content/Registry.h"

REGISTER_ASSET(PartyCondition);

std::shared_ptr<ObserverCondition> PartyCondition::Clone() const {
    auto copy = std::make_shared<PartyCondition>();
    copy->ConditionConstructor(PartyID);
    return copy;
}
