#include "game/quests/client/Navigation.h"

#include <algorithm>

#include "engine/content/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

REGISTER_COMPONENT(Tavrin::Quests::Navigation);

namespace Tavrin::Quests {

float Navigation::Distance() const {
    return target && playerTarget ? engine::Distance(target->Position(), playerTarget->Position()) : 0;
}

void Navigation::DisplayWaypoint() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera || !target || !playerTarget || !navigationImage->IsActiveSelf())
        return;
    DisplayHeight(target->Position().y - playerTarget->Position().y);

    const Vec3 toTarget = target->Position() - camera->Position();
    const float ahead = glm::dot(toTarget, camera->GetObject().Forward());
    const float metres = Distance();
    navigationText->text = ahead <= 5 ? "" : metres < 1000 ? fmt::format("{}m", FloorToInt(metres)) : "999m+";

    // A point behind the camera projects mirrored, so the marker goes to the side that is the shorter turn.
    const Vec2 screen = Service<Screen>().Size();
    Vec2 pixel(camera->WorldToScreen(target->Position() + offset));
    if (ahead < 0)
        pixel = {glm::dot(toTarget, camera->GetObject().Right()) >= 0 ? screen.x : 0, screen.y / 2};
    WidgetOf(GetObject()).SetScreenPosition(glm::max(glm::min(pixel, screen - radius), Vec2(radius)));
}

void Navigation::DisplayHeight(float above) {
    const float side = above > 0 ? 1 : -1;
    Object& arrow = navigationDirectionImage->GetObject();
    arrow.SetActive(std::abs(above) > 5);
    arrow.SetLocalPosition({0, 26 * side, 0});
    arrow.SetLocalScale(scaleOfset * Vec3(1, side, 1));
}

}  // namespace Tavrin::Quests
