/*
 * Gives the crab its three skills, their warnings and the operations that carry them out.
 * SetMonsterBase loads the skills in a fixed order, and SmashAttack and SpinAttack find theirs by
 * its place in that order. Each checks the name at its index before it shows its effect and hits a
 * sphere.
 */
#include "game/creatures/bosses/SkillEffects.h"

/// The giant crab: it spins, smashes and sprays bubbles, and once it is hurt it also sprays as it spins.
class BossCrab : public Monster_Base {
public:
    Ref<ParticleSystem> Bubble, Smash, Spin;
    /// The smash is centred on its indicator.
    Ref<ParticleSystem> SpinIndicator, SmashIndicator, SprayIndicator;
    FIELDS_WITH_BASE(Monster_Base, Bubble, Smash, Spin, SpinIndicator, SmashIndicator, SprayIndicator)
    OPERATIONS_WITH_BASE(Monster_Base, SmashAttack, SpinAttack, BubbleAttack)

    void SetMonsterBase() override {
        Monster_Base::SetMonsterBase();
        // SpinSkill and SmashSkill are places in this list. After a reordering the attacks would
        // only log a warning and hit nothing.
        LoadSkills({CrabSpin, CrabSmash, CrabSpray});
    }

    void ShowSkillIndicator(MonsterSkillName skillName) override {
        ShowWarning(skillName, {{CrabSmash, SmashIndicator}, {CrabSpin, SpinIndicator}, {CrabSpray, SprayIndicator}});
    }

    void SmashAttack() {
        if (GetSkill(SmashSkill).SkillName != CrabSmash)
            return LogWarning("Crab Smash Skill not in right Index");
        ShowEffect(Smash);
        // An attack_radius of 2 makes a sphere of radius 3.
        HitSphere(SmashIndicator->Position(), attack_radius * 1.5f, SmashSkill);
    }

    void SpinAttack() {
        if (GetSkill(SpinSkill).SkillName != CrabSpin)
            return LogWarning("Crab Spin Skill not in right Index");
        ShowEffect(Spin);
        // The limit itself counts: at exactly 60 the bubbles already join the spin.
        if (HPHolder()->HPCheck(60, Operation::LessOrEqual))
            ShowEffect(Bubble);
        HitSphere(Position(), SpinRadius, SpinSkill);
    }

    void BubbleAttack() { Bubble->Play(); }

private:
    using enum MonsterSkillName;

    static constexpr int SpinSkill = 0, SmashSkill = 1;
    static constexpr float SpinRadius = 6;
};

REGISTER_COMPONENT(BossCrab);
