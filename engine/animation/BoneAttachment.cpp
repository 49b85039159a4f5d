#include "engine/animation/BoneAttachment.h"

#include "engine/animation/Animator.h"
#include "engine/content/Registry.h"
#include "engine/content/Skeleton.h"

namespace engine {

REGISTER_COMPONENT(BoneAttachment);

/// Those of the latest frame that have not been placed yet, until the next frame's come: a picture taken between frames
/// places them too. With each, once a view has asked, where what it holds may be drawn, which nothing moves while the
/// frame's views are drawn; a figure returns from where it is drawn when the frame ends.
struct BoneAttachment::Waiting {
    struct One {
        Ref<BoneAttachment> attachment;
        std::optional<Sight> sight;
    };
    std::uint64_t frame = 0;
    std::vector<One> attachments;

    Waiting() {
        App().AddSystem(Phase::Cleanup, [] {
            for (One& one : Service<Waiting>().attachments)
                one.sight.reset();
        });
    }

    void Add(BoneAttachment& attachment) {
        if (std::exchange(frame, Time().frame) != Time().frame)
            attachments.clear();
        attachments.push_back({attachment});
    }
};

void BoneAttachment::CheckContent() {
    Bind();
    if (boneIndex < 0)
        throw std::runtime_error(fmt::format("no animator above \"{}\" has a bone \"{}\"", GetObject().Path(), bone));
}

void BoneAttachment::PlaceThoseInSight(const std::function<bool(const Sight&)>& mayShow) {
    std::vector<Waiting::One>& waiting = Service<Waiting>().attachments;
    std::erase_if(waiting, [&](Waiting::One& one) {
        const Ref<BoneAttachment>& attachment = one.attachment;
        if (!attachment || !attachment->animator || attachment->boneIndex < 0)
            return true;
        if (!one.sight)
            one.sight = attachment->Seen();
        if (!mayShow(*one.sight))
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
        Service<Waiting>().Add(*this);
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

BoneAttachment::Sight BoneAttachment::Seen() const {
    const Object& figure = animator->GetObject();
    const Mat4& world = figure.WorldMatrix();
    const float scale = std::max({Length(Vec3(world[0])), Length(Vec3(world[1])), Length(Vec3(world[2]))});
    // Its bone lies within the figure's reach in any pose, as the figure's skin does; what it holds is carried whole,
    // however far that stands from it.
    Sight sight{figure.Position(), (animator->figureReach + offsetReach) * scale, LayerMask()};
    float farthest = 0;
    const Vec3 from = GetObject().Position();
    for (const Ref<Component>& component : held) {
        farthest = std::max(farthest, Distance(component->Position(), from) + component->DrawnReach().value_or(0));
        sight.layers = sight.layers | LayerMask::Of(component->GetObject().Layer());
    }
    sight.radius += farthest;
    return sight;
}

}  // namespace engine
