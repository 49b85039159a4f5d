#include "engine/animation/BoneAttachment.h"

#include "engine/animation/Animator.h"
#include "engine/content/Registry.h"
#include "engine/content/Skeleton.h"

namespace engine {

REGISTER_COMPONENT(BoneAttachment);

/// Those of this frame that have not been placed yet, with the sphere that holds each figure and what it holds once a
/// view has asked: nothing moves them while the frame's views are drawn. A frame that draws nothing leaves them where
/// they stood.
struct BoneAttachment::Waiting {
    struct One {
        Ref<BoneAttachment> attachment;
        std::optional<std::pair<Vec3, float>> sphere;
    };
    std::vector<One> attachments;

    Waiting() {
        App().AddSystem(Phase::Cleanup, [] { Service<Waiting>().attachments.clear(); });
    }
};

void BoneAttachment::CheckContent() {
    Bind();
    if (boneIndex < 0)
        throw std::runtime_error(fmt::format("no animator above \"{}\" has a bone \"{}\"", GetObject().Path(), bone));
}

void BoneAttachment::PlaceThoseInSight(const std::function<bool(Vec3 center, float radius)>& mayShow) {
    std::vector<Waiting::One>& waiting = Service<Waiting>().attachments;
    std::erase_if(waiting, [&](Waiting::One& one) {
        const Ref<BoneAttachment>& attachment = one.attachment;
        if (!attachment || !attachment->animator || attachment->boneIndex < 0)
            return true;
        if (!one.sphere)
            one.sphere.emplace(attachment->animator->Position(), attachment->Reach());
        if (!mayShow(one.sphere->first, one.sphere->second))
            return false;
        attachment->Place();
        return true;
    });
}

void BoneAttachment::OnCreate() {
    offset = GetObject().LocalPosition();
    turn = GetObject().LocalRotation();
    Bind();
    if (boneIndex >= 0)
        PlaceAt(glm::inverse(animator->Bones().bones[boneIndex].inverseBind));
    if (App().IsServer())
        SetEnabled(false);
}

void BoneAttachment::OnParentChanged() {
    Bind();
}

void BoneAttachment::LateUpdate() {
    if (!animator || boneIndex < 0)
        return;
    if (MayWait())
        Service<Waiting>().attachments.push_back({*this});
    else
        Place();
}

void BoneAttachment::Bind() {
    const Ref<Object> parent = GetObject().Parent();
    animator = parent ? parent->GetComponentInParents<Animator>() : nullptr;
    boneIndex = animator ? animator->Bones().Find(bone) : -1;
}

void BoneAttachment::Place() {
    PlaceAt(animator->BoneMatrix(boneIndex));
}

void BoneAttachment::PlaceAt(const Mat4& boneMatrix) {
    const Vec3 position = boneMatrix * Vec4(offset, 1);
    offsetReach = std::max(offsetReach, Length(Vec3(boneMatrix * Vec4(offset, 0))));
    const Quat rotation = LookRotation(Vec3(boneMatrix[2]), Vec3(boneMatrix[1])) * turn;
    const Object& figure = animator->GetObject();
    GetObject().SetPose(figure.TransformPoint(position), figure.Rotation() * rotation);
}

bool BoneAttachment::MayWait() {
    // The figure's reach is known once a view has tested it.
    if (animator->figureReach <= 0)
        return false;
    const Object& object = GetObject();
    const bool gone = std::ranges::any_of(held, [](const Ref<Component>& component) { return !component; });
    if (heldStructure != object.Structure() || gone) {
        heldStructure = object.Structure();
        held.clear();
        onlyDrawn = true;
        std::vector<const Object*> below{&object};
        while (!below.empty()) {
            const Object& at = *below.back();
            below.pop_back();
            at.ForEachComponent<Component>([&](Component& component) {
                if (&component == this)
                    return;
                onlyDrawn &= component.DrawnReach().has_value();
                held.emplace_back(component);
            });
            for (int child = 0; child < at.ChildCount(); ++child)
                below.push_back(at.Child(child).Get());
        }
    }
    return onlyDrawn;
}

float BoneAttachment::Reach() const {
    const Object& figure = animator->GetObject();
    const Mat4& world = figure.WorldMatrix();
    const float scale = std::max({Length(Vec3(world[0])), Length(Vec3(world[1])), Length(Vec3(world[2]))});
    // Its bone lies within the figure's reach in any pose, as the figure's skin does.
    float reach = (animator->figureReach + offsetReach) * scale;
    // What it holds is carried whole, however far it stands from it.
    float farthest = 0;
    const Vec3 from = GetObject().Position();
    for (const Ref<Component>& component : held)
        farthest = std::max(farthest, Distance(component->Position(), from) + component->DrawnReach().value_or(0));
    return reach + farthest;
}

}  // namespace engine
