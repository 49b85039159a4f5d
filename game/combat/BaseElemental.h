#pragma once

#include "engine/netcode/Connection.h"
#include "game/combat/Element.h"
#include "game/core/Engine.h"

namespace engine {
class Collider;
}

enum class MonsterStatusEffect;

/// How one element behaves: the status that it puts on monsters, its damage, and the shape in which it reaches them.
class BaseElemental {
public:
    using Colliders = std::vector<Ref<Collider>>;

    struct Traits {
        MonsterStatusEffect status;
        /// Of each tick of the status.
        float effectDamage = 0;
        float particleDuration = 3;
        Color damageColor = Color::White;
    };

    explicit BaseElemental(Traits of) : traits(of) {}
    virtual ~BaseElemental() = default;

    static float EffectDuration() { return 3; }
    /// How long the area effect is shown.
    static float GetEffectDelaytime() { return 2; }
    /// The buff of an element that the blacksmith puts on an item.
    static ElementalBuff RandomBuff() { return ElementalBuff::none; }
    float ParticleDuration() const { return traits.particleDuration; }
    float GetEffectDamage() const { return traits.effectDamage; }
    Color GetDamageColor() const { return traits.damageColor; }
    MonsterStatusEffect GetStatusEffect() const { return traits.status; }

    /// On the owner: the element's own targets for a swing. Without any, it reaches what the weapon touched.
    virtual std::optional<Colliders> GetHitEnemies(const Collider& attackPoint, LayerMask enemyLayer,
                                                   const Object& player) const;

    // On the server; ids that name no monster are skipped.
    void DoElementalDamage(Element element, const std::vector<Text>& ids, const Connection& conn, float addition,
                           float multiplier) const;
    void ActiveElementalDebuff(const std::vector<Text>& ids, const Connection& conn) const;
    /// Shows the area effect to all who see the player, and deals the element's damage to `ids`.
    void ActiveAOEParticle(const Connection& conn, Element element, const List<Text>& ids) const;

private:
    Traits traits;
};
