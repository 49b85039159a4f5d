/*
 * Gives other code access to one button reference kept as a field.
 */
#pragma once

#include "engine/widgets/Button.h"
#include "game/core/Engine.h"

/// Holds the event button.
class UI_Event_PopUp : public Component {
public:
    Ref<Button> eventButton;
    FIELDS(eventButton)

    Ref<Button> EventButton() const { return eventButton; }
};
