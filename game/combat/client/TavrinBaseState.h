#pragma once

#include "game/combat/WeaponType.h"
#include "game/core/Engine.h"

class PlayerComponents;
class PlayerTavrinStateMachine;

/// How the local player's inputs behave with one type of weapon in hand. This base is the bare hand.
class TavrinBaseState {
public:
    TavrinBaseState(PlayerTavrinStateMachine& machine, std::string name);
    virtual ~TavrinBaseState() = default;

    virtual void EnterState();
    virtual void ExitPlayerState() {}
    /// The weapon action, or the aim, has been switched.
    virtual void OnTriggerWeapon(bool /*value*/) {}
    /// The clip has let the shot go.
    virtual void CastItem() {}
    /// Fire is pressed or held while aiming.
    virtual void ChargeAttack() {}

    /// Moves the machine to the state of the equipped weapon. A type without a state keeps this one.
    void SwitchingCurrentWeaponState();
    void SwitchPlayerState(WeaponType type);

protected:
    PlayerComponents& Player() const;

    Ref<PlayerTavrinStateMachine> _context;

private:
    std::string stateName;
};

/// One weapon state for each type of weapon that can be fought with.
class TavrinStateData {
public:
    explicit TavrinStateData(PlayerTavrinStateMachine& machine);

    OrderedMap<WeaponType, std::shared_ptr<TavrinBaseState>> WeaponStates;

    std::shared_ptr<TavrinBaseState> Hand() const { return WeaponStates.at(WeaponType::None); }
};
