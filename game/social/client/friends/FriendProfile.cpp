// The half of FriendManager that shows and edits the own profile card.

#include "engine/base/NumberFormat.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/core/client/ObjectPoolManager.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/items/Equipable_ScriptableObject.h"
#include "game/items/client/ItemUIDisplayer.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/player/PlayerSyncVar.h"
#include "game/progression/PlayerStat.h"
#include "game/social/client/friends/FriendManager.h"
#include "game/social/client/friends/UI_Friend_PopUp.h"
#include "game/ui/client/UI_GameHUD_Popup.h"

namespace {

using View = UI_Friend_PopUp;

// Holds pointers to members, not widgets, so the table can be constant while the widgets exist
// only at run time. SetValueStatus walks it, so a further stat on the card needs a label in the
// view and a row here.
constexpr std::pair<Stat, Ref<Label> View::*> StatTexts[] = {
    {Stat::STR, &View::STR_Value_Text},
    {Stat::AGI, &View::AGI_Value_Text},
    {Stat::VIT, &View::VIT_Value_Text},
    {Stat::INT, &View::INT_Value_Text},
    {Stat::DEX, &View::DEX_Value_Text},
    {Stat::LUK, &View::LUX_Value_Text},
    {Stat::MAX_HP, &View::HP_Value_Text},
    {Stat::MAX_MP, &View::MP_Value_Text},
    {Stat::PATK, &View::PATK_Value_Text},
    {Stat::PDEF, &View::PDEF_Value_Text},
    {Stat::CRIT_RATE, &View::CRIT_RATE_Value_Text},
    {Stat::CRIT_DMG, &View::CRIT_DMG_Value_Text},
    {Stat::MOV_SPD, &View::MOV_SPD_Value_Text},
    {Stat::BAG_WEIGHT, &View::BAG_WEIGHT_Value_Text},
    {Stat::EVA, &View::EVA_Value_Text},
    {Stat::ACC, &View::ACC_Value_Text},
};

/// In the order of the equipment slots' numbers.
constexpr Ref<Object> View::* EquipmentSlotViews[] = {
    &View::weapon_L_Slot,  &View::weapon_R_Slot, &View::helmet_Slot,  &View::cuirass_Slot,
    &View::gauntlets_slot, &View::cuisses_slot,  &View::greaves_slot, &View::viel_Slot,
};

}  // namespace

// Called by OnStart once the view is set. Each tab starts with its button, panel and frame but no
// choices; OnGenerateEditData adds those later.
void FriendManager::BindProfile() {
    editor[EditState::Banner] = {view->banner_BTN, view->banner_Panel, frameSelectedBanner};
    editor[EditState::Border] = {view->Border_BTN, view->border_Panel, frameSelectedBorder};
    editor[EditState::Title] = {view->title_BTN, view->title_Panel, frameSelectedTitle};
    // The state is captured by value, since the loop's names are gone by the time a button is
    // clicked.
    for (const auto& [state, tab] : editor)
        tab.button->Clicked.Add(this, [this, state] { OnClickChangeEditState(state); });
    view->blackDrop_Profile_Panel->Clicked.Add(this, &FriendManager::OnClickBlackDrop);
    view->blackDrop_Edit_Panel->Clicked.Add(this, &FriendManager::OnExitEdit);
    view->profile_Edit_BTN->Clicked.Add(this, &FriendManager::OnClickEditProfile);
    HudView().HUD_EditProfile_BTN->Clicked.Add(this, &FriendManager::ActiveOwnProfilePanel);
}

// Takes one pooled button for each title, banner and border and registers it through AddChoice.
// OnClickEditProfile calls it only while there are no title choices, because another run would
// take a second set of buttons from the pools.
void FriendManager::OnGenerateEditData() {
    const TavrinsDataBase& data = *TavrinsDataBase::Instance();
    ObjectPoolManager& pools = *ObjectPoolManager::Instance();
    for (const auto& [id, text] : data.Title) {
        const Ref<Object> button = pools.GetUIObjectInPool(PoolKeys::title, view->title_Container);
        button->Child(0)->GetComponent<Label>()->text = text;
        AddChoice(EditState::Title, id, *button);
    }
    for (const auto& [id, picture] : data.Banner_Player) {
        // Only ids with this prefix are offered as banners; the other pictures in the table are
        // passed over. The button shows the picture from this table, while the card looks the same
        // id up with GetFullBannerPlayer.
        if (!id.starts_with("BAF"))
            continue;
        const Ref<Object> button = pools.GetUIObjectInPool(PoolKeys::banner, view->banner_Container);
        button->GetComponent<Image>()->picture = picture;
        AddChoice(EditState::Banner, id, *button);
    }
    for (const auto& [id, picture] : data.Border_Player) {
        const Ref<Object> button = pools.GetUIObjectInPool(PoolKeys::borderPlayer, view->border_Container);
        button->Child(0)->GetComponent<Image>()->picture = picture;
        AddChoice(EditState::Border, id, *button);
    }
}

void FriendManager::AddChoice(EditState tab, const std::string& id, Object& button) {
    button.SetName(id);
    editor[tab].all[id] = button.GetComponent<Button>();
    // The id is copied into the action, as the parameter is a reference that need not outlive this
    // call. A click changes only the tab's current choice; the profile itself takes it over in
    // OnExitEdit.
    editor[tab].all[id]->Clicked.Add(this, [this, tab, id] {
        editor[tab].current = id;
        DisplaySelected();
    });
}

// Gathers the player's present name, level and equipment into defaultPlayer and then shows the
// card from it. Border, title and banner are not touched, so they keep what OnExitEdit last
// stored.
void FriendManager::ActiveOwnProfilePanel() {
    const Ref<PlayerComponents> player = LocalPlayer();
    defaultPlayer.UID = CharacterId();
    defaultPlayer.name = player->CharacterData->characterName;
    defaultPlayer.level = std::to_string(player->PlayerSyncVar->CharacterLevel.Get());
    // Without this, a second opening would leave 16 entries for eight slots, and
    // SetEquipmentDisplay would index past the end of its slot table.
    defaultPlayer.EquippedItem.clear();
    for (int slot = 0; slot < std::ssize(EquipmentSlotViews); ++slot) {
        const ItemPtr worn = player->CharacterData->Equipments().Get(slot);
        // A bare slot still gets an entry, so that the index stays equal to the slot number: a
        // helmet in slot 2 stays at 2 even when slots 0 and 1 are bare.
        defaultPlayer.EquippedItem.push_back(worn ? worn->itemModelID : "");
    }

    // Tells Close that no list tab is being shown and so none is to be exited.
    isOwn = true;
    ShowLists(false);
    view->profile_Edit_BTN->SetActive(true);
    view->blackDrop_Profile_Panel->SetActive(true);
    view->profile_Panel->SetActive(true);
    SetProfilePanel();
    SetValueStatus();
}

// Draws the card from defaultPlayer alone, so both opening it and leaving the editor can use it.
// The stat values are not part of it; they are read in SetValueStatus when the card opens.
void FriendManager::SetProfilePanel() {
    const TavrinsDataBase& data = *TavrinsDataBase::Instance();
    view->profile_UID_Text->text = defaultPlayer.UID;
    view->profile_Name_Text->text = defaultPlayer.name;
    view->profile_Level_Text->text = defaultPlayer.level;
    view->profile_Title_Text->text = data.GetTitle(defaultPlayer.TitleID);
    view->profile_Guild_Text->text = defaultPlayer.Guild;
    view->profile_Border_IMG->picture = data.GetBorderplayer(defaultPlayer.BorderID);
    view->profile_Banner_IMG->picture = data.GetFullBannerPlayer(defaultPlayer.BannerID);
    SetEquipmentDisplay();
}

void FriendManager::SetEquipmentDisplay() {
    ObjectPoolManager& pools = *ObjectPoolManager::Instance();
    // The old pictures go back to the pool first, as this also runs after each edit and they would
    // otherwise pile up in the slots. The exchange empties the member at once, so that no picture
    // is returned twice.
    for (const Ref<Object>& picture : std::exchange(itemPictures, {}))
        pools.ReturnUIObjectToPool(PoolKeys::normalItems, *picture);
    for (std::size_t slot = 0; slot < defaultPlayer.EquippedItem.size(); ++slot) {
        const auto definition = TavrinsDataBase::Instance()->GetEquipItemDatabyitemID(defaultPlayer.EquippedItem[slot]);
        if (!definition)
            continue;
        // The unary star binds before .*, so this reads (*view).*member and yields the widget of
        // that slot. The index must stay below the table's eight entries.
        const auto displayer = pools.GetUIItem(PoolKeys::normalItems, *view.*EquipmentSlotViews[slot], true);
        displayer->SetUpDefaultDisplay(*definition);
        itemPictures.emplace_back(displayer->GetObject());
    }
}

void FriendManager::SetValueStatus() const {
    const PlayerStat& stats = *LocalPlayer()->CharacterData->PlayerStat;
    for (const auto& [stat, text] : StatTexts)
        (*view.*text)->text = FormatNumber(stats.Get(stat));
}

void FriendManager::OnClickEditProfile() {
    // Not at the start: the tables and pools are filled only when the character record has arrived.
    if (editor[EditState::Title].all.empty())
        OnGenerateEditData();
    view->editProfile_Panel->SetActive(true);
    // The editor works on copies of the stored ids, and they must be in place before the Border
    // tab is opened below, because opening a tab frames its current choice.
    editor[EditState::Border].current = defaultPlayer.BorderID;
    editor[EditState::Banner].current = defaultPlayer.BannerID;
    editor[EditState::Title].current = defaultPlayer.TitleID;
    view->Border_BTN->Invoke();
}

void FriendManager::OnClickChangeEditState(EditState state) {
    const TavrinsDataBase& data = *TavrinsDataBase::Instance();
    // Set before DisplaySelected, which reads it to know whose frame to move.
    UIState = state;
    for (const auto& [each, tab] : editor) {
        tab.panel->SetActive(each == state);
        tab.button->GetComponent<Image>()->picture = each == state ? data.select_StateBTN : data.default_StateBTN;
    }
    DisplaySelected();
}

void FriendManager::DisplaySelected() {
    const Choices& tab = editor[UIState];
    LogInfo("{}", tab.current);
    // An id without a button in this tab gives an empty result, and the frame is then hidden
    // instead of staying on an earlier choice.
    const Ref<Button> chosen = tab.all.Get(tab.current);
    tab.frame->SetActive(static_cast<bool>(chosen));
    // Each tab has a single frame, which moves from button to button. Keeping its local pose puts
    // it at the same place on whichever button becomes its parent.
    if (chosen)
        tab.frame->SetParent(chosen->GetObject(), KeepPose::Local);
}

void FriendManager::OnExitEdit() {
    view->editProfile_Panel->SetActive(false);
    defaultPlayer.BorderID = editor[EditState::Border].current;
    defaultPlayer.BannerID = editor[EditState::Banner].current;
    defaultPlayer.TitleID = editor[EditState::Title].current;
    SetProfilePanel();
    // Copied from the card, so SetProfilePanel has to have looked up the new pictures already.
    HudView().HUD_player_Boder_IMG->picture = view->profile_Border_IMG->picture;
    HudView().HUD_Player_Banner_IMG->picture = view->profile_Banner_IMG->picture;
}

void FriendManager::OnClickBlackDrop() {
    view->blackDrop_Profile_Panel->SetActive(false);
    view->profile_Panel->SetActive(false);
    // Comes last and relies on isOwn still being set, which Close then clears.
    Close();
}
