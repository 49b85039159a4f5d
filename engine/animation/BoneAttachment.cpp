/*
 * Makes an object follow a bone. `OnCreate` keeps the local pose as the offset, `Bind` finds the
 * animator and the bone's index, and `LateUpdate` places the object anew from the bone's current
 * matrix. `Bind` runs again when the parent changes, but the offset stays as first read.
 */
#include "engine/animation/BoneAttachment.h"

#include "engine/animation/Animator.h"
#include "engine/content/Registry.h"
#include "engine/content/Skeleton.h"

namespace engine {

REGISTER_COMPONENT(BoneAttachment);

void BoneAttachment::CheckContent() {
    Bind();
    if (boneIndex < 0)
        throw std::runtime_error(fmt::format("no animator above \"{}\" has a bone \"{}\"", GetObject().Path(), bone));
}

void BoneAttachment::OnCreate() {
    // Has to be read before `PlaceAt` overwrites the object's pose.
    offset = GetObject().LocalPosition();
    turn = GetObject().LocalRotation();
    Bind();
    // The inverse of the inverse bind matrix is where the bone rests.
    if (boneIndex >= 0)
        PlaceAt(glm::inverse(animator->Bones().bones[boneIndex].inverseBind));
    if (App().IsServer())
        SetEnabled(false);
}

void BoneAttachment::OnParentChanged() {
    Bind();
}

void BoneAttachment::LateUpdate() {
    if (animator && boneIndex >= 0)
        PlaceAt(animator->BoneMatrix(boneIndex));
}

void BoneAttachment::Bind() {
    const Ref<Object> parent = GetObject().Parent();
    animator = parent ? parent->GetComponentInParents<Animator>() : nullptr;
    boneIndex = animator ? animator->Bones().Find(bone) : -1;
}

void BoneAttachment::PlaceAt(const Mat4& boneMatrix) {
    const Vec3 position = boneMatrix * Vec4(offset, 1);
    // The turn is rebuilt from the bone's forward and up axes alone.
    const Quat rotation = LookRotation(Vec3(boneMatrix[2]), Vec3(boneMatrix[1])) * turn;
    const Object& figure = animator->GetObject();
    GetObject().SetPose(figure.TransformPoint(position), figure.Rotation() * rotation);
}

}  // namespace engine
