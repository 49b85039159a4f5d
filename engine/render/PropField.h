#pragma once

#include <optional>
#include <utility>

#include "engine/render/RenderQueue.h"

namespace engine {

/// All the copies of one prop, kept by map square so that those in view are found quickly.
class PropField {
public:
    struct Looks {
        std::shared_ptr<const Mesh> mesh;
        /// Used beyond `farDistance`, if there is one.
        std::shared_ptr<const Mesh> farMesh;
        float farDistance = 0;
        float drawDistance = 0;
        /// Metres from the mesh's bounds within which a copy is left out of the picture, though not out of the
        /// shadows, so that a banner or an awning beside the eye does not fill it; 0 always draws it.
        float hiddenWithin = 0;
        /// What the picture shows of a copy within `hiddenWithin` instead, if anything: a stall's counter and boards
        /// without the awning over them.
        std::shared_ptr<const Mesh> closeMesh;
        /// Left out for what the view looks through to only where a line to it meets its faces, as a tower of the
        /// town wall: its bounds stand wide of its round stones, so a line past its edge, or any line from an eye
        /// within them, would otherwise take the whole of it.
        bool keptWhole = false;
    };

    explicit PropField(Looks propLooks);

    void Add(Vec3 position, float yaw, float scale);
    void Submit(RenderQueue& queue) const;
    /// Adds to each queue what `Submit` would.
    void SubmitToEach(std::span<RenderQueue* const> queues) const;
    /// Whether a copy of `mesh` stands across the line from `eye` to `to`: a line that passes through its bounds
    /// crosses it, but one that ends within them only where it meets one of its faces, or ends under the copy, as
    /// under a roof. A heap's bounds reach round one who stands pressed against it, who is not behind it for that.
    static bool Across(const Mesh& mesh, const RenderQueue::Instance& copy, Vec3 eye, Vec3 to);
    /// Whether a face of a copy of `mesh` stands straight over `point`, within its bounds.
    static bool Under(const Mesh& mesh, const RenderQueue::Instance& copy, Vec3 point);
    /// Where the line from `eye` to `to` enters and leaves the bounds of a copy of `mesh`, as shares of the way from
    /// `eye` to `to`, if it crosses them.
    static std::optional<std::pair<float, float>> Crossing(const Mesh& mesh, const RenderQueue::Instance& copy,
                                                           Vec3 eye, Vec3 to);
    /// Whether the eye stands within `within` metres of the bounds of a copy of `mesh`, so near that the picture
    /// leaves it out (or draws its `closeMesh` in its place).
    static bool BesideTheEye(const Mesh& mesh, const RenderQueue::Instance& copy, Vec3 eye, float within);
    /// Whether the line from `eye` to `to` meets a face of a copy of `mesh`.
    static bool Meets(const Mesh& mesh, const RenderQueue::Instance& copy, Vec3 eye, Vec3 to);

private:
    struct Square {
        std::pair<int, int> place;
        Bounds bounds;
        std::vector<RenderQueue::Instance> instances;
    };

    Looks looks;
    /// A sphere over the prop's origin that holds the mesh at any yaw.
    float centerHeight = 0;
    float radius = 0;
    /// In the order of their places, side by side, since every pass of every camera runs through them all.
    std::vector<Square> squares;
};

}  // namespace engine
