#include "game/social/client/PartyMemberUI.h"

#include "engine/content/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/social/PlayerPartyController.h"
#include "game/ui/client/ClearPlace.h"

REGISTER_COMPONENT(PartyMemberUI);

namespace {

/// Map icons float far above the land, where only the map's cameras look.
constexpr float IconHeight = 1020;
constexpr float IconScale = 45;
/// Pixels between a marker and a panel of the display, as the waypoint keeps, so that the two read apart.
constexpr float PanelGap = 4;
/// Pixels between the places along its edge that a marker tries.
constexpr float SlideStep = 4;

}  // namespace

void PartyMemberUI::SetTarget(Ref<PlayerComponents> member) {
    if (icon)
        icon->Destroy();
    target = member;
    const Ref<PlayerComponents> self = LocalPlayer();
    if (!target || !self)
        return;

    if (target != self) {
        icon = Instantiate(minimapIcon);
        icon->SetParent(target->GetObject());
        icon->SetLocalPosition({0, IconHeight, 0});
        icon->SetLocalScale(Vec3(IconScale));
    }

    const auto& members = self->PartyController->cachedParties->Members;
    const bool mayKick = !inFirstPosition && !members.empty() && members.front().playerComponents == self;
    kickButton->SetActive(mayKick);
    kickButton->Clicked.Clear();
    if (mayKick)
        kickButton->Clicked.Add(this, &PartyMemberUI::KickPlayer);
    TickProcess();
}

void PartyMemberUI::KickPlayer() const {
    if (target)
        PartyManager::Instance()->KickedMember(std::to_string(target->Owner().Id()));
}

std::optional<Vec2> PartyMemberUI::MarkerPlace(Vec3 viewport, float edge) {
    const bool beside = viewport.x < 0 || viewport.x > 1;
    if (!beside && viewport.y >= 0 && viewport.y <= 1 && viewport.z > 0)
        return std::nullopt;
    const Vec2 inside = glm::clamp(Vec2(viewport), edge, 1 - edge);
    return Vec2(inside.x, beside ? inside.y : edge);
}

void PartyMemberUI::TickProcess() {
    if (!target || !target->IsSpawned()) {
        uiElement->SetActive(false);
        return;
    }
    if (const auto& record = target->CharacterData)
        hpBar->fill = InverseLerp(0, record->MAX_HP, record->HP);

    const Ref<Camera> canvasCamera = Camera::Main();
    if (!canvasCamera)
        return;
    const Vec3 viewport = canvasCamera->WorldToViewport(target->Position() + offset);
    const auto place = MarkerPlace(viewport, edgeClamp);
    uiElement->SetActive(place.has_value());
    if (!place)
        return;
    uiElement->SetLocalPosition({(*place - 0.5f) * WidgetOf(*canvasRect).Size(), 0});
    SlideOffTheDisplay(viewport.x < 0 || viewport.x > 1);
}

// On a panel of the display, as on the pinned quests' box by the left edge, the marker reads as a part of it, or is
// lost under it: it slides along its edge, up and down at a side and across at the bottom, to the nearest place clear
// of every panel and button, no nearer the corners than its edge. Where the edge has no such place, it stays.
void PartyMemberUI::SlideOffTheDisplay(bool beside) {
    const ClearPlace::Box at = ClearPlace::PixelsOf(*uiElement);
    const std::vector<ClearPlace::Box> taken = ClearPlace::TakenByTheDisplay(*uiElement);
    if (!ClearPlace::Meets(at, taken, PanelGap))
        return;
    const Vec2 screen(Service<Screen>().Size());
    const int axis = beside ? 1 : 0;
    const float centre = (at.min[axis] + at.max[axis]) / 2, low = screen[axis] * edgeClamp,
                high = screen[axis] * (1 - edgeClamp);
    for (float step = SlideStep; step <= screen[axis]; step += SlideStep)
        for (const float way : {step, -step}) {
            if (centre + way < low || centre + way > high)
                continue;
            Vec2 move(0);
            move[axis] = way;
            if (ClearPlace::Meets({at.min + move, at.max + move}, taken, PanelGap))
                continue;
            const ClearPlace::Box canvas = ClearPlace::PixelsOf(*canvasRect);
            const Vec2 perPixel = WidgetOf(*canvasRect).Size() / (canvas.max - canvas.min);
            uiElement->SetLocalPosition(uiElement->LocalPosition() + Vec3(move * perPixel, 0));
            return;
        }
}
