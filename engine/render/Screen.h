#pragma once

#include <optional>

#include "engine/base/Math.h"

namespace engine {

/// The application's screen, with or without a device behind it: `Service<Screen>()`.
/// Positions on it are pixels from the bottom left. The frame cap is `Application::targetFrameRate`.
class Screen {
public:
    struct Area {
        Vec2 min;
        Vec2 max;

        Vec2 Size() const { return max - min; }
    };

    int Width() const { return width; }
    int Height() const { return height; }
    Vec2 Size() const { return {width, height}; }
    /// For a screen without a window; a window's size is followed by itself.
    void SetSize(int newWidth, int newHeight);

    /// What notches and system bars leave free: as set, or else by the setting `safe_area_insets`.
    Area SafeArea() const;
    void SetSafeArea(Area area) { safeArea = area; }

    /// The share of the screen's width and height at which the world is drawn.
    /// The interface stays sharp, and the screen's size and coordinates do not change.
    float renderScale = 1;
    /// Samples a pixel for the world's edges. A device that has fewer uses what it has.
    int multisampling = 4;
    bool cursorVisible = true;
    /// Keeps the mouse in the window, reporting only its movement.
    bool cursorLocked = false;

private:
    int width = 1280;
    int height = 720;
    std::optional<Area> safeArea;
};

}  // namespace engine
