/*
 * Drives the sign-up form and the button that opens it. InitConnectAccountPanel hooks up the
 * widgets and has to come first; from then on edits pass through CheckConnectInputChange, which
 * decides whether the code and sign-up buttons can be pressed. Both requests open the loading
 * screen and are answered in a callback, where ShowReply closes it again. An accepted sign-up
 * raises SignedUp and leaves the sign-in itself to the listener.
 */
#include "game/ui/client/settings/GuestConnectPanel.h"

#include <algorithm>

#include "engine/base/Settings.h"
#include "engine/base/Strings.h"
#include "engine/content/Registry.h"
#include "game/account/client/ClientAccountManager.h"
#include "game/backend/APIController.h"
#include "game/core/TavrinsSystem.h"
#include "game/core/TavrinsUIManager.h"
#include "game/core/client/UILoading.h"
#include "game/core/client/UIWaring.h"
#include "game/ui/sound/UISound.h"

REGISTER_COMPONENT(GuestConnectPanel);

namespace {

using enum UIEnums::UniversalUI;

void ShowReply(const std::optional<JSONResponse>& reply) {
    SystemLoading()->OnCloseLoading();
    SystemWarning()->OnOpenNotice(reply ? std::string(reply->message) : "The account service did not answer.");
}

}  // namespace

std::vector<Ref<TextInput>> GuestConnectPanel::Inputs() const {
    return {ConnectEmail_Input, ConnectVerify_Input, ConnectUsername_Input, ConnectPassword_Input};
}

void GuestConnectPanel::InitConnectAccountPanel() {
    for (const Ref<TextInput>& input : Inputs())
        input->Changed.Add(this, [this](const std::string&) { CheckConnectInputChange(); });
    ConnectShow_Toggle->Changed.Add(
        this, [this](bool) { TavrinsUIManager::TogglePassChange(*ConnectShow_Toggle, *ConnectPassword_Input); });
    ConnectTerm_Toggle->Changed.Add(this, [this](bool) {
        PlayUISound(UI_Confirm);
        CheckConnectInputChange();
    });
    ConnectAccount_BTN->Clicked.Add(this, &GuestConnectPanel::OnOpenEmailConnectionPanel);
    ConnectGetCode_BTN->Clicked.Add(this, &GuestConnectPanel::RequestCode);
    Connect_BTN->Clicked.Add(this, &GuestConnectPanel::Connect);
    CloseConnect_BTN->Clicked.Add(this, &GuestConnectPanel::OnCloseEmailConnectionPanel);
    PrivacyPolicy_Button->Clicked.Add([] { TavrinsSystem::OpenURL(App().GetSettings().pages.privacy_policy); });
}

void GuestConnectPanel::InitGeneralSystem() {
    const ClientAccountManager& account = *ClientAccount();
    const bool hasGuestId = !account.guestData.guest_id.empty();
    // An e-mail sign-in empties both login records, and leaves only the account to tell by.
    const bool connected = !account.loginData.email.empty() || (account.accountScriptable && !hasGuestId);
    const bool canConnect = hasGuestId && !connected;

    ConnectAccount_BTN->interactable = canConnect;
    ConnectAccount_BTN->GetComponent<Image>()->picture = canConnect ? EnableButton : DisableButton;
    // A guest id without an e-mail login gives Connect, the one case in which the button can be
    // pressed. An e-mail login, or an account without a guest id, gives Connected. No login and no
    // account gives Register.
    ConnectAccount_BTN_Text->text = connected ? "Connected" : canConnect ? "Connect" : "Register";
    ConnectAccount_BTN_Text->color = canConnect ? Color::FromBytes(77, 56, 45) : Color::White;
}

// The sign-in that follows a sign-up ends some time after it.
void GuestConnectPanel::Update() {
    if (ConnectAccount_BTN->GetObject().IsActive())
        InitGeneralSystem();
}

void GuestConnectPanel::OnOpenEmailConnectionPanel() {
    ConnectAccount_Panel->SetActive(true);
    for (const Ref<TextInput>& input : Inputs())
        input->SetText("");
    ConnectShow_Toggle->SetOn(false);
    ConnectTerm_Toggle->SetOn(false);
    CheckConnectInputChange();
    PlayUISound(UI_Select);
}

void GuestConnectPanel::OnCloseEmailConnectionPanel() {
    PlayUISound(UI_Confirm);
    ConnectAccount_Panel->SetActive(false);
    // Ends a running count as well, so that the code button does not have to wait for it when the
    // panel is next opened.
    CancelCoolDown();
}

void GuestConnectPanel::CheckConnectInputChange() {
    const bool validEmail = TavrinsSystem::IsValidEmail(ConnectEmail_Input->GetText());
    const bool filled = std::ranges::none_of(Inputs(), [](const auto& input) { return IsBlank(input->GetText()); });
    Connect_BTN->interactable = validEmail && filled && ConnectTerm_Toggle->IsOn();
    // A code needs just a valid address, since it has to be asked for before the code field can be
    // filled.
    ConnectGetCode_BTN->interactable = validEmail && !isGetCodeCooldown;
}

void GuestConnectPanel::RequestCode() {
    SystemLoading()->OnOpenLoading();
    PlayUISound(UI_Select);
    APIController::SendVerifyEmail(*this, {.email = ConnectEmail_Input->GetText()}, [this](const auto& reply) {
        ShowReply(reply);
        // A timer still running from an earlier reply is stopped, or two would count down at once.
        // The first step is made directly, since the timer's own comes a second later. The
        // cool-down starts whatever the reply was, even if none came.
        CancelCall("CoolDownGetVerify");
        CoolDownGetVerify();
        CallEvery("CoolDownGetVerify", 1, 1, [this] { CoolDownGetVerify(); });
    });
}

void GuestConnectPanel::CoolDownGetVerify() {
    // Thirty steps show 30 S down to 1 S, and the next one finds 0 and restores the button.
    if (getCodeCoolDown <= 0)
        return CancelCoolDown();
    isGetCodeCooldown = true;
    ConnectGetCode_Text->text = fmt::format("{} S", getCodeCoolDown--);
    CheckConnectInputChange();
}

void GuestConnectPanel::CancelCoolDown() {
    // Cleared before CheckConnectInputChange, which reads it to decide on the code button.
    isGetCodeCooldown = false;
    ConnectGetCode_Text->text = "GET CODE";
    getCodeCoolDown = CoolDownSeconds;
    CheckConnectInputChange();
    CancelCall("CoolDownGetVerify");
}

void GuestConnectPanel::Connect() {
    PlayUISound(UI_Select);
    SystemLoading()->OnOpenLoading();
    const JSONSignUp signUp{.email = ConnectEmail_Input->GetText(),
                            .guest_id = ClientAccount()->guestData.guest_id,
                            .verificationCode = ConnectVerify_Input->GetText(),
                            .invitationCode = "",
                            .username = ConnectUsername_Input->GetText(),
                            .password = ConnectPassword_Input->GetText()};
    // The form is copied into the callback, so that what is raised is what was sent, even if the
    // fields have changed by the time of the reply.
    APIController::SendSignUp(*this, signUp, [this, signUp](const auto& reply) {
        ShowReply(reply);
        // A refusal leaves the panel open with the entries in it, to be corrected and sent again.
        if (!reply || !reply->status)
            return;
        SignedUp.Raise(signUp.email, signUp.password);
        OnCloseEmailConnectionPanel();
    });
}
