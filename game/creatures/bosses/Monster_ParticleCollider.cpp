#include "game/creatures/CreatureLayers.h"
#include "game/creatures/bosses/SkillEffects.h"

/// Makes the particles of an effect below a monster hurt the players that they touch.
class Monster_ParticleCollider : public Component {
public:
    /// Otherwise each client reports the hits on its own player.
    bool RunOnServer = false;
    /// Scales the basic attack, if above 0 and this is no skill.
    float Multiplier = 0;
    MonsterSkillName SkillName = MonsterSkillName::None;
    bool IsSkill = false;
    FIELDS(RunOnServer, Multiplier, SkillName, IsSkill)

private:
    void OnStart() override {
        mons = GetComponentInParents<Monster_Base>();
        if (IsSkill)
            skill = MonsterSkillScriptableObject::Load(SkillName);
        GetComponent<ParticleSystem>()->Collided.Add(this, &Monster_ParticleCollider::PSDoDamage);
    }

    void PSDoDamage(Ref<Object> object) {
        if (object->Layer() != PlayerLayer)
            return;
        const float factor = skill ? skill->SkillFactor : Multiplier > 0 ? Multiplier : 1;
        const int sound = skill ? skill->SkillSoundID : mons->base_data->basic_attack_sound;
        if (RunOnServer)
            mons->DoDamage(*object, mons->Atk() * factor, sound);
        else if (const auto player = object->GetComponent<PlayerComponents>(); player && player->IsOwner())
            mons->CMDDoDamage(object, mons->Atk() * factor, sound);
    }

    Ref<Monster_Base> mons;
    std::shared_ptr<MonsterSkillScriptableObject> skill;
};

REGISTER_COMPONENT(Monster_ParticleCollider);
