// Map_Manager: pins. Each change goes to the server, and is recorded when it comes back.

#include "engine/base/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/PlayerComponents.h"
#include "game/quests/client/map/Map_Manager.h"
#include "game/quests/client/map/UI_Map_PopUp.h"
#include "game/ui/sound/UISound.h"

using enum UIEnums::UniversalUI;

// Carries a pin on the client from a tapped spot to a recorded marker. SetPinState fills the panel
// for currentId, the kind buttons change only the local picture and currentType, and confirming,
// deleting or closing sends what changed through the player's RPC. Here CurrentCreatedPin is
// changed by the echo methods alone, so a pin absent from it is not confirmed yet. That test
// decides which buttons show, and whether closing sends edits or discards the icon.
std::string Map_Manager::NewPinId() const {
    std::string id;
    do {
        // Tap knows a pin by the leading P, so the format must keep it. The number is padded to
        // three hex digits, so 26 gives P01a, and an id already recorded is drawn again.
        id = fmt::format("P{:03x}", Random().Range(0, 0x1000));
    } while (CurrentCreatedPin.contains(id));
    return id;
}

void Map_Manager::SetPinState() {
    UI_Map_PopUp& view = UI();
    currentRightPanel = view.Pin_Content;
    view.Icon_Header_Editname->SetActive(true);
    view.Pinned_Amount_Txt->SetActive(true);

    const PinnedData* stored = CurrentCreatedPin.Find(currentId);
    view.Custom_Header_Text->SetText(stored ? std::string(stored->name) : "");
    view.Delete_BTN_Content->SetActive(stored);
    view.Confirm_IN_RightPanel_BTN->SetActive(!stored);
    view.Confirm_IN_RightPanel_BTN->interactable = CurrentCreatedPin.size() < PinnedData::MaxPins;
    // A tap on bare ground leaves no icon, so one is made here, before the caption compares it:
    // with nothing navigated to, two nulls would match and read as Cancel Navigate.
    // OnClickPinButtonInRight needs it too.
    if (!currentSelectedIcon)
        currentSelectedIcon = CreateIcon(currentId, currentClikedPos);
    view.Navigate_BTN->SetCaption(currentNavigateIcon == currentSelectedIcon ? "Cancel Navigate" : "Navigate");
    OnClickPinButtonInRight(stored ? std::string(stored->type) : "Boss");
}

Ref<PinKindButton> Map_Manager::KindButton(std::string_view type) const {
    const auto found = std::ranges::find(pinButtons, type, [](const auto& button) { return button->Kind(); });
    return found == pinButtons.end() ? pinButtons.front() : *found;
}

void Map_Manager::OnClickPinButtonInRight(const std::string& type) {
    // Kept as given even where KindButton falls back to the first button, so that merely opening a
    // pin of an unknown kind does not count as an edit on closing.
    currentType = type;
    const Ref<PinKindButton> chosen = KindButton(type);
    currentSelectedIcon->sprite = chosen->mapIcon;
    StandTheQuestsIconOnTheMap();
    for (const Ref<PinKindButton>& button : pinButtons) {
        button->GetComponent<Image>()->picture = button == chosen ? Select_BG : Default_BG;
        button->icon->picture = button == chosen ? button->selectedIcon : button->defaultIcon;
    }
    PlayUISound(UI_Select);
}

// The position is that of the last press, which suits a new pin only. For a recorded one
// ResetDataCreatedPin uses just the id, name and kind.
PinnedData Map_Manager::RigisteredPinnedData() const {
    return {currentId, UI().Custom_Header_Text->GetText(), currentType, currentClikedPos};
}

void Map_Manager::OnClickConfirmCreatedPin() {
    LocalPlayer()->RPC->CmdSendAddPinned(RigisteredPinnedData());
}

void Map_Manager::OnClickDeleteIcon() {
    currentNavigateIcon = nullptr;
    PlayUISound(UI_Select);
    LocalPlayer()->RPC->CmdSendRemovePinned(currentId);
}

void Map_Manager::ResetDataCreatedPin() {
    IsBTNClick = true;
    if (mapState == MapState::PinState && currentSelectedIcon) {
        const PinnedData edited = RigisteredPinnedData();
        const PinnedData* stored = CurrentCreatedPin.Find(currentId);
        if (!stored)
            ReturnIcon(currentId);
        if (stored && edited.name != stored->name)
            LocalPlayer()->RPC->CmdSendChangePinnedName(edited.Id, edited.name);
        if (stored && edited.type != stored->type)
            LocalPlayer()->RPC->CmdSendChangeThisIcon(edited.Id, edited.type);
    }
    currentSelectedIcon = nullptr;
    currentId.clear();
    UI().RightPanel->SetActive(false);
    UI().CancelCreateIcon->SetActive(false);
}

void Map_Manager::ShowPinCount() {
    UI().Pinned_Amount_Txt->text = fmt::format(" {} /  {} ", CurrentCreatedPin.size(), PinnedData::MaxPins);
}

// The server's echoes. The player may have left the pin's panel, or opened another's, before one arrives.

void Map_Manager::AddPinnedData(const PinnedData& pinnedData) {
    CurrentCreatedPin[pinnedData.Id] = pinnedData;
    if (!detectedIconList.contains(pinnedData.Id))
        CreateIcon(pinnedData.Id, pinnedData.pinPos)->sprite = KindButton(pinnedData.type)->mapIcon;
    StandTheQuestsIconOnTheMap();
    ShowPinCount();
    ResetDataCreatedPin();
}

void Map_Manager::RemovePinned(const std::string& PinnedId) {
    // Erased first, so that ResetDataCreatedPin finds no record and sends no edits for a pin that
    // is gone.
    CurrentCreatedPin.erase(PinnedId);
    ReturnIcon(PinnedId);
    ShowPinCount();
    ResetDataCreatedPin();
}

void Map_Manager::UpdateNameOnHeader(const std::string& Id, const Text& name) {
    if (PinnedData* pin = CurrentCreatedPin.Find(Id))
        pin->name = name;
    if (Id == currentId)
        UI().Custom_Header_Text->SetText(name);
}

void Map_Manager::ChangeTypeIcon(const std::string& Id, const Text& type) {
    if (PinnedData* pin = CurrentCreatedPin.Find(Id))
        pin->type = type;
}

void Map_Manager::OnInitCreatedPin() {
    int number = 0;
    for (const char* type : {"Boss", "Cutting", "Fishing", "Mining", "Normal", "Quest"}) {
        ++number;
        // The first sample stands at x 350 and the sixth at 600, all at z 550.
        AddPinnedData({fmt::format("P{}", number), type, type, Vec3(300 + 50 * number, 0, 550)});
    }
}
