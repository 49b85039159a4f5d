/*
 * Attaches a screen to the safe area and stretches it to fill that area.
 */
#include "game/core/client/UIMain.h"

#include "engine/content/Registry.h"
#include "engine/widgets/Widget.h"
#include "game/ui/client/SafeAreaManager.h"

REGISTER_COMPONENT(UIMain);

void UIMain::Adopt(Object& screen) {
    screen.SetParent(safeRec, KeepPose::Local);
    WidgetOf(screen).anchor = Anchor::Fill;
}
