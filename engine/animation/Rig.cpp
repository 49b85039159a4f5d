/*
 * Binds clips and bones by name to one skeleton, then samples, blends and places poses on it. A
 * local pose comes out of Sample and Blend, Place turns it into matrices in the model's space, and
 * SkinMatrices derives from those what each mesh needs. Place has to run before BoneMatrix or
 * SkinMatrices, and it only marks skins stale, so their matrices are worked out when first asked
 * for. Bones are handled by index throughout, with parents ahead of their children.
 */
#include "engine/animation/Rig.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float widestYaw = 80 * DegreesToRadians;
constexpr float widestPitch = 45 * DegreesToRadians;
constexpr float neckShare = 0.35f;

/// Turns a bone about its own joint by a share of the angle between straight ahead and the target.
void TurnToward(Mat4& bone, Vec3 target, float share) {
    const Vec3 way = target - Vec3(bone[3]);
    // Straight ahead is +Z. A target directly behind gives 180 degrees, which is held to 80, so
    // the head stops at the side.
    const float yaw = std::clamp(std::atan2(way.x, way.z), -widestYaw, widestYaw);
    // Negated because a positive turn about X tips +Z downward.
    const float pitch = std::clamp(-std::atan2(way.y, std::hypot(way.x, way.z)), -widestPitch, widestPitch);
    const Quat whole = glm::angleAxis(yaw, Vec3(0, 1, 0)) * glm::angleAxis(pitch, Vec3(1, 0, 0));
    const Vec4 joint = bone[3];
    // Multiplying from the left turns the bone about the model's axes and origin, which also
    // swings its position away. The saved joint puts it back.
    bone = glm::mat4_cast(glm::slerp(Quat(1, 0, 0, 0), whole, share)) * bone;
    bone[3] = joint;
}

}  // namespace

Rig::Rig(std::vector<std::shared_ptr<const Model>> sources, std::span<const std::string> clipNames,
         std::pmr::memory_resource* memory)
    : clips(clipNames.size(), memory), models(std::move(sources)) {
    // Before anything else, as the clips and `trackBones` refer to models by their index in this
    // list.
    std::erase(models, nullptr);
    const auto skinned = std::ranges::find_if(models, [](const auto& model) { return bool(model->skeleton); });
    // Without any skeleton an empty one stands in, so the loops over bones simply do nothing.
    skeleton = skinned == models.end() ? std::make_shared<const Skeleton>() : (*skinned)->skeleton;
    for (const Skeleton::Bone& bone : skeleton->bones) {
        rest.push_back(bone.rest);
        parents.push_back(bone.parent);
    }

    for (int model = 0; model < int(models.size()); ++model) {
        std::vector<int>& bones = trackBones.emplace_back();
        // Kept in the order of the model's own list, since a clip's track names its bone by index
        // into that list.
        for (const std::string& name : models[model]->animatedBones)
            bones.push_back(skeleton->Find(name));
        for (std::size_t clip = 0; clip < clips.size(); ++clip)
            if (!clips[clip].clip)
                clips[clip] = {models[model]->FindClip(clipNames[clip]), model};
    }
}

BoneMask Rig::Mask(std::span<const std::string> roots) const {
    BoneMask mask;
    // Sets even the bits beyond the skeleton's last bone, which is how LayerPlayer::Step can
    // recognise a layer for the whole body by `mask.all()`.
    if (roots.empty())
        return mask.set();
    for (const std::string& name : roots)
        for (int root = skeleton->Find(name), bone = 0; bone < int(skeleton->bones.size()); ++bone)
            if (skeleton->IsWithin(bone, root))
                mask.set(bone);
    return mask;
}

void Rig::Rest(Pose& pose) const {
    std::ranges::copy(rest, pose.begin());
}

void Rig::Sample(int clip, float seconds, Pose& pose) const {
    // Bones that the clip has no track for stay at rest, as does the whole pose when no model has
    // the clip.
    Rest(pose);
    const BoundClip& bound = clips[clip];
    if (!bound.clip)
        return;
    for (const Clip::Track& track : bound.clip->tracks)
        if (const int bone = trackBones[bound.model][track.target]; bone >= 0)
            track.Sample(seconds, pose[bone]);
}

void Rig::Blend(Pose& pose, const Pose& toward, float share, const BoneMask& mask) const {
    for (std::size_t bone = 0; bone < parents.size(); ++bone) {
        if (!mask[bone])
            continue;
        BonePose& from = pose[bone];
        const BonePose& to = toward[bone];
        // A quaternion and its negative are the same rotation. Flipping the sign when they point
        // apart makes the blend take the shorter way round.
        const float nearSide = glm::dot(from.rotation, to.rotation) < 0 ? -1 : 1;
        from.position = glm::mix(from.position, to.position, share);
        from.rotation = glm::normalize(from.rotation * (1 - share) + to.rotation * (share * nearSide));
        from.scale = glm::mix(from.scale, to.scale, share);
    }
}

void Rig::Place(const Pose& pose, const Gaze& gaze) {
    const int head = gaze.weight > 0 ? skeleton->Find("Head") : -1;
    const int neck = head >= 0 ? skeleton->Find("Neck") : -1;
    placed.resize(parents.size());
    for (int bone = 0; bone < int(placed.size()); ++bone) {
        const int parent = parents[bone];
        // Reads the parent's finished matrix, so a turned neck carries the head along.
        placed[bone] = (parent < 0 ? skeleton->origin : placed[parent]) * pose[bone].Matrix();
        if (bone == neck)
            TurnToward(placed[bone], gaze.target, gaze.weight * neckShare);
        else if (bone == head)
            TurnToward(placed[bone], gaze.target, gaze.weight * (neck < 0 ? 1 : 1 - neckShare));
    }
    for (Skin& skin : skins)
        skin.stale = true;
}

// Skins are known by the address of their skeleton, which must therefore outlive this rig's use of
// it.
std::size_t Rig::SkinFor(const Skeleton& meshSkeleton) {
    // A figure's meshes ask in the same order in every view, so the skin after the last one asked for is tried first.
    for (const std::size_t guess : {lastSkin + 1, lastSkin})
        if (guess < skins.size() && skins[guess].skeleton == &meshSkeleton)
            return lastSkin = guess;
    const auto known = std::ranges::find(skins, &meshSkeleton, &Skin::skeleton);
    if (known != skins.end())
        return lastSkin = std::size_t(known - skins.begin());

    // The pieces of an outfit each come with a copy of the same skeleton: they are bent by the same matrices.
    Skin skin{&meshSkeleton};
    // Only skins with matrices of their own are candidates, so `sameAs` is a single hop and
    // SkinMatrices need not follow a chain.
    const auto twin = std::ranges::find_if(skins, [&](const Skin& other) {
        return other.sameAs < 0 && std::ranges::equal(
                                       other.skeleton->bones, meshSkeleton.bones,
                                       [](const Skeleton::Bone& a, const Skeleton::Bone& b) {
                                           return a.name == b.name && a.parent == b.parent &&
                                                  a.inverseBind == b.inverseBind;
                                       });
    });
    if (twin != skins.end()) {
        skin.sameAs = int(twin - skins.begin());
    } else {
        skin.matrices.resize(meshSkeleton.bones.size());
        for (const Skeleton::Bone& bone : meshSkeleton.bones)
            skin.bones.push_back(skeleton->Find(bone.name));
    }
    skins.push_back(std::move(skin));
    return lastSkin = skins.size() - 1;
}

std::span<const Mat4> Rig::SkinMatrices(const Skeleton& meshSkeleton) {
    std::size_t index = SkinFor(meshSkeleton);
    if (skins[index].sameAs >= 0)
        index = std::size_t(skins[index].sameAs);
    Skin& skin = skins[index];
    // Worked out once after each Place, however many meshes or views ask. The span shows the
    // skin's own storage, which the next calculation overwrites.
    if (!std::exchange(skin.stale, false))
        return skin.matrices;

    for (std::size_t i = 0; i < skin.bones.size(); ++i) {
        const Skeleton::Bone& bone = skin.skeleton->bones[i];
        // The inverse bind takes a vertex from the mesh's bind pose into the bone's space, and the
        // placed matrix takes it on to where the bone is now.
        if (skin.bones[i] >= 0)
            skin.matrices[i] = placed[skin.bones[i]] * bone.inverseBind;
        else  // A bone that only the mesh has moves rigidly with its parent.
            skin.matrices[i] = bone.parent < 0 ? Mat4(1) : skin.matrices[bone.parent];
    }
    return skin.matrices;
}

}  // namespace engine
