#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace engine {

class Animator;

/// Keeps its object on a bone of the nearest animator above it. The position and rotation that the
/// object starts with are its offset from the bone. A server works out no poses, so there the
/// object stays where the bone rests.
class BoneAttachment : public Component {
public:
    void CheckContent() override;

    std::string bone;

    FIELDS(bone)

private:
    void OnCreate() override;
    void OnParentChanged() override;
    void LateUpdate() override;

    void Bind();
    void PlaceAt(const Mat4& boneMatrix);

    Ref<Animator> animator;
    int boneIndex = -1;
    Vec3 offset{0};
    Quat turn{1, 0, 0, 0};
};

}  // namespace engine
