/*
 * Decides whether a pressable widget may be used and how its state alters its appearance.
 */
#include "engine/widgets/PointerEvents.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/content/Registry.h"
#include "engine/widgets/Canvas.h"

namespace engine {

REGISTER_COMPONENT(PointerEvents);

bool Pressable::CanBeUsed() const {
    // Starts at the object itself and climbs to the root; one group that is not interactable is
    // enough to refuse.
    for (Ref<Object> object = GetObject(); object; object = object->Parent())
        if (const Ref<CanvasGroup> group = object->GetComponent<CanvasGroup>(); group && !group->interactable)
            return false;
    return interactable;
}

void Pressable::Style(Appearance& appearance) const {
    if (!showsState)
        return;
    if (!interactable || !appearance.interactable) {
        appearance.brightness = 0.5f;
    } else if (pressed) {
        appearance.brightness *= 0.75f;
        // A depth of 6 on a width of 200 scales to 0.97. Widths below 100 count as 100, so small
        // buttons do not shrink too much.
        appearance.frame = glm::scale(appearance.frame, Vec3(1 - PressDepth() / std::max(appearance.size.x, 100.0f)));
    }
}

}  // namespace engine
