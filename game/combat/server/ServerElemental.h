#pragma once

#include "game/combat/Element.h"
#include "game/core/Engine.h"
#include "game/progression/StatModifyOperation.h"

class BaseElemental;
class CharacterData;
class PlayerElemental;
class TavrinElementalData;

/// Keeps each player's table of elements in step with what they wear, and holds the elements' behaviours.
class ServerElemental : public Component {
public:
    /// Null for an element without a behaviour.
    const BaseElemental* BehaviourOf(Element element) const;

    /// Adds or removes the elements of an item in the player's bag.
    void UpdatePlayerElement(PlayerElemental& elemental, StatModifyOperation op, const std::string& guid);
    /// Works the table out afresh from what is worn. The load of the stats calls it.
    void LoadPlayerElement(const CharacterData& characterData);

private:
    void OnCreate() override;

    Ref<TavrinElementalData> behaviours;
};
