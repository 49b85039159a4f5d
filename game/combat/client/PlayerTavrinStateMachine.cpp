#include "game/combat/client/PlayerTavrinStateMachine.h"

#include <utility>

#include "engine/animation/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Screen.h"
#include "engine/widgets/Button.h"
#include "game/combat/HitTargets.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/combat/PlayerElemental.h"
#include "game/combat/TavrinElementalData.h"
#include "game/combat/client/CombatParameters.h"
#include "game/combat/client/PlayerCombatStateController.h"
#include "game/combat/client/Skill_Manager.h"
#include "game/core/client/PopUP_Manager.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/items/Equipable_ScriptableObject.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/AttachPoint.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/player/PlayerOutfits.h"
#include "game/player/PlayerSyncVar.h"
#include "game/player/animation/PlayerAnimationEventsHelper.h"
#include "game/player/client/PlayerCamera.h"
#include "game/player/client/PlayerStamina.h"
#include "game/player/client/WeaponManager.h"
#include "game/player/client/input/PlayerInputManager.h"
#include "game/player/client/movement/PlayerMovementStateMachine.h"
#include "game/ui/client/HUD_Managers.h"
#include "game/ui/client/HpBarIndicator.h"

namespace {

using namespace CombatParameters;

constexpr int PlayerLayer = 13;
/// Holding fire this long raises the bow, and letting go within the second time is a quick shot.
constexpr float AimHoldSeconds = 0.25f;
constexpr float QuickShotSeconds = 0.2f;

WeaponType WeaponOf(const PlayerComponents& player) {
    return player.WeaponManager->currentWeaponType;
}

/// While the cursor is shown, the mouse's buttons belong to the interface.
bool IsCursorHidden() {
    return !Service<Screen>().cursorVisible;
}

/// A press made with the cursor free went to the interface, and stays the interface's till its release, though what
/// it was made on closes under it and play takes the cursor back meanwhile.
bool ThePressIsTheInterfaces() {
    return Service<Input>().IsPointerDown(MousePointer);
}

void ShowBossBar(HpBarIndicator& bar, const std::vector<Ref<Collider>>& colliders) {
    if (bar.Target())
        return;
    for (const Ref<Collider>& collider : colliders) {
        const Ref<IMonster> monster = collider->GetComponent<IMonster>();
        if (monster && (monster->Enemy()->IsBoss() || monster->Enemy()->IsMiniBoss()))
            bar.SetTarget(monster->Enemy());
    }
}

}  // namespace

// Start-up and flags

void PlayerTavrinStateMachine::InitializeCharacterData() {
    stateData.emplace(*this);
    combatStateData.emplace(*this);
    ResetPlayerBoolData();
    GetObject().SetLayer(PlayerLayer);
    attackPoint = Player()->PlayerAttachpoint->CurrentAttackPoint;
    enemyLayer = Player()->PlayerAttachpoint->enemyLayer;
    Player()->PlayerStamina->InitializeStamina();

    currentState = stateData->Hand();
    currentState->EnterState();
    // What was worn at login has been equipped already, with nobody here to hear of it.
    currentState->SwitchingCurrentWeaponState();
    currentCombatState = combatStateData->Idle();
    currentCombatState->EnterState();
}

void PlayerTavrinStateMachine::Initialized() {
    PlayerAnimationEventsHelper& clips = *GetComponent<PlayerAnimationEventsHelper>();
    clips.OnAttackHit.Add(this, &PlayerTavrinStateMachine::AttackHit);
    clips.OnDie.Add(this, &PlayerTavrinStateMachine::PlayerDie);
    clips.OnSkillHit.Add(this, &PlayerTavrinStateMachine::SkillHit);
    clips.OnResetSkill.Add(this, &PlayerTavrinStateMachine::ResetSkill);
    clips.OnCastItem.Add(this, &PlayerTavrinStateMachine::CastItem);
    clips.OnCastVFX.Add(Player()->PlayerOutfit().Get(), &PlayerOutfits::CastVFX);
}

void PlayerTavrinStateMachine::ResetPlayerBoolData() {
    using enum PlayerAttributeBoolType;
    SetCanReceiveFireInput(true);
    onSkill = onAttackState = holdsWeaponAction = false;
    for (const PlayerAttributeBoolType attribute : {CROWNEDCONTROL, DIE, WEAPON_ACTION})
        Player()->CmdSetPlayerBoolAttribute(attribute, false);
}

void PlayerTavrinStateMachine::SwitchCombatState(CombatState state) {
    if (currentCombatState)
        currentCombatState->SwitchCombatState(state);
}

bool PlayerTavrinStateMachine::IsClimbingDodgingOrSwimming() const {
    const PlayerMovementStateMachine& movement = *Player()->MovementStateMachine;
    return movement.isClimb || movement.onDodge || movement.IsSwim();
}

bool PlayerTavrinStateMachine::CannotFight() const {
    return IsClimbingDodgingOrSwimming() ||
           Player()->MovementStateMachine->movementStateIndex == PlayerMovementState::RIDING;
}

bool PlayerTavrinStateMachine::IsOnAction() const {
    const PlayerMovementStateMachine& movement = *Player()->MovementStateMachine;
    const PlayerSyncVar& shared = *Player()->PlayerSyncVar;
    return movement.onJump || movement.isFall || onFireInput || onSkill || shared.OnCC || shared.OnWeaponAction ||
           IsClimbingDodgingOrSwimming();
}

void PlayerTavrinStateMachine::SetCanReceiveFireInput(bool value) {
    const WeaponType weapon = WeaponOf(*Player());
    const bool isRanged = weapon == WeaponType::Book || weapon == WeaponType::Bow || weapon == WeaponType::Staff;
    canReceiveFireInput = value && (isRanged || !Player()->PlayerSyncVar->OnWeaponAction);
}

void PlayerTavrinStateMachine::CanReceiveAttackInput() {
    if (!canReceiveFireInput)
        onFireInput = false;
    SetCanReceiveFireInput(!canReceiveFireInput);
}

// Attack input

void PlayerTavrinStateMachine::FireInput(const InputContext& ctx) {
    HandleFire(ctx, IsCursorHidden() && !ThePressIsTheInterfaces());
}

void PlayerTavrinStateMachine::MobileFireInput(const InputContext& ctx) {
    HandleFire(ctx, true);
}

void PlayerTavrinStateMachine::HandleFire(const InputContext& ctx, bool pointerIsPlaying) {
    // The stance under a skill would start the swing on the body's layer, unseen beneath the skill's clip, and its
    // blow would land all the same.
    if (!currentState || onSkill || CannotFight())
        return;
    if (canReceiveFireInput && pointerIsPlaying)
        BasicAttackInput(ctx);
    else
        onFireInput = false;
}

void PlayerTavrinStateMachine::BasicAttackInput(const InputContext& ctx) {
    if (ctx.interaction == InputInteraction::Press)
        HandlePressInteraction(ctx);
    else if (ctx.interaction == InputInteraction::Hold)
        HandleHoldInteraction(ctx);
}

void PlayerTavrinStateMachine::HandlePressInteraction(const InputContext& ctx) {
    if (!ctx.IsPerformed())
        return;
    onFireInput = true;
    if (isAiming) {
        currentState->ChargeAttack();
        return;
    }
    onAttackState = true;
    currentCombatState->NearestTargetCheck();
    if (combatState != CombatState::PREPARE)
        AllowWalkingAndJumping(false);
    pressToTakeUp = true;
}

// The fighting states of the animator take up a press before the frame's time runs on, so that a press seen just
// before a swing's last moment to chain carries on the combo at any frame rate. Not in the press's own callback,
// whose later callbacks must still find attack input open.
void PlayerTavrinStateMachine::Update() {
    if (std::exchange(pressToTakeUp, false))
        Player()->Animator->UpdateStatesNow();
}

void PlayerTavrinStateMachine::PhysicsUpdate() {
    // A press made in the air may end in water or on a wall, where no state of the animator would give walking back.
    if (!onFireInput || combatState == CombatState::DIE || !CannotFight())
        return;
    onFireInput = onAttackState = false;
    AllowWalkingAndJumping(true);
}

void PlayerTavrinStateMachine::AllowWalkingAndJumping(bool allowed) {
    for (PlayerActions* map : Player()->PlayerInputManager->PlayerInputAction->PlayerMaps()) {
        // A swing takes walking and jumping alone. With the sprint off too, the whole of the player's movement is held
        // by something else (a talk's lines, a lesson's page, a shop, death, a turn to face a beast), which gives it
        // back itself: a blow that ends meanwhile must not set a player walking behind a window.
        if (allowed && !map->Sprint.IsEnabled())
            continue;
        map->Movement.SetEnabled(allowed);
        map->Jump.SetEnabled(allowed);
    }
}

void PlayerTavrinStateMachine::HandleHoldInteraction(const InputContext& ctx) {
    if (WeaponOf(*Player()) != WeaponType::Bow) {
        HandlePressInteraction(ctx);
        return;
    }
    Animator& animator = *Player()->Animator;
    const auto aimByHolding = [&](bool value) {
        isAiming = value;
        Player()->PlayerCamera->OnAimingSwitchCamera();
    };

    chargeAttackDuration += ctx.duration;
    if (ctx.duration >= AimHoldSeconds && !onToggleAimming) {
        aimByHolding(true);
        SwitchCombatState(CombatState::PREPARE);
        animator.SetBool(IsCharging, true);
    }
    if (ctx.IsCancelled()) {
        onFireInput = true;
        OnChargeAttack = false;
        if (!onToggleAimming)
            aimByHolding(false);
        animator.SetBool(IsCharging, false);
        animator.SetBool(IsShooting, true);
        animator.SetBool(IsNormalAttack, chargeAttackDuration <= QuickShotSeconds);
    }
    currentState->ChargeAttack();
}

// Guarding, aiming and interacting

void PlayerTavrinStateMachine::WeaponActionInput(const InputContext& ctx) {
    HandleWeaponAction(ctx, IsCursorHidden());
}

void PlayerTavrinStateMachine::MobileWeaponActionInput(const InputContext& ctx) {
    HandleWeaponAction(ctx, true);
}

void PlayerTavrinStateMachine::HandleWeaponAction(const InputContext& ctx, bool pointerIsPlaying) {
    PlayerComponents& player = *Player();
    // The bow's state closes this action, but a revival opens every action again, and then the release of the
    // button that aims would take the aim back at once.
    if (!currentState || WeaponOf(player) == WeaponType::Bow)
        return;
    const bool isRaised = player.PlayerSyncVar->OnWeaponAction;
    const bool isBusy =
        CannotFight() || player.MovementStateMachine->onJump || onFireInput || player.PlayerSyncVar->OnCC || onSkill;
    if (isBusy || !pointerIsPlaying || !canReceiveFireInput) {
        if (std::exchange(holdsWeaponAction, false) || isRaised)
            player.CmdSetPlayerBoolAttribute(PlayerAttributeBoolType::WEAPON_ACTION, false);
        return;
    }

    holdsWeaponAction = ctx.IsPerformed();
    player.CmdSetPlayerBoolAttribute(PlayerAttributeBoolType::WEAPON_ACTION, holdsWeaponAction);
    currentState->OnTriggerWeapon(holdsWeaponAction);
    player.Animator->SetBool(IsOnWeaponAction, isRaised);
    if (isRaised)
        player.Animator->CrossFadeInFixedTime("weapon_action", 0.1f);
}

void PlayerTavrinStateMachine::AimmingTrigger(const InputContext&) {
    PlayerSyncVar& shared = *Player()->PlayerSyncVar;
    if (WeaponOf(*Player()) != WeaponType::Bow || CannotFight() || shared.OnCC || onSkill || !canReceiveFireInput)
        return;
    const bool aims = !shared.OnWeaponAction;
    shared.OnWeaponAction = aims;
    Player()->CmdSetPlayerBoolAttribute(PlayerAttributeBoolType::WEAPON_ACTION, aims);
    currentState->OnTriggerWeapon(aims);
}

// A rider's press is the ride key's, which gets them down (`PlayerInputManager::BindMovement`).
void PlayerTavrinStateMachine::InteractInput(const InputContext& ctx) {
    if (!ctx.IsStarted() || !InteractButton || IsOnAction() || Player()->MovementStateMachine->InTheSaddle())
        return;
    isInteract = true;
    InteractButton->Invoke();
}

// Skills

void PlayerTavrinStateMachine::SkillInput(int skillIndex, const InputContext& ctx) {
    Skill_Manager::Instance()->currentSelectSlot = skillIndex + 1;
    if (ctx.IsStarted())
        ActionBTN(skillIndex + 1);
}

SkillPtr PlayerTavrinStateMachine::ReadySkillIn(int slot) const {
    const Skill_Manager& slots = *Skill_Manager::Instance();
    const PresetSkill* preset = Player()->CharacterData->Skill_Preset.Find(slots.CurrentPreset());
    if (slots.hold || slots.CurrentPreset() == WeaponType::None || !preset || !preset->skillInPreset.contains(slot) ||
        slots.GetCoolDownPanel(slot)->IsActiveSelf())
        return nullptr;
    return TavrinsDataBase::Instance()->GetSkillDatabySkillID(preset->skillInPreset.at(slot));
}

void PlayerTavrinStateMachine::ActionBTN(int slot) {
    PlayerComponents& player = *Player();
    const SkillPtr skill = ReadySkillIn(slot);
    if (!skill || onSkill || combatState == CombatState::DIE || !player.MovementStateMachine->GroundCheck() ||
        CannotFight() || player.PlayerSyncVar->OnWeaponAction || WeaponOf(player) != skill->requireWeaponType)
        return;
    if (player.PlayerCombat()->PlayerMP() < skill->manaUsage) {
        PopUP_Manager::Instance()->OpenWarning("Mana is not Enough");
        return;
    }
    currentUseSkill = skill;
    player.PlayerCombat()->UseSkill(skill);
    currentCombatState->NearestTargetCheck();
}

void PlayerTavrinStateMachine::ResetSkill() {
    onAttackState = OnCastItem = onSkill = false;
    skillDamageModIndex = 0;
    Player()->PlayerAttachpoint->SwitchAttackPoint(1);
    Player()->PlayerOutfit()->ReturnCastVFX();
    if (combatState == CombatState::DIE)
        return;
    Player()->PlayerInputManager->SetMovementInputEnable();
    if (!Player()->PlayerCombat()->IsInDangerArea())
        PlayerCombatStateController::Instance()->EnterIdleState();
}

// The moments of a clip

std::vector<Ref<Collider>> PlayerTavrinStateMachine::CollidersHit() {
    attackPoint = Player()->PlayerAttachpoint->CurrentAttackPoint;
    const Object& box = attackPoint->GetObject();
    auto colliders =
        Physics::OverlapBox(attackPoint->Bounds().center, box.LocalScale() * 2.0f, box.Rotation(), enemyLayer);
    ShowBossBar(*Player()->HpBarIndicator, colliders);
    return colliders;
}

void PlayerTavrinStateMachine::AttackHit(const std::string&) {
    PlayerComponents& player = *Player();
    if (WeaponOf(player) == WeaponType::Bow)
        return;
    player.PlayerStamina->currentRegenCooldown = PlayerStamina::RegenCooldown;
    const std::vector<Ref<Collider>> touched = CollidersHit();
    List<HitTargets> records{HitTargets::Of(Element::PHYSICAL, touched)};

    if (const ItemPtr weapon = player.CharacterData->MainWeapon()) {
        for (const ItemElemental& carried : weapon->itemElemental) {
            const Element element = carried.elementName;
            if (const auto behaviour = player.Elemental()->ElementalData->ElementalDictionary.Get(element)) {
                const auto reached = behaviour->GetHitEnemies(*attackPoint, enemyLayer, GetObject());
                records.push_back(HitTargets::Of(element, reached.value_or(touched)));
            }
        }
    }
    player.RPC->DoCombatDamage(records);
}

void PlayerTavrinStateMachine::SkillHit() {
    if (!currentUseSkill || currentUseSkill->skillDamageModifier.empty())
        return;
    const auto& hits = currentUseSkill->skillDamageModifier;
    const int last = static_cast<int>(hits.size()) - 1;
    const SkillDamageModifier& modifier = hits[std::min(skillDamageModIndex, last)];
    Player()->RPC->DoSkillDamage(HitTargets::Of(modifier.element, CollidersHit()), modifier);
    if (skillDamageModIndex < last)
        ++skillDamageModIndex;
}

void PlayerTavrinStateMachine::CastItem(const std::string& value) {
    PlayerComponents& player = *Player();
    OnCastItem = true;
    onAttackState = false;
    player.PlayerStamina->currentRegenCooldown = PlayerStamina::RegenCooldown;
    if (value.starts_with("00")) {
        const auto weapon = TavrinsDataBase::Instance()->GetEquipItemDatabyitemID(player.CharacterData->MainWeaponId());
        CastItemDamage = player.PlayerCombat()->PlayerPATK() * (OnChargeAttack ? 1.0f : 2.0f);
        CastItemElement = weapon ? weapon->element : Element::PHYSICAL;
    }
    currentState->CastItem();
}

void PlayerTavrinStateMachine::PlayerDie() {
    LogInfo("[Client] I'm dying open panel => IsDie:{}, DieState:{}", Player()->PlayerCombat()->IsDie.Get(),
            EnumName(combatState));
    Player()->PlayerInputManager->SetPlayerInputDisable();
    HUD_Managers::Instance()->OpenRevivePanel();
}
