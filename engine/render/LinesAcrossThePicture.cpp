#include "engine/render/LinesAcrossThePicture.h"

#include <algorithm>

#include "engine/physics/geometry/Aabb.h"

namespace engine {

namespace {

/// Beyond the lines' reach, so that a solid that a line only touches at its end is still counted as near.
constexpr float nearBy = 0.1f;
/// Round a solid's box: a line that only grazes where it stood is cast again all the same.
constexpr double grazing = 0.05;

}  // namespace

const std::array<std::vector<RaycastHit>, LinesAcrossThePicture::count>& LinesAcrossThePicture::Cast(const Look& look) {
    castLast = 0;
    const std::uint64_t still = Physics::SolidChanges(look.still), moving = Physics::SolidChanges(look.moving);
    // Lines cast while the queries passed over something else, such as the horse that the eye's rider has just
    // mounted, may meet what they now pass over, or miss it.
    if (!cast || look != looked || still != stillChanges || Physics::PassedOver() != passedOver) {
        looked = look;
        stillChanges = still;
        passedOver = Physics::PassedOver();
        movingChanges = moving;
        cast = true;
        for (int column = 0; column < across; ++column)
            for (int row = 0; row < down; ++row)
                ways[column * down + row] = Normalized(look.shot * Vec3(((column + 0.5f) / across * 2 - 1) * look.wide,
                                                                        ((row + 0.5f) / down * 2 - 1) * look.high, 1));
        for (int line = 0; line < count; ++line)
            CastLine(line);
        near = StandingNear(look);
        return met;
    }
    if (moving == movingChanges)
        return met;
    movingChanges = moving;
    // Only a line that passes where something stood or stands now can meet something else than before.
    std::vector<Stood> now = StandingNear(look);
    std::vector<geometry::Aabb> moved;
    const auto box = [](const Stood& one) {
        return geometry::Aabb::Around(geometry::DVec3(one.center), geometry::DVec3(one.extents)).Grown(grazing);
    };
    for (const Stood& one : near)
        if (std::ranges::find(now, one) == now.end())
            moved.push_back(box(one));
    for (const Stood& one : now)
        if (std::ranges::find(near, one) == near.end())
            moved.push_back(box(one));
    near = std::move(now);
    const geometry::Aabb eye = geometry::Aabb::Around(geometry::DVec3(look.from), geometry::DVec3(0));
    for (int line = 0; line < count; ++line) {
        const geometry::DVec3 reach = geometry::DVec3(ways[line]) * double(look.within);
        if (std::ranges::any_of(moved, [&](const geometry::Aabb& where) { return where.IsPassed(eye, reach); }))
            CastLine(line);
    }
    return met;
}

std::vector<LinesAcrossThePicture::Stood> LinesAcrossThePicture::StandingNear(const Look& look) const {
    std::vector<Stood> standing;
    if (look.moving.bits == 0)
        return standing;
    for (const Ref<Collider>& collider :
         Physics::OverlapSphere(look.from, look.within + nearBy, look.moving, Triggers::Ignore)) {
        const Object& object = collider->GetObject();
        const Collider::Extent bounds = collider->Bounds();
        standing.push_back(
            {collider, object.Position(), object.WorldScale(), object.Rotation(), bounds.center, bounds.extents});
    }
    return standing;
}

void LinesAcrossThePicture::CastLine(int line) {
    met[line] =
        Physics::RaycastAll(looked.from, ways[line], looked.within, looked.still | looked.moving, Triggers::Ignore);
    ++castLast;
}

}  // namespace engine
