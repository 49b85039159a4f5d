#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/SystemElement.h"
#include "game/net/Messages.h"

enum class PinMode { None, Create, Confirm, Enter, Change, Delete };

/// The lobby's PIN pad, whose digits are shuffled at every reset. It creates and changes the PIN, and has the
/// server check it before a character enters the world or is deleted.
class UIPin : public UIElements {
public:
    Ref<CanvasGroup> pinPanel;
    Ref<Label> pinHeader, pinDescription;
    Ref<Button> eyeButton, DeleteButton, changeButton, closeButton;
    Ref<Image> eye_IMG;
    /// For masked and for shown digits.
    TexturePtr open_Eye, close_Eye;
    /// The cells; there are as many as a PIN has digits.
    std::vector<Ref<Label>> pinInput;
    std::vector<Ref<Button>> pinNumber;

    FIELDS(pinPanel, pinHeader, pinDescription, eyeButton, DeleteButton, changeButton, closeButton, eye_IMG, open_Eye,
           close_Eye, pinInput, pinNumber)
    OPERATIONS(OnOpenPin)

    void Initialize();
    /// `stage` names a `PinMode`. An account without a PIN is asked to create one instead.
    void OnOpenPin(const std::string& stage);
    void OnClosePin();
    void CheckPINResult(const CheckPINMessage& message);

private:
    void AssignPinNumber();
    void ResetPinPanel();
    void ShowCells();
    void ShowMode(PinMode mode);
    /// Fades out, and back in with that mode.
    void OnPinAnimate(PinMode next);
    void FadeIn();
    Tween FadeOut();

    void OnClickNumber(int digit);
    void OnPinComplete();
    void OnPinCorrect();

    PinMode pinMode = PinMode::None;
    /// Whether the PIN being created replaces one.
    bool isChangeMode = false;
    bool isShowPassword = false;
    /// While it fades out, it takes no digit.
    bool isLeaving = false;
    /// The digit of each button.
    std::array<int, 10> numUsed{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    /// A new PIN's first entry.
    std::string previousInput;
    std::string currentInput;
};
