#pragma once

#include "engine/widgets/Widgets.h"
#include "game/account/AppearanceParts.h"
#include "game/core/SystemElement.h"

/// A panel of the creator with a picture button for each mesh that a part can have.
class UISwitchSelect : public UIElements {
public:
    TemplatePtr modelImage;
    Ref<Label> header;
    Ref<Object> selectPanel;

    FIELDS(modelImage, header, selectPanel)

    void SetPanel(const std::string& title, BodyParts part);

private:
    void SetSlot(BodyParts part, int index);
    void MarkChosen(int index);
};
