/*
 * Runs the character selection. `Initialize` builds one slot for each entry in the list, and the
 * account's records then fill them: each character gets a model that is dressed, photographed for
 * its slot and left on the stage. The selection lives in the client account's
 * `current_player_slot`, which deletion reads later. Entering the world and deleting both go
 * through the PIN pad first, which calls back into `OnEnterGame` or `DeleteSelectedCharacter` once
 * the server has accepted the PIN.
 */
#include "game/account/client/lobby/UILobby.h"

#include "engine/content/Registry.h"
#include "engine/netcode/NetworkClient.h"
#include "engine/netcode/NetworkManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "game/account/Fetch.h"
#include "game/account/client/ClientAccountManager.h"
#include "game/account/client/creator/CharacterCreator.h"
#include "game/account/client/creator/UICustomize.h"
#include "game/account/client/lobby/RotateCharacter.h"
#include "game/account/client/lobby/UIPin.h"
#include "game/backend/APIController.h"
#include "game/core/SceneNames.h"
#include "game/core/TavrinsSceneManager.h"
#include "game/core/TavrinsSystem.h"
#include "game/core/client/Lobby_Scene_Manager.h"
#include "game/core/client/UILoading.h"
#include "game/core/client/UIWaring.h"
#include "game/net/TavrinsNetworkManager.h"
#include "game/ui/sound/UISound.h"

REGISTER_COMPONENT(UILobby);

namespace {

AccountScriptable& SignedIn() {
    return *ClientAccount()->accountScriptable;
}

void OpenPin(PinMode mode) {
    Lobby_Scene_Manager::Instance()->UIPin->OnOpenPin(EnumName(mode));
}

bool IsShownInLobby(const JSONEquipmentSlot& worn) {
    // A row without an item id is an empty slot. A type such as "sword_weapon" is left out by its
    // ending and "accessory_ring" by its beginning, while "weapon_rack" would pass.
    return !worn.item_id.empty() && !worn.type_data.ends_with("_weapon") && !worn.type_data.starts_with("accessory");
}

/// The lobby's record names the worn rows; only the backend knows their models.
Task<void> PutOnEquipment(CharacterCreator& model, std::shared_ptr<CharacterLobbyScriptable> character) {
    if (!character->equipment)
        co_return;
    // The record is held by a shared pointer of this coroutine's own, so it outlives the waits
    // below even if the account drops it from its slot meanwhile.
    for (const JSONEquipmentSlot& worn : character->equipment->item) {
        if (!IsShownInLobby(worn))
            continue;
        const auto detail = co_await Fetch<JSONLoadItemDetail>(APIController::GetItemDetail, SignedIn().token,
                                                               character->character_id, worn.item_id);
        // An item whose details don't arrive is skipped, and the rest are still put on.
        if (detail && detail->data)
            model.Wear(detail->data->model_id);
    }
}

}  // namespace

void UILobby::Initialize() {
    characterSlot = Instantiate("CharacterLobbyList", {.position = centerPosition});
    renderCamera = characterSlot->GetComponentInChildren<Camera>(Inactive::Include);
    for (int index = 0; index < characterList->ChildCount(); ++index) {
        // The slot must be built first, because `OnInitPlayerSlot` looks it up by index. Building
        // in list order also keeps entry, anchor and `characterButton` position the same number,
        // so `characterSlot` needs a child for each entry.
        BuildSlot(index);
        OnInitPlayerSlot(index);
    }
    startButton->Clicked.Add(this, &UILobby::OnPlayerStart);
    deleteButton->Clicked.Add(this, &UILobby::OnRemovePlayerSlot);
    signOutButton->Clicked.Add(this, &UILobby::SignOutAccount);
    SetShown(true);
}

void UILobby::BuildSlot(int index) {
    const Object& entry = *characterList->Child(index);
    const PlayerSlot slot{.emptyUI = entry.Find("emptyUI"),
                          .validUI = entry.Find("validUI"),
                          .highlight = entry.FindDescendant("highlight"),
                          .photo = entry.FindDescendant("photo")->GetComponent<Image>(),
                          .name = entry.FindDescendant("name")->GetComponent<Label>(),
                          .level = entry.FindDescendant("level")->GetComponent<Label>(),
                          .slotPosition = characterSlot->Child(index)};
    slot.emptyUI->GetComponent<Button>()->Clicked.Add(this, [this, index] { OnCreatePlayerSlot(index); });
    slot.validUI->GetComponent<Button>()->Clicked.Add(this, [this, index] { OnSelectPlayerSlot(index); });
    characterButton.push_back(slot);
}

void UILobby::SetShown(bool shown) {
    lobbyCamera->SetActive(shown);
    customCamera->SetActive(!shown);
    characterSlot->SetActive(shown);
    SetActive(shown);
}

// Slots

void UILobby::OnInitPlayerSlot(int index) {
    PlayerSlot& slot = characterButton.at(index);
    // Only a slot that had a model clears its account record. During `Initialize` no slot has one
    // yet, so the records survive to be filled in later.
    if (const Ref<Object> model = std::exchange(slot.player, nullptr)) {
        model->Destroy();
        SignedIn().playerSlot.at(index) = nullptr;
    }
    slot.photo->picture = nullptr;
    slot.emptyUI->SetActive(true);
    slot.validUI->SetActive(false);
    SelectFirstCharacter();
}

void UILobby::SelectFirstCharacter() {
    const auto first = std::ranges::find_if(characterButton, [](const PlayerSlot& slot) { return bool(slot.player); });
    // Without a character there is nothing to start or delete, so both buttons go.
    if (first == characterButton.end())
        ShowSlotButtons(false);
    else
        OnSelectPlayerSlot(static_cast<int>(first - characterButton.begin()));
}

Task<void> UILobby::OnSetMultiPlayerSlot(std::shared_ptr<AccountScriptable> account) {
    // One slot at a time, because the portraits share a single camera. Each newly filled slot also
    // selects itself: with characters in slots 0 and 2 the selection ends on 2, and the last call
    // brings it back to 0.
    for (int index = 0; index < std::ssize(characterButton); ++index)
        if (const auto character = account->playerSlot.at(index))
            co_await OnSetSinglePlayerSlot(index, character->character_name, character->level);
    SelectFirstCharacter();
}

Task<void> UILobby::OnSetSinglePlayerSlot(int index, std::string name, int level) {
    PlayerSlot& slot = characterButton.at(index);
    const auto character = SignedIn().playerSlot.at(index);
    // A slot that already has its model is left alone. The model is set before the first wait, so
    // a second call during loading stops here too.
    if (slot.player || !character)
        co_return;

    slot.emptyUI->SetActive(false);
    slot.validUI->SetActive(true);
    slot.name->text = name;
    slot.level->text = fmt::format("LV. {}", level);
    slot.player = Instantiate("TavrinPlayer_Model", {.parent = slot.slotPosition});
    RotateCharacter::AddTo(*slot.player, 0.5f);
    // Needs `slot.player` to be set. It activates this model and hides the others before the
    // dressing and the portrait.
    OnSelectPlayerSlot(index);

    const Ref<CharacterCreator> creator = slot.player->AddComponent<CharacterCreator>();
    creator->InitBody();
    creator->SetGender(character->gender);
    creator->ShowAppearance(character->appearance);
    co_await PutOnEquipment(*creator, character);
    // Comes after the equipment has been awaited, so that the portrait shows it. The creator
    // component serves only to dress the model and is removed afterwards.
    co_await RenderProcess(index);
    creator->DestroyComponent();
}

Task<void> UILobby::RenderProcess(int index) {
    // Every slot has a texture of its own: index 2 uses "Render Texture/CameraSlot 2".
    renderCamera->targetTexture =
        Service<Resources>().Require<Texture>(fmt::format("Render Texture/CameraSlot {}", index));
    renderCamera->SetActive(true);
    // Gives the camera time to draw into the texture before it is read back; it is active only for
    // the portrait.
    co_await Delay(0.1f);
    characterButton[index].photo->picture = Service<Graphics>().ReadBack(renderCamera->targetTexture);
    renderCamera->SetActive(false);
}

void UILobby::OnSelectPlayerSlot(int index) {
    ClientAccount()->current_player_slot = index;
    for (const PlayerSlot& slot : characterButton) {
        // Slots are compared by address, so exactly one matches. Every model goes back to its rest
        // rotation, and a model turned earlier faces the front when it is selected again.
        const bool isSelect = &slot == &characterButton[index];
        slot.highlight->SetActive(isSelect);
        if (slot.player) {
            slot.player->GetComponent<RotateCharacter>()->ResetRotate();
            slot.player->SetActive(isSelect);
        }
    }
    ShowSlotButtons(true);
    PlayUISound(UIEnums::UniversalUI::UI_Select);
}

void UILobby::ShowSlotButtons(bool shown) {
    startButton->SetActive(shown);
    deleteButton->SetActive(shown);
}

// Buttons

void UILobby::OnCreatePlayerSlot(int index) {
    // An account without a PIN must make one before its first character. The creator doesn't
    // follow by itself: the player presses the empty slot again.
    if (SignedIn().pin.empty())
        return OpenPin(PinMode::Create);
    SetShown(false);
    Lobby_Scene_Manager::Instance()->UICustomize->OpenCharacterCreator(index);
}

void UILobby::OnPlayerStart() {
    OpenPin(PinMode::Enter);
    PlayUISound(UIEnums::UniversalUI::UI_Confirm);
}

void UILobby::OnEnterGame() {
    // The PIN pad calls this after a correct entry; if the connection has gone by then, no loading
    // screen is opened.
    if (!IsClientConnected())
        return;
    SystemLoading()->OnOpenLoading();
    ClientAccount()->ClientCreateCharacterDB(Service<NetworkClient>().LocalConnection());
}

void UILobby::OnRemovePlayerSlot() {
    SystemWarning()->OnDoubleInteractWarning("Delete Character", "Do you want to delete this character?", [] {
        SystemWarning()->CancelWarning();
        OpenPin(PinMode::Delete);
    });
}

void UILobby::DeleteSelectedCharacter() {
    // The index is fixed now and travels with the reply, so the answer clears the slot that was
    // asked about even if the selection has changed since.
    const int index = ClientAccount()->current_player_slot;
    SystemLoading()->OnOpenLoading();
    ClientAccount()->RequestDeleteCharacterFromServer(
        SignedIn().AccountId(), index, SignedIn().token,
        [self = Ref(this), index](const std::string& reply) { self->OnDeleteReply(index, reply); });
}

void UILobby::OnDeleteReply(int index, const std::string& reply) {
    // Closed before the reply is examined, so that success and failure both end the loading
    // screen.
    SystemLoading()->OnCloseLoading();
    // Success is recognised by this exact sentence, which must match the server's wording. Any
    // other reply is shown to the player as the reason for the failure.
    if (reply != "Character deleted successfully.")
        return SystemWarning()->OnSingleInteractWarning("Fail To Delete Character", reply);

    // Destroys the model, empties the record and selects the first character that remains.
    OnInitPlayerSlot(index);
    SystemWarning()->OnSingleInteractWarning("Success To Delete Character", reply, [] {
        SystemWarning()->OnOpenNotice(
            "Your character's destiny has been sealed.\nTheir memory will linger as new "
            "Tavrins unfold in the medieval world");
    });
}

void UILobby::SignOutAccount() {
    SystemWarning()->OnDoubleInteractWarning("Sign Out", "Do you want to sign out?", [] {
        // Only now, or a connection lost after a cancelled dialog would go unreported.
        const Ref<TavrinsSystem> system = TavrinsSystem::Instance();
        // Set before the client stops, so that the status is already in place when the connection
        // ends.
        system->Network->connectionStatus = NetworkStatus::SignOut;
        Service<NetworkClient>().Stop();
        system->Scene->LoadAsyncSceneSingle(SceneNames::MainMenu).Forget();
        SystemWarning()->CancelWarning();
    });
}
