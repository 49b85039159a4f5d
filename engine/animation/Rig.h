#pragma once

#include <array>
#include <bitset>
#include <memory>
#include <memory_resource>
#include <span>
#include <vector>

#include "engine/content/Model.h"

namespace engine {

using Pose = std::array<BonePose, Skeleton::maxBones>;
using BoneMask = std::bitset<Skeleton::maxBones>;

/// The skeleton and the clips that a graph's names stand for on one animator, and the arithmetic of
/// poses on that skeleton.
class Rig {
    struct BoundClip {
        const Clip* clip = nullptr;
        int model = 0;
    };

public:
    /// Where the head should turn, in the model's space.
    struct Gaze {
        Vec3 target{0};
        float weight = 0;
    };

    /// The first of the models that has a skeleton, or a clip of some name, supplies it. What a frame reads of it
    /// comes from `memory`.
    Rig(std::vector<std::shared_ptr<const Model>> models, std::span<const std::string> clipNames,
        std::pmr::memory_resource* memory = std::pmr::get_default_resource());

    /// What a rig of that many clips takes from its memory.
    static std::size_t MemoryFor(std::size_t clipCount) { return clipCount * sizeof(BoundClip); }

    const Skeleton& Bones() const { return *skeleton; }
    /// None if no model has the clip.
    const Clip* ClipAt(int index) const { return clips[index].clip; }
    /// The named bones with everything below them; every bone if there are no names.
    BoneMask Mask(std::span<const std::string> roots) const;

    void Rest(Pose& pose) const;
    void Sample(int clip, float seconds, Pose& pose) const;
    void Blend(Pose& pose, const Pose& toward, float share, const BoneMask& mask = BoneMask().set()) const;

    /// Makes `pose` the one that the two queries below answer for.
    void Place(const Pose& pose, const Gaze& gaze);
    const Mat4& BoneMatrix(int bone) const { return placed[bone]; }
    std::span<const Mat4> SkinMatrices(const Skeleton& meshSkeleton);

private:
    struct Skin {
        const Skeleton* skeleton = nullptr;
        /// An earlier skin whose skeleton is bone for bone the same, whose matrices serve this one too; or -1.
        int sameAs = -1;
        std::vector<int> bones;  ///< Ours for each of its own, or -1.
        std::vector<Mat4> matrices;
        bool stale = true;
    };

    std::size_t SkinFor(const Skeleton& meshSkeleton);

    /// Read by every step of a layer, so first.
    std::pmr::vector<BoundClip> clips;
    std::vector<std::shared_ptr<const Model>> models;
    std::shared_ptr<const Skeleton> skeleton;
    std::vector<std::vector<int>> trackBones;  ///< For each model, our bone for each that it animates, or -1.
    /// The bones' rest poses and parents side by side, as every pose reads them, rather than a line apart among
    /// their names and matrices.
    std::vector<BonePose> rest;
    std::vector<int> parents;
    std::vector<Mat4> placed;
    std::vector<Skin> skins;
    std::size_t lastSkin = 0;
};

}  // namespace engine
