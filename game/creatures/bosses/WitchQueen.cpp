/*
 * Runs the queen's skills on server and clients. The server chooses the orb's moment and target,
 * spawns the storm and deals its damage, while calls to the observers carry the battle effect and
 * the orb's aim. The storm is an object with its own lifetime and list of players, and it strikes
 * through the queen that SummonStorm sets as its owner.
 */
#include "engine/netcode/NetworkServer.h"
#include "engine/netcode/RemoteCallBody.h"
#include "game/creatures/bosses/SkillEffects.h"

enum class WQSkills { Orb, Grasp, Wrath };

/// The witch queen: she gathers an orb and hurls it, sends roots ahead of her, and calls down a storm.
class WitchQueen : public Monster_Base {
public:
    Ref<ParticleSystem> handFire, Orb, Grasp, OrbIndicator, GraspIndicator, WrathIndicator;
    /// The orb flies the way this points.
    Ref<Object> deadlyOrbAim;
    TemplatePtr Wrath;
    FIELDS_WITH_BASE(Monster_Base, handFire, deadlyOrbAim, Orb, Grasp, Wrath, OrbIndicator, GraspIndicator,
                     WrathIndicator)
    OPERATIONS_WITH_BASE(Monster_Base, UseDeadlyOrb, PlaySkillPS, RootHitBoxActive, SummonStorm)

    void SetMonsterBase() override {
        Monster_Base::SetMonsterBase();
        // SetBattleVfx takes no state from the event: it asks IsInBattle afresh at each change and
        // sends the answer to the observers.
        OnStateChange.Add(this, &WitchQueen::SetBattleVfx);
        LoadSkills({WitchQueenOrb, WitchQueenGrasp, WitchQueenWrath});
    }

    void ShowSkillIndicator(MonsterSkillName skillName) override {
        ShowWarning(
            skillName,
            {{WitchQueenOrb, OrbIndicator}, {WitchQueenGrasp, GraspIndicator}, {WitchQueenWrath, WrathIndicator}});
    }

    Routine UseDeadlyOrb() {
        PlaySkillPS(WQSkills::Orb);
        co_await Delay(OrbChargeTime);
        // The target is tested after the charge, not before it, because it may be gone 6.5 seconds
        // later. The effect has then played, but no aim is sent.
        if (IsServer() && target_GO)
            AimDeadlyOrb(target_GO);
    }

    void PlaySkillPS(WQSkills skill) {
        // Wrath has no effect to show here, since SummonStorm spawns its template as an object.
        // Without this test it would fall through to the effect of Grasp.
        if (skill != WQSkills::Wrath)
            ShowEffect(skill == WQSkills::Orb ? Orb : Grasp);
    }

    void RootHitBoxActive() { HitSweep({2.5f, 1, 1}, 10, GraspSkill); }
    void SummonStorm();

    OBSERVERS_CALL(12, RPCSetBattleVfx, bool input);
    OBSERVERS_CALL(13, AimDeadlyOrb, Ref<Object> target);

private:
    using enum MonsterSkillName;

    static constexpr int GraspSkill = 1;
    static constexpr float OrbChargeTime = 6.5f;

    void SetBattleVfx() { RPCSetBattleVfx(IsInBattle()); }
};

/// The queen's storm, which strikes every player in it twice a second for five seconds.
class WQWrathStorm : public NetworkComponent, public TriggerListener {
public:
    FIELDS()

    Ref<WitchQueen> owner;

private:
    void OnStart() override {
        // This stands before the client test, so the storm's end is set on both sides, while the
        // skill and the damage timer exist on the server alone.
        GetObject().Destroy(5);
        if (IsClient())
            return;
        // Loaded before the timer starts, because DoDamage dereferences it without a test.
        skill = MonsterSkillScriptableObject::Load(MonsterSkillName::WitchQueenWrath);
        CallEvery("DoDamage", 0, 0.5f, [this] { DoDamage(); });
    }

    void OnTriggerEnter(Collider& other) override {
        const Ref<Object> object = other.GetObject();
        // A player already listed is not added again, so one round of damage strikes them once.
        if (IsServer() && other.GetComponent<PlayerComponents>() && !std::ranges::count(players, object))
            players.push_back(object);
    }

    // No server test is needed: on a client the list stays empty and there is nothing to erase.
    void OnTriggerExit(Collider& other) override { std::erase(players, Ref(other.GetObject())); }

    void DoDamage() {
        // The loop runs over a copy, so a hit that makes a player leave the trigger can change the
        // list without breaking the iteration. The queen or a player may vanish before the storm
        // ends, hence both tests at each strike.
        for (const Ref<Object>& player : std::vector(players))
            if (player && owner)
                owner->HitWithSkill(*player, *skill);
    }

    std::shared_ptr<MonsterSkillScriptableObject> skill;
    std::vector<Ref<Object>> players;
};

REGISTER_COMPONENT(WitchQueen);
REGISTER_COMPONENT(WQWrathStorm);

void WitchQueen::SummonStorm() {
    if (IsClient())
        return;
    const auto storm = Instantiate<WQWrathStorm>(Wrath, {.position = Position(), .rotation = Quat()});
    // Set before the spawn, because DoDamage passes over everyone while the owner is empty.
    storm->owner = this;
    Service<NetworkServer>().Spawn(storm->GetObject());
}

OBSERVERS_BODY(WitchQueen, RPCSetBattleVfx, bool input) {
    ToggleEffect(handFire, input);
}

OBSERVERS_BODY(WitchQueen, AimDeadlyOrb, Ref<Object> target) {
    // The aim is taken once, from where the target stands when the call arrives; it does not
    // follow the target afterwards.
    if (target)
        deadlyOrbAim->LookAt(target->Position());
}
