#pragma once

#include "engine/render/Screen.h"
#include "game/core/Engine.h"

namespace engine {
class Widget;
}

/// Keeps a rectangle of a canvas inside what notches and system bars leave free, and a little way in from
/// the sides and the bottom. It follows the screen when that turns or changes its size.
class SafeAreaManager : public Component {
public:
    static constexpr float PADDING = 40;

    Ref<Object> panelTransform;
    /// A second rectangle to fit; may be left out.
    std::optional<Ref<Object>> MappanelTransform;
    /// Asks for one more fit in the next frame.
    bool test = false;
    FIELDS(panelTransform, MappanelTransform, test)

    void ApplySafeArea();
    /// Fits the first rectangle to the safe area exactly.
    void ApplySafeArea1();
    /// Draws the world at that share of the screen's resolution.
    void Set(float percent) { Service<Screen>().renderScale = percent / 100; }

private:
    void OnEnable() override { ApplySafeArea(); }
    void Update() override;

    /// The screen that was last fitted to.
    Vec2 fittedSize;
    Screen::Area fittedArea;
};
