#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/Engine.h"

/// The part of the settings in which a guest signs up with an e-mail address. It stays active while its
/// panel is hidden, so that replies and the cool-down go on.
class GuestConnectPanel : public Component {
public:
    Ref<Button> ConnectAccount_BTN;
    Ref<Label> ConnectAccount_BTN_Text;
    TexturePtr EnableButton, DisableButton;

    Ref<Object> ConnectAccount_Panel;
    Ref<TextInput> ConnectEmail_Input, ConnectVerify_Input, ConnectUsername_Input, ConnectPassword_Input;
    Ref<Button> ConnectGetCode_BTN, Connect_BTN, CloseConnect_BTN, PrivacyPolicy_Button;
    Ref<Label> ConnectGetCode_Text;
    Ref<Toggle> ConnectShow_Toggle, ConnectTerm_Toggle;

    FIELDS(ConnectAccount_BTN, ConnectAccount_BTN_Text, EnableButton, DisableButton, ConnectAccount_Panel,
           ConnectEmail_Input, ConnectVerify_Input, ConnectUsername_Input, ConnectPassword_Input, ConnectGetCode_BTN,
           Connect_BTN, CloseConnect_BTN, PrivacyPolicy_Button, ConnectGetCode_Text, ConnectShow_Toggle,
           ConnectTerm_Toggle)

    /// The backend has accepted this e-mail address and password.
    Event<const std::string&, const std::string&> SignedUp;

    void InitConnectAccountPanel();
    /// Makes the tab's button say how the player is signed in.
    void InitGeneralSystem();
    void OnOpenEmailConnectionPanel();
    void OnCloseEmailConnectionPanel();

private:
    static constexpr int CoolDownSeconds = 30;

    void Update() override;
    std::vector<Ref<TextInput>> Inputs() const;
    void CheckConnectInputChange();
    void RequestCode();
    void Connect();
    void CoolDownGetVerify();
    void CancelCoolDown();

    int getCodeCoolDown = CoolDownSeconds;
    bool isGetCodeCooldown = false;
};
