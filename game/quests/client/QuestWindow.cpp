// The quest window: its tabs, its list, the chosen quest's details, and the Pin and Track buttons.

#include "game/core/client/ObjectPoolManager.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/items/client/ItemUIDisplayer.h"
#include "game/quests/CharacterQuest.h"
#include "game/quests/client/QuestManager.h"
#include "game/quests/client/QuestSelect.h"
#include "game/ui/client/UI_Manager.h"
#include "game/ui/sound/UISound.h"

namespace {

// The caption names what a click will do, not the present state: with the name "Pin", a pinned
// quest reads "UnPin" and an unpinned one "Pin". Pin and Track share the same two icons.
void ShowSwitch(const UI_Quest_PopUp& ui, Label& caption, Image& icon, const std::string& name, bool on) {
    caption.text = on ? "Un" + name : name;
    caption.color = icon.color = on ? Color::FromBytes(0xFE, 0xEE, 0xC0) : Color::FromBytes(0x4D, 0x38, 0x2D);
    icon.picture = on ? ui.unTrackQuestSprite : ui.trackQuestSprite;
}

}  // namespace

void QuestManager::OpenQuestWindow() {
    UI_Manager::Instance()->OnActivePanel(true);
    UI()->quest_UI->SetActive(true);
    UI()->questWindowPanel->SetActive(true);
    QuestWindowTypeButton(StoryType::mainQuest);
}

void QuestManager::CloseQuestWindow() {
    UI_Manager::Instance()->OnActivePanel(false);
    UI()->questWindowPanel->SetActive(false);
    HideUnusedRoot();
    PlayUISound(UIEnums::UniversalUI::UI_Select);
}

// Switches the tab. The old tiles and entries must go back first: SelectQuestWindow appends to
// listQuestSelect and then opens its front, which would otherwise be an entry of the former tab.
void QuestManager::QuestWindowTypeButton(StoryType type) {
    ReturnQuestReward(UI()->itemRewardContent);
    ReturnQuestSelect();
    for (const UI_Quest_PopUp::Tab& tab : UI()->Tabs())
        tab.image->picture = tab.type == type ? UI()->questType2 : UI()->questType1;
    SelectQuestWindow(type);
    PlayUISound(UIEnums::UniversalUI::UI_Select);
}

void QuestManager::SelectQuestWindow(StoryType type) {
    for (const auto& [id, quest] : PlayerQuest()->QuestDictionary)
        if (quest->storyType() == type)
            listQuestSelect.push_back(GetQuestSelect(quest));

    // A tab without quests clears the details through the null case of GetQuestWindow.
    if (listQuestSelect.empty())
        return GetQuestWindow(nullptr);
    // Does what a click on the first entry does, in the same order but without the click sound.
    GetQuestWindow(listQuestSelect.front()->quest);
    listQuestSelect.front()->SetQuestSelectSprite();
}

Ref<QuestSelect> QuestManager::GetQuestSelect(QuestPtr quest) {
    const auto entry = ObjectPoolManager::Instance()->GetSpecificUIObject<QuestSelect>(PoolKeys::questSelect,
                                                                                       UI()->questSelectContent);
    entry->quest = std::move(quest);
    entry->SetQuestSelect();
    return entry;
}

void QuestManager::ReturnQuestSelect() {
    // The exchange empties the member before the loop starts, so the entries being returned are no
    // longer listed.
    for (const Ref<QuestSelect>& entry : std::exchange(listQuestSelect, {})) {
        entry->SetOut();
        ObjectPoolManager::Instance()->ReturnUIObjectToPool(PoolKeys::questSelect, entry->GetObject());
    }
    // Otherwise the next highlight would call SetOut on an entry that is already in the pool or in
    // use for another quest.
    questSelect = nullptr;
}

void QuestManager::GetQuestWindow(QuestPtr quest) {
    if (!quest)
        return QuestWindowDetail_setFalse();
    // Must come first. It sets questWindowCureent, which SetPinQuest and SetTrackQuest write to,
    // and it shows both buttons, after which SetPinQuest hides Track again for an unpinned quest.
    QuestWindowDetail_setTure(quest);
    SetPinQuest(quest->is_pin);
    InstantiateItemReawrd(quest->questData->questReward, UI()->itemRewardContent);
    // The flag is derived from trackQuestID here, so that id decides if the two disagree.
    SetTrackQuest(quest->id() == trackQuestID);
}

void QuestManager::QuestWindowDetail_setTure(QuestPtr quest) {
    UI_Quest_PopUp& ui = *UI();
    ui.questNameText->text = quest->title();
    ui.questTypeText->text = GetStoryTypeToString(quest->storyType());
    ui.questLevelText->text = fmt::format("Recommended Level : {}", quest->questData->levelRecommed);
    ui.questDetailText->text = quest->questData->quest_description;
    ui.questObjectiveDetailText->text = GetQuestDetail(quest->id());
    questWindowCureent = std::move(quest);
    QuestDetailActive(true);
}

// Blanks the texts and hides the buttons. questWindowCureent keeps the last quest shown, and
// reward tiles are left alone; on a tab change QuestWindowTypeButton has already returned them.
void QuestManager::QuestWindowDetail_setFalse() {
    UI_Quest_PopUp& ui = *UI();
    for (const Ref<Label>& label :
         {ui.questNameText, ui.questTypeText, ui.questLevelText, ui.questDetailText, ui.questObjectiveDetailText})
        label->text.clear();
    QuestDetailActive(false);
}

void QuestManager::QuestDetailActive(bool active) {
    UI()->questObjectiveTitleText->SetActive(active);
    UI()->questReawrdText->SetActive(active);
    UI()->pinQuestButton->SetActive(active);
    UI()->trackQuestButton->SetActive(active);
}

// Changes the local flag and the button; sending it is left to ReportFlags. Track is offered just
// for pinned quests, so its button follows the pin.
void QuestManager::SetPinQuest(bool pin) {
    questWindowCureent->is_pin = pin;
    ShowSwitch(*UI(), *UI()->pinQuestText, *UI()->pinQuestImage, "Pin", pin);
    UI()->trackQuestButton->SetActive(pin);
}

void QuestManager::SetTrackQuest(bool track) {
    questWindowCureent->is_track = track;
    ShowSwitch(*UI(), *UI()->trackQuestText, *UI()->trackQuestImage, "Track", track);
}

// Unpins a pinned quest, pins an unpinned one while there is room, or reports that the pins are
// full. The flags are sent in all three cases, unchanged in the last.
void QuestManager::PinQuestButton() {
    const QuestPtr quest = questWindowCureent;
    if (quest->is_pin) {
        SetPinQuest(false);
        SetTrackQuest(false);
        // Also clears trackQuestID if this was the tracked quest.
        ReturnQuestBox(quest->id());
    } else if (std::ssize(questBoxList) < CharacterQuest::MaxPinned) {
        // With nothing tracked, the newly pinned quest becomes the tracked one. The id is set
        // before the box is made, so that InstantiateQuestBox puts the box first.
        if (trackQuestID.empty())
            trackQuestID = quest->id();
        SetTrackQuest(trackQuestID == quest->id());
        // is_pin has to be true by now, as InstantiateQuestBox makes no box for an unpinned quest.
        SetPinQuest(true);
        InstantiateQuestBox(quest->id());
    } else {
        // This caption stays until SetPinQuest next writes it, for example when a quest is chosen.
        UI()->pinQuestText->text = "Pin Full";
    }
    ReportFlags(*quest);
    PlayUISound(UIEnums::UniversalUI::UI_Select);
}

void QuestManager::TrackQuestButton() {
    // Works as a toggle: pressing it on the tracked quest passes an empty id to Track, which
    // clears the flag on all quests.
    const bool track = questWindowCureent->id() != trackQuestID;
    Track(track ? std::string(questWindowCureent->id()) : std::string());
    SetTrackQuest(track);
    PlayUISound(UIEnums::UniversalUI::UI_Select);
}

// Replaces the tiles under `parent`, so showing a quest twice doesn't double them. With 100 exp, 0
// fame, 50 gold and two items it makes four tiles: exp, gold, then the items.
void QuestManager::InstantiateItemReawrd(const QuestRewardData& reward, Ref<Object> parent) {
    ReturnQuestReward(parent);
    InstantiateExpAndCurrency(reward.exp, UI()->expSprite, parent);
    InstantiateExpAndCurrency(reward.fame, UI()->fameSprite, parent);
    InstantiateExpAndCurrency(reward.gold, UI()->coinSprite, parent);
    for (const ItemStruct& item : reward.itemReward)
        AddRewardTile(item.qty, parent)->ChangItemImage(item.itemId);
}

void QuestManager::InstantiateExpAndCurrency(int amount, TexturePtr sprite, Ref<Object> parent) {
    if (amount <= 0)
        return;
    // These amounts have no item id to take a picture from, so the picture and a Common background
    // are set by hand.
    const Ref<ItemUIDisplayer> tile = AddRewardTile(amount, parent);
    tile->ItemImage->picture = std::move(sprite);
    tile->ItemBGImage->picture = TavrinsDataBase::Instance()->GetItemBGByRarity(Rarity::Common);
}

Ref<ItemUIDisplayer> QuestManager::AddRewardTile(int amount, Ref<Object> parent) {
    const Ref<ItemUIDisplayer> tile = ObjectPoolManager::Instance()->GetUIItem(PoolKeys::normalItems, parent);
    // Tiles of all parents share this list, which is how ReturnQuestReward finds them again.
    listQuestReward.push_back(tile->GetObject());
    tile->NormalItem->ItemQty->text = std::to_string(amount);
    tile->NormalItem->ItemQty->SetActive(true);
    return tile;
}

void QuestManager::ReturnQuestReward(Ref<Object> parent) {
    // The predicate does the work as well as the test: a tile under `parent` goes to the pool and
    // is dropped from the list, while tiles under other parents stay.
    std::erase_if(listQuestReward, [&](const Ref<Object>& tile) {
        if (tile->Parent() != parent)
            return false;
        ObjectPoolManager::Instance()->ReturnUIObjectToPool(PoolKeys::normalItems, tile);
        return true;
    });
}
