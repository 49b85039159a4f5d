/*
 * Copies the camera's rotation, so the object lies parallel to the view instead of turning towards
 * the camera's position.
 */
#include "game/ui/client/UILookAtCamera.h"

#include "engine/content/Registry.h"
#include "engine/render/Camera.h"

REGISTER_COMPONENT(UILookAtCamera);

void UILookAtCamera::OnCreate() {
    mainCam = Camera::Main();
}

void UILookAtCamera::LateUpdate() {
    if (mainCam)
        GetObject().SetRotation(mainCam->GetObject().Rotation());
}
