#include "game/core/client/PopUP_Manager.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "engine/animation/Animator.h"
#include "engine/base/Strings.h"
#include "engine/content/Registry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Layouts.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/core/WidgetTree.h"
#include "game/combat/SkillScriptable.h"
#include "game/core/client/ObjectPoolManager.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/core/client/UI_Event_PopUp.h"
#include "game/core/client/UI_PopUpPanel_PopUp.h"
#include "game/items/client/BaseItem.h"
#include "game/progression/client/ProficiencyManager.h"
#include "game/progression/client/ProficiencyTextContents.h"
#include "game/trade/client/shop/UI_Shop_PopUp.h"
#include "game/ui/client/ClearPlace.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "game/ui/client/UI_Manager.h"
#include "game/ui/sound/UISound.h"

REGISTER_COMPONENT(PopUP_Manager);
REGISTER_COMPONENT(PopupBehavior);
REGISTER_COMPONENT(UI_PopUpPanel_PopUp);
REGISTER_COMPONENT(UI_Event_PopUp);

using enum UIEnums::UniversalUI;

namespace {

// The toast's height above the middle of a screen of the reference size.
constexpr float ToastShown = 479;
constexpr float ToastHidden = 645;
constexpr std::size_t StatRowCount = 5;

/// Where the card of a new level stands, how close its edges lie to its words and how large they are. A character's
/// new level, which comes in the middle of a fight or as a quest is handed in, stands small at the right, under the
/// display's buttons and against the minimap, well clear of the middle of the picture, where the names of those beside
/// the player stand; a proficiency's, which waits for Confirm over a backdrop, large under the middle of the top.
/// Either keeps its words, with their outline, clear of the frame's border, so that no letter reads as touching its
/// rim.
struct LevelUpLook {
    Anchor anchor;
    Edges margin;
    Edges padding;
    float number;
    std::optional<float> words;
};
const LevelUpLook CharacterLevel{Anchor::TopRight, {0, 124, 284, 0}, {24, 2, 24, 12}, 60, 20};
const LevelUpLook ProficiencyLevel{Anchor::Top, {0, 130, 0, 0}, {24, 4, 24, 24}, 110, std::nullopt};

void Look(UI_PopUpPanel_PopUp& ui, const LevelUpLook& look) {
    Object& card = *ui.LevelUp_Popup->GetObject().FindDescendant("Card");
    card.SetLocalPosition(Vec3(0));
    WidgetOf(card).anchor = look.anchor;
    WidgetOf(card).margin = look.margin;
    card.GetComponent<Column>()->padding = look.padding;
    ui.Level_number_text->size = look.number;
    ui.Level_contents_text->size = look.words;
}

/// The display's buttons and panels that a card would lie on; a backdrop, which leaves no place clear of it, takes
/// none.
std::vector<ClearPlace::Box> DisplayUnder(Object& card) {
    std::vector<ClearPlace::Box> display = ClearPlace::TakenByTheDisplay(card);
    std::erase_if(display, ClearPlace::FillsTheScreen);
    return display;
}

/// Whether a card lies on the display rather than against it: the card rests against the minimap, within the margin
/// of its square, which its round leaves open.
bool OnTheDisplay(const ClearPlace::Box& card, const std::vector<ClearPlace::Box>& display) {
    constexpr float Against = 8;
    return ClearPlace::Meets(card, display, -Against);
}

/// Where its look puts it, a card that would hide a name shown in the world, its wearer or the player, as a
/// townsperson well to the player's right may stand there, that would lie on a window open over the picture, or on a
/// button or panel of the display, moves to the nearest place that hides none of them. It is drawn over a backdrop.
void KeepClear(Object& card) {
    // In pixels: past its own margin, inside which it hides a name.
    constexpr float Gap = 12;
    std::vector<ClearPlace::Box> display = DisplayUnder(card);
    // Nor on whoever wears the name, under it.
    std::vector<ClearPlace::Box> kept = ClearPlace::TakenInTheWorld();
    for (const auto& boxes : {ClearPlace::WearersOfTheNames(), ClearPlace::OpenWindows()})
        std::ranges::copy(boxes, std::back_inserter(kept));
    const ClearPlace::Box shown = ClearPlace::PixelsOf(card);
    if (!ClearPlace::Meets(shown, kept, Gap) && !OnTheDisplay(shown, display))
        return;
    std::ranges::copy(kept, std::back_inserter(display));
    ClearPlace::MoveNearest(card, display, Gap);
}

Ref<NormalItemUIDisplayer> TakeTile(Ref<Object> parent) {
    return ObjectPoolManager::Instance()->GetUIItem(PoolKeys::normalDisplayItem, parent)->NormalItem;
}

void Start(ParticleSystem& effect) {
    effect.SetActive(true);
    effect.Play();
}

}  // namespace

void PopupBehavior::OnCreate() {
    OnEnd.Add(this, [] { PopUP_Manager::Instance()->OnEndDisplayFullLevelUpProficiencyDetail(); });
}

void PopupBehavior::Close() {
    OnEnd.Raise();
    SetActive(false);
}

void PopUP_Manager::OnCreate() {
    Singleton::OnCreate();
    UI = UI_Manager::Instance()->PopUp_PopUp;
    UI->BlackDrop_BTN->Clicked.Add(this, &PopUP_Manager::OnClickBackdrop);
    UI->PopUp_Confirm_BTN->Clicked.Add(this, &PopUP_Manager::ConfirmBTN);
    UI->PopUp_Cancel_BTN->Clicked.Add(this, &PopUP_Manager::CancelBTN);
    UI->PopUp_amount_Inputfield->EditEnded.Add(this, &PopUP_Manager::OnEndEditQty);
    UI->PopUp_amount_IncreaseBTN->Clicked.Add(this, &PopUP_Manager::OnClickIncrease);
    UI->PopUp_amount_DecreaseBTN->Clicked.Add(this, &PopUP_Manager::OnClickDecrease);
    UI->PopUp_amount_MinBTN->Clicked.Add(this, &PopUP_Manager::OnClickMin);
    UI->PopUp_amount_MaxBTN->Clicked.Add(this, &PopUP_Manager::OnClickMax);
    UI->Recive_Confirm_BTN->Clicked.Add(this, &PopUP_Manager::ConfirmReceived);
    UI->ConfirmButton->Clicked.Add(this, &PopUP_Manager::CloseFullLevelUpDescriptionDisplay);
    UI->BgButton->Clicked.Add(this, &PopUP_Manager::CloseFullLevelUpDescriptionDisplay);
}

void PopUP_Manager::OnStart() {
    const TemplatePtr row = ProficiencyManager::Instance()->statusTextTemplate;
    while (statusTextQueue.size() < StatRowCount)
        statusTextQueue.push_back(
            Instantiate<ProficiencyTextContents>(row, {.parent = UI->Full_Panel_Contents, .activate = false}));
}

// The backdrop, which the confirmations, the receive panel and the crafting panel share

void PopUP_Manager::ActivePopUp() {
    UI->PopUp_Main_Panel->SetActive(true);
    UI->BlackDrop_BTN->SetActive(true);
}

// The root stays active, for the toast and the level-up pop-up lie under it too.
void PopUP_Manager::ClosePopUp() {
    UI->BlackDrop_BTN->SetActive(UI->PopUp_Content->IsActiveSelf() || UI->Recive_Panel->IsActiveSelf() ||
                                 UI->Craft_Particle_Panel->IsActiveSelf());
}

void PopUP_Manager::OnClickBackdrop() {
    if (UI->Recive_Panel->IsActiveSelf())
        OnClickConfirmRecive();
    else if (!UI->Craft_Particle_Panel->IsActiveSelf())
        CancelBTN();
    else if (const Action skip = std::exchange(skipCraftAction, {}))
        skip();
}

// The toast

void PopUP_Manager::OpenWarning(const std::string& text) {
    if (!UI || UI->Warning_Text->text == text)
        return;
    WarningCD.Stop();
    ResetWarning();
    WarningCD = ShowWarning(text);
}

Routine PopUP_Manager::ShowWarning(std::string text) {
    UI->PopUp_Main_Panel->SetActive(true);
    UI->Warning_Content->SetActive(true);
    UI->Warning_Text->text = std::move(text);
    MoveYTo(UI->Warning_Content->GetObject(), ToastShown, 0.2f);
    PlayUISound(UIEnums::HUD::UI_Warning_PopUp);
    co_await Delay(2);
    FadeTo(UI->Warning_Content, 0, 1).OnComplete(this, [this] { ResetWarning(); });
}

void PopUP_Manager::ResetWarning() {
    Object& toast = UI->Warning_Content->GetObject();
    KillTweens(toast);
    toast.SetLocalPosition({0, ToastHidden, 0});
    toast.SetActive(false);
    UI->Warning_Content->alpha = 1;
    UI->Warning_Text->text.clear();
}

// Confirmations

void PopUP_Manager::OpenConfirmation(const std::string& header, Action confirm) {
    ResetGlobalPopUpComponents();
    confirmAction = std::move(confirm);
    UI->PopUp_HeaderTxt->text = header;
    UI->PopUp_Content->SetActive(true);
    ActivePopUp();
}

void PopUP_Manager::OpenMessagePopUp(const std::string& text, const std::string& header, Action confirm) {
    PlayUISound(UIEnums::HUD::UI_Warning_PopUp);
    OpenConfirmation(header, std::move(confirm));
    UI->PopUp_Message_text->text = text;
    UI->PopUp_Message_text->SetActive(true);
}

void PopUP_Manager::OpenItemContainersPopUp(const std::vector<Ref<ItemUIDisplayer>>& tiles, const std::string& header,
                                            const std::string& text, Action confirm) {
    OpenConfirmation(header, std::move(confirm));
    for (const Ref<ItemUIDisplayer>& source : tiles) {
        const auto tile = TakeTile(UI->Popup_container);
        tile->CloneDisplayWithQuantities(*source);
        current_displayers.emplace_back(tile);
    }
    UI->Popup_container_contentTxt->text = text;
    UI->Popup_container_contents->SetActive(true);
}

void PopUP_Manager::OpenItemDetailPopUp(const BaseItem& item, const std::string& header, Action confirm,
                                        bool withQuantity) {
    OpenConfirmation(header, std::move(confirm));
    const auto tile = TakeTile(UI->Popup_ItemDatail_containers);
    tile->CloneDisplayItem(*item.ItemDisplay);
    tile->ItemQty->SetActive(false);
    tile->GetObject().SetLocalScale(Vec3(1.3f));
    current_displayers.emplace_back(tile);

    maxQty = item.Qty();
    UI->Popup_ItemDatail_ItemName->text = item.ItemData->itemName;
    UI->PopUp_amount_contents->SetActive(withQuantity);
    UI->Popup_ItemDatail_contents->SetActive(true);
}

void PopUP_Manager::ConfirmBTN() {
    PlayUISound(UI_Confirm);
    const int confirmed = confirmationCount;
    if (const Action action = std::exchange(confirmAction, {}))
        Guarded("a confirmed action", action);
    // Unless the action has opened the next one.
    if (confirmationCount == confirmed)
        ResetGlobalPopUpComponents();
}

void PopUP_Manager::CancelBTN() {
    PlayUISound(UI_Cancel);
    ResetGlobalPopUpComponents();
}

void PopUP_Manager::ResetGlobalPopUpComponents() {
    ++confirmationCount;
    confirmAction = {};
    for (const Ref<ItemUIDisplayer>& tile : std::exchange(current_displayers, {}))
        ObjectPoolManager::Instance()->ReturnUIObjectToPool(PoolKeys::normalDisplayItem, tile->GetObject());
    for (const Ref<Object>& section :
         {UI->PopUp_Content, UI->Popup_container_contents, UI->Popup_ItemDatail_contents, UI->PopUp_amount_contents})
        section->SetActive(false);
    UI->PopUp_Message_text->SetActive(false);
    maxQty = 0;
    SetCurrentQty(1);
    ClosePopUp();
}

// The quantity picker

void PopUP_Manager::SetCurrentQty(int value) {
    qty = value;
    UI->PopUp_amount_Inputfield->SetText(std::to_string(qty));
}

void PopUP_Manager::OnClickIncrease() {
    SetCurrentQty(qty < maxQty ? qty + 1 : qty);
    PlayUISound(UI_Increase_Button);
}

void PopUP_Manager::OnClickDecrease() {
    SetCurrentQty(std::max(1, qty - 1));
    PlayUISound(UI_Deselect_Button);
}

void PopUP_Manager::OnClickMax() {
    SetCurrentQty(maxQty);
    PlayUISound(UI_Select);
}

void PopUP_Manager::OnClickMin() {
    SetCurrentQty(1);
    PlayUISound(UI_Select);
}

void PopUP_Manager::OnEndEditQty(const std::string& text) {
    SetCurrentQty(std::max(1, std::min(ParseNumber<int>(text).value_or(qty), maxQty)));
}

// What was received

void PopUP_Manager::OpenReceivePanel(const ItemStruct& item, bool complete, Action confirm) {
    const ItemModel model = TavrinsDataBase::Instance()->GetItemDatabyitemID(item.itemId);
    const std::string name = model ? model->itemName : std::string(item.itemId);
    ShowReceived(item.itemId, fmt::format("{} X {}", name, item.qty), complete, std::move(confirm));
}

void PopUP_Manager::OpenReceiveCoinpanel(int coins) {
    ShowReceived("Coin", fmt::format("Coin X {}", coins), true, {});
}

void PopUP_Manager::OpenCompleteRefineItem(const std::string& itemId, const std::string& text, bool complete) {
    ShowReceived(itemId, text, complete, {});
}

void PopUP_Manager::ShowReceived(const std::string& itemId, std::string text, bool complete, Action confirm) {
    const TavrinsDataBase& data = *TavrinsDataBase::Instance();
    const ItemModel model = data.GetItemDatabyitemID(itemId);
    UI->Recive_BG_Item_IMG->picture = data.GetItemBGByRarity(model ? model->rarity : Rarity::Common);
    UI->Recive_Item_IMG->picture = data.GetItemImageByID(itemId);
    UI->Recive_Item_Name_Text->text = std::move(text);
    receiveAction = std::move(confirm);

    HideReceiveEffects();
    UI->Craft_Particle_Panel->SetActive(false);
    UI->Recive_Panel->SetActive(true);
    ActivePopUp();
    if (!complete) {
        PlayUISound(UIEnums::Cooking::UI_Cooking_fail);
    } else if (UI_Manager::Instance()->Shop_PopUp->Shop_UI->IsActive()) {
        Start(*UI->Particle_Recive_Normal);
    } else {
        Start(*UI->Particle_Recive_Loop);
        PlayUISound(UIEnums::Blacksmith::UI_Enchanting_End);
    }
}

void PopUP_Manager::ConfirmReceived() {
    if (const Action action = std::exchange(receiveAction, {}))
        action();
    else
        OnClickConfirmRecive();
}

void PopUP_Manager::OnClickConfirmRecive() {
    HideReceiveEffects();
    UI->Recive_Panel->SetActive(false);
    ClosePopUp();
    PlayUISound(UI_Confirm);
}

bool PopUP_Manager::ShowsReceived() const {
    return UI->Recive_Panel->IsActiveSelf();
}

void PopUP_Manager::HideReceiveEffects() {
    UI->Particle_Recive_Normal->SetActive(false);
    UI->Particle_Recive_Loop->SetActive(false);
}

void PopUP_Manager::SetCraftPanel(Action skip) {
    skipCraftAction = std::move(skip);
    UI->Craft_Particle_Panel->SetActive(true);
    ActivePopUp();
    Start(*UI->Particle_Carft);
    PlayUISound(UIEnums::Blacksmith::UI_Enchanting_Start);
}

void PopUP_Manager::EndCraftPanel() {
    skipCraftAction = {};
    UI->Craft_Particle_Panel->SetActive(false);
    ClosePopUp();
}

int PopUP_Manager::Order() const {
    return OrderOf(*UI->Craft_Particle_Panel);
}

// Levelling up

void PopUP_Manager::DisplayLevelUpPopUp(int level) {
    ShowLevelUp("LevelUp", std::to_string(level), "Character Level up");
    Look(*UI, CharacterLevel);
    KeepClear(*UI->LevelUp_Popup->GetObject().FindDescendant("Card"));
    UI->LevelUp_Prof_contents->SetActive(false);
    HudView().TRH_menu_Notice->SetActive(true);
    HudView().StatusHud_Notice->SetActive(true);
    PlayUISound(UIEnums::HUD::UI_Level_Up);
}

void PopUP_Manager::KeepLevelUpClear() {
    if (UI->LevelUp_Popup->GetObject().IsActive() && !UI->LevelUp_Prof_contents->IsActiveSelf())
        KeepClear(*UI->LevelUp_Popup->GetObject().FindDescendant("Card"));
}

void PopUP_Manager::LateUpdate() {
    // The display comes back under a card placed while a talk or the map hid it, as the minimap does.
    if (!UI->LevelUp_Popup->GetObject().IsActive() || UI->LevelUp_Prof_contents->IsActiveSelf())
        return;
    Object& card = *UI->LevelUp_Popup->GetObject().FindDescendant("Card");
    if (OnTheDisplay(ClearPlace::PixelsOf(card), DisplayUnder(card)))
        KeepClear(card);
}

void PopUP_Manager::DisplayProfNormalNodeUpgrade(int level, int tier, Proficiency proficiency, const StatRows& rows) {
    ShowLevelUp("FullProf", std::to_string(level), fmt::format("{} Tier {} Level up", EnumName(proficiency), tier));
    Look(*UI, ProficiencyLevel);
    ShowProficiency(proficiency, rows);
    Cooldown = true;
}

void PopUP_Manager::DisplayProfSpecailNodeUpgrade(const std::string& nodeId, Proficiency proficiency,
                                                  const StatRows& rows) {
    const auto skill = TavrinsDataBase::Instance()->GetSkillDatabySkillID(nodeId);
    const std::string name = skill ? std::string(skill->skillName) : nodeId;
    ShowLevelUp("FullProf", "", fmt::format("Proficiency {} {} Obtained", EnumName(proficiency), name));
    Look(*UI, ProficiencyLevel);
    ShowProficiency(proficiency, rows);
}

void PopUP_Manager::ShowLevelUp(const char* trigger, std::string number, std::string text) {
    // The one before may still be showing, with its rows.
    OnEndDisplayFullLevelUpProficiencyDetail();
    UI->Level_number_text->text = std::move(number);
    UI->Level_contents_text->text = std::move(text);
    UI->PopUp_Main_Panel->SetActive(true);
    UI->LevelUp_Popup->SetActive(true);
    UI->LevelUp_Popup->anim->SetTrigger(trigger);
}

void PopUP_Manager::ShowProficiency(Proficiency proficiency, const StatRows& rows) {
    for (const Ref<ProficiencyTextContents>& source : rows) {
        if (statusTextQueue.empty())
            break;
        const Ref<ProficiencyTextContents> row = currentActiveStatusText.emplace_back(statusTextQueue.front());
        statusTextQueue.pop_front();
        row->GetObject().SetSiblingIndex(UI->Full_Panel_Contents->ChildCount());
        row->CopyTextContents(*source);
    }
    UI->LevelUp_ProfName_text->text = fmt::format("Proficiency {}", EnumName(proficiency));
    UI->LevelUp_ProfIcon_image->picture = GetProfIconSprite(proficiency);
    UI->LevelUp_Prof_contents->SetActive(true);
    PlayUISound(UIEnums::Proficiency::UI_Proficiency);
}

void PopUP_Manager::OnEndDisplayFullLevelUpProficiencyDetail() {
    for (const Ref<ProficiencyTextContents>& row : std::exchange(currentActiveStatusText, {})) {
        row->SetActive(false);
        statusTextQueue.push_back(row);
    }
    Cooldown = false;
}

void PopUP_Manager::CloseFullLevelUpDescriptionDisplay() {
    UI->LevelUp_Popup->Close();
}

TexturePtr PopUP_Manager::GetProfIconSprite(Proficiency proficiency) const {
    using enum Proficiency;
    const std::map<Proficiency, TexturePtr> icons{{Sword, iconProf_Sword},       {Axe, iconProf_Axe},
                                                  {Lance, iconProf_Lance},       {Crafting, iconProf_Crafting},
                                                  {Purchase, iconProf_Purchase}, {Mining, iconProf_Mining},
                                                  {Cutting, iconProf_Cutting},   {Hunting, iconProf_Hunting}};
    return icons.contains(proficiency) ? icons.at(proficiency) : nullptr;
}
