#include "game/combat/PlayerCombatManagers.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/base/Enum.h"
#include "engine/content/Registry.h"
#include "engine/netcode/NetworkAnimator.h"
#include "engine/netcode/NetworkServer.h"
#include "engine/netcode/NetworkTransform.h"
#include "engine/netcode/RemoteCallBody.h"
#include "engine/physics/CharacterController.h"
#include "game/combat/TrainingDummyBehavior.h"
#include "game/combat/WeaponType.h"
#include "game/combat/client/CombatParameters.h"
#include "game/combat/client/PlayerCombatStateController.h"
#include "game/combat/client/PlayerTavrinStateMachine.h"
#include "game/combat/server/ServerCombat.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/creatures/monsters/Monster_WeakSpot.h"
#include "game/items/Equipable_type.h"
#include "game/items/ItemScriptable.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/player/PlayerOutfits.h"
#include "game/player/StandingRoom.h"
#include "game/player/client/PlayerCamera.h"
#include "game/player/client/animation/PlayerAnimationStateMachine.h"
#include "game/player/client/input/PlayerInputManager.h"
#include "game/player/client/movement/PlayerMovementStateMachine.h"
#include "game/player/client/movement/Test_Mount.h"
#include "game/player/server/MovementBound.h"
#include "game/player/server/TeleportDestinations.h"
#include "game/progression/BaseLevel.h"
#include "game/progression/PlayerStat.h"
#include "game/progression/server/ServerLevel.h"
#include "game/quests/client/QuestManager.h"
#include "game/quests/client/interaction/PlayerInteractedManagers.h"
#include "game/quests/client/map/Map_Manager.h"
#include "game/ui/client/HUD_Managers.h"
#include "game/ui/client/HpBarIndicator.h"
#include "game/ui/client/effects/DamagePopupManager.h"
#include "game/ui/sound/PlayerCombatSound.h"

REGISTER_COMPONENT(PlayerCombatManagers);
REGISTER_COMPONENT(TrainingDummyBehavior);

namespace {

constexpr int MonsterLayer = 14;
constexpr float ProjectileReach = 5;

/// The most that a projectile of this player can carry: a bow's shot, or the strongest hit of a skill they have.
float StrongestProjectile(const PlayerCombatManagers& combat) {
    const float attack = combat.PlayerPATK();
    float strongest = 2 * attack;
    for (const Text& skillId : combat.Player()->CharacterData->SkillList)
        if (const SkillPtr skill = MasterData().GetSkillData(skillId))
            for (const SkillDamageModifier& hit : skill->skillDamageModifier)
                strongest = std::max(strongest, hit.fixedDamage + attack * hit.multiplierDamage);
    return strongest;
}

/// The weapon in the player's hand, as the figure swings it: none for bare hands.
WeaponType HeldWeapon(const CharacterData& character) {
    const Text id = character.MainWeaponId();
    const auto item = id.empty() ? nullptr : MasterData().GetItemData(id);
    if (!item || item->GetEquipableTypeinInt() < 0)
        return WeaponType::None;
    return ParseEnum<WeaponType>(EnumName(static_cast<Equipable_type>(item->GetEquipableTypeinInt())))
        .value_or(WeaponType::None);
}

/// How fast the blows of one weapon can come. Its chain is three swings, each taken up where the one before is two
/// thirds through, and the guard again after the third before the next chain begins: a chain of three comes at once,
/// then the chains' own rate. Clicked as fast as they go, a chain takes (10, 30 and 60 frames a second alike, to a
/// frame) 1.6 s bare-handed, 1.8 s with a sword or a lance, 2.0 s with an axe and 2.35 s with a two-handed axe, first
/// blow to first blow; each rate leaves a twentieth over that.
struct SwingPace {
    double burst;
    double perSecond;
};

SwingPace PaceOfSwings(WeaponType weapon) {
    switch (weapon) {
    case WeaponType::Sword:
    case WeaponType::Lance:
        return {3, 1.75};
    case WeaponType::Axe:
        return {3, 1.6};
    case WeaponType::TwoHandAxe:
        return {3, 1.35};
    default:
        // Bare hands, the quickest; a weapon with no chain of its own swings as the one held before it.
        return {3, 1.95};
    }
}

float HighestWeakPointRate(const Object& target) {
    float highest = 1;
    for (const auto& spot : target.GetComponentsInChildren<Monster_WeakSpot>())
        highest = std::max(highest, spot->multiplier);
    return highest;
}

}  // namespace

float PlayerCombatManagers::PlayerHP() const {
    return Player()->CharacterData->HP;
}

float PlayerCombatManagers::PlayerMP() const {
    return Player()->CharacterData->MP;
}

float PlayerCombatManagers::PlayerPATK() const {
    return Player()->CharacterData->PlayerStat->Get(Stat::PATK);
}

void PlayerCombatManagers::SetPlayerHP(float value) {
    Player()->CharacterData->HP = value;
}

void PlayerCombatManagers::SetPlayerMP(float value) {
    Player()->CharacterData->MP = value;
}

void PlayerCombatManagers::ToggleActiveInvisibleMode(bool isactive) {
    if (!RequireServer("ToggleActiveInvisibleMode"))
        return;
    isInvisible = isactive;
    if (const Ref<MovementBound> bound = Player()->MovementBound)
        bound->Hidden(isactive);
}

// The news comes to the owner's machine and its window opens there: a round trip and a few frames.
constexpr double WindowFollowsItsNews = 3;

void PlayerCombatManagers::OpensAWindowByItself() {
    if (Time().now - windowGivenAt > WindowFollowsItsNews)
        windowsGiven = 0;
    ++windowsGiven;
    windowGivenAt = Time().now;
}

bool PlayerCombatManagers::MayHide() {
    if (isInvisible)
        return true;
    if (windowsGiven > 0 && Time().now - windowGivenAt <= WindowFollowsItsNews) {
        --windowsGiven;
        return true;
    }
    if (!FoughtByAMonster())
        return true;
    if (!std::exchange(toldFought, true))
        LogWarning("[Server] Refused to hide {} from the monsters that fight them.",
                   Player()->CharacterData->characterName);
    return false;
}

bool PlayerCombatManagers::FoughtByAMonster() const {
    const Ref<PlayerComponents> player = Player();
    return std::ranges::any_of(Server().MonsterDictionaryDictionary, [&](const auto& entry) {
        const Ref<Monster_Base> monster = entry.second ? entry.second->Enemy() : nullptr;
        // One that has given up the fight ignores the player until it is whole again; and one that still runs after
        // a player gone beyond its leash cannot reach him, and gives up at its end.
        return monster && !monster->IsDead && !monster->is_exhausted && monster->target_GO &&
               monster->target_GO->GetComponent<PlayerComponents>() == player && monster->Reaches(player->Position());
    });
}

// Being hurt, dying and coming back

bool PlayerCombatManagers::TakesSwing() {
    if (!MayStrike())
        return false;
    const auto [burst, perSecond] = PaceOfSwings(HeldWeapon(*Player()->CharacterData));
    swingPace.Change(Time().now, burst, perSecond);
    return swingPace.Allows(Time().now, Player()->CharacterData->characterName);
}

bool PlayerCombatManagers::MayStrike() {
    if (!isInvisible)
        return true;
    if (!std::exchange(toldHidden, true))
        LogWarning("[Server] Refused the blows of {}, whom a talk or a story hides.",
                   Player()->CharacterData->characterName);
    return false;
}

void PlayerCombatManagers::TakeDamage(float damage) {
    if (RequireServer("TakeDamage"))
        Server().Combat->DamagedPlayer(Owner(), damage);
}

TARGET_BODY(PlayerCombatManagers, NoticeTargetPlayerTakeDamage, float damage) {
    if (const auto numbers = DamagePopupManager::Instance())
        numbers->ShopPlayerPopupDamage(damage, Position() + numbers->_playerPopUpOffset);
}

OBSERVERS_BODY(PlayerCombatManagers, PlayPlayerGotHitSound, int soundID) {
    if (const auto sound = Player()->PlayerCombatSound)
        sound->PlayPlayerGotHit(soundID);
}

TARGET_BODY(PlayerCombatManagers, NoticetargetDie) {
    IsDie = true;
    Map_Manager::Instance()->CloseMap();
    Player()->TavrinStateMachine->SwitchCombatState(::CombatState::DIE);
    if (const auto interactions = PlayerInteractedManagers::Local()) {
        interactions->UnregisInteractedItem();
        interactions->SetReaching(false);
    }
}

SERVER_BODY(PlayerCombatManagers, ServerRevivePlayer) {
    if (!IsDie)
        return;
    const CharacterData& character = *Player()->CharacterData;
    IsDie = false;
    SetPlayerHP(character.PlayerStat->Get(Stat::MAX_HP));
    SetPlayerMP(character.PlayerStat->Get(Stat::MAX_MP));
    Server().Level->DrainEXPfromDie(caller, character.PlayerBaseLevel->curXp * _deathExpPenalty);
    // Others may have come to stand on the point since it was chosen.
    MovePlayer(StandingRoom::Near(_spawnPosition, &*Player()), Arrival::Revival);
}

TARGET_BODY(PlayerCombatManagers, NoticeTargetRevivePlayer, Vec3 spawnPos) {
    HUD_Managers::Instance()->EnableReviveBlackdrop();
    HandlePlayerTeleport(spawnPos);
    if (const auto interactions = PlayerInteractedManagers::Local())
        interactions->SetReaching(true);
    Map_Manager::Instance()->MiniMapPositionUpdate();
    QuestManager::Instance()->DisplayPopupByID("PTDT");
}

// Teleports

SERVER_BODY(PlayerCombatManagers, ServerTeleportPlayer, Vec3 Pos) {
    if (!TeleportDestinations::Accounts(*Player(), Pos)) {
        const Vec3 at = Player()->MovementBound->AcceptedPlace();
        LogWarning(
            "[Movement] Refused a teleport of connection {} from ({:.1f}, {:.1f}, {:.1f}) to ({:.1f}, {:.1f}, "
            "{:.1f}), which the game sends no one to.",
            caller.Id(), at.x, at.y, at.z, Pos.x, Pos.y, Pos.z);
        return;
    }
    MovePlayer(Pos);
}

void PlayerCombatManagers::MovePlayer(Vec3 destination, Arrival arrival) {
    if (!RequireServer("MovePlayer"))
        return;
    Player()->MovementBound->Accept(destination);
    if (arrival == Arrival::Revival)
        NoticeTargetRevivePlayer(Owner(), destination);
    else
        Teleported(Owner(), destination);
}

TARGET_BODY(PlayerCombatManagers, Teleported, Vec3 Pos) {
    HandlePlayerTeleport(Pos);
    Player()->HpBarIndicator->SetTarget(nullptr);
    Map_Manager::Instance()->Teleported();
}

void PlayerCombatManagers::HandlePlayerTeleport(Vec3 destination) {
    PlayerComponents& player = *Player();
    // Every move of the server's reaches the owner here, and its samples tell the server from now on that they are
    // sent from where it was put.
    player.GetComponent<NetworkTransform>()->HeardMove();
    player.PlayerOutfit()->ForceHangMainWeapon();
    player.TavrinStateMachine->SwitchCombatState(::CombatState::IDLE);
    // A monster that is still within reach where the player lands leaves the trigger no more than it enters it, and
    // would be listed near with the weapon sheathed, so that no click turned to it.
    if (const auto proximity = PlayerCombatStateController::Instance())
        proximity->ForgetNearbyEnemies();
    player.MovementStateMachine->currentState->SwitchCurrentState(PlayerMovementState::GROUNDED);
    if (const Ref<Test_Mount> mount = GetComponentInParents<Test_Mount>()) {
        mount->Unseat();
        // Cuts the rider's clips short: there is no horse to climb down from at the other end.
        player.Animator->SetBool(PlayerAnimationStateMachine::IsRiding, false);
        if (!IsDie)
            player.NetworkAnimator->Play(PlayerAnimationStateMachine::IdleHashId, 0);
    }

    if (const auto hud = HUD_Managers::Instance())
        hud->CloseHUDMenuIfOpen();

    player.CharacterController->SetEnabled(false);
    GetObject().SetPosition(destination);
    player.CharacterController->SetEnabled(true);
    // The view's place and heading belong to where the player was.
    if (player.PlayerCamera)
        player.PlayerCamera->StandBehindAfterAMove();
    if (!IsDie)
        player.PlayerInputManager->SetPlayerInputEnable();
}

// Skills

bool PlayerCombatManagers::UseSkill(const SkillPtr& skill) {
    PlayerTavrinStateMachine& machine = *Player()->TavrinStateMachine;
    PlayerOutfits& outfits = *Player()->PlayerOutfit();
    PlayerCombatStateController::Instance()->CancelEnterIdleState();
    if (machine.combatState == ::CombatState::IDLE)
        machine.SwitchCombatState(::CombatState::PREPARE);
    else if (!outfits.IsHoldingWeapon())  // One that was equipped in mid-fight is still on the back.
        outfits.PlaySwitchWeapon(SwapAnimationOperation::Hold);

    outfits.StartWaitHoldWeapon([self = Ref(this), skill] { self->CastSkill(*skill); });
    return true;
}

void PlayerCombatManagers::CastSkill(const SkillScriptable& skill) {
    if (IsDie)
        return;
    PlayerTavrinStateMachine& machine = *Player()->TavrinStateMachine;
    machine.onSkill = true;
    machine.onAttackState = true;
    machine.skillDamageModIndex = 0;
    Player()->NetworkAnimator->CrossFadeInFixedTime(skill.skillAnimName, 0.1f, CombatParameters::SkillLayer);
    Player()->RPC->OnCmdUseSkill(skill.skillId);
}

// Projectiles

SERVER_BODY(PlayerCombatManagers, DoSkillDamage, int targetId, float damage, float weakPointRate) {
    const Ref<NetworkObject> target = Service<NetworkManager>().FindObject(targetId);
    if (!target || !Player()->CharacterData->IsLoaded() || !TakesSwing())
        return;
    ApplyProjectileHit(target->GetObject(), std::max(0.0f, std::min(damage, StrongestProjectile(*this))),
                       std::clamp(weakPointRate, 0.0f, HighestWeakPointRate(target->GetObject())));
}

void PlayerCombatManagers::ApplyProjectileHit(Object& target, float damage, float weakPointRate) {
    const bool outOfReach = target.Layer() == MonsterLayer && Distance(target.Position(), Position()) > ProjectileReach;
    if (!IsDie && !outOfReach)
        DamagedTarget(target, damage, weakPointRate);
}

void PlayerCombatManagers::DamagedTarget(Object& target, float damage, float weakPointRate) {
    const PlayerStat& stats = *Player()->CharacterData->PlayerStat;
    const auto roll = [&] {
        auto rolled = ServerCombat::CalculateDamageOutput(stats.Get(Stat::CRIT_RATE), stats.Get(Stat::CRIT_DMG), damage,
                                                          _MaxVarianceRate);
        rolled.damage *= weakPointRate;
        return rolled;
    };

    if (const Ref<IMonster> monster = target.GetComponent<IMonster>()) {
        const Monster_Base& enemy = *monster->Enemy();
        if (enemy.state == Monster_State::Dead)
            return;
        const bool missed = ServerCombat::IsMissHit(stats.Get(Stat::ACC), enemy.Eva(), enemy.Eva_Scaling(), false);
        const ServerCombat::Roll hit = missed ? ServerCombat::Roll{} : roll();
        DamagedMonster(*monster, hit.damage, hit.isCrit);
    } else if (target.GetComponent<TrainingDummyBehavior>()) {
        const ServerCombat::Roll hit = roll();
        TargetShowPopUpDamage(Owner(), hit.damage, hit.isCrit, target.Position() + Axis::Up * 2.0f);
    }
}

void PlayerCombatManagers::DamagedMonster(IMonster& monster, float damage, bool isCrit) {
    const Monster_Base& enemy = *monster.Enemy();
    ServerCombat::Hurt(monster, damage, Owner());
    TargetShowPopUpDamage(Owner(), damage / ((enemy.Def() + 100) * 0.01f), isCrit, enemy.Position() + Axis::Up * 4.0f);
}

TARGET_BODY(PlayerCombatManagers, TargetShowPopUpDamage, float damageAmount, bool isCrit, Vec3 posHit) {
    DamagePopupManager::Instance()->ShowPopUpDamage(damageAmount, isCrit, posHit);
}
