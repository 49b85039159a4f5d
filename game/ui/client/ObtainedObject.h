#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/Engine.h"

/// One line in the list of things just obtained. It is pooled.
class ObtainedObject : public Component {
public:
    Ref<CanvasGroup> ObtainedObjectGroup;
    Ref<Image> Itemimage;
    Ref<Label> itemText;
    FIELDS(ObtainedObjectGroup, Itemimage, itemText)

    /// Undoes what showing it has changed.
    void ResetLook();
};
