#pragma once

#include "game/core/Engine.h"

namespace engine {
class Image;
}

/// The mark over a town character who has a quest to offer. It keeps facing the camera.
class QuestIcon : public Component {
public:
    /// The character who holds the quest.
    Ref<Object> npcTransform;
    /// The visible mark, and the part of it that turns.
    Ref<Object> questIconNPC, questIconTranform;
    Ref<Image> questIconNPCImage;
    Ref<Object> questIconMinimap;
    FIELDS(questIconNPC, questIconTranform, questIconNPCImage, questIconMinimap)

    /// Stands over the name of `wearer`, if it has one: where the name slides off a button or a panel of the display,
    /// the mark goes with it, and it goes under whatever still covers it, so that it is never drawn cut; where the name
    /// is not shown, neither is the mark.
    void RideOver(const Object& wearer);

private:
    void OnEnable() override;
    void OnDisable() override;
    Routine IconRotation();
};
