#include "game/social/client/PartyMemberUI.h"

#include "engine/content/Registry.h"
#include "engine/render/Camera.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/social/PlayerPartyController.h"

REGISTER_COMPONENT(PartyMemberUI);

namespace {

/// Map icons float far above the land, where only the map's cameras look.
constexpr float IconHeight = 1020;
constexpr float IconScale = 45;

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
    const auto place = MarkerPlace(canvasCamera->WorldToViewport(target->Position() + offset), edgeClamp);
    uiElement->SetActive(place.has_value());
    if (place)
        uiElement->SetLocalPosition({(*place - 0.5f) * WidgetOf(*canvasRect).Size(), 0});
}
