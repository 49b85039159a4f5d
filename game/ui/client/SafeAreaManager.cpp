/*
 * Turns the screen's safe area into anchors between 0 and 1 for one or two panels. ApplySafeArea
 * stores the size and area it used, and Update fits again only when the screen differs from them
 * or test is set.
 */
#include "game/ui/client/SafeAreaManager.h"

#include "engine/content/Registry.h"
#include "engine/widgets/Widget.h"

REGISTER_COMPONENT(SafeAreaManager);

void SafeAreaManager::ApplySafeArea() {
    const Screen& screen = Service<Screen>();
    fittedSize = screen.Size();
    fittedArea = screen.SafeArea();

    // A wholly safe screen of 2000 by 1000 gives min (0.02, 0.04) and max (0.98, 1).
    const Vec2 min = (fittedArea.min + Vec2(PADDING)) / fittedSize;
    const Vec2 max = (fittedArea.max - Vec2(PADDING, 0)) / fittedSize;
    for (const Ref<Object>& panel : {panelTransform, MappanelTransform.value_or(nullptr)})
        if (panel)
            WidgetOf(*panel).SetAnchors(min, max);
}

void SafeAreaManager::ApplySafeArea1() {
    const Screen& screen = Service<Screen>();
    Widget& panel = WidgetOf(*panelTransform);
    panel.SetAnchors(screen.SafeArea().min / screen.Size(), screen.SafeArea().max / screen.Size());
    panel.margin = {};
}

void SafeAreaManager::Update() {
    const Screen& screen = Service<Screen>();
    const Screen::Area area = screen.SafeArea();
    if (std::exchange(test, false) || screen.Size() != fittedSize || area.min != fittedArea.min ||
        area.max != fittedArea.max)
        ApplySafeArea();
}
