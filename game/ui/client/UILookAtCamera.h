#pragma once

#include "game/core/Engine.h"

namespace engine {
class Camera;
}

/// Gives its object the camera's orientation.
class UILookAtCamera : public Component {
public:
    void SetCamera(Ref<Camera> camera) { mainCam = camera; }

private:
    void OnCreate() override;
    void LateUpdate() override;

    Ref<Camera> mainCam;
};
