#include "engine/render/VirtualCamera.h"

#include "engine/base/Roster.h"
#include "engine/content/Registry.h"
#include "engine/render/Camera.h"

namespace engine {

REGISTER_COMPONENT(VirtualCamera);
REGISTER_COMPONENT(CameraDirector);

namespace {

/// A shot nearer than this to where the camera stands leaves it standing: a tenth of a millimetre, and a ten-thousandth
/// of a radian, about a tenth of a pixel's angle across a picture 720 pixels high. A view easing into place comes
/// nearer by less and less in every frame and would otherwise never stand still to the bit, and what the pictures keep
/// from one frame to the next holds only for an eye that does; one that moves on, however slowly, still follows.
constexpr float HeldWithinMetres = 1e-4f;
constexpr float HeldWithinRadians = 1e-4f;

bool Holds(const Object& object, Vec3 position, Quat rotation) {
    const Quat standing = object.Rotation();
    // For small angles the two quaternions lie half the angle apart; either sign stands for the same turn.
    const Quat aligned = glm::dot(standing, rotation) < 0 ? -rotation : rotation;
    const Vec4 turn(aligned.x - standing.x, aligned.y - standing.y, aligned.z - standing.z, aligned.w - standing.w);
    return Distance(object.Position(), position) < HeldWithinMetres &&
           glm::dot(turn, turn) < HeldWithinRadians * HeldWithinRadians / 4;
}

}  // namespace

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
        camera->hidden = camera->follows = camera->seenPast = {};
        camera->alsoSeenPast.clear();
        camera->sceneryLeftOut.clear();
        camera->seenThroughTo.clear();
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
    const Vec3 position = shot.position + blendOffset * left;
    const Quat rotation = shot.rotation * Slerp(Quat(), blendTurn, left);
    if (previous != leader || !Holds(object, position, rotation))
        object.SetPose(position, rotation);
    camera->fieldOfView = shot.fieldOfView + blendZoom * left;
    camera->hidden = shot.hidden;
    camera->follows = shot.follows;
    camera->seenPast = shot.seenPast;
    camera->alsoSeenPast = shot.alsoSeenPast;
    camera->sceneryLeftOut = shot.sceneryLeftOut;
    camera->seenThroughTo = shot.seenThroughTo;
}

}  // namespace engine
