#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/physics/Physics.h"

namespace engine {

/// A coarse grid of lines from an eye across its picture, each with the solids that it meets nearer than some
/// distance. Asked again in every frame, it casts again only the lines that can meet something else than before: all
/// of them where the eye, its look or its reach has changed or a solid that stands still has appeared, moved or gone;
/// otherwise only those that pass where one of the solids that may move (people walking) stood or stands now. What it
/// gives is what casting every line anew would give, to the bit.
class LinesAcrossThePicture {
public:
    static constexpr int across = 12, down = 7, count = across * down;

    /// Where the lines go and what they meet: `high` and `wide` are the tangents of the picture's half-height and
    /// half-width, `within` how far they reach; `still` are the layers whose solids stand still as a rule, `moving`
    /// those whose solids may move in every frame.
    struct Look {
        Vec3 from{0};
        Quat shot{1, 0, 0, 0};
        float high = 0, wide = 0, within = 0;
        LayerMask still, moving;
        bool operator==(const Look&) const = default;
    };

    /// What each line meets, nearest first, as `Physics::RaycastAll` gives it: column by column, the rows from the
    /// bottom of each.
    const std::array<std::vector<RaycastHit>, count>& Cast(const Look& look);
    /// The way of each line, for the same order.
    Vec3 Way(int line) const { return ways[line]; }
    /// How many lines the last `Cast` cast.
    int CastLast() const { return castLast; }

private:
    /// A solid that may move, as it stood when the lines were last cast.
    struct Stood {
        Ref<Collider> collider;
        Vec3 position{0}, scale{0};
        Quat rotation{1, 0, 0, 0};
        Vec3 center{0}, extents{0};
        bool operator==(const Stood&) const = default;
    };
    /// The solids of `moving` that come within reach of `from`, as they stand now.
    std::vector<Stood> StandingNear(const Look& look) const;
    void CastLine(int line);

    Look looked;
    std::uint64_t stillChanges = 0, movingChanges = 0;
    /// What the queries passed over when the lines were last cast all.
    const Object* passedOver = nullptr;
    bool cast = false;
    int castLast = 0;
    std::array<Vec3, count> ways{};
    std::array<std::vector<RaycastHit>, count> met;
    std::vector<Stood> near;
};

}  // namespace engine
