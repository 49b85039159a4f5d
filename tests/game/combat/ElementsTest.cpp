#include "engine/base/Enum.h"
#include "engine/base/Strings.h"
#include "engine/netcode/NetworkServer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/World.h"
#include "game/combat/PlayerElemental.h"
#include "game/creatures/monsters/MonsterHP.h"
#include "game/creatures/monsters/MonsterStatusEffect.h"
#include "tests/game/combat/CombatTest.h"

namespace {

using enum Element;
using enum MonsterStatusEffect;

/// A crowd of training dummies around the hero, who faces north. Each element's shape reaches some of them.
class Elements : public CombatTest {
protected:
    /// Metres to the hero's right and ahead: `A` is the one that the swing touches.
    static inline const std::map<char, Vec2> Crowd{{'A', {0, 1.3f}},  {'B', {0.6f, 3.8f}}, {'C', {-2.4f, 0.6f}},
                                                   {'D', {0, -2.8f}}, {'E', {0, 7}},       {'F', {3.6f, 0.3f}},
                                                   {'G', {0, 11}},    {'H', {-7, -6}}};

    /// Well above any element's damage, and well below a dummy's health.
    static constexpr float Blow = 400;

    Elements() {
        Raise(Stat::PATK, Blow);
        Place(*hero, Town);
        for (const auto& [letter, offset] : Crowd) {
            const auto dummy = Instantiate<Monster_Base>(
                "Training dummy", {.position = Town + Vec3(offset.x, 0, offset.y), .rotation = FromEuler(0, 180, 0)});
            Service<NetworkServer>().Spawn(dummy->GetObject());
            crowd[letter] = dummy;
        }
        Wait(1);
    }

    /// Those of the crowd that show the status on the hero's screen.
    std::string Showing(MonsterStatusEffect status) {
        std::string showing;
        for (const auto& [letter, dummy] : crowd) {
            const std::string name = dummy->GetObject().Name();
            const bool shown = hero->Run([&] {
                const Ref<Object> copy = Service<World>().FindObject(name);
                return copy && std::ranges::any_of(copy->Children(), [&](const Ref<Object>& child) {
                           return child->Name() == EnumName(status) && child->IsActive();
                       });
            });
            if (shown)
                showing += letter;
        }
        return showing;
    }

    /// Where the hero's client shows an element's area effect.
    std::vector<Vec3> AreaEffects() {
        return hero->Run([] {
            std::vector<Vec3> shown;
            for (const Ref<ParticleSystem>& particles : Service<World>().FindComponents<ParticleSystem>())
                for (Ref<Object> at = particles->GetObject(); at; at = at->Parent())
                    if (at->Name() == "Effect") {
                        if (std::ranges::count(shown, at->Position()) == 0)
                            shown.push_back(at->Position());
                        break;
                    }
            return shown;
        });
    }

    /// Those of the crowd that lost that much health or more, on the server.
    std::string Hurt(float atLeast = 0.01f) {
        std::string hurt;
        for (const auto& [letter, dummy] : crowd)
            if (dummy->HPHolder()->MaxHealth() - dummy->HPHolder()->Health() >= atLeast)
                hurt += letter;
        return hurt;
    }

    void Heal() {
        for (const auto& [letter, dummy] : crowd)
            dummy->HPHolder()->SetHealth(dummy->HPHolder()->MaxHealth());
    }

    /// Wields the weapon and makes its element strike at every hit.
    void Carry(const std::string& model, Element element) {
        const ItemPtr weapon = Wield(model);
        ASSERT_FALSE(weapon->itemElemental.empty());
        ASSERT_EQ(weapon->itemElemental.front().elementName, element);
        Player()->Elemental()->PlayerElementalStruct.at(element).CHANCE = 100;
    }

    std::map<char, Ref<Monster_Base>> crowd;
};

TEST_F(Elements, EachReachesTheCrowdInItsOwnShape) {
    struct Case {
        const char* model;
        Element element;
        MonsterStatusEffect status;
        /// Empty for what the weapon itself touched.
        const char* reached;
        /// Where its area effect shows: about the hero ('h'), where the chain begins ('A'), or nowhere.
        char area = 0;
    };
    const Case cases[] = {
        {"WL0401", FIRE, Burning, "AB", 'h'},          // a cone ahead
        {"WR0301", EARTH, Stun, "ABCDE", 'h'},         // a long strip, also behind
        {"WR0201", WATER, Freezing, "ACD", 'h'},       // all round, close
        {"WL0201", THUNDER, Paralyzed, "ABCDF", 'A'},  // a chain of five, leaping to those nearest the hero
        {"WR0101", WIND, Knockup, ""},
        {"WR0401", NATURE, Rooting, ""},
        {"WL0101", LIGHT, Blinding, ""},
        {"WL0301", DARK, Curse, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(EnumName(test.element));
        Carry(test.model, test.element);
        Place(*hero, Town);
        Wait(4);
        Heal();
        hero->Key("mouse-left", 0.06f);
        ASSERT_TRUE(WaitUntil([&] { return !Hurt().empty(); }, 3));
        Wait(0.3f);
        const std::string touched = Hurt(0.8f * Blow);
        EXPECT_EQ(touched, "A");
        EXPECT_EQ(Showing(test.status), *test.reached ? test.reached : touched);
        const std::vector<Vec3> effects = AreaEffects();
        if (!test.area) {
            EXPECT_THAT(effects, testing::IsEmpty());
        } else {
            const Vec3 where = test.area == 'A' ? crowd['A']->Position() : hero->Position();
            ASSERT_EQ(effects.size(), 1);
            EXPECT_LT(Distance(effects.front(), where), 0.05f);
        }
        hero->Picture("combat-element-" + ToLower(EnumName(test.element)));
        if (test.element == THUNDER) {
            const float damage = Player()->Elemental()->PlayerElementalStruct.at(THUNDER).DMG;
            EXPECT_EQ(Hurt(damage), "ABCDF") << "each link of the chain takes the thunder's damage";
            EXPECT_EQ(Hurt(damage + 0.01f), "A");
        }
    }
}

}  // namespace
