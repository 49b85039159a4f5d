/*
 * Runs the witch's skills, her short jump backwards and the fire that shows she is fighting. The
 * server decides hits, movement and pillar positions, and clients play the effects. Two calls go
 * from server to clients: RpcSpawnTotem with the places of the pillars, and RPCSetBattleVfx with
 * her battle state after each state change. SetMonsterBase subscribes to those changes and loads
 * the skills in the order that LaserSkill relies on.
 */
#include "engine/base/Random.h"
#include "engine/navigation/NavAgent.h"
#include "engine/netcode/NetworkTransform.h"
#include "engine/netcode/RemoteCallBody.h"
#include "engine/physics/Physics.h"
#include "game/creatures/bosses/SkillEffects.h"

// Picks the effect in PlaySkillPS. Damage goes by the skill index and not by this.
enum class FWSkills { Laser, Phase, SoulReap };

/// The witch of the fen: she casts a beam, bursts and reappears a few steps back, and reaps souls among pillars.
/// Her hands burn while she fights.
class ForestWitch : public Monster_Base {
public:
    std::vector<Ref<ParticleSystem>> handFireList;
    Ref<ParticleSystem> BramblePS, Laser, PhaseBomb, SoulBlast;
    Ref<ParticleSystem> LaserIndicator, SoulReapIndicator, PhaseIndicator;
    /// Only for show, and only on clients.
    TemplatePtr pillars;
    LayerMask groundLayer;
    FIELDS_WITH_BASE(Monster_Base, handFireList, BramblePS, pillars, groundLayer, Laser, PhaseBomb, SoulBlast,
                     LaserIndicator, SoulReapIndicator, PhaseIndicator)
    OPERATIONS_WITH_BASE(Monster_Base, PlaySkillPS, PhaseHitBoxActive, CreatePillar)

    void SetMonsterBase() override {
        Monster_Base::SetMonsterBase();
        OnStateChange.Add(this, &ForestWitch::SetBattleVfx);
        LoadSkills({ForestWitchLaser, ForestWitchPhase, ForestWitchSoulReap});
    }

    void InitializingEnemy(int newLevel) override {
        // The flames are put out after the base has set her up, so she starts without them.
        Monster_Base::InitializingEnemy(newLevel);
        ShowFlames(false);
    }

    void ShowSkillIndicator(MonsterSkillName skillName) override {
        ShowWarning(skillName, {{ForestWitchLaser, LaserIndicator},
                                {ForestWitchPhase, PhaseIndicator},
                                {ForestWitchSoulReap, SoulReapIndicator}});
    }

    void PlaySkillPS(FWSkills skill) {
        // Whatever is neither Laser nor Phase shows the soul blast.
        ShowEffect(skill == FWSkills::Laser ? Laser : skill == FWSkills::Phase ? PhaseBomb : SoulBlast);
    }

    void PhaseHitBoxActive() {
        if (IsClient() || IsDead)
            return;
        // The burst hits around the place she is leaving, so it must come before the teleport. An
        // attack_radius of 3 gives a reach of 1.5.
        for (const Ref<Collider>& collider : Physics::OverlapSphere(Position(), attack_radius * 0.5f, attack_layer))
            HitWithSkill(collider->GetObject(), GetSkill(LaserSkill));
        // She jumps straight back from where she faces: at z = 0 and facing along +z, she lands at
        // z = -5.
        Agent().Teleport(Position() - GetObject().Forward() * PhaseDistance);
        // The new place becomes the destination, or the agent could walk on towards the one it had
        // before.
        Agent().SetDestination(Position());
        Monster()->MonsterNetworkTransform->Teleport();
    }

    void CreatePillar(int amount) {
        if (IsClient())
            return;
        auto positions = List<Vec3>::Empty();
        for (int i = 0; i < amount; ++i) {
            // Flattening drops the height, so the point is level with her and at most PillarRadius
            // away. A draw of (0.3, 0.8, -0.4) becomes an offset of (3, 0, -4), which is 5 away.
            const Vec3 point = Position() + Flattened(Random().InsideUnitSphere()) * PillarRadius;
            const auto ground = Physics::Raycast(point, -Axis::Up, Physics::Unlimited, groundLayer);
            // Where the ray meets no ground, the pillar stands at her own height.
            positions.push_back(ground ? ground->point : point);
        }
        // The random places are drawn once and sent, so clients agree on where the pillars stand.
        // An amount of 0 sends an empty list.
        RpcSpawnTotem(positions);
    }

    OBSERVERS_CALL(12, RpcSpawnTotem, const List<Vec3>& positions);
    OBSERVERS_CALL(13, RPCSetBattleVfx, bool input);

private:
    using enum MonsterSkillName;

    /// The burst takes this skill's factor and sound too.
    static constexpr int LaserSkill = 0;
    static constexpr float PhaseDistance = 5;
    static constexpr float PillarRadius = 10;
    static constexpr float PillarTime = 5;

    void SetBattleVfx() { RPCSetBattleVfx(IsInBattle()); }

    void SetHandFireActive(bool active) {
        for (const Ref<ParticleSystem>& flame : handFireList)
            ToggleEffect(flame, active);
    }

    // Putting the flames out works on either side, while lighting them does nothing on the server.
    void ShowFlames(bool shown) {
        SetHandFireActive(shown);
        ToggleEffect(BramblePS, shown);
    }
};

REGISTER_COMPONENT(ForestWitch);

OBSERVERS_BODY(ForestWitch, RpcSpawnTotem, const List<Vec3>& positions) {
    for (const Vec3& position : positions) {
        LogInfo("({:.2f}, {:.2f}, {:.2f})", position.x, position.y, position.z);
        // Each client makes its own copy and removes it after PillarTime, with no further word
        // from the server.
        Instantiate(pillars, {.position = position, .rotation = Quat()})->Destroy(PillarTime);
    }
}

OBSERVERS_BODY(ForestWitch, RPCSetBattleVfx, bool input) {
    ShowFlames(input);
}
