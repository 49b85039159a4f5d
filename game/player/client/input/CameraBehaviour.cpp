#include "engine/content/Registry.h"
#include "engine/input/InputAction.h"
#include "engine/render/FreeLookCamera.h"
#include "game/core/Engine.h"
#include "game/player/client/input/Platform.h"

/// Gives the camera rig on its object the look action of this platform.
class CameraBehaviour : public Component {
public:
    std::shared_ptr<InputAction> desktopCameraInput;
    std::shared_ptr<InputAction> mobileCameraInput;
    FIELDS(desktopCameraInput, mobileCameraInput)

private:
    void OnCreate() override { IsMobile(); }
    void IsMobile() {
        GetComponent<FreeLookInput>()->lookAction = IsMobilePlatform ? mobileCameraInput : desktopCameraInput;
    }
};

REGISTER_COMPONENT(CameraBehaviour);
