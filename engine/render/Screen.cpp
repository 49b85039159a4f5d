/*
 * Keeps the screen at least one pixel wide and high, and works out the area its insets leave free.
 */
#include "engine/render/Screen.h"

#include <algorithm>

#include "engine/base/Application.h"
#include "engine/base/Settings.h"

namespace engine {

Screen::Area Screen::SafeArea() const {
    const auto [left, top, right, bottom] = App().GetSettings().safe_area_insets;
    return safeArea.value_or(Area{{left, bottom}, {width - right, height - top}});
}

void Screen::SetSize(int newWidth, int newHeight) {
    newWidth = std::max(newWidth, 1);
    newHeight = std::max(newHeight, 1);
    if (newWidth == width && newHeight == height)
        return;
    width = newWidth;
    height = newHeight;
    // An area set for the old size may not fit the new one, so the setting's insets apply until
    // another is set.
    safeArea.reset();
}

}  // namespace engine
