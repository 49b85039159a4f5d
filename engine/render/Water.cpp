/*
 * Queues a level sheet of water for the color pass if its box touches the frustum.
 */
#include "engine/render/Water.h"

#include <glm/ext/matrix_transform.hpp>

#include "engine/content/Registry.h"
#include "engine/render/RenderQueue.h"

namespace engine {

REGISTER_COMPONENT(Water);

void Water::Submit(RenderQueue& queue) {
    if (queue.pass != RenderQueue::Pass::Color)
        return;
    constexpr float beyondSight = 6000;
    const bool isSea = size == Vec2(0);
    // The sea moves along with the eye, at its object's own height. Being 6000 across, it reaches
    // 3000 to each side, so the eye never comes nearer to its edge.
    const Vec3 center = isSea ? Vec3(queue.eye.x, Position().y, queue.eye.z) : Position();
    const Vec3 extent = isSea ? Vec3(beyondSight, 0, beyondSight) : Vec3(size.x, 0, size.y);
    if (queue.frustum.Touches({center - extent / 2.0f, center + extent / 2.0f}))
        queue.waters.push_back({glm::scale(glm::translate(Mat4(1), center), extent), shallowColor, deepColor});
}

}  // namespace engine
