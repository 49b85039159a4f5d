/*
 * Connects the party widgets to the local player's PlayerPartyController and redraws the member
 * rows from a given Party. InitializedPartyUI registers this object with PartyManager and binds
 * the fixed buttons. Invitations, invite confirmations and notices all pass through Ask, which
 * rebinds the accept button for each question, while declining or confirming just closes the
 * panel.
 */
#include "game/social/client/PartyMainUI.h"

#include "engine/content/Registry.h"
#include "engine/widgets/Label.h"
#include "game/core/StringEx.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/player/PlayerComponents.h"
#include "game/social/PlayerPartyController.h"
#include "game/social/client/PartyMemberUI.h"

REGISTER_COMPONENT(PartyMainUI);

namespace {

constexpr const char* MemberColors[] = {"#1F78FF", "#7C1FFF", "#DD6E00", "#3396F1"};

// Dereferences the local player unchecked, so callers need one to exist.
PlayerPartyController& Membership() {
    return *LocalPlayer()->PartyController;
}

}  // namespace

void PartyMainUI::InitializedPartyUI() {
    // Without a PartyManager nothing is bound or drawn.
    const Ref<PartyManager> registry = PartyManager::Instance();
    if (!registry)
        return;
    registry->PartyUI = this;
    invitationConfirmPanel->SetActive(false);
    inviteButton->Clicked.Add(this, &PartyMainUI::SendPartyInvitation);
    leaveButton->Clicked.Add(this, &PartyMainUI::LeaveParty);
    declineSendInviteButton->Clicked.Add(this, &PartyMainUI::DeclineInvitation);
    // Acknowledging a notice only closes the panel, so it shares the decline handler.
    confirmButton->Clicked.Add(this, &PartyMainUI::DeclineInvitation);

    // Colours repeat when there are more rows than colours: row 4 gets the first one again.
    for (std::size_t row = 0; row < partyMemberList.size(); ++row)
        partyMemberList[row]->uiElement->GetComponent<Image>()->color =
            StringEx::ToColor(MemberColors[row % std::size(MemberColors)]);
    UpdateMemberList(*Membership().cachedParties);
}

void PartyMainUI::OpenPanel() {
    ownIDText->text = fmt::format("Your player ID: {}", LocalPlayer()->Owner().Id());
    partyPanel->SetActive(true);
}

void PartyMainUI::ClosePanel() {
    partyPanel->SetActive(false);
}

void PartyMainUI::UpdateMemberList(const PartyManager::Party& party) {
    // Hides the button's parent, and with it whatever else sits under that object.
    leaveButton->GetObject().Parent()->SetActive(!party.Members.empty());
    for (std::size_t index = 0; index < partyMemberList.size(); ++index) {
        PartyMemberUI& row = *partyMemberList[index];
        // Rows past the last member get null. With two members and four rows, rows 2 and 3 are
        // hidden and lose their target and map icon; members beyond the last row are not shown.
        const PartyMemberInfo* member = index < party.Members.size() ? &party.Members[index] : nullptr;
        // Must be set before SetTarget, which reads it to decide whether the row offers a kick.
        row.inFirstPosition = index == 0;
        row.SetActive(member != nullptr);
        // SetTarget returns early for an empty row and leaves the marker alone, so it is hidden
        // here. For a member, SetTarget works out the marker's visibility afresh.
        row.uiElement->SetActive(false);
        if (member)
            row.textMesh->text = member->memberName;
        row.SetTarget(member ? member->playerComponents : nullptr);
    }
}

void PartyMainUI::SendPartyInvitation() {
    if (playerIDInput->GetText().empty()) {
        LogWarning("Please enter a valid Player ID.");
        return;
    }
    Membership().SendPartyInvitaiton(playerIDInput->GetText());
    invitationConfirmPanel->SetActive(false);
}

void PartyMainUI::LeaveParty() {
    Membership().OwnerLeaveParty();
    leaveButton->GetObject().Parent()->SetActive(false);
}

void PartyMainUI::ShowInvitation(const std::string& senderID, const std::string& partyID) {
    // Kept in fields because AcceptInvitation takes no arguments. A later invitation overwrites
    // both, just as its question replaces the earlier one on the panel.
    currentInvitationSender = senderID;
    currentPartyInvitation = partyID;
    Ask(currentInvitationSender + " invited you to join their party!", &PartyMainUI::AcceptInvitation);
}

void PartyMainUI::ShowInvitationConfirm(const std::string& targetID) {
    // SendPartyInvitation reads the id from this field, so it must be filled before the question
    // can be accepted.
    playerIDInput->SetText(targetID);
    Ask("Do you want to invite this player to your party", &PartyMainUI::SendPartyInvitation, "Invite", "Cancel");
}

void PartyMainUI::ShowKickedNotice() {
    Ask("You have been kicked from the party", nullptr);
    Membership().OwnerLeaveParty();
}

void PartyMainUI::AcceptInvitation() {
    Membership().JoinParty(currentPartyInvitation);
    invitationConfirmPanel->SetActive(false);
}

void PartyMainUI::DeclineInvitation() {
    invitationConfirmPanel->SetActive(false);
}

void PartyMainUI::Ask(std::string text, void (PartyMainUI::*onAccept)(), const char* yes, const char* no) {
    invitationConfirmText->text = std::move(text);
    acceptSendInviteButton->GetObject().GetComponentInChildren<Label>()->text = yes;
    declineSendInviteButton->GetObject().GetComponentInChildren<Label>()->text = no;
    acceptSendInviteButton->SetActive(onAccept != nullptr);
    declineSendInviteButton->SetActive(onAccept != nullptr);
    confirmButton->SetActive(onAccept == nullptr);
    // Without this, accepting would also run the actions of earlier questions. A notice leaves the
    // button with no handler.
    acceptSendInviteButton->Clicked.Clear();
    if (onAccept)
        acceptSendInviteButton->Clicked.Add(this, onAccept);
    invitationConfirmPanel->SetActive(true);
}
