/*
 * Plays five boss fights in a row through one client's input while reading the outcome from the
 * server. The constructor levels, equips and heals the champion, and that one champion then goes
 * from boss to boss with the same stock of potions. Each fight runs in rounds of about half a
 * second: drink if weak, step closer or strike, then watch frame by frame which skills the boss
 * uses. Casts are read from the server's boss, while their display is read from the client's copy
 * of it.
 */
#include "engine/animation/Animator.h"
#include "engine/base/Preferences.h"
#include "engine/physics/Collider.h"
#include "engine/scene/World.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/items/client/InventoryManager.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/progression/BaseLevel.h"
#include "game/progression/PlayerStat.h"
#include "game/progression/server/ServerLevel.h"
#include "tests/game/support/Adventurer.h"

namespace {

/// A champion at the highest level, in the best gear, who fights each boss in its lair by the mouse alone.
class BossFight : public GameTest {
protected:
    BossFight() {
        MakeAdmin(hero);
        // The bag's tutorial has been read.
        hero.app.Get<Preferences>().SetInt("PTDG", 1);
        hero.Run([&] {
            PlayerRPCManager& rpc = *hero.Player()->RPC;
            // Starts at 1 because the player already has the first level: a cap of 10 would take
            // nine calls.
            for (int level = 1; level < ServerLevel::maxLevelCap; ++level)
                rpc.LevelUp();
            for (const char* piece : Gear)
                rpc.AddItem(piece, 1);
            // This stock has to last through the healing below and all five fights, as nothing
            // here adds to it.
            rpc.AddItem(Potion, 60);
        });
        Wait(3);
        const int points = Character()._attributePoint;
        // Integer division leaves an odd point to strength: 7 points become 3 vitality and 4
        // strength.
        const int vitality = points / 2;
        hero.Run([&] {
            hero.Player()->RPC->UpdateAttribute({{Stat::VIT, float(vitality)}, {Stat::STR, float(points - vitality)}});
        });
        Wait(0.5f);
        Adventurer(hero).ReadOn();

        // Dressed and healed by the bag's own buttons.
        Tap("#TRH_inventoryButton");
        for (const char* piece : Gear) {
            TapTile(piece);
            Tap("#equipButton");
        }
        Tap("#inventoryCloseButton");
        Wait(1);
        // New gear and vitality raise the maximum without filling it, so potions bring health up
        // to nine tenths before the test begins.
        while (Character().HP() < Character().MAX_HP() * 0.9f)
            Drink();
    }

    // Item tiles have no fixed name to tap, so the widget is found through the item's GUID and
    // renamed after its model first. The bag must be open and hold the item.
    void TapTile(const std::string& model) {
        const Ref<BaseItem> widget = hero.Run([&] {
            InventoryManager& bag = *InventoryManager::Instance();
            return bag.ItemInBag.Get(bag.GetMultipleItemGUID(model));
        });
        widget->GetObject().SetName("Tile of " + model);
        Tap("#Tile of " + model);
    }

    // Goes through the bag as a player would, with the same button that equips gear. Its four taps
    // take at least 1.6 s, during which the boss can go on fighting.
    void Drink() {
        Tap("#TRH_inventoryButton");
        TapTile(Potion);
        Tap("#equipButton");
        Tap("#inventoryCloseButton");
    }

    // The pause lets the interface answer before the next tap relies on it.
    void Tap(const std::string& what) {
        hero.Tap(what);
        Wait(0.4f);
    }

    PlayerStat& Character() { return *OnServer(hero)->CharacterData->PlayerStat; }

    static constexpr const char* Potion = "C0003";
    /// The axe burns, which leaves a boss free to act; a blinding or paralysing blade would keep it from its skills.
    static inline const char* Gear[] = {"WL0401", "ER0103", "ER0204", "ER0304", "ER0404", "ER0504"};

    // Member initialisers run before the constructor's body, so the client has joined by the time
    // the body uses it.
    TestClient& hero = Join("Hero");
};

TEST_F(BossFight, EachBossUsesItsSkillsAndItsPhaseOnALoneChampionAndIsBeaten) {
    const Ref<PlayerComponents> champion = OnServer(hero);
    EXPECT_EQ(champion->CharacterData->PlayerBaseLevel->level, ServerLevel::maxLevelCap);
    EXPECT_EQ(champion->CharacterData->MainWeaponId(), "WL0401");

    for (const char* id : {"MS101", "MS102", "MS103", "MS104", "MS105"}) {
        SCOPED_TRACE(id);
        auto all = Service<World>().FindComponents<Monster_Base>(Inactive::Include);
        const auto boss = *std::ranges::find_if(all, [&](const auto& monster) { return monster->base_data->ID == id; });
        // Measured from centre to centre, so a wider boss is struck from further off: a radius of
        // 1.5 gives a reach of 2.7.
        const float reach = boss->GetComponent<CapsuleCollider>()->Radius() + 1.2f;
        Adventurer fighter(hero);

        // Brought to the lair's edge; from there on it is all input.
        Place(hero, boss->Position() + Vec3(0, 0.2f, -9));
        ASSERT_TRUE(WaitUntil([&] { return boss->targetPC == champion; }, 10));
        struct Seen {
            int casts = 0;
            bool beforePhase = false;
            /// Whether the player's own client played it, warning and all.
            bool shown = false;
        };
        const std::string name = boss->GetObject().Name();
        // The client has its own world with its own objects; the name is what links the two
        // copies.
        const auto copy = hero.Run([&] { return Service<World>().FindObject(name)->GetComponent<Monster_Base>(); });
        std::vector<Seen> seen(boss->skillList.size());
        // The last known use time of each skill. A value that differs from it marks a new cast, so
        // casts are counted without any hook in the boss.
        std::vector<double> used;
        for (const auto& skill : boss->skillList)
            used.push_back(skill->UseTime);
        int running = -1;
        float wounds = 0;
        // Set once health is at or below 60 % of the maximum, 600 of 1000, and kept from then on
        // even if the boss should heal.
        bool phase = false;
        bool pictured = false;

        // The limit of 300 counts rounds of 0.5 and not the clock: the time spent drinking comes
        // on top.
        for (float time = 0; time < 300 && !boss->IsDead && !champion->PlayerCombat()->IsDie; time += 0.5f) {
            if (Character().HP() < Character().MAX_HP() * 0.5f)
                Drink();
            // Read after any potion, so that the healing doesn't hide the wounds of this round.
            const float health = Character().HP();
            // Once the boss is in its phase, the champion only stands and watches until every skill has come.
            const bool watching =
                phase && std::ranges::any_of(seen, [](const Seen& skill) { return skill.casts == 0; });
            // Height is left out, so a slope or a boss's raised pivot doesn't make it seem out of
            // reach.
            if (Length(Flattened(champion->Position() - boss->Position())) > reach)
                fighter.StrideTowards(boss->Position());
            else if (!watching)
                hero.Key("mouse-left", 0.06f);
            for (int frame = 0; frame < 12; ++frame) {
                Step();
                // Read every frame, so that a skill that follows the crossing within the same half second counts as
                // coming in the phase.
                phase = phase || boss->HPHolder()->Health() <= boss->MaxHp() * 0.6f;
                // The animator's number is the skill's index plus one, with 0 for none, so 1
                // belongs to seen[0].
                if (const int playing = hero.Run([&] { return copy->Anim().GetInteger("Skill"); }); playing > 0)
                    seen.at(playing - 1).shown = true;
                for (std::size_t skill = 0; skill < used.size(); ++skill) {
                    if (boss->GetSkill(int(skill)).UseTime != used[skill]) {
                        used[skill] = boss->GetSkill(int(skill)).UseTime;
                        ++seen[skill].casts;
                        // Sticks once true: a single cast before the phase is enough to fail the
                        // check on the third skill.
                        seen[skill].beforePhase |= !phase;
                        running = int(skill);
                    }
                }
            }
            // Health may also rise within a round, and a gain must not cancel wounds already
            // counted.
            wounds += std::max(0.0f, health - Character().HP());
            if (!boss->UsingSkill)
                running = -1;
            // One picture for each boss, taken while a skill is still running in its phase.
            if (phase && running >= 0 && !pictured) {
                hero.Picture(std::string("creatures-fight-") + id);
                pictured = true;
            }
        }

        EXPECT_TRUE(boss->IsDead) << "health left " << boss->HPHolder()->Health() << " of " << boss->MaxHp();
        EXPECT_FALSE(champion->PlayerCombat()->IsDie);
        EXPECT_GT(wounds, 0) << "it fought back";
        for (std::size_t skill = 0; skill < seen.size(); ++skill) {
            SCOPED_TRACE(EnumName(boss->GetSkill(int(skill)).SkillName));
            EXPECT_GT(seen[skill].casts, 0);
            EXPECT_TRUE(seen[skill].shown);
        }
        // Some bosses may have just two skills, and then there is no third to check.
        if (seen.size() > 2)
            EXPECT_FALSE(seen[2].beforePhase) << "the third skill waits for the phase";
        Wait(5);
    }
}

}  // namespace
