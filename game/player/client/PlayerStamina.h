#pragma once

#include "game/player/PlayerElements.h"

/// What the owner spends on jumping, dodging, climbing and swimming. The server knows nothing of it.
class PlayerStamina : public PlayerElements {
public:
    static constexpr float MinStamina = 0;
    static constexpr float MaxStamina = 100;
    static constexpr float RegenCooldown = 1;

    /// Seconds until it begins to come back.
    float currentRegenCooldown = RegenCooldown;

    float Stamina() const { return stamina; }
    bool IsMin() const { return stamina <= MinStamina; }
    bool IsMax() const { return stamina >= MaxStamina; }
    bool IsRegen() const { return isRegen; }

    /// Fills it.
    void InitializeStamina();
    void DecreaseStamina(float amount);
    void IncreaseStamina(float amount);

private:
    void Update() override;

    void SetStamina(float value);
    void RegenStamina();
    void UpdateStamina() const;

    float stamina = MaxStamina;
    bool isRegen = false;
    bool initialized = false;
};
