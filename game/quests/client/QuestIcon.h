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

private:
    void OnEnable() override;
    void OnDisable() override;
    Routine IconRotation();
};
