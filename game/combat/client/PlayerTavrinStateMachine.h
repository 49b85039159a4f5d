#pragma once

#include "game/combat/SkillScriptable.h"
#include "game/combat/client/TavrinBaseState.h"
#include "game/combat/client/TavrinCombatBaseState.h"
#include "game/player/PlayerElements.h"

namespace engine {
class Button;
class Collider;
struct InputContext;
}  // namespace engine

/// The owner's combat brain. It turns the attack, aim, interact and skill inputs into flags that the animator's
/// states consume, and reports to the server what the weapon touches at the clips' hit moments.
class PlayerTavrinStateMachine : public PlayerElements {
public:
    CombatState combatState = CombatState::IDLE;
    // The states and their tables are empty until `InitializeCharacterData`.
    std::shared_ptr<TavrinCombatBaseState> currentCombatState;
    std::shared_ptr<TavrinBaseState> currentState;
    std::optional<TavrinCombatStateData> combatStateData;
    std::optional<TavrinStateData> stateData;
    std::string nameOfState;

    /// An attack press has been accepted, and the animator has not consumed it yet.
    bool onFireInput = false;
    /// An attack or a skill is under way.
    bool onAttackState = false;
    bool onSkill = false;
    SkillPtr currentUseSkill;
    int skillDamageModIndex = 0;

    /// The weapon action's button is down. The server's flag follows it a moment later.
    bool holdsWeaponAction = false;

    bool isAiming = false;
    /// The aim was switched on by its own action, not by holding fire.
    bool onToggleAimming = false;
    float chargeAttackDuration = 0;
    bool OnChargeAttack = false;
    bool OnCastItem = false;
    // The values of the bow's latest shot.
    float CastItemDamage = 0;
    float CastItemSpeed = 10;
    Element CastItemElement = Element::NONE;
    Ref<Object> TargetObject;

    Ref<Collider> attackPoint;
    LayerMask enemyLayer;

    /// The interact key has pressed `InteractButton`; the interaction panel clears it.
    bool isInteract = false;
    /// The button that the interact key presses. The interaction panel keeps it up to date.
    Ref<Button> InteractButton;

    void InitializeCharacterData();
    /// Subscribes to the clip events.
    void Initialized();
    void ResetPlayerBoolData();

    /// Asks the present combat state for a switch; does nothing before the start-up.
    void SwitchCombatState(CombatState state);
    /// Whether the player is too busy to rest, gather or interact.
    bool IsOnAction() const;
    bool CanReceiveFireInput() const { return canReceiveFireInput; }
    /// A raised guard keeps attack input closed.
    void SetCanReceiveFireInput(bool value);
    /// Closes attack input if it is open; otherwise opens it, which consumes the press.
    void CanReceiveAttackInput();
    /// Takes walking and jumping from the player for a swing, or gives them back where nothing else holds the
    /// player's movement.
    void AllowWalkingAndJumping(bool allowed);

    void FireInput(const InputContext& ctx);
    void MobileFireInput(const InputContext& ctx);
    void WeaponActionInput(const InputContext& ctx);
    void MobileWeaponActionInput(const InputContext& ctx);
    void AimmingTrigger(const InputContext& ctx);
    void InteractInput(const InputContext& ctx);
    /// `skillIndex` counts from 0.
    void SkillInput(int skillIndex, const InputContext& ctx);
    /// Casts the skill in a preset slot, from 1, if nothing stands in the way.
    void ActionBTN(int slot);

    // The clip events.
    void AttackHit(const std::string& value);
    void SkillHit();
    void CastItem(const std::string& value);
    void PlayerDie();
    /// Ends the running skill, whether its clip has played out or was cut short.
    void ResetSkill();

private:
    void Update() override;
    void PhysicsUpdate() override;

    bool IsClimbingDodgingOrSwimming() const;
    bool CannotFight() const;
    void HandleFire(const InputContext& ctx, bool pointerIsPlaying);
    void HandleWeaponAction(const InputContext& ctx, bool pointerIsPlaying);
    void BasicAttackInput(const InputContext& ctx);
    void HandlePressInteraction(const InputContext& ctx);
    void HandleHoldInteraction(const InputContext& ctx);
    SkillPtr ReadySkillIn(int slot) const;
    std::vector<Ref<Collider>> CollidersHit();

    bool canReceiveFireInput = false;
    /// A press has been accepted since the animator's last frame.
    bool pressToTakeUp = false;
};
