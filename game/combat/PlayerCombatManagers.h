#pragma once

#include "engine/netcode/SyncVar.h"
#include "game/combat/CombatState.h"
#include "game/player/PlayerElements.h"
#include "game/player/PlayerRate.h"

class IMonster;
class Monster_Base;
class SkillScriptable;

/// A player's combat part on every side: its synchronised flags, the way in for damage, death, revival and
/// teleports, and on the owner the monsters nearby and the start of a skill.
class PlayerCombatManagers : public PlayerElements {
public:
    SyncVar<bool> isGod{this};
    SyncVar<bool> isImmortal{this};
    SyncVar<bool> isSpeedter{this, false, &PlayerCombatManagers::OnSpeedterChanged};
    SyncVar<bool> IsDie{this};
    /// As the owner last reported it.
    SyncVar<::CombatState> CombatState{this};
    /// Monsters ignore an invisible player.
    SyncVar<bool> isInvisible{this};

    /// Where the player revives; chosen by the server at death.
    Vec3 _spawnPosition;
    float _MaxVarianceRate = 0.2f;
    /// On the owner only, by monster id.
    OrderedMap<std::string, Ref<Monster_Base>> enemyNearby;
    /// The share of the level's experience that a revival costs.
    float _deathExpPenalty = 0;

    float PlayerHP() const;
    float PlayerMP() const;
    float PlayerPATK() const;
    void SetPlayerHP(float value);
    void SetPlayerMP(float value);

    bool IsGod() const { return isGod; }
    bool IsImmortal() const { return isImmortal; }
    bool IsSpeedter() const { return isSpeedter; }
    bool Isinvisible() const { return isInvisible; }
    bool IsInDangerArea() const { return !enemyNearby.empty(); }
    void SetGod(bool value) { isGod = value; }
    /// A god stays immortal.
    void SetImmortal(bool value) { isImmortal = isGod || value; }
    void SetSpeedter(bool value) { isSpeedter = value; }
    /// On the server, at every change of the developers' quick walk.
    Event<bool> SpeedterChanged;

    /// On the server: damage before the player's defence.
    void TakeDamage(float damage);
    /// On the server: whether a blow that the owner reports, by its swing or as its projectile's hit, comes no
    /// faster than the weapon in the player's hand swings: a chain of three at once, then as fast as its chains
    /// follow one another. The first refusal is logged.
    bool TakesSwing();
    /// On the server: whether the player may land a blow at all. One hidden from the monsters by a talk or a story is
    /// never struck back, so lands none; the first refusal is logged.
    bool MayStrike();
    void ToggleActiveInvisibleMode(bool isactive);
    /// On the server: whether the player may be hidden from the monsters now. A talk, a story or a lesson's page
    /// hides its reader, and a monster that loses its target gives up the fight and heals on its way home. Any window
    /// may open where no monster fights the player; in the midst of a fight only one that the game has just handed
    /// the player by itself (a quest step that ends, a new level) does, once for each such news, never one called up
    /// to shake a monster off. The first refusal is logged.
    bool MayHide();
    /// On the server: the game has just given the player news that opens such a window by itself, for which one hide
    /// is taken in the seconds after it.
    void OpensAWindowByItself();
    /// On the owner: draws the weapon if need be, then casts.
    bool UseSkill(const std::shared_ptr<SkillScriptable>& skill);

    /// A projectile's hit on the networked object of that id.
    SERVER_CALL(0, Owner, DoSkillDamage, int targetId, float damage, float weakPointRate);
    TARGET_CALL(1, NoticetargetDie);
    OBSERVERS_CALL(2, PlayPlayerGotHitSound, int soundID);
    SERVER_CALL(3, Owner, ServerRevivePlayer);
    TARGET_CALL(4, NoticeTargetRevivePlayer, Vec3 spawnPos);
    SERVER_CALL(5, Owner, ServerTeleportPlayer, Vec3 Pos);
    TARGET_CALL(6, Teleported, Vec3 Pos);
    TARGET_CALL(7, TargetShowPopUpDamage, float damageAmount, bool isCrit, Vec3 posHit);
    TARGET_CALL(8, NoticeTargetPlayerTakeDamage, float damage);

    /// On the server: judges a projectile's hit, whose numbers are taken on trust.
    void ApplyProjectileHit(Object& target, float damage, float weakPointRate);

    /// How the owner hears of a move of the server's.
    enum class Arrival { Teleport, Revival };
    /// On the server: the one way in which it moves the player, or lets the player move. The player stands at
    /// `destination` here at once, and the owner goes there by the call that `arrival` names.
    void MovePlayer(Vec3 destination, Arrival arrival = Arrival::Teleport);

private:
    PlayerRate swingPace{3, 1.95, "[Server] Refused the blows of {} that came faster than any weapon swings."};
    bool toldHidden = false;
    double windowGivenAt = -1e9;
    /// The hides owed to news given since `windowGivenAt`'s seconds began.
    int windowsGiven = 0;
    bool toldFought = false;

    bool FoughtByAMonster() const;

    void OnSpeedterChanged(bool, bool now, bool asServer) {
        if (asServer)
            SpeedterChanged.Raise(now);
    }
    void DamagedTarget(Object& target, float damage, float weakPointRate);
    void DamagedMonster(IMonster& monster, float damage, bool isCrit);
    void CastSkill(const SkillScriptable& skill);
    void HandlePlayerTeleport(Vec3 destination);
};
