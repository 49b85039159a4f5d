#pragma once

#include <optional>

#include "engine/widgets/Widgets.h"
#include "game/core/Engine.h"

namespace engine {
class CanvasSpacing;
class WidgetLooks;
}  // namespace engine

namespace Tavrin::Quests {

/// The waypoint: a pooled marker that follows its target across the screen, and keeps to the edge while the
/// target is out of view.
class Navigation : public Component {
public:
    Ref<Image> navigationImage;
    /// Points up or down when the target is far above or below the player.
    Ref<Image> navigationDirectionImage;
    Ref<Label> navigationText;
    /// From the target to where the marker floats.
    Vec3 offset{0, 2, 0};
    /// Pixels kept from the screen's edges.
    float radius = 64;
    /// The arrow's scale.
    Vec3 scaleOfset{1};
    FIELDS(navigationImage, navigationDirectionImage, navigationText, offset, radius, scaleOfset)

    Ref<Object> target, playerTarget;
    std::string navigationID;

    /// Metres from the player to the target.
    float Distance() const;
    void DisplayNavigation(bool show) { navigationImage->SetActive(show); }

private:
    struct Placing;
    /// The place last kept clear of the display, and what it was worked out from: without the distance and with it.
    struct Clearing {
        std::vector<std::pair<Vec2, Vec2>> blocks;
        Vec2 from{0}, to{0};
        Vec3 extent{0};
        float acrossCost = 0;
        /// Whether it stood beside the target's name rather than over it.
        bool besideTheName = false;
        /// Where the player stood on the screen, from his feet to over his head, that it kept out of beside the name.
        std::optional<std::pair<Vec2, Vec2>> playersColumn;
        /// Whether it stood there only without its distance, which would have crossed something lower.
        bool withoutDistance = false;
    };
    Clearing lastClearing[2];
    /// Whom it last asked the view to keep in the picture.
    Ref<Object> keptInView;
    /// The name on which it last kept room for itself.
    Ref<engine::CanvasSpacing> roomOn;
    /// Where it stood on the screen last frame, if it was shown.
    std::optional<Vec2> stoodLast;

    void OnEnable() override;
    void OnDisable() override;
    void DisplayWaypoint();
    void DisplayHeight(float above);
    /// Asks the player's view not to leave the target out for coming close before it, while the marker points at it.
    void KeepTargetInView(bool kept);
    /// Keeps room on top of the name, if any, for the marker with its distance, and gives up what it kept on another.
    void KeepRoomOn(const Ref<engine::CanvasSpacing>& name, Vec2 room);
    /// Pixels from the marker's centre down to the foot of what it shows.
    float Reach(engine::WidgetLooks& looks) const;
    /// Half the width of what it shows, with the distance, and half the height of the marker itself.
    Vec2 Footprint(engine::WidgetLooks& looks) const;
};

}  // namespace Tavrin::Quests
