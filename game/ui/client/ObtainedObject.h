#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/Engine.h"

/// One line in the list of things just obtained. It is pooled, and resets itself when hidden.
class ObtainedObject : public Component {
public:
    Ref<CanvasGroup> ObtainedObjectGroup;
    Ref<Image> Itemimage;
    Ref<Label> itemText;
    FIELDS(ObtainedObjectGroup, Itemimage, itemText)

private:
    void OnDisable() override;
};
