/*
 * Keeps a quest mark turned with the camera and lists it in a roster for as long as it is enabled.
 * The mark can also be tied to its wearer's caption.
 */
#include "game/quests/client/QuestIcon.h"

#include "engine/base/Roster.h"
#include "engine/content/Registry.h"
#include "engine/render/Camera.h"
#include "engine/widgets/CanvasSpacing.h"
#include "engine/widgets/Image.h"

REGISTER_COMPONENT(QuestIcon);

void QuestIcon::OnEnable() {
    // The waypoint keeps off the marks that show.
    Service<Roster<QuestIcon>>().Add(*this);
    IconRotation();
}

void QuestIcon::OnDisable() {
    Service<Roster<QuestIcon>>().Remove(*this);
}

void QuestIcon::RideOver(const Object& wearer) {
    const Ref<GoesUnderCovers> under = questIconTranform ? questIconTranform->GetComponent<GoesUnderCovers>() : nullptr;
    if (!under)
        return;
    const Ref<Object> caption = wearer.Find("Caption");
    under->ridesWith = caption ? caption->GetComponent<CanvasSpacing>() : nullptr;
}

Routine QuestIcon::IconRotation() {
    while (true) {
        // Only the yaw is copied, so the mark stays upright however the camera tilts. With no main
        // camera, character or visible mark, the turn is skipped and tried again after the delay.
        if (const Ref<Camera> camera = Camera::Main(); camera && npcTransform && questIconNPC->IsActive())
            questIconTranform->SetRotation(FromEuler(0, Yaw(camera->GetObject().Forward()), 0));
        co_await Delay(0.1f);
    }
}
