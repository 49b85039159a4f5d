#pragma once

#include "game/core/Engine.h"

/// A turntable: dragging on the model's collider turns it about its up axis.
class RotateCharacter : public Component {
public:
    float rotateSpeed = 20;
    /// The rest rotation, in the world.
    Quat defaultQuaternion;

    /// Makes a model turnable from where it now stands, within that distance of its axis.
    static void AddTo(Object& model, float radius);

    void ResetRotate() { GetObject().SetRotation(defaultQuaternion); }

private:
    void Update() override;
    void OnDisable() override { draggedFrom.reset(); }
    bool IsUnder(Vec2 pixel) const;

    /// During a drag, where the pointer was across the screen in the last frame.
    std::optional<float> draggedFrom;
};
