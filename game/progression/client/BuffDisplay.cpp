/*
 * Runs one pooled buff icon, either with a draining countdown or as a tinted debuff without one.
 * The press handlers read the description at the moment of the press, so a later ApplyDescription
 * takes effect without new handlers.
 */
#include "game/progression/client/BuffDisplay.h"

#include "engine/content/Registry.h"
#include "game/core/client/ObjectPoolManager.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/ui/client/HUD_Managers.h"

REGISTER_COMPONENT(BuffDisplay);

void BuffDisplay::OnCreate() {
    PointerEvents& pointer = *GetObject().GetOrAddComponent<PointerEvents>();
    pointer.Down.Add(
        this, [this](const PointerEvent&) { HUD_Managers::Instance()->ActiveBuffDescription(_description, _name); });
    pointer.Up.Add(this, [](const PointerEvent&) { HUD_Managers::Instance()->DisactiveBuffDescription(); });
}

void BuffDisplay::StartCooldown(float duration) {
    // The icon may last have shown a debuff.
    buffImg->color = Color::White;
    cdPanel->SetActive(true);
    ResetBuff(duration);
}

void BuffDisplay::ResetBuff(float duration) {
    // Without this, the earlier tween would go on driving the same fill and empty it too soon.
    _CD.Kill();
    cdPanel->fill = 1;
    _CD = FillTo(cdPanel, 0, duration).SetEase(Ease::Linear);
}

void BuffDisplay::StartnonCooldownBuff() {
    cdPanel->SetActive(false);
    buffImg->color = TavrinsDataBase::GetColorByColorCode("#590000");
}

void BuffDisplay::EndBuff() {
    // The countdown must stop before the icon goes back, or it would drain the panel of the next
    // buff that uses it.
    _CD.Kill();
    ObjectPoolManager::Instance()->ReturnUIObjectToPool(PoolKeys::buffIcon, GetObject());
}

void BuffDisplay::ApplyDescription(std::string description, std::string name) {
    _description = std::move(description);
    _name = std::move(name);
}
