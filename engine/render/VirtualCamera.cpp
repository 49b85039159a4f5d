#include "engine/render/VirtualCamera.h"

#include "engine/base/Roster.h"
#include "engine/content/Registry.h"
#include "engine/render/Camera.h"

namespace engine {

REGISTER_COMPONENT(VirtualCamera);
REGISTER_COMPONENT(CameraDirector);

/// Runs an application's directors.
struct CameraDirectors : Roster<CameraDirector> {
    CameraDirectors() {
        App().AddSystem(
            Phase::Camera,
            [this] {
                for (const Ref<CameraDirector>& director : Members())
                    director->Direct();
            },
            "camera_directors");
    }
};

VirtualCamera::Shot VirtualCamera::Frame(float) {
    return {Position(), GetObject().Rotation(), fieldOfView};
}

void VirtualCamera::OnEnable() {
    Service<Roster<VirtualCamera>>().Add(*this);
}

void VirtualCamera::OnDisable() {
    Service<Roster<VirtualCamera>>().Remove(*this);
}

void CameraDirector::OnEnable() {
    Service<CameraDirectors>().Add(*this);
}

void CameraDirector::OnDisable() {
    Service<CameraDirectors>().Remove(*this);
    live = {};
}

void CameraDirector::Direct() {
    Ref<VirtualCamera> leader;
    for (const Ref<VirtualCamera>& candidate : Service<Roster<VirtualCamera>>().Members())
        if (!leader || candidate->priority >= leader->priority)
            leader = candidate;
    const Ref<VirtualCamera> previous = std::exchange(live, leader);
    const Ref<Camera> camera = GetComponent<Camera>();
    if (!camera)
        return;
    if (!leader) {
        camera->hidden = camera->seenPast = {};
        return;
    }

    Object& object = GetObject();
    const VirtualCamera::Shot shot = leader->Frame(previous == leader ? Time().delta : 0);
    if (previous != leader) {
        blendOffset = object.Position() - shot.position;
        blendTurn = glm::inverse(shot.rotation) * object.Rotation();
        blendZoom = camera->fieldOfView - shot.fieldOfView;
        blendLeft = previous ? blendSeconds : 0;
    }
    blendLeft = std::max(blendLeft - Time().delta, 0.0f);
    const float left = blendLeft > 0 ? glm::smoothstep(0.0f, blendSeconds, blendLeft) : 0;
    object.SetPose(shot.position + blendOffset * left, shot.rotation * Slerp(Quat(), blendTurn, left));
    camera->fieldOfView = shot.fieldOfView + blendZoom * left;
    camera->hidden = shot.hidden;
    camera->seenPast = shot.seenPast;
}

}  // namespace engine
