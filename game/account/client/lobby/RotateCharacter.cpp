/*
 * Turns a model with the pointer: a press that lands on its collider starts a drag, and each later
 * frame adds the sideways movement since the frame before, until the release.
 */
#include "game/account/client/lobby/RotateCharacter.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/widgets/Interface.h"

void RotateCharacter::AddTo(Object& model, float radius) {
    model.GetComponent<CapsuleCollider>()->SetRadius(radius);
    model.AddComponent<RotateCharacter>()->defaultQuaternion = model.Rotation();
}

void RotateCharacter::Update() {
    const Input& input = Service<Input>();
    const Vec2 pointer = input.PointerPosition();
    if (!input.IsHeld(Control::PointerPress)) {
        draggedFrom.reset();
    } else if (draggedFrom) {
        // At the default speed of 20, moving 10 pixels right gives -10 * 20 * 0.01745, about -3.5.
        const float degrees = -(pointer.x - *draggedFrom) * rotateSpeed * DegreesToRadians;
        GetObject().SetRotation(GetObject().Rotation() * AngleAxis(degrees, Axis::Up));
        // Moves the start along, or the whole distance would be applied again in every frame.
        draggedFrom = pointer.x;
    } else if (input.WasPressed(Control::PointerPress) && IsUnder(pointer)) {
        draggedFrom = pointer.x;
    }
}

bool RotateCharacter::IsUnder(Vec2 pixel) const {
    const Ref<Camera> camera = Camera::Main();
    if (!camera || Service<Interface>().IsOverInterface(pixel))
        return false;
    const Camera::Ray ray = camera->ScreenToRay(pixel);
    const auto hit = Physics::Raycast(ray.origin, ray.direction);
    return hit && &hit->collider->GetObject() == &GetObject();
}
