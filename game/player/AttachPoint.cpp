/*
 * Puts the objects of an avatar's renderers on the layer taken from the friend mask.
 */
#include "game/player/AttachPoint.h"

#include <bit>

#include "engine/content/Layers.h"
#include "engine/content/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

REGISTER_COMPONENT(AttachPoint);

int AttachPoint::FriendLayerIndex() const {
    // The highest set bit gives the index: 0b1000 has width 4, so layer 3; an empty mask gives -1.
    return std::bit_width(friendLayer.bits) - 1;
}

void AttachPoint::ClientInitAttackLayer() {
    const auto move = [layer = FriendLayerIndex()](std::string_view, const Ref<SkinnedMeshRenderer>& renderer) {
        renderer->GetObject().SetLayer(layer);
    };
    AvatarRenderers::Fields(move);
}
