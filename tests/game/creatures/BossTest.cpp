/*
 * Tests monsters and bosses skill by skill, then the bosses whole in their lairs. For single
 * skills a boss is spawned with its own decisions switched off, and the test starts a skill
 * through the animator and compares the player's wounds with the expected blow. The lair test
 * leaves the placed bosses to act for themselves and only sets up their health. Monsters spawned
 * in loops are destroyed before the next one comes, so that wounds can be put down to the right
 * one.
 */
#include "engine/content/Resources.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/creatures/monsters/Monster_WeakSpot.h"
#include "game/ui/client/HpBarIndicator.h"
#include "tests/game/creatures/CreatureTest.h"

namespace {

using testing::Each;
using testing::FloatNear;

class BossTest : public CreatureTest {
protected:
    /// One that does only what the test tells it, facing south towards the meadow's middle.
    Ref<Monster_Base> Puppet(const std::string& kind, float distance) {
        // The order matters: it appears 30 m further off, is stripped of its will and speed, and
        // only then is brought to its place. Anything it began meanwhile is ended by FinishSkill
        // and the idle animation.
        const auto boss = Spawn(kind, Meadow + Vec3(0, 0, distance), 180);
        boss->Monster()->BehaviorTree->SetEnabled(false);
        boss->Agent().maxSpeed = 0;
        boss->Agent().Teleport(Meadow + Vec3(0, 0, distance));
        boss->GetObject().SetRotation(FromEuler(0, 180, 0));
        // Its home moves along with it, or it would still belong to the distant spot where it
        // spawned.
        boss->origin_pos = boss->Position();
        boss->FinishSkill();
        boss->Anim().Play("Idle");
        boss->SetTarget(OnServer(ada)->GetObject(), true);
        Wait(0.3f);
        return boss;
    }

    // Stands in for the behaviour tree, which a puppet has switched off. The animator counts
    // skills from 1, so skill 0 sets the number 1; UsingSkill is set by hand, and the skill is
    // expected to clear it when it ends.
    static void Cast(Monster_Base& boss, int skill) {
        boss.UsingSkill = true;
        boss.Anim().SetInteger("Skill", skill + 1);
    }

    /// Spawned out of the player's sight, so that it starts nothing by itself.
    Ref<Monster_Base> Spawn(const std::string& kind, Vec3 position, float yaw) {
        // Puppet undoes this shift by teleporting; a direct caller gets its monster 30 m north of
        // the position it asked for.
        return CreatureTest::Spawn(kind, position + Vec3(0, 0, 30), yaw);
    }
};

TEST_F(BossTest, EverySkillThatHurtsReachesALonePlayerWithItsFactor) {
    // The hit counts are bounds, since skills that hurt repeatedly may land a varying number. The
    // first crab row reads: skill 0 from 5 m, watched for 4 s, must hit exactly three times with
    // its own factor. The first werewolf row borrows the factor of skill 1.
    const struct {
        std::string kind;
        int skill;
        /// The skill whose factor it uses.
        int factorOf;
        float distance, seconds;
        std::size_t fewestHits, mostHits;
    } cases[] = {
        {"Kinds/Orc", 0, 0, 6, 2.5f, 1, 1},          {"Kinds/Orc", 1, 1, 4, 2.5f, 1, 1},
        {"Bosses/GiantCrab", 0, 0, 5, 4, 3, 3},      {"Bosses/GiantCrab", 1, 1, 5, 3, 1, 1},
        {"Bosses/GiantCrab", 2, 2, 5, 4, 1, 10},     {"Bosses/GiantSpider", 1, 1, 4, 3, 1, 1},
        {"Bosses/ForestWitch", 0, 0, 9, 4, 1, 1},    {"Bosses/ForestWitch", 1, 0, 4, 3, 1, 1},
        {"Bosses/ForestWitch", 2, 2, 6, 3.5f, 1, 1}, {"Bosses/Werewolf", 0, 1, 12, 3, 1, 1},
        {"Bosses/Werewolf", 1, 1, 7, 3, 1, 1},       {"Bosses/WitchQueen", 0, 0, 8, 9, 1, 1},
        {"Bosses/WitchQueen", 1, 1, 8, 3, 1, 1},     {"Bosses/WitchQueen", 2, 2, 5, 7.5f, 9, 11},
    };
    for (const auto& c : cases) {
        Place(ada, Meadow);
        const auto boss = Puppet("Monster/" + c.kind, c.distance);
        const std::string skillName = EnumName(boss->GetSkill(c.skill).SkillName);
        SCOPED_TRACE(skillName);
        Cast(*boss, c.skill);
        EXPECT_THAT(WoundsDuring(0.8f), testing::IsEmpty()) << "there must be time to read the warning";
        ada.Picture("creatures-" + skillName);
        // The 0.8 s already watched belong to the same cast: of 4 s, 3.2 remain.
        const std::vector<float> wounds = WoundsDuring(c.seconds - 0.8f);
        EXPECT_GE(wounds.size(), c.fewestHits);
        EXPECT_LE(wounds.size(), c.mostHits);
        // Every single wound has to match, so a blow that is split or strengthened by mistake
        // fails even when the count is right.
        EXPECT_THAT(wounds, Each(FloatNear(Felt(boss->Atk() * boss->GetSkill(c.factorOf).SkillFactor), 0.02f)));
        EXPECT_FALSE(boss->UsingSkill);
        boss->GetObject().Destroy();
    }
}

TEST_F(BossTest, TheBasicAttackOfEveryKindReachesFromItsOwnRange) {
    Place(ada, Meadow);
    for (const char* folder : {"Monster/Kinds", "Monster/Bosses"}) {
        for (const std::string& kind : Service<Resources>().List(folder)) {
            const auto monster = Puppet(kind, 13);
            // A kind that starts out fleeing doesn't attack, so it is passed over.
            if (monster->state != Monster_State::Fleeing) {
                // With no skills left, the behaviour tree has just the basic attack to choose, and
                // the wounds can come from nothing else.
                monster->skillList.clear();
                monster->Monster()->BehaviorTree->SetEnabled(true);
                monster->SetState(Monster_State::Chasing);
                EXPECT_THAT(WoundsDuring(10), testing::SizeIs(testing::Ge(2))) << kind;
            }
            monster->GetObject().Destroy();
        }
    }
}

TEST_F(BossTest, TheWebAndTheHowlStrengthenBlowsForAWhile) {
    Place(ada, Meadow);
    // The time in each row is waited after the first blow, which itself comes 2 s after the cast:
    // the spider's effect must be gone 12.5 s after it began.
    for (const auto& [kind, skill, lasts] : {std::tuple{"GiantSpider", 0, 10.5f}, {"Werewolf", 2, 15.0f}}) {
        const auto boss = Puppet(std::string("Monster/Bosses/") + kind, 8);
        // Deals a fixed blow of 100 directly, so the difference in health shows the strengthening
        // alone. A factor of 1.5 would make it 150 before the player's defence.
        const auto blow = [&] {
            const float before = Stats().HP();
            boss->DoDamage(OnServer(ada)->GetObject(), 100, 1);
            return before - Stats().HP();
        };
        Cast(*boss, skill);
        Wait(2);
        ada.Picture(std::string("creatures-buff-") + kind);
        EXPECT_NEAR(blow(), Felt(100 * boss->GetSkill(skill).SkillFactor), 0.02f);
        Wait(lasts);
        EXPECT_NEAR(blow(), Felt(100), 0.02f);
        boss->GetObject().Destroy();
    }
}

TEST_F(BossTest, ASkillMayStartWithoutATarget) {
    const auto queen = Spawn("Monster/Bosses/WitchQueen", Meadow, 0);
    // Entering the attacking state may not start a skill at once, so the wait repeats this until
    // one begins.
    const auto startsSkill = [&] {
        queen->SetState(Monster_State::Attacking);
        return queen->UsingSkill;
    };
    EXPECT_TRUE(WaitUntil(startsSkill));
    EXPECT_TRUE(WaitUntil([&] { return !queen->UsingSkill; }, 10));
}

TEST_F(BossTest, ChargesEndAtSceneryAtAStaggerAndAtDeath) {
    Place(ada, Meadow + Vec3(6, 0, 0));
    const Ref<Object> rock = Object::Create("Rock");
    // The rock lies across the orc's path and the player stands 6 m to the side, so it is the
    // scenery that ends the charge. The orc starts at 6 m north and must still be north of the
    // rock's middle.
    rock->SetPosition(Meadow);
    rock->AddComponent<BoxCollider>(Vec3(3, 6, 1));
    const auto orc = Puppet("Monster/Kinds/Orc", 6);
    Cast(*orc, 0);
    ASSERT_TRUE(WaitUntil([&] { return orc->IsCCed(); }, 2));
    EXPECT_TRUE(orc->RB().IsKinematic());
    EXPECT_GT(orc->Position().z, Meadow.z);
    // Gone before the werewolf charges down the same line.
    rock->Destroy();

    const auto wolf = Puppet("Monster/Bosses/Werewolf", 10);
    // A stun doesn't take hold of this boss, so the stagger below can be put down to its broken
    // poise.
    wolf->ApplyAbnormalStatus(MonsterStatusEffect::Stun, 3, true, false);
    EXPECT_FALSE(wolf->IsCCed());
    Cast(*wolf, 1);
    Wait(1.1f);
    // Given in mid-charge, with just as much poise damage as the boss has poise left.
    Hit(*wolf, 1, wolf->poise);
    EXPECT_TRUE(wolf->IsCCed());
    const Vec3 staggeredAt = wolf->Position();
    Wait(1);
    EXPECT_LT(Distance(wolf->Position(), staggeredAt), 0.1f);
    // A further heavy hit ends the stagger, which frees the boss for the second charge.
    Hit(*wolf, 1, 100);
    EXPECT_FALSE(wolf->IsCCed());

    Cast(*wolf, 1);
    // The charge must be clearly under way before the killing hit, or standing still afterwards
    // would prove nothing.
    ASSERT_TRUE(WaitUntil([&] { return Distance(wolf->Position(), staggeredAt) > 1; }, 2));
    Hit(*wolf, 1e6f);
    const Vec3 fellAt = wolf->Position();
    Wait(1);
    EXPECT_LT(Distance(wolf->Position(), fellAt), 0.1f);
}

TEST_F(BossTest, EachBossInItsLairUsesAllItsSkillsOnceItIsHurtAndCanBeSlain) {
    for (const char* id : {"MS101", "MS102", "MS103", "MS104", "MS105"}) {
        SCOPED_TRACE(id);
        const auto boss = Placed(id).at(0);
        // A rise in level would take the player's spare health away.
        OwnData(*boss).exp_drop = 0;
        const Vec3 lair = boss->Position();
        Place(ada, lair + Vec3(0, 0.2f, -9));
        ASSERT_TRUE(WaitUntil([&] { return boss->targetPC == OnServer(ada); }, 5));
        Wait(1);
        const auto copy = CopyOf(ada, boss);
        EXPECT_EQ(ada.Run([] { return HpBarIndicator::Instance()->Target(); }), copy);
        ada.Picture(std::string("creatures-lair-") + id);

        if (const auto spot = boss->GetComponentInChildren<Monster_WeakSpot>()) {
            Hit(*spot, 40);
            // A weak spot takes half as much again, 40 becoming 60, and defence then divides it:
            // with a defence of 20 the divisor is 1.5 and 40 health is lost.
            EXPECT_NEAR(boss->MaxHp() - boss->HPHolder()->Health(), 60 / (1 + 0.025f * boss->Def()), 0.01f);
        }
        // Half health brings out the skills that wait until a boss is hurt. A use time above 0
        // shows that a skill has been used at least once.
        boss->HPHolder()->SetHealth(boss->MaxHp() / 2);
        EXPECT_TRUE(WaitUntil(
            [&] { return std::ranges::all_of(boss->skillList, [](auto& skill) { return skill->UseTime > 0; }); }, 120));
        Hit(*boss, 1e6f);
        EXPECT_TRUE(boss->IsDead);
    }
}

}  // namespace
