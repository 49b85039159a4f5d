/*
 * Moves a canvas group's alpha by one a second, turning upwards at 0 and downwards at 1.
 */
#include "game/ui/client/FlashingUI.h"

#include "engine/content/Registry.h"
#include "engine/widgets/Canvas.h"

REGISTER_COMPONENT(FlashingUI);

void FlashingUI::OnCreate() {
    uiObject = GetObject().GetOrAddComponent<CanvasGroup>();
}

void FlashingUI::Update() {
    float& alpha = uiObject->alpha;
    if (alpha <= 0 || alpha >= 1)
        fadeIn = alpha <= 0;
    alpha = MoveTowards(alpha, fadeIn ? 1 : 0, Time().delta);
}
