/*
 * Collects digits from a shuffled pad and acts on each full entry according to `pinMode`. A new
 * PIN is typed twice and compared here, and only a matching pair is sent; the other modes send the
 * entry to the server for a check. The answer arrives in `CheckPINResult`, which goes on from the
 * mode still set: it opens the next stage, tells the lobby to enter or delete, or clears the pad
 * for another try. A change of PIN is a check followed by the two creation stages, with
 * `isChangeMode` carrying the difference through them.
 */
#include "game/account/client/lobby/UIPin.h"

#include <fmt/core.h>

#include <stdexcept>

#include "engine/base/Random.h"
#include "engine/content/Registry.h"
#include "engine/netcode/NetworkClient.h"
#include "engine/netcode/NetworkManager.h"
#include "game/account/client/ClientAccountManager.h"
#include "game/account/client/lobby/UILobby.h"
#include "game/core/client/Lobby_Scene_Manager.h"
#include "game/core/client/UIWaring.h"
#include "game/ui/sound/UISound.h"

REGISTER_COMPONENT(UIPin);

namespace {

constexpr float FadeSeconds = 0.5f;

struct ModeTexts {
    PinMode mode;
    const char* header;
    const char* description;
};

constexpr ModeTexts Texts[] = {
    {PinMode::Create, "Create Pin", "Tavrins! to protect your medieval legacy,\n  please create a unique 4 digit PIN"},
    {PinMode::Confirm, "Confirm Pin",
     "To ensure the security of your medieval legacy,\n please re-enter your PIN to confirm."},
    {PinMode::Enter, "Enter Game",
     "Hail, valiant Tavrins! The medieval realm awaits your return.\n  Enter your PIN to continue your epic journey."},
    {PinMode::Change, "Change Pin", "The winds of change blow through the realm.\n  Please enter your current PIN."},
    {PinMode::Delete, "Delete Character",
     "Your character's journey nears its end.\n  Confirm the deletion by enter your PIN to make way for new heroes in "
     "medieval world."},
};

void SendPin(DatabaseProcess process, const std::string& pin) {
    if (IsClientConnected())
        Service<NetworkClient>().Send(CheckPINMessage{process, ClientAccount()->accountScriptable->AccountId(), pin});
}

void SetHasPin(bool hasPin) {
    // Only a marker is kept, not the digits; `OnOpenPin` and the lobby just ask whether it is
    // empty.
    ClientAccount()->accountScriptable->pin = hasPin ? "valid" : "";
}

}  // namespace

void UIPin::Initialize() {
    // The digit is looked up at the time of the click, so a new shuffle needs no new handlers.
    // `pinNumber` must hold at least ten buttons.
    for (std::size_t i = 0; i < numUsed.size(); ++i)
        pinNumber.at(i)->Clicked.Add(this, [this, i] { OnClickNumber(numUsed[i]); });
    eyeButton->Clicked.Add(this, [this] {
        isShowPassword = !isShowPassword;
        ShowCells();
        PlayUISound(UIEnums::UniversalUI::UI_Select);
    });
    DeleteButton->Clicked.Add(this, [this] {
        if (currentInput.empty())
            return;
        currentInput.pop_back();
        ShowCells();
        PlayUISound(UIEnums::UniversalUI::UI_Select);
    });
    changeButton->Clicked.Add(this, [this] { OnPinAnimate(PinMode::Change); });
    closeButton->Clicked.Add(this, &UIPin::OnClosePin);

    pinPanel->alpha = 0;
    pinPanel->SetActive(false);
}

void UIPin::OnOpenPin(const std::string& stage) {
    // A notice still in its hold stays readable over the pad; only one already leaving is hurried.
    if (SystemWarning()->IsNoticeFading())
        SystemWarning()->DismissNotice(0.1f);
    isChangeMode = false;
    const bool hasPin = !ClientAccount()->accountScriptable->pin.empty();
    // Without a PIN the requested stage isn't even parsed, so an unknown name throws only for an
    // account that has one.
    const std::optional<PinMode> mode = hasPin ? ParseEnum<PinMode>(stage) : PinMode::Create;
    if (!mode)
        throw std::invalid_argument(fmt::format("there is no PIN stage \"{}\"", stage));
    ShowMode(*mode);
    FadeIn();
    PlayUISound(UIEnums::UniversalUI::UI_Select);
}

void UIPin::OnClosePin() {
    // A reply that comes now must not start anything.
    pinMode = PinMode::None;
    // Cleared here and not in `ResetPinPanel`, which also runs on the way from Create to Confirm,
    // where the first entry must survive.
    previousInput.clear();
    FadeOut().OnComplete(this, [this] {
        pinPanel->SetActive(false);
        ResetPinPanel();
    });
}

void UIPin::OnPinAnimate(PinMode next) {
    // The old mode and its entry stay until the fade has ended; `isLeaving` keeps further digits
    // out of them meanwhile.
    FadeOut().OnComplete(this, [this, next] {
        ShowMode(next);
        FadeIn();
    });
}

void UIPin::FadeIn() {
    // Stops a fade that is still running, so that two don't drive the same alpha. Digits are
    // accepted as soon as the fade in begins, but closing has to wait for its end.
    KillTweens(pinPanel->GetObject());
    pinPanel->SetActive(true);
    isLeaving = false;
    closeButton->interactable = false;
    FadeTo(pinPanel, 1, FadeSeconds).OnComplete(this, [this] { closeButton->interactable = true; });
}

Tween UIPin::FadeOut() {
    KillTweens(pinPanel->GetObject());
    isLeaving = true;
    closeButton->interactable = false;
    return FadeTo(pinPanel, 0, FadeSeconds);
}

void UIPin::ShowMode(PinMode mode) {
    pinMode = mode;
    // A mode without a row, such as None, leaves the earlier texts standing.
    if (const auto texts = std::ranges::find(Texts, mode, &ModeTexts::mode); texts != std::end(Texts)) {
        pinHeader->text = texts->header;
        pinDescription->text = texts->description;
    }
    ResetPinPanel();
}

void UIPin::ResetPinPanel() {
    changeButton->SetActive(pinMode == PinMode::Enter || pinMode == PinMode::Delete);
    isShowPassword = false;
    currentInput.clear();
    AssignPinNumber();
    ShowCells();
}

void UIPin::AssignPinNumber() {
    // Buttons keep their places and get new digits: if `numUsed[0]` becomes 7, the first button
    // shows 7 and types 7.
    Random().Shuffle(numUsed);
    for (std::size_t i = 0; i < numUsed.size(); ++i) {
        pinNumber[i]->GetObject().SetName(std::to_string(numUsed[i]));
        pinNumber[i]->SetCaption(std::to_string(numUsed[i]));
    }
}

void UIPin::ShowCells() {
    eye_IMG->picture = isShowPassword ? close_Eye : open_Eye;
    // With "12" entered in four cells, they read "*", "*", "", "" when masked and "1", "2", "", ""
    // when shown.
    for (std::size_t i = 0; i < pinInput.size(); ++i)
        pinInput[i]->text = i >= currentInput.size() ? "" : isShowPassword ? currentInput.substr(i, 1) : "*";
}

void UIPin::OnClickNumber(int digit) {
    PlayUISound(UIEnums::Pin::UI_EnterPin);
    // A full entry takes no more digits, which also holds while the server's answer is awaited.
    if (isLeaving || currentInput.size() == pinInput.size())
        return;
    currentInput += std::to_string(digit);
    ShowCells();
    if (currentInput.size() == pinInput.size())
        OnPinComplete();
}

void UIPin::OnPinComplete() {
    if (pinMode == PinMode::Create) {
        previousInput = currentInput;
        OnPinAnimate(PinMode::Confirm);
    } else if (pinMode == PinMode::Confirm && currentInput != previousInput) {
        SystemWarning()->OnOpenNotice("Pin not match");
        ResetPinPanel();
    } else if (pinMode == PinMode::Confirm) {
        // Update replaces a PIN that was checked before; Load is sent for an account's first one.
        SendPin(isChangeMode ? DatabaseProcess::Update : DatabaseProcess::Load, currentInput);
    } else if (pinMode != PinMode::None) {
        SendPin(DatabaseProcess::Check, currentInput);
    }
}

void UIPin::CheckPINResult(const CheckPINMessage& message) {
    const auto refuse = [this](const char* notice) {
        SystemWarning()->OnOpenNotice(notice);
        ResetPinPanel();
    };
    // In a reply this field carries the server's verdict, not a PIN. A word that isn't listed
    // below changes nothing.
    const std::string& word = message.pin;
    if (word == "CORRECT") {
        OnPinCorrect();
    } else if (word == "CREATED" || word == "UPDATED") {
        SystemWarning()->OnOpenNotice(
            "Success, noble Tavrins! Your PIN is forged,\nand your medieval legacy is now securely protected ");
        SetHasPin(true);
        OnClosePin();
    } else if (word == "INVALID") {
        SetHasPin(false);
        // Without a stored PIN there is none to replace, so the next confirmed entry must go out
        // as a first PIN.
        isChangeMode = false;
        ShowMode(PinMode::Create);
        refuse("Pin doesn't exist");
    } else if (word == "VALID") {
        SetHasPin(true);
        refuse("Pin exist");
    } else if (word == "WRONG") {
        refuse("Incorrect Pin");
    } else if (word == "ERROR") {
        refuse("Network Error");
    }
}

void UIPin::OnPinCorrect() {
    const Ref<UILobby> lobby = Lobby_Scene_Manager::Instance()->UILobby;
    // Relies on `pinMode` still being the mode that sent the check. After `OnClosePin` it is None,
    // so no branch is taken.
    if (pinMode == PinMode::Change) {
        isChangeMode = true;
        OnPinAnimate(PinMode::Create);
    } else if (pinMode == PinMode::Enter) {
        SystemWarning()->DismissNotice(0);
        LogInfo("[Client] Entering Game");
        lobby->OnEnterGame();
        OnClosePin();
    } else if (pinMode == PinMode::Delete) {
        lobby->DeleteSelectedCharacter();
        OnClosePin();
    }
}
