#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/Engine.h"

class PlayerComponents;

/// One row of the party list: a member's name and health, the leader's kick button, a marker at the screen's
/// edge while the member is out of view, and an icon on the minimap.
class PartyMemberUI : public Component {
public:
    Ref<Label> textMesh;
    Ref<Image> hpBar;
    Ref<Button> kickButton;
    /// The edge marker, and the rectangle that it moves in.
    Ref<Object> uiElement;
    Ref<Object> canvasRect;
    TemplatePtr minimapIcon;
    /// From the member's feet to the point that counts as seen.
    Vec3 offset{0, 2.3f, 0};
    /// The marker's distance from the edge, as a share of the screen.
    float edgeClamp = 0.05f;
    FIELDS(textMesh, hpBar, kickButton, uiElement, canvasRect, minimapIcon, offset, edgeClamp)

    bool inFirstPosition = false;

    void SetTarget(Ref<PlayerComponents> member);
    void KickPlayer() const;

    /// Where the marker goes for a point of the viewport (z is its depth); nothing if that point is in view.
    static std::optional<Vec2> MarkerPlace(Vec3 viewport, float edge);

private:
    void Update() override { TickProcess(); }
    void TickProcess();
    void SlideOffTheDisplay(bool beside);

    Ref<PlayerComponents> target;
    Ref<Object> icon;
};
