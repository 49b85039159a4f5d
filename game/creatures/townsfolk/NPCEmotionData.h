#pragma once

#include "engine/render/Texture.h"
#include "game/core/Engine.h"

/// The portraits that the dialogue shows of one town character.
class NPCEmotionData : public Asset {
public:
    Text npcID;
    TexturePtr nomalSprite, happySprite, angrySprite, surprisedSprite, sadSprite;
    FIELDS(npcID, nomalSprite, happySprite, angrySprite, surprisedSprite, sadSprite)
};
