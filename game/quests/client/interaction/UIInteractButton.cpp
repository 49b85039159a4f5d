/*
 * Lends out the interaction panel's buttons from a shared pool and resets them on the way back. A
 * button is taken into the HUD's list, may shrink and fade after a press, and on return loses its
 * handlers, animation, key mark and name, so the next taker starts afresh.
 */
#include "game/quests/client/interaction/UIInteractButton.h"

#include "engine/content/Registry.h"
#include "game/core/client/ObjectPoolManager.h"
#include "game/ui/client/UI_GameHUD_Popup.h"

REGISTER_COMPONENT(UIInteractButton);

Ref<UIInteractButton> UIInteractButton::Take() {
    return ObjectPoolManager::Instance()->GetSpecificUIObject<UIInteractButton>(PoolKeys::interactedButton,
                                                                                HudView().interactedContents);
}

void UIInteractButton::Return() {
    button->Clicked.Clear();
    Restore();
    MarkTheKey({});
    GetObject().SetName("default_interactbutton");
    // The pool goes first when the world is left.
    if (const auto pool = ObjectPoolManager::Instance())
        pool->ReturnUIObjectToPool(PoolKeys::interactedButton, GetObject());
}

void UIInteractButton::PlayInteractedAnimation(std::function<void()> onComplete) {
    constexpr float Seconds = 0.3f;
    interactedButtonGroup->blocksPointer = false;
    ScaleTo(GetObject(), 0.8f, Seconds);
    FadeTo(interactedButtonGroup, 0, Seconds).OnComplete(this, std::move(onComplete));
}

void UIInteractButton::Restore() {
    // Tweens stop first, as a shrink still running would write over the scale set here.
    KillTweens(GetObject());
    GetObject().SetLocalScale(Vec3(1));
    interactedButtonGroup->alpha = 1;
    interactedButtonGroup->blocksPointer = true;
}

void UIInteractButton::OnDisable() {
    interactedButtonGroup->alpha = 1;
}

void UIInteractButton::MarkTheKey(const std::string& key) {
    if (!keyMark)
        return;
    // An empty key leaves the old name in the hidden label, so `MarkedKey` checks that the mark is
    // shown before reading it.
    if (keyName->text != key && !key.empty())
        keyName->text = key;
    // True only when the mark must change: shown with an empty key, or hidden with a key.
    if (keyMark->IsActiveSelf() == key.empty())
        keyMark->SetActive(!key.empty());
}

std::string UIInteractButton::MarkedKey() const {
    return keyMark && keyMark->IsActiveSelf() ? keyName->text : std::string();
}
