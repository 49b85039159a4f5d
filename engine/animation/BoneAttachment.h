#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/LayerMask.h"

namespace engine {

class Animator;

/// Keeps its object on a bone of the nearest animator above it. The position and rotation that the
/// object starts with are its offset from the bone. A server works out no poses, so there the
/// object stays where the bone rests.
///
/// What it holds only to be drawn (a sword, a tool) is placed when a view may show it: while its figure, with all
/// that it holds, lies outside every view drawn in a frame, the figure is not posed for it, and it stays where it
/// last stood. Anything else on it, or a figure that has not been drawn yet, has it placed in every frame.
class BoneAttachment : public Component {
public:
    void CheckContent() override;

    std::string bone;

    FIELDS(bone)

    /// Where what it holds may be drawn: within a sphere about the figure's place, in world units, and by views of
    /// these layers.
    struct Sight {
        Vec3 center;
        float radius;
        LayerMask layers;
    };
    /// Places those left waiting in the latest frame whose sight `mayShow` takes in. The views of a frame ask before
    /// they are filled.
    static void PlaceThoseInSight(const std::function<bool(const Sight&)>& mayShow);

private:
    struct Waiting;

    void OnCreate() override;
    void OnParentChanged() override;
    void LateUpdate() override;

    void Bind();
    void Place();
    void PlaceAt(const Mat4& boneMatrix);
    /// Whether it may wait for a view: its figure has been drawn, and what it holds only draws.
    bool MayWait();
    Sight Seen() const;

    Ref<Animator> animator;
    int boneIndex = -1;
    Vec3 offset{0};
    Quat turn{1, 0, 0, 0};
    /// The farthest that the offset has put it from its bone, in the figure's units.
    float offsetReach = 0;
    /// What it holds, on its object and below, for as long as that stays as it was.
    std::optional<std::uint32_t> heldStructure;
    std::vector<Ref<Component>> held;
    bool onlyDrawn = false;
};

}  // namespace engine
