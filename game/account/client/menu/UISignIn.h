#pragma once

#include "engine/widgets/Widgets.h"
#include "game/backend/JSONResponse.h"
#include "game/core/SystemElement.h"

enum class AccountLink;

enum class SignInPanel { Overview, TavrinsSignIn, TavrinSignUp, TavrinForget, Google, Apple };

/// The ways to sign in, and the e-mail account's three forms. A form's button works only while its fields
/// hold something that can be sent.
class UISignIn : public UIElements {
public:
    Ref<Canvas> signInCanvas;
    Ref<Object> signInSelectionPanel, logoImage;
    Ref<Button> BackButton, guestButton, tavrinButton, googleButton, facebookButton, appleButton;

    Ref<Object> SignInTavrins_Panel;
    Ref<TextInput> SignInEmail_Input, SignInPassword_Input;
    Ref<Toggle> SignInPass_Show;
    Ref<Button> SignInButton, OpenSignUpButton, OpenForgetButton;

    Ref<Object> SignUpTavrins_Panel;
    Ref<TextInput> SignUpEmail_Input, SignUpVerify_Input, SignUpUsername_Input, SignUpPassword_Input;
    Ref<Toggle> SignUpPass_Show, SignUpTerm_Toggle;
    Ref<Button> SignUpGetCodeButton, SignUpButton, PrivacyPolicy_Button;

    Ref<Object> ForgetPassword_Panel;
    Ref<TextInput> ForgetEmail_Input, ForgetVerify_Input, ForgetPassword_Input, ForgetConfirmPassword_Input;
    Ref<Toggle> ForgetPass_Show, ForgetConPass_Show;
    Ref<Button> ForgetGetCodeButton, ForgetButton;

    FIELDS(signInCanvas, signInSelectionPanel, logoImage, BackButton, guestButton, tavrinButton, googleButton,
           facebookButton, appleButton, SignInTavrins_Panel, SignInEmail_Input, SignInPassword_Input, SignInPass_Show,
           SignInButton, OpenSignUpButton, OpenForgetButton, SignUpTavrins_Panel, SignUpEmail_Input, SignUpVerify_Input,
           SignUpUsername_Input, SignUpPassword_Input, SignUpPass_Show, SignUpTerm_Toggle, SignUpGetCodeButton,
           SignUpButton, PrivacyPolicy_Button, ForgetPassword_Panel, ForgetEmail_Input, ForgetVerify_Input,
           ForgetPassword_Input, ForgetConfirmPassword_Input, ForgetPass_Show, ForgetConPass_Show, ForgetGetCodeButton,
           ForgetButton)

    void Initialize();
    void OnOpenSignIn();
    void OnCloseSignIn();

    /// Disables the button of a way that has been used, and the guest button with it.
    void SetLinked(AccountLink link);
    void ResetAccountButton();

private:
    static constexpr int CodeCoolDown = 30;

    void BindButtons();
    void BindFields();
    /// Shows that panel alone, with every field empty.
    void ShowPanel(SignInPanel panel);
    void ShowCanvas(bool shown);
    void GoBack();
    void CheckInputs();

    void SignUp();
    void ResetPassword();
    void OnCodeReply(const std::optional<JSONResponse>& reply);
    void OnFormReply(const std::optional<JSONResponse>& reply);

    void CoolDownGetVerify();
    void CancelCoolDown();
    void SetCodeCaptions(const std::string& text);

    SignInPanel _currentPanel = SignInPanel::Overview;
    /// The seconds until another code may be asked for; both forms share them.
    int getCodeCoolDown = CodeCoolDown;
    bool isGetCodeCooldown = false;
};
