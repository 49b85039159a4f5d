#pragma once

#include "engine/render/Texture.h"
#include "game/core/Engine.h"

struct PopupDetail {
    TexturePtr popupSprite;
    std::string detail;

    FIELDS(popupSprite, detail)
};

struct PopupTutorial {
    /// A feature's id, or a quest id, a colon and a step.
    std::string questTriggerID;
    std::string popupTitle;
    std::vector<PopupDetail> popupDetail;

    FIELDS(questTriggerID, popupTitle, popupDetail)
};

/// The pages of every tutorial pop-up.
class PopupTutorialScriptable : public Asset {
public:
    std::vector<PopupTutorial> popupTutorial;
    FIELDS(popupTutorial)
};
