/*
 * Drives the sign-in screen, where one panel is shown at a time: the choice of ways to sign in, or
 * one of the three e-mail forms. Initialize connects the handlers and then opens the first panel.
 * An edit in a field leads to CheckInputs, which works out again which form buttons can be
 * pressed, so the handlers that send a form do not check its fields a second time. The sign-up,
 * reset and code requests open the loading screen, and their replies close it and show a notice.
 * The two buttons that ask for a code share one countdown, which a change of panel ends.
 */
#include "game/account/client/menu/UISignIn.h"

#include "engine/base/Settings.h"
#include "engine/base/Strings.h"
#include "engine/content/Registry.h"
#include "game/account/client/ClientAccountManager.h"
#include "game/account/client/ReplyText.h"
#include "game/account/client/menu/UIMenu.h"
#include "game/account/client/menu/UIServer.h"
#include "game/backend/APIController.h"
#include "game/core/TavrinsSystem.h"
#include "game/core/TavrinsUIManager.h"
#include "game/core/client/MainMenu_Scene_Manager.h"
#include "game/core/client/UILoading.h"
#include "game/core/client/UIWaring.h"
#include "game/ui/sound/UISound.h"

REGISTER_COMPONENT(UISignIn);

namespace {

bool AreFilled(std::initializer_list<Ref<TextInput>> fields) {
    return std::ranges::none_of(fields, [](const Ref<TextInput>& field) { return IsBlank(field->GetText()); });
}

bool HoldsEmail(const Ref<TextInput>& field) {
    return TavrinsSystem::IsValidEmail(field->GetText());
}

}  // namespace

void UISignIn::Initialize() {
    BindButtons();
    BindFields();
    ShowPanel(SignInPanel::Overview);
}

void UISignIn::BindButtons() {
    // The action is copied into the click handler, because the handler outlives this function and
    // its locals.
    const auto bind = [this](const Ref<Button>& button, std::function<void()> action) {
        button->Clicked.Add(this, [action] {
            PlayUISound(UIEnums::UniversalUI::UI_Select);
            action();
        });
    };
    bind(BackButton, [this] { GoBack(); });
    bind(guestButton, [] { ClientAccount()->SignInGuest(); });
    bind(tavrinButton, [this] { ShowPanel(SignInPanel::TavrinsSignIn); });
    bind(googleButton, [] { ClientAccount()->SignInGoogle(); });
    bind(facebookButton, [] { ClientAccount()->SignInFacebook(); });
    bind(appleButton, [] { ClientAccount()->SignInApple(); });
    bind(OpenSignUpButton, [this] { ShowPanel(SignInPanel::TavrinSignUp); });
    bind(OpenForgetButton, [this] { ShowPanel(SignInPanel::TavrinForget); });
    bind(SignUpButton, [this] { SignUp(); });
    bind(ForgetButton, [this] { ResetPassword(); });

    // The inner handler captures the field and not its text, so the address is read at the click.
    // The request is sent with OnCodeReply as its callback, which closes the loading screen opened
    // here.
    const auto bindCode = [&](const Ref<Button>& button, Ref<TextInput> email, auto send) {
        bind(button, [this, email, send] {
            SystemLoading()->OnOpenLoading();
            send(*this, JSONEmailVerify{email->GetText()}, std::bind_front(&UISignIn::OnCodeReply, this));
        });
    };
    bindCode(SignUpGetCodeButton, SignUpEmail_Input, APIController::SendVerifyEmail);
    bindCode(ForgetGetCodeButton, ForgetEmail_Input, APIController::SendVerifyResetPassword);

    // Added directly and not through bind, so these two clicks play no select sound here.
    SignInButton->Clicked.Add(this, [] { ClientAccount()->SignInTavrin(); });
    PrivacyPolicy_Button->Clicked.Add(this, [] { TavrinsSystem::OpenURL(App().GetSettings().pages.privacy_policy); });
}

void UISignIn::BindFields() {
    // The forms that are not open are inactive, so inactive children have to be included or their
    // fields would never trigger CheckInputs.
    for (const Ref<TextInput>& field : GetComponentsInChildren<TextInput>(Inactive::Include))
        field->Changed.Add(this, [this](const std::string&) { CheckInputs(); });

    const auto bindEye = [this](Ref<Toggle> eye, Ref<TextInput> field) {
        eye->Changed.Add(this, [eye, field](bool) { TavrinsUIManager::TogglePassChange(*eye, *field); });
    };
    bindEye(SignInPass_Show, SignInPassword_Input);
    bindEye(SignUpPass_Show, SignUpPassword_Input);
    bindEye(ForgetPass_Show, ForgetPassword_Input);
    bindEye(ForgetConPass_Show, ForgetConfirmPassword_Input);

    // The terms count towards the sign-up button, so a change here has to run CheckInputs just as
    // typing does.
    SignUpTerm_Toggle->Changed.Add(this, [this](bool) {
        PlayUISound(UIEnums::UniversalUI::UI_Confirm);
        CheckInputs();
    });
}

void UISignIn::OnOpenSignIn() {
    ShowCanvas(true);
}

void UISignIn::OnCloseSignIn() {
    ShowCanvas(false);
}

// Opening and closing both go back to the Overview panel, so a half-filled form does not survive
// either. The menu's title and server canvas are shown exactly when the sign-in canvas is not.
void UISignIn::ShowCanvas(bool shown) {
    signInCanvas->SetEnabled(shown);
    ShowPanel(SignInPanel::Overview);
    const Ref<MainMenu_Scene_Manager> menu = MainMenu_Scene_Manager::Instance();
    menu->UIMenu->ShowTitle(!shown);
    menu->UIServer->serverCanvas->SetEnabled(!shown);
}

void UISignIn::ShowPanel(SignInPanel panel) {
    _currentPanel = panel;
    signInSelectionPanel->SetActive(panel == SignInPanel::Overview);
    logoImage->SetActive(panel != SignInPanel::Overview);
    SignInTavrins_Panel->SetActive(panel == SignInPanel::TavrinsSignIn);
    SignUpTavrins_Panel->SetActive(panel == SignInPanel::TavrinSignUp);
    ForgetPassword_Panel->SetActive(panel == SignInPanel::TavrinForget);

    // Covers the fields of the hidden forms too, so a password typed in one form is gone once
    // another panel opens.
    for (const Ref<TextInput>& field : GetComponentsInChildren<TextInput>(Inactive::Include))
        field->SetTextSilently("");
    // Set silently because the toggle's Changed handler plays a confirm sound, which should follow
    // a click and not a change of panel.
    SignUpTerm_Toggle->SetOnSilently(false);
    // Has to come last: it ends with CheckInputs, which then sees the cleared fields and turns the
    // form buttons off.
    CancelCoolDown();
}

// Goes up one level. From TavrinForget the first press leads to TavrinsSignIn, the second to
// Overview, and the third closes the screen.
void UISignIn::GoBack() {
    if (_currentPanel == SignInPanel::Overview)
        OnCloseSignIn();
    else if (_currentPanel == SignInPanel::TavrinSignUp || _currentPanel == SignInPanel::TavrinForget)
        ShowPanel(SignInPanel::TavrinsSignIn);
    else
        ShowPanel(SignInPanel::Overview);
}

// Recomputes the form buttons from the present state alone, so it can be called at any time and in
// any order. It reads isGetCodeCooldown, so whoever changes that flag has to call it afterwards.
void UISignIn::CheckInputs() {
    SignInButton->interactable = HoldsEmail(SignInEmail_Input) && AreFilled({SignInPassword_Input});

    SignUpGetCodeButton->interactable = HoldsEmail(SignUpEmail_Input) && !isGetCodeCooldown;
    SignUpButton->interactable = HoldsEmail(SignUpEmail_Input) && SignUpTerm_Toggle->IsOn() &&
                                 AreFilled({SignUpVerify_Input, SignUpUsername_Input, SignUpPassword_Input});

    ForgetGetCodeButton->interactable = HoldsEmail(ForgetEmail_Input) && !isGetCodeCooldown;
    // The confirmation needs no check of its own for being filled, since it must equal a password
    // that is.
    ForgetButton->interactable = HoldsEmail(ForgetEmail_Input) &&
                                 AreFilled({ForgetVerify_Input, ForgetPassword_Input}) &&
                                 ForgetPassword_Input->GetText() == ForgetConfirmPassword_Input->GetText();
}

// Relies on CheckInputs to have enabled the button only for a complete form. OnFormReply closes
// the loading screen opened here.
void UISignIn::SignUp() {
    SystemLoading()->OnOpenLoading();
    const JSONSignUp request{.email = SignUpEmail_Input->GetText(),
                             .guest_id = "",
                             .verificationCode = SignUpVerify_Input->GetText(),
                             .invitationCode = "",
                             .username = SignUpUsername_Input->GetText(),
                             .password = SignUpPassword_Input->GetText()};
    APIController::SendSignUp(*this, request, std::bind_front(&UISignIn::OnFormReply, this));
}

void UISignIn::ResetPassword() {
    SystemLoading()->OnOpenLoading();
    const JSONResetPassword request{.email = ForgetEmail_Input->GetText(),
                                    .verification_code = ForgetVerify_Input->GetText(),
                                    .password = ForgetPassword_Input->GetText(),
                                    .confirm_password = ForgetConfirmPassword_Input->GetText()};
    APIController::SendResetPassword(*this, request, std::bind_front(&UISignIn::OnFormReply, this));
}

// Shared by sign-up and password reset. Success leads to the sign-in form with its fields emptied;
// a missing or refused reply leaves the panel and what was typed as they are, so the user can
// correct it.
void UISignIn::OnFormReply(const std::optional<JSONResponse>& reply) {
    if (reply && reply->status)
        ShowPanel(SignInPanel::TavrinsSignIn);
    SystemLoading()->OnCloseLoading();
    SystemWarning()->OnOpenNotice(MessageOf(reply));
}

// The wait starts after any reply, whatever its status.
void UISignIn::OnCodeReply(const std::optional<JSONResponse>& reply) {
    SystemLoading()->OnCloseLoading();
    SystemWarning()->OnOpenNotice(MessageOf(reply));
    // Puts the count back to its full value first; otherwise it would carry on from where it
    // stood.
    CancelCoolDown();
    // Called once directly so that the buttons are disabled and captioned at once, and not only
    // when the first repeat comes.
    CoolDownGetVerify();
    CallEvery("CoolDownGetVerify", 1, 1, [this] { CoolDownGetVerify(); });
}

// One step of the countdown. The step that finds the count at 0 ends it through CancelCoolDown,
// which also stops the repeats.
void UISignIn::CoolDownGetVerify() {
    if (getCodeCoolDown <= 0)
        return CancelCoolDown();
    isGetCodeCooldown = true;
    // The caption takes the count before it is lowered: the first step shows "30 S" and leaves 29,
    // the last one shows "1 S" and leaves 0.
    SetCodeCaptions(fmt::format("{} S", getCodeCoolDown--));
    CheckInputs();
}

void UISignIn::CancelCoolDown() {
    // The name must match the one given to CallEvery in OnCodeReply.
    CancelCall("CoolDownGetVerify");
    isGetCodeCooldown = false;
    getCodeCoolDown = CodeCoolDown;
    SetCodeCaptions("GET CODE");
    CheckInputs();
}

void UISignIn::SetCodeCaptions(const std::string& text) {
    SignUpGetCodeButton->SetCaption(text);
    ForgetGetCodeButton->SetCaption(text);
}

void UISignIn::SetLinked(AccountLink link) {
    // The link's numeric value is the index here, so the order of the buttons has to follow the
    // values of AccountLink.
    const Ref<Button> buttons[] = {guestButton, tavrinButton, googleButton, facebookButton, appleButton};
    buttons[static_cast<int>(link)]->interactable = false;
    guestButton->interactable = false;
}

void UISignIn::ResetAccountButton() {
    for (const Ref<Button>& button : {guestButton, tavrinButton, googleButton, facebookButton, appleButton})
        button->interactable = true;
}
