/*
 * Takes one character from the opened screen to the server's reply. The create button leads
 * through a name check, a confirmation, a provisional entry in the account and the request, each
 * step started by the callback of the one before. These steps share current_slot, which
 * CloseCharacterCreator resets to 0, so the screen has to stay open until the reply is handled.
 * Initialize ends by closing the screen, which already uses playerModel.
 */
#include "game/account/client/creator/UICustomize.h"

#include "engine/base/Strings.h"
#include "engine/content/Registry.h"
#include "game/account/client/ClientAccountManager.h"
#include "game/account/client/creator/CharacterCreator.h"
#include "game/account/client/creator/UIDetailCustomize.h"
#include "game/account/client/lobby/RotateCharacter.h"
#include "game/account/client/lobby/UILobby.h"
#include "game/backend/APIController.h"
#include "game/core/client/Lobby_Scene_Manager.h"
#include "game/core/client/UILoading.h"
#include "game/core/client/UIWaring.h"
#include "game/ui/sound/UISound.h"

REGISTER_COMPONENT(UICustomize);

namespace {

constexpr int FirstLevel = 1;

// The letters begin the picture's file name. Only eyebrows have separate pictures for men and
// women; hair takes the default.
const char* GetIDType(BodyParts part, bool male) {
    switch (part) {
    case BodyParts::Face:
        return "F";
    case BodyParts::Eyebrow:
        return male ? "UM" : "UF";
    case BodyParts::Ear:
        return "E";
    case BodyParts::Beard:
        return "B";
    default:
        return "H";
    }
}

std::shared_ptr<CharacterScriptable> RequestFor(const CharacterLobbyScriptable& lobby, const Text& account_id) {
    auto character = std::make_shared<CharacterScriptable>();
    character->account_id = account_id;
    character->character_id = lobby.character_id;
    character->character_name = lobby.character_name;
    character->character_slot = lobby.character_slot;
    character->level = lobby.level;
    character->gender = lobby.gender;
    character->appearance = lobby.appearance;
    return character;
}

}  // namespace

CharacterCreator& UICustomize::Model() {
    return *Lobby_Scene_Manager::Instance()->UICustomize->playerModel;
}

TexturePtr UICustomize::GetSprite(BodyParts part, int index, bool male) {
    // The index is padded to three digits, so a man's eyebrow 7 is "UM007".
    return Service<Resources>().Load<Texture>(
        fmt::format("New Item Sprite/ModelCustomize_Sheet/{}{:03}", GetIDType(part, male), index));
}

void UICustomize::Initialize() {
    createButton->Clicked.Add(this, &UICustomize::OnCreateCharacter);
    backButton->Clicked.Add(this, &UICustomize::OnClickBackButton);
    randomButton->Clicked.Add(uiDetailCustomize.Get(), &UIDetailCustomize::RandomDetail);
    uiDetailCustomize->Initialize();
    CloseCharacterCreator();
}

void UICustomize::OpenCharacterCreator(int slot) {
    current_slot = slot;
    SetActive(true);
    nameInput->SetText("");
    playerModel->SetActive(true);
    // The model is reset before the detail area restarts, because the panels built there read
    // their choices and colours from it.
    playerModel->InitBody();
    uiDetailCustomize->Restart();
}

void UICustomize::CloseCharacterCreator() {
    current_slot = 0;
    playerModel->GetComponent<RotateCharacter>()->ResetRotate();
    playerModel->SetActive(false);
    SetActive(false);
}

void UICustomize::OnClickBackButton() {
    Lobby_Scene_Manager::Instance()->UILobby->SetShown(true);
    CloseCharacterCreator();
    PlayUISound(UIEnums::UniversalUI::UI_Select);
}

void UICustomize::OnCreateCharacter() {
    const std::string name(Trim(nameInput->GetText()));
    if (name.empty())
        SystemWarning()->OnSingleInteractWarning("Enter Name", "Please fill your name.");
    else
        APIController::CheckAvailableName(*this, ClientAccount()->accountScriptable->token, {name},
                                          std::bind_front(&UICustomize::OnNameChecked, this, name));
    PlayUISound(UIEnums::UniversalUI::UI_Select);
}

void UICustomize::OnNameChecked(const std::string& name, bool isFree) {
    if (!isFree)
        return SystemWarning()->OnSingleInteractWarning(
            "Name is unavailable", fmt::format("This name \"{}\" has been used, please use another name.", name));

    SystemWarning()->OnDoubleInteractWarning("Create Character", "Do you want to create this character?",
                                             [self = Ref(this), name] {
                                                 // The question is closed first, since saving opens
                                                 // the loading screen and the reply brings a message
                                                 // of its own.
                                                 SystemWarning()->CancelWarning();
                                                 self->SaveCharacterData(name);
                                             });
}

void UICustomize::SaveCharacterData(const std::string& name) {
    playerModel->GetComponent<RotateCharacter>()->ResetRotate();
    ClientAccountManager& client = *ClientAccount();
    AccountScriptable& account = *client.accountScriptable;

    // It stands in the slot until the server sends the account again.
    const auto lobby = std::make_shared<CharacterLobbyScriptable>();
    // User "ann" in slot 2 gets the id "ann_C2".
    lobby->character_id = fmt::format("{}_C{}", account.username, current_slot);
    lobby->character_name = name;
    lobby->character_slot = current_slot;
    lobby->level = FirstLevel;
    lobby->gender = playerModel->GetGender();
    lobby->appearance = playerModel->Appearance();
    // The entry is placed before the request is sent, so a refusal has to take it out again, as
    // OnCreateReply does. A slot outside the account's list throws here.
    account.playerSlot.at(current_slot) = lobby;

    SystemLoading()->OnOpenLoading();
    client.RequestCreateCharacterFromServer(
        RequestFor(*lobby, account.AccountId()),
        [self = Ref(this), name](const std::string& reply) { self->OnCreateReply(name, reply); });
}

void UICustomize::OnCreateReply(const std::string& name, const std::string& reply) {
    SystemLoading()->OnCloseLoading();
    // Success is recognised by this exact sentence; any other reply counts as a failure and is
    // shown to the player as the reason.
    if (reply != "Character created successfully.") {
        ClientAccount()->accountScriptable->playerSlot.at(current_slot) = nullptr;
        return SystemWarning()->OnSingleInteractWarning("Fail To Create Character", reply);
    }
    SystemWarning()->OnSingleInteractWarning("Success To Create Character", reply, [self = Ref(this), name] {
        // The slot is copied first, because going back closes the screen and sets current_slot to
        // 0, and the lobby would then be given the wrong slot.
        const int slot = self->current_slot;
        self->OnClickBackButton();
        Lobby_Scene_Manager::Instance()->UILobby->OnSetSinglePlayerSlot(slot, name, FirstLevel).Forget();
    });
}
