#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

void Screen::SetSize(int newWidth, int newHeight) {
    newWidth = std::max(newWidth, 1);
    newHeight = std::max(newHeight, 1);
    if (newWidth == width && newHeight == height)
        return;
    width = newWidth;
    height = newHeight;
    safeArea.reset();
}

}  // namespace engine
