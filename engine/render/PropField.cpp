/*
 * Stores the copies of one prop by map square and picks, for each view, which to draw and with
 * which mesh. Submitting rejects in widening detail: the whole prop by size, then squares, then
 * single copies by distance, frustum and what the view must see past. The survivors go into near,
 * far and close lists, which join each queue as instanced draws. The geometric tests take the line
 * or point into a copy's own space, so the shared mesh and its box serve every copy unchanged.
 */
#include "engine/render/PropField.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

constexpr float squareSide = 64;
/// Over this last share of its draw distance a prop shrinks away, instead of vanishing at once.
constexpr float fadeShare = 0.12f;

}  // namespace

PropField::PropField(Looks propLooks) : looks(std::move(propLooks)) {
    // The centre lies on the axis that copies turn about, so the radius holds at any yaw. It is
    // measured on `mesh` alone, yet culls the far and close meshes too.
    centerHeight = (looks.mesh->boundsMin.y + looks.mesh->boundsMax.y) / 2;
    for (const MeshVertex& vertex : looks.mesh->vertices)
        radius = std::max(radius, Distance(vertex.position, Axis::Up * centerHeight));
}

void PropField::Add(Vec3 position, float yaw, float scale) {
    // Rounding down, not towards zero, keeps squares equal in size across the origin: x = -1 falls
    // in square -1 and x = 70 in square 1.
    const std::pair place{FloorToInt(position.x / squareSide), FloorToInt(position.z / squareSide)};
    // Inserting at the place the search returns keeps the squares sorted, which the next search
    // depends on. An insertion may move the squares, so the reference is taken only afterwards.
    auto found = std::ranges::lower_bound(squares, place, {}, &Square::place);
    if (found == squares.end() || found->place != place)
        found = squares.insert(found, {.place = place});
    Square& square = *found;
    // A copy belongs to the square that holds its position, but its sphere may reach over the
    // edge, so the bounds grow by the whole sphere.
    square.bounds.Add(position + Axis::Up * centerHeight * scale, radius * scale);
    // Copies of natural things come in odd sizes, and differ a little in shade too; walls must match.
    const float brightness = scale == 1 ? 1 : 0.93f + 0.14f * glm::fract(position.x * 7.31f + position.z * 3.77f);
    const float turn = yaw * DegreesToRadians;
    square.instances.push_back({position, scale, std::cos(turn), std::sin(turn), brightness});
}

namespace {

/// `point` in the own space of a copy, where its mesh's bounds are a box: turned back by its yaw and shrunk by its
/// scale.
Vec3 InCopy(const RenderQueue::Instance& copy, Vec3 point) {
    // Lengths here are in units of the copy's scale, which must not be 0, while shares along a
    // line are the same as in the world.
    const Vec3 apart = (point - copy.position) / copy.scale;
    return {apart.x * copy.cosYaw - apart.z * copy.sinYaw, apart.y, apart.x * copy.sinYaw + apart.z * copy.cosYaw};
}

}  // namespace

bool PropField::BesideTheEye(const Mesh& mesh, const RenderQueue::Instance& copy, Vec3 eye, float within) {
    const Vec3 local = InCopy(copy, eye);
    // On each axis this is how far the eye lies past the box, or 0 between its sides. With a box
    // from -1 to 1 and a local x of 3 it is 2, which at scale 2 makes 4 metres. An eye inside the
    // box gets 0.
    const Vec3 outside = glm::max(glm::max(mesh.boundsMin - local, local - mesh.boundsMax), Vec3(0));
    return Length(outside) * copy.scale < within;
}

bool PropField::Meets(const Mesh& mesh, const RenderQueue::Instance& copy, Vec3 eye, Vec3 to) {
    // The box test spares most lines the walk through the triangles.
    if (!Crossing(mesh, copy, eye, to))
        return false;
    const Vec3 from = InCopy(copy, eye), way = InCopy(copy, to) - from;
    const auto corner = [&](std::size_t index) { return mesh.vertices[mesh.indices[index]].position; };
    for (std::size_t first = 0; first + 2 < mesh.indices.size(); first += 3) {
        // The line against the face's plane, then within its three edges.
        const Vec3 a = corner(first), ab = corner(first + 1) - a, ac = corner(first + 2) - a;
        const Vec3 across = glm::cross(way, ac);
        // The sign is not looked at, so a face counts from either side. Near 0 the line runs along
        // the plane, or the triangle has no area, and the divisions below would blow up.
        const float facing = glm::dot(ab, across);
        if (std::abs(facing) < 1e-9f)
            continue;
        const Vec3 fromA = from - a;
        const float u = glm::dot(fromA, across) / facing;
        if (u < 0 || u > 1)
            continue;
        const Vec3 up = glm::cross(fromA, ab);
        const float v = glm::dot(way, up) / facing;
        if (v < 0 || u + v > 1)
            continue;
        // `way` is not normalized, so this is a share of the line: only faces between the two ends
        // count.
        const float along = glm::dot(ac, up) / facing;
        if (along >= 0 && along <= 1)
            return true;
    }
    return false;
}

bool PropField::Across(const Mesh& mesh, const RenderQueue::Instance& copy, Vec3 eye, Vec3 to) {
    const auto crossing = Crossing(mesh, copy, eye, to);
    if (!crossing)
        return false;
    // `Crossing` caps the leaving share at 1, so less than 1 means that the line comes out before
    // `to`. A box 4 to 6 metres along a 10 metre line gives 0.4 and 0.6 and counts at once; with a
    // 5 metre line it gives 0.8 and 1, and the faces decide.
    if (crossing->second < 1)
        return true;
    return Meets(mesh, copy, eye, to) || Under(mesh, copy, to);
}

bool PropField::Under(const Mesh& mesh, const RenderQueue::Instance& copy, Vec3 point) {
    const float top = copy.position.y + mesh.boundsMax.y * copy.scale;
    // The line ends a little above the top so that a flat face at that very height is crossed
    // rather than just touched.
    return point.y < top && Meets(mesh, copy, point, {point.x, top + 0.1f, point.z});
}

std::optional<std::pair<float, float>> PropField::Crossing(const Mesh& mesh, const RenderQueue::Instance& copy,
                                                           Vec3 eye, Vec3 to) {
    // In the copy's own space, the line against its box, slab by slab.
    const auto local = [&](Vec3 point) {
        const Vec3 apart = (point - copy.position) / copy.scale;
        return Vec3{apart.x * copy.cosYaw - apart.z * copy.sinYaw, apart.y,
                    apart.x * copy.sinYaw + apart.z * copy.cosYaw};
    };
    const Vec3 from = local(eye), way = local(to) - from;
    // Starting from 0 and 1 confines the answer to the line between the points; an eye inside the
    // box enters at 0.
    float enter = 0, leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
        const float low = mesh.boundsMin[axis], high = mesh.boundsMax[axis];
        // A line parallel to these two sides never crosses them, so it either lies between them
        // all the way or misses the box. This also avoids dividing by nearly 0.
        if (std::abs(way[axis]) < 1e-6f) {
            if (from[axis] < low || from[axis] > high)
                return std::nullopt;
            continue;
        }
        // Which side comes first depends on the direction: from 5 with a way of -10, sides at -1
        // and 1 give 0.6 and 0.4, hence the min and max below.
        const float one = (low - from[axis]) / way[axis], other = (high - from[axis]) / way[axis];
        enter = std::max(enter, std::min(one, other));
        leave = std::min(leave, std::max(one, other));
        if (enter > leave)
            return std::nullopt;
    }
    return std::pair{enter, leave};
}

void PropField::Submit(RenderQueue& queue) const {
    RenderQueue* const one = &queue;
    SubmitToEach(std::span(&one, 1));
}

void PropField::SubmitToEach(std::span<RenderQueue* const> queues) const {
    // Views from one eye share the distances; each tests its own volume.
    struct Filling {
        RenderQueue* queue;
        float farDistance;
        // The meshes join them only if they have copies, rather than be shared and let go of for every view.
        std::vector<RenderQueue::Instance> near, far, close;
        bool squareSeen = false;
    };
    std::array<Filling, 3> fillings;
    std::size_t count = 0;
    for (RenderQueue* queue : queues) {
        // With a different eye, or more queues than fit, each queue is served alone. Nothing has
        // been added to a queue yet, so no copy is drawn twice, and a call with one queue cannot
        // come back here.
        if (count == fillings.size() || (count > 0 && queue->eye != fillings[0].queue->eye)) {
            for (RenderQueue* each : queues)
                SubmitToEach(std::span(&each, 1));
            return;
        }
        if (radius < queue->SmallestRadius())
            continue;
        // Without a far mesh the limit is the draw distance, so the far list stays empty and the
        // null mesh is never queued. The far shadow's 0 sends every copy to the far mesh.
        const float farDistance = !looks.farMesh                                ? looks.drawDistance
                                  : queue->pass == RenderQueue::Pass::FarShadow ? 0
                                                                                : looks.farDistance;
        fillings[count++] = {queue, farDistance};
    }
    if (count == 0)
        return;
    const std::span<Filling> filling(fillings.data(), count);
    const Vec3 eye = filling[0].queue->eye;

    for (const Square& square : squares) {
        if (square.bounds.DistanceTo(eye) > looks.drawDistance)
            continue;
        bool seen = false;
        // Each view's flag must be set afresh for this square; `|=` does not stop early, so none
        // keeps the answer of the square before.
        for (Filling& one : filling)
            seen |= one.squareSeen = one.queue->frustum.Touches(square.bounds);
        if (!seen)
            continue;
        for (const RenderQueue::Instance& instance : square.instances) {
            const float distance = glm::distance(instance.position, eye);
            if (distance >= looks.drawDistance)
                continue;
            const Vec3 center = instance.position + Axis::Up * centerHeight * instance.scale;
            for (Filling& one : filling) {
                if (!one.squareSeen || !one.queue->frustum.Touches(center, radius * instance.scale))
                    continue;
                // The rough distance test comes first and spares distant copies the box test.
                const bool beside = one.queue->LeavesOutAsThePicture() && looks.hiddenWithin > 0 &&
                                    distance < (radius + looks.hiddenWithin) * instance.scale + looks.hiddenWithin &&
                                    BesideTheEye(*looks.mesh, instance, eye, looks.hiddenWithin);
                if (beside && !looks.closeMesh)
                    continue;
                // These tests use the full mesh, even for a copy about to be drawn with its far or
                // close one.
                if (one.queue->LeavesOutAsThePicture() && std::ranges::any_of(one.queue->seenThroughTo, [&](Vec3 to) {
                        return looks.keptWhole ? Meets(*looks.mesh, instance, eye, to)
                                               : Across(*looks.mesh, instance, eye, to);
                    }))
                    continue;
                RenderQueue::Instance shown = instance;
                // With a draw distance of 100, a copy at 88 has its full size and one at 94 half
                // of it. The distance check above keeps the factor over 0.
                shown.scale *= std::min((1 - distance / looks.drawDistance) / fadeShare, 1.0f);
                (beside ? one.close : distance < one.farDistance ? one.near : one.far).push_back(shown);
            }
        }
    }
    for (Filling& one : filling)
        for (auto [mesh, instances] :
             {std::pair{&looks.mesh, &one.near}, {&looks.farMesh, &one.far}, {&looks.closeMesh, &one.close}})
            if (!instances->empty())
                one.queue->instanced.push_back({*mesh, std::move(*instances)});
}

}  // namespace engine
