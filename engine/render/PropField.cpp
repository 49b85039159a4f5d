#include "engine/render/PropField.h"

#include <algorithm>

namespace engine {

namespace {

constexpr float squareSide = 64;
/// Over this last share of its draw distance a prop shrinks away, instead of vanishing at once.
constexpr float fadeShare = 0.12f;

}  // namespace

PropField::PropField(Looks propLooks) : looks(std::move(propLooks)) {
    centerHeight = (looks.mesh->boundsMin.y + looks.mesh->boundsMax.y) / 2;
    for (const MeshVertex& vertex : looks.mesh->vertices)
        radius = std::max(radius, Distance(vertex.position, Axis::Up * centerHeight));
}

void PropField::Add(Vec3 position, float yaw, float scale) {
    const std::pair place{FloorToInt(position.x / squareSide), FloorToInt(position.z / squareSide)};
    auto found = std::ranges::lower_bound(squares, place, {}, &Square::place);
    if (found == squares.end() || found->place != place)
        found = squares.insert(found, {.place = place});
    Square& square = *found;
    square.bounds.Add(position + Axis::Up * centerHeight * scale, radius * scale);
    // Copies of natural things come in odd sizes, and differ a little in shade too; walls must match.
    const float brightness = scale == 1 ? 1 : 0.93f + 0.14f * glm::fract(position.x * 7.31f + position.z * 3.77f);
    const float turn = yaw * DegreesToRadians;
    square.instances.push_back({position, scale, std::cos(turn), std::sin(turn), brightness});
}

void PropField::Submit(RenderQueue& queue) const {
    if (radius < queue.SmallestRadius())
        return;

    const float farDistance = !looks.farMesh                               ? looks.drawDistance
                              : queue.pass == RenderQueue::Pass::FarShadow ? 0
                                                                           : looks.farDistance;
    RenderQueue::InstancedDraw near{looks.mesh, {}};
    RenderQueue::InstancedDraw far{looks.farMesh, {}};
    for (const Square& square : squares) {
        if (square.bounds.DistanceTo(queue.eye) > looks.drawDistance || !queue.frustum.Touches(square.bounds))
            continue;
        for (RenderQueue::Instance instance : square.instances) {
            const float distance = glm::distance(instance.position, queue.eye);
            if (distance >= looks.drawDistance ||
                !queue.frustum.Touches(instance.position + Axis::Up * centerHeight * instance.scale,
                                       radius * instance.scale))
                continue;
            instance.scale *= std::min((1 - distance / looks.drawDistance) / fadeShare, 1.0f);
            (distance < farDistance ? near : far).instances.push_back(instance);
        }
    }
    for (RenderQueue::InstancedDraw* draw : {&near, &far})
        if (!draw->instances.empty())
            queue.instanced.push_back(std::move(*draw));
}

}  // namespace engine
