/*
 * Works out how a world canvas scales and drops out with its depth before the camera, sums the
 * orders of nested canvases, and lets groups and masks alter the appearance passed to them.
 */
#include "engine/widgets/Canvas.h"

#include <algorithm>

#include "engine/base/Application.h"
#include "engine/content/Registry.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "engine/widgets/Interface.h"

namespace engine {

REGISTER_COMPONENT(Canvas);
REGISTER_COMPONENT(CanvasGroup);
REGISTER_COMPONENT(Mask);

// With `growBeyond` 10, a depth of 25 gives 2.5; with `shrinkWithin` 4, a depth of 1 gives 0.25.
float Canvas::GrowthAt(float metres) const {
    if (growBeyond > 0 && metres > growBeyond)
        return metres / growBeyond;
    if (shrinkWithin > 0 && metres < shrinkWithin)
        return metres / shrinkWithin;
    return 1;
}

float Canvas::DepthBefore(const Object& eye) const {
    return glm::dot(Position() - eye.Position(), eye.Forward());
}

float Canvas::GrowthSeenFrom(const Object& eye) const {
    const float depth = DepthBefore(eye);
    // Behind the eye it is not drawn; it keeps the size that its distance gives.
    return GrowthAt(depth > 0 ? depth : Distance(Position(), eye.Position()));
}

bool Canvas::WithinDrawDistance(const Camera& camera) const {
    return camera.orthographic || DepthBefore(camera.GetObject()) <= drawDistance;
}

void Canvas::DescribeLook(Fingerprint& fingerprint) const {
    fingerprint.Add(order, reference, inWorld, unitsPerMetre, faceCamera, onTop);
}

int OrderOf(const Object& object) {
    int order = 0;
    // The object's own canvas counts too: order 2 inside order 10 gives 12.
    for (const Object* around = &object; around; around = around->Parent().Get())
        if (const Ref<Canvas> canvas = around->GetComponent<Canvas>())
            order += canvas->order;
    return order;
}

void Canvas::OnEnable() {
    // The flag stays set, so enabling again does not add the canvas twice.
    if (!std::exchange(registered, true))
        Service<Interface>().AddCanvas(this);
}

void CanvasGroup::Style(Appearance& appearance) const {
    // Only ever reduces what it is given: alpha 0.5 applied to 0.5 leaves 0.25, and a flag already
    // false stays false.
    appearance.alpha *= std::clamp(alpha, 0.0f, 1.0f);
    appearance.interactable &= interactable;
    appearance.takesPointer &= blocksPointer;
}

void Mask::Style(Appearance& appearance) const {
    appearance.childClip = appearance.size / 2.0f;
}

}  // namespace engine
