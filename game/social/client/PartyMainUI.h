#pragma once

#include "engine/widgets/Widgets.h"
#include "game/social/PartyManager.h"

class PartyMemberUI;

/// The local player's view of the party: its rows, the invite and leave controls, and one question panel
/// that a later question takes over from an earlier one.
class PartyMainUI : public Singleton<PartyMainUI> {
public:
    /// Holds the id field and the two buttons.
    Ref<Object> partyPanel;
    /// The invitee's client id.
    Ref<TextInput> playerIDInput;
    Ref<Label> ownIDText;
    Ref<Button> inviteButton;
    Ref<Button> leaveButton;
    Ref<Object> invitationConfirmPanel;
    Ref<Label> invitationConfirmText;
    Ref<Button> acceptSendInviteButton;
    Ref<Button> declineSendInviteButton;
    Ref<Button> confirmButton;
    /// The first is the leader's.
    std::vector<Ref<PartyMemberUI>> partyMemberList;
    FIELDS(partyPanel, playerIDInput, ownIDText, inviteButton, leaveButton, invitationConfirmPanel,
           invitationConfirmText, acceptSendInviteButton, declineSendInviteButton, confirmButton, partyMemberList)

    void InitializedPartyUI();
    void OpenPanel();
    void ClosePanel();
    OPERATIONS(ClosePanel)

    void UpdateMemberList(const PartyManager::Party& party);
    void SendPartyInvitation();
    void LeaveParty();
    void ShowInvitation(const std::string& senderID, const std::string& partyID);
    void ShowInvitationConfirm(const std::string& targetID);
    void ShowKickedNotice();
    void AcceptInvitation();
    void DeclineInvitation();

private:
    /// Without `onAccept` it is a notice, with one button.
    /// Without `onAccept` it is a notice, which has only the confirm button. The two answers are named for the
    /// question.
    void Ask(std::string text, void (PartyMainUI::*onAccept)(), const char* yes = "Accept", const char* no = "Decline");

    std::string currentInvitationSender;
    std::string currentPartyInvitation;
};
