/*
 * Fills a name plate and gives it the main camera's rotation every frame, so that it faces the
 * viewer. The camera is looked up once at the start; without one the plate is not turned.
 */
#include "game/ui/client/BillboardUIWorldSpace.h"

#include "engine/content/Registry.h"
#include "engine/render/Camera.h"

REGISTER_COMPONENT(BillboardUIWorldSpace);

void BillboardUIWorldSpace::SetUpName(const std::string& name) {
    Name_Text->text = name;
    SetLevelColor();
    SetNameBG(false);
}

void BillboardUIWorldSpace::SetUpLevel(int level) {
    Level_Text->text = fmt::format("LV.\n{}", level);
}

void BillboardUIWorldSpace::OnStart() {
    if (const Ref<Camera> camera = Camera::Main())
        mainCameraTransform = camera->GetObject();
}

void BillboardUIWorldSpace::LateUpdate() {
    if (mainCameraTransform)
        GetObject().SetRotation(mainCameraTransform->Rotation());
}
