#pragma once

#include "game/combat/ItemElemental.h"
#include "game/player/PlayerElements.h"
#include "game/progression/StatModifyOperation.h"

class TavrinElementalData;

namespace engine {
class ParticleSystem;
}

/// What all that a player wears adds up to in one element.
struct PlayerElementalStruct {
    Element elementName = Element::NONE;
    float DMG = 0;
    float RES = 0;
    /// In percent.
    float CHANCE = 0;
    /// While it is set, the element's chance is not rolled.
    bool actived = false;

    void UpdateElementStat(const ItemElemental& elemental, StatModifyOperation op);
};

/// A player's table of elements, which only the server fills, and on clients the elements' area effects.
class PlayerElemental : public PlayerElements {
public:
    PlayerElemental();

    /// A row for every element.
    OrderedMap<Element, ::PlayerElementalStruct> PlayerElementalStruct;
    /// On the owner only: the shapes in which the elements reach monsters.
    Ref<TavrinElementalData> ElementalData;

    void LoaclInitialized();
    /// Shows the element's area effect for a while: at this player, or for thunder along the positions.
    void ShowAreaEffect(Element element, float delay, const std::vector<Vec3>& positions);

private:
    struct BorrowedEffect {
        Element element;
        Ref<Object> holder;
        Ref<Object> effect;
    };

    void OnStopClient() override;
    static void GetChainLightningEffect(const std::vector<Vec3>& positions, Object& effect);
    Task<void> ReturnParticleCoroutine(float delay, BorrowedEffect shown);
    void ReturnParticleEffect(const BorrowedEffect& shown);

    std::vector<BorrowedEffect> borrowed;
};
