#pragma once

#include <deque>

#include "game/core/Singleton.h"

class DamagePopUp;

/// Shows damage, misses and healing as numbers in the world, from a pool that grows in a burst and
/// shrinks again a minute later.
class DamagePopupManager : public Singleton<DamagePopupManager> {
public:
    TemplatePtr numberTemplate;
    /// From the local player's position to where the damage that they take is shown.
    Vec3 _playerPopUpOffset{0, 1.7f, 0};
    int poolSize = 15;
    FIELDS(numberTemplate, _playerPopUpOffset, poolSize)

    void GenerateDMGPopUp();

    /// Damage dealt: white, or yellow if critical.
    void ShowPopUpDamage(float damage, bool isCritical, Vec3 hitPosition);
    void ShowPopUpDamage(float damage, bool isCritical, Vec3 hitPosition, Color color);
    /// Damage taken.
    void ShopPlayerPopupDamage(float damage, Vec3 position);
    void ShowPlayerhealingPopup(float amount, Vec3 position, Color color, float startSize);

    Ref<DamagePopUp> TryGetPopup();
    void ReturnPopUpDamage(Ref<DamagePopUp> number);

private:
    Routine TrimLater();

    std::deque<Ref<DamagePopUp>> DamagePopupQueue;
};
