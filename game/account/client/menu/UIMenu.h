#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/SystemElement.h"

/// The title screen. A tap on it opens the sign-in screen or, once signed in, connects to the chosen server.
class UIMenu : public UIElements {
public:
    Ref<Object> buttonList;
    Ref<Button> settingButton;
    Ref<Button> signOutButton;
    Ref<Button> screenButton;
    Ref<Label> startText;
    Ref<Object> logo;
    Ref<Label> version;
    /// The seconds of one fade of the blinking start text.
    float startTestDuration = 2;

    FIELDS(buttonList, settingButton, signOutButton, screenButton, startText, logo, version, startTestDuration)
    OPERATIONS(OpenNews)

    void Initialize();
    void OnStartGame();
    void OpenNews();
    void ShowSignedIn(bool signedIn);
    /// The title makes way for the sign-in screen.
    void ShowTitle(bool shown);
};
