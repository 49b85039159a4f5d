/*
 * Decides which enemies an elemental hit reaches. The constructor fills `ElementalDictionary` with
 * one behaviour for each element that has one, and a weapon attack looks up its weapon's elements
 * there and calls `GetHitEnemies` on what it finds. Fire, earth, water and thunder search the
 * physics world with shapes of their own, while the other four leave the answer to the base class.
 * An empty list from a search means that nobody was reached; only a missing list makes the attack
 * fall back on the colliders the weapon touched.
 */
#include "game/combat/TavrinElementalData.h"

#include "engine/physics/Physics.h"
#include "game/creatures/monsters/MonsterStatusEffect.h"

namespace {

using Colliders = BaseElemental::Colliders;

/// Sweeps a cone ahead of the player.
class FireElement final : public BaseElemental {
public:
    FireElement() : BaseElemental({MonsterStatusEffect::Burning, 10, 3, {1, 0.5f, 0, 1}}) {}

    std::optional<Colliders> GetHitEnemies(const Collider& attackPoint, LayerMask enemyLayer,
                                           const Object& player) const override {
        // The limit is 40 degrees to either side, so the cone is 80 degrees wide. Comparing
        // cosines avoids an arc cosine: an enemy 30 degrees off gives about 0.87 and stays, one at
        // 60 degrees gives 0.5 and is dropped.
        constexpr float CosineOf40Degrees = 0.76604444f;
        // The sphere is centred on the weapon's attack point, but the angle below is measured from
        // the player's own position.
        Colliders found = Physics::OverlapSphere(attackPoint.Bounds().center, 4, enemyLayer);
        std::erase_if(found, [&](const Ref<Collider>& enemy) {
            return glm::dot(Normalized(enemy->Position() - player.Position()), player.Forward()) < CosineOf40Degrees;
        });
        return found;
    }
};

/// Breaks the ground in a long strip.
class EarthElement final : public BaseElemental {
public:
    EarthElement() : BaseElemental({MonsterStatusEffect::Stun, 2, 3, {0.6f, 0.4f, 0.2f, 1}}) {}

    std::optional<Colliders> GetHitEnemies(const Collider&, LayerMask enemyLayer, const Object& player) const override {
        // The centre lies 1.5 ahead of the player and 1.5 up, and the box turns with the player,
        // so its long side follows the facing.
        const Vec3 center = player.Position() + (player.Forward() + player.Up()) * 1.5f;
        return Physics::OverlapBox(center, {3, 3, 6}, player.Rotation(), enemyLayer);
    }
};

/// Bursts out all round the player.
class WaterElement final : public BaseElemental {
public:
    WaterElement() : BaseElemental({MonsterStatusEffect::Freezing, 2, 4, {0.3f, 0.8f, 1, 1}}) {}

    std::optional<Colliders> GetHitEnemies(const Collider&, LayerMask enemyLayer, const Object& player) const override {
        return Physics::OverlapSphere(player.Position(), 3, enemyLayer);
    }
};

/// Leaps from the first enemy that the weapon touches to others near it, keeping close to the player.
class ThunderElement final : public BaseElemental {
public:
    ThunderElement() : BaseElemental({MonsterStatusEffect::Paralyzed, 0, 3, {1, 0.8f, 0.1f, 1}}) {}

    std::optional<Colliders> GetHitEnemies(const Collider& attackPoint, LayerMask enemyLayer,
                                           const Object& player) const override {
        const auto [center, extents] = attackPoint.Bounds();
        Colliders chain = Physics::OverlapBox(center, extents, attackPoint.GetObject().Rotation(), enemyLayer);
        // Only one touched enemy starts the chain. If the weapon touched nobody, the list stays
        // empty and the loop never runs.
        chain.resize(std::min<std::size_t>(chain.size(), 1));
        while (!chain.empty() && chain.size() < chainCount) {
            Colliders near = Physics::OverlapSphere(chain.back()->Position(), LeapDistance, enemyLayer);
            // The search round the last link finds that link again, and perhaps earlier ones.
            // Without this the chain could strike the same enemy twice and would never run out of
            // candidates.
            std::erase_if(near, [&](const Ref<Collider>& enemy) { return std::ranges::count(chain, enemy) > 0; });
            if (near.empty())
                break;
            // The next link is the candidate nearest to the player, not to the last link: of two
            // within reach, at 6 and 3 from the player, the one at 3 is taken.
            chain.push_back(std::ranges::min(
                near, {}, [&](const Ref<Collider>& enemy) { return Distance(enemy->Position(), player.Position()); }));
        }
        return chain;
    }

private:
    static constexpr std::size_t chainCount = 5;
    static constexpr float LeapDistance = 5;
};

// These four reach what the weapon touches.

struct WindElement final : BaseElemental {
    WindElement() : BaseElemental({MonsterStatusEffect::Knockup, 2}) {}
};

struct NatureElement final : BaseElemental {
    NatureElement() : BaseElemental({MonsterStatusEffect::Rooting, 2, 2.5f}) {}
};

struct LightElement final : BaseElemental {
    LightElement() : BaseElemental({MonsterStatusEffect::Blinding}) {}
};

struct DarkElement final : BaseElemental {
    DarkElement() : BaseElemental({MonsterStatusEffect::Curse}) {}
};

}  // namespace

TavrinElementalData::TavrinElementalData() {
    // Elements for which the factory returns null get no entry, so a lookup that finds an entry
    // finds a usable behaviour.
    for (const Element element : EnumValues<Element>())
        if (auto behaviour = CreateElementalData(element))
            ElementalDictionary[element] = std::move(behaviour);
}

std::shared_ptr<const BaseElemental> TavrinElementalData::CreateElementalData(Element element) {
    switch (element) {
    case Element::FIRE:
        return std::make_shared<FireElement>();
    case Element::EARTH:
        return std::make_shared<EarthElement>();
    case Element::WATER:
        return std::make_shared<WaterElement>();
    case Element::THUNDER:
        return std::make_shared<ThunderElement>();
    case Element::WIND:
        return std::make_shared<WindElement>();
    case Element::NATURE:
        return std::make_shared<NatureElement>();
    case Element::LIGHT:
        return std::make_shared<LightElement>();
    case Element::DARK:
        return std::make_shared<DarkElement>();
    default:
        return nullptr;
    }
}
