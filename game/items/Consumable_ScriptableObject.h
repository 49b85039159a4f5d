#pragma once

#include "game/items/CraftData.h"
#include "game/items/ItemEffect.h"
#include "game/items/ItemScriptable.h"

enum class CookMethod { none, Boil, Bake, StirFried, Grill, Mixed, Squash };

/// A model of a potion or a food.
class Consumable_ScriptableObject : public ItemScriptable {
public:
    std::vector<ItemEffect> Effects;
    float coolDownTime = 0;
    ::CookMethod CookMethod = ::CookMethod::none;
    CraftData craftData;

    FIELDS_WITH_BASE(ItemScriptable, Effects, coolDownTime, CookMethod, craftData)

    void CheckContent() override;
};

/// What a dish that went wrong turns into.
inline constexpr const char* RottenFoodId = "TF006";
