/*
 * Lends numbers from a queue of idle ones: each request takes the front one and sets it up, and
 * the number hands itself back through ReturnPopUpDamage once it is done. A lent number is not in
 * the queue, so the manager does not track it meanwhile.
 */
#include "game/ui/client/effects/DamagePopupManager.h"

#include "engine/content/Registry.h"
#include "game/ui/client/effects/DamagePopUp.h"
#include "game/ui/sound/UISound.h"

REGISTER_COMPONENT(DamagePopupManager);

void DamagePopupManager::GenerateDMGPopUp() {
    for (int made = 0; made < poolSize; ++made)
        DamagePopupQueue.push_back(
            Instantiate<DamagePopUp>(numberTemplate, {.parent = GetObject(), .activate = false}));
}

void DamagePopupManager::ShowPopUpDamage(float damage, bool isCritical, Vec3 hitPosition) {
    ShowPopUpDamage(damage, isCritical, hitPosition, isCritical ? Color::FromBytes(255, 235, 4) : Color::White);
}

void DamagePopupManager::ShowPopUpDamage(float damage, bool isCritical, Vec3 hitPosition, Color color) {
    TryGetPopup()->SetUpMonsterDamage(damage, color, hitPosition);
    if (isCritical)
        PlayUISound(UIEnums::Combat::UI_Critical);
}

void DamagePopupManager::ShopPlayerPopupDamage(float damage, Vec3 position) {
    TryGetPopup()->SetUpPlayerDamage(damage, position);
}

void DamagePopupManager::ShowPlayerhealingPopup(float amount, Vec3 position, Color color, float startSize) {
    TryGetPopup()->SetUpPlayerHealing(amount, color, position, startSize);
}

Ref<DamagePopUp> DamagePopupManager::TryGetPopup() {
    if (DamagePopupQueue.empty()) {
        // Growth adds `poolSize` copies, which must be at least 1 for `front` to be valid below;
        // each growth also starts a trim of its own.
        GenerateDMGPopUp();
        TrimLater();
    }
    const Ref<DamagePopUp> number = DamagePopupQueue.front();
    DamagePopupQueue.pop_front();
    return number;
}

void DamagePopupManager::ReturnPopUpDamage(Ref<DamagePopUp> number) {
    number->SetActive(false);
    DamagePopupQueue.push_back(number);
}

Routine DamagePopupManager::TrimLater() {
    co_await Delay(60);
    // Counts idle numbers alone: if 15 were lent and 15 more were made, all 30 may be back by now,
    // and the 15 at the front are destroyed.
    for (; std::ssize(DamagePopupQueue) > poolSize; DamagePopupQueue.pop_front())
        DamagePopupQueue.front()->GetObject().Destroy();
}
