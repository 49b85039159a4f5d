#include "engine/physics/RigidBody.h"
#include "game/creatures/CreatureLayers.h"
#include "game/creatures/bosses/SkillEffects.h"

/// A brute that slams the ground, and charges straight ahead.
class Orc : public Monster_Base {
public:
    Ref<BoxCollider> tackleCollider;
    /// The slam is centred on `slamFX`.
    Ref<ParticleSystem> slamFX, slamIndicator;
    FIELDS_WITH_BASE(Monster_Base, tackleCollider, slamFX, slamIndicator)
    OPERATIONS_WITH_BASE(Monster_Base, GroundSlam, Tackle)

    void SetMonsterBase() override {
        Monster_Base::SetMonsterBase();
        LoadSkills({MonsterSkillName::OrcTackle, MonsterSkillName::OrcSlam});
    }

    void InitializingEnemy(int newLevel) override {
        Monster_Base::InitializingEnemy(newLevel);
        tackleCollider->SetEnabled(false);
    }

    void ShowSkillIndicator(MonsterSkillName skillName) override {
        ShowWarning(skillName, {{MonsterSkillName::OrcSlam, slamIndicator}});
    }

    void GroundSlam() {
        ShowEffect(slamFX);
        HitSphere(slamFX->Position(), SlamRadius, SlamSkill);
    }

    void Tackle() {
        // A clip that is fading out after a stagger still raises its events, and nothing would end this charge.
        if (IsClient() || !UsingSkill)
            return;
        RB().SetKinematic(false);
        tackleCollider->SetEnabled(true);
        RB().SetVelocity(GetObject().Forward() * TackleSpeed);
    }

    void FinishSkill() override {
        Monster_Base::FinishSkill();
        if (IsClient())
            return;
        tackleCollider->SetEnabled(false);
        RB().SetKinematic(true);
    }

private:
    static constexpr int SlamSkill = 1;
    static constexpr float SlamRadius = 4;
    static constexpr float TackleSpeed = 20;
};

/// The orc's tackle, which stuns the orc itself when it meets scenery.
class OrcTackleCollider : public ChargeCollider {
public:
    OrcTackleCollider() : ChargeCollider(0) {}

private:
    void OnTriggerEnter(Collider& other) override {
        if (other.Layer() == SceneryLayer && !other.IsTrigger()) {
            monster->ApplyAbnormalStatus(MonsterStatusEffect::HitStun, 1, true, false);
            monster->FinishSkill();
        }
        ChargeCollider::OnTriggerEnter(other);
    }
};

REGISTER_COMPONENT(Orc);
REGISTER_COMPONENT(OrcTackleCollider);
