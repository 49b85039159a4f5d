#pragma once

#include "game/combat/BaseElemental.h"

/// The behaviours of the eight elements from `FIRE` to `DARK`.
class TavrinElementalData : public Component {
public:
    TavrinElementalData();

    OrderedMap<Element, std::shared_ptr<const BaseElemental>> ElementalDictionary;

private:
    static std::shared_ptr<const BaseElemental> CreateElementalData(Element element);
};
