/*
 * Holds the widgets of one skill entry, which `Skill_Manager` fills from an id, then dims, marks
 * and hides directly.
 */
#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/Engine.h"

/// A pooled entry of the skill list.
class Skill_Item_Display : public Component {
public:
    Ref<Button> skillBTN;
    Ref<Image> skillImage;
    Ref<CanvasGroup> canvasGrouop;
    Ref<Object> Mask_Lock_Icon, EquipedIcon;
    FIELDS(skillBTN, skillImage, canvasGrouop, Mask_Lock_Icon, EquipedIcon)

    void Init(const std::string& id);
};
