#include "game/ui/client/effects/DamagePopUp.h"

#include "engine/base/NumberFormat.h"
#include "engine/base/Random.h"
#include "engine/content/Registry.h"
#include "engine/widgets/Label.h"
#include "game/ui/client/effects/DamagePopupManager.h"

REGISTER_COMPONENT(DamagePopUp);

void DamagePopUp::SetUpMonsterDamage(float amount, Color color, Vec3 hitPosition) {
    const Vec3 position = hitPosition + Axis::Up;
    if (amount == 0)
        Show(amount, {.text = "MISS", .color = Color::White, .position = position, .size = 2, .sparks = true});
    else
        Show(amount, {.text = FormatFixed(amount, 0), .color = color, .position = position, .sparks = true});
}

void DamagePopUp::SetUpPlayerDamage(float amount, Vec3 position) {
    Show(amount, {.text = amount <= 0 ? "MISS" : FormatFixed(amount, 0),
                  .color = Color::Red,
                  .position = position + Vec3(-0.2f, 0, 0),
                  .direction = -Axis::Up});
}

void DamagePopUp::SetUpPlayerHealing(float amount, Color color, Vec3 position, float startSize) {
    const Vec3 offset{Random().Range(-0.5f, 0.0f) - 0.2f, 1.1f, 0};
    Show(amount,
         {.text = "+" + FormatFixed(amount, 0), .color = color, .position = position + offset, .size = startSize});
}

void DamagePopUp::Show(float amount, const Look& look) {
    if (amount > 999)
        return ReturnToPool();
    textMesh->text = look.text;
    textMesh->color = look.color;
    GetObject().SetPosition(look.position);
    HitParticle->SetActive(look.sparks);
    SetActive(true);
    Display(look.size, look.direction);
}

Routine DamagePopUp::Display(float size, Vec3 direction) {
    constexpr float Seconds = 0.4f, Growth = 7;
    for (float disappearTime = Seconds; disappearTime > 0;) {
        textMesh->GetObject().SetLocalScale(Vec3(size / NormalSize));
        co_await NextFrame();
        const float step = Time().delta;
        size += (disappearTime > Seconds / 2 ? Growth : -Growth) * step;
        GetObject().SetPosition(Position() + direction * step);
        disappearTime -= step;
    }
    ReturnToPool();
}

void DamagePopUp::ReturnToPool() {
    DamagePopupManager::Instance()->ReturnPopUpDamage(this);
}
