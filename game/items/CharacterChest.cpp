/*
 * Keeps the owning player's chest buttons in step with the chests. World chests are driven by the
 * server: its answers fill, thin out or clear the list of pick buttons, and a click sends back a
 * slot number. The tutorial's chest lives in chestOfflineData instead, where opening and taking
 * change the local contents and report quest progress. Both kinds share the same button list, so
 * showing one chest's contents first returns the buttons of the other.
 */
#include "game/items/CharacterChest.h"

#include <algorithm>

#include "engine/content/Registry.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/items/ChestMap.h"
#include "game/items/InteractChest.h"
#include "game/items/client/InventoryManager.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/PlayerComponents.h"
#include "game/quests/CharacterQuest.h"
#include "game/quests/client/dialogue/UI_Dialogue_PopUp.h"
#include "game/quests/client/interaction/PlayerInteractedManagers.h"
#include "game/quests/client/interaction/UIInteractButton.h"
#include "game/ui/client/HUD_Managers.h"
#include "game/ui/client/UI_Manager.h"

REGISTER_COMPONENT(CharacterChest);

namespace {

constexpr const char* OpenChestObjective = "IC";

// Buttons are reused, so the colours that MakePickButton sets are put back before the return. The
// caller's reference is emptied as well, which makes a second call on it harmless.
void GiveBack(Ref<UIInteractButton>& button) {
    if (!button)
        return;
    button->bg->color = Color::White;
    button->description->color = Color::FromBytes(255, 242, 215);
    std::exchange(button, nullptr)->Return();
}

// The panel lists what else the player stands beside too (a townsperson's talk where a teleport or the arch sets him
// down, a bonfire by the glade's chest), so a chest that is left or closed hides it only where nothing else is offered.
void HideThePanelUnlessOffered() {
    if (const auto sensor = PlayerInteractedManagers::Local())
        sensor->CloseInteractedPanel();
    else
        HUD_Managers::Instance()->DisableInteractedPanel();
}

}  // namespace

void CharacterChest::Init() {
    ready = true;
    Player()->RPC->CMDChestObjectActive();
    const Ref<ChestMap> map = ChestMap::Current();
    const Ref<InteractChest> chest = map ? map->GetChestOffline(TutorialChestId) : nullptr;
    // A quest that is not held counts as step -1, so the chest is prepared before the quest
    // starts, up to and including the sword step.
    if (chest && !Player()->CharacterQuest->GetQuestComplete(TutorialQuestId) && TutorialStep() <= TakeSwordStep)
        chestOfflineData.push_back({chest->GetObject(), {{TutorialSwordId, 1}}});
}

int CharacterChest::TutorialStep() const {
    const QuestPtr tutorial = Player()->CharacterQuest->GetQuestPlayer(TutorialQuestId);
    return tutorial ? tutorial->currentSubQuestNumber : -1;
}

// World chests

void CharacterChest::ChestObjectActive(const List<Text>& list) {
    const Ref<ChestMap> map = ChestMap::Current();
    if (!map)
        return;
    for (const Ref<InteractChest>& chest : map->WorldChests()) {
        // The button goes first, for chests that stay active as well as for those about to be
        // hidden.
        chest->TryDestroyInterActedbutton();
        chest->SetActive(std::ranges::count(list, chest->GetObject().Name()) > 0);
    }
}

void CharacterChest::GlobalChestOpenTarger(const Text& chestID, const List<ItemStruct>& itemChest) {
    HUD_Managers::Instance()->EnableInteractedpanel();
    RemovePickButtons();
    // A slot without a button still gets an empty entry, so that positions match the server's
    // slots. Quantities 1, 0 and 2 give a button, an empty entry and a button, and the last one
    // asks for slot 2.
    for (int slot = 0; slot < std::ssize(itemChest); ++slot) {
        const auto pick = [this, chestID, slot] { Player()->RPC->CMDPickupItemChest(chestID, slot); };
        uIChestInteractButtons.push_back(itemChest[slot].qty > 0 ? MakePickButton(itemChest[slot], pick) : nullptr);
    }
}

void CharacterChest::ChestCloseTarger() {
    RemovePickButtons();
    // The player may already stand at a chest again by the time this answer comes.
    if (!interactChestButton)
        HideThePanelUnlessOffered();
}

void CharacterChest::TargetReturnDisplayChest(int itemNumber) {
    // The list may have been cleared or refilled before this answer arrives, hence the range
    // check. The entry is emptied rather than erased, so later slots keep their numbers.
    if (itemNumber >= 0 && itemNumber < std::ssize(uIChestInteractButtons))
        GiveBack(uIChestInteractButtons[itemNumber]);
}

void CharacterChest::SetInteractChest(bool active, const std::string&) {
    if (active) {
        HUD_Managers::Instance()->EnableInteractedpanel();
    } else {
        HideThePanelUnlessOffered();
        Player()->RPC->CMDChestClose();
    }
}

// The tutorial's chest

void CharacterChest::CheckProgressQuestWhenOpen(const std::string& chestID) {
    Player()->RPC->CMDQlockCollectionProgress(OpenChestObjective);
    ChestOpenOffline(chestID);
}

void CharacterChest::ChestOpenOffline(const std::string& chestID) {
    const ChestData* chest = FindOffline(chestID);
    // Before the sword step nothing is listed, even though the chest already holds the sword. An
    // empty chest leaves the present buttons alone.
    if (!chest || chest->itemChest.empty() || TutorialStep() < TakeSwordStep)
        return;
    RemovePickButtons();
    // The item is captured by value, because taking it erases the entry it was copied from.
    for (const ItemStruct& item : chest->itemChest)
        uIChestInteractButtons.push_back(MakePickButton(item, [this, chestID, item] { TakeOffline(chestID, item); }));
}

void CharacterChest::TakeOffline(const std::string& chestID, const ItemStruct& item) {
    // The report goes first: it is what makes the server grant the item.
    Player()->RPC->CMDQlockCollectionProgress(item.itemId);
    InventoryManager::Instance()->AddItem(item);
    // FindOffline must still succeed here; it did when the button was made, and nothing in this
    // class removes a chest from the list. Entries equal to the item are all erased.
    std::erase(FindOffline(chestID)->itemChest, item);
}

// The pointer leads into chestOfflineData, so it must not be kept across an addition to that
// vector.
ChestData* CharacterChest::FindOffline(const std::string& chestID) {
    for (ChestData& chest : chestOfflineData)
        if (chest.gameObject->Name() == chestID)
            return &chest;
    return nullptr;
}

// Buttons

Ref<UIInteractButton> CharacterChest::TakeButton(std::function<void()> action) {
    const Ref<UIInteractButton> taken = UIInteractButton::Take();
    // The button hides before its action runs, so a second click cannot repeat the request. It is
    // still held by its owner and goes back later through GiveBack.
    taken->button->Clicked.Add(this, [taken, action = std::move(action)] {
        taken->SetActive(false);
        action();
    });
    return taken;
}

void CharacterChest::ShowOpenButton(std::function<void()> open) {
    // An earlier button is returned first, or the assignment below would lose the reference to it.
    RemoveOpenButton();
    interactChestButton = TakeButton(std::move(open));
    interactChestButton->icon->picture = UI_Manager::Instance()->Dialogue_PopUp->chestOpenSprite;
    interactChestButton->description->text = "Open Chest";
}

void CharacterChest::RemoveOpenButton() {
    GiveBack(interactChestButton);
}

Ref<UIInteractButton> CharacterChest::MakePickButton(const ItemStruct& item, std::function<void()> pick) {
    const TavrinsDataBase& data = *TavrinsDataBase::Instance();
    // The item is looked up before a button is taken, so an unknown ID gives an empty entry and
    // takes no button out of use.
    const ItemModel model = data.GetItemDatabyitemID(item.itemId);
    if (!model)
        return nullptr;
    const Ref<UIInteractButton> button = TakeButton(std::move(pick));
    button->icon->picture = data.GetItemImageByID(item.itemId);
    button->bg->color = TavrinsDataBase::GetColorBorderByRarity(model->rarity);
    button->description->color = TavrinsDataBase::GetColorTextByRarity(model->rarity);
    button->description->text = fmt::format("{} {}x", model->itemName, item.qty);
    return button;
}

void CharacterChest::RemovePickButtons() {
    std::ranges::for_each(uIChestInteractButtons, GiveBack);
    uIChestInteractButtons.clear();
}
