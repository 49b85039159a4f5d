// The notices of accepted and completed quests, the tutorial pop-ups, and the pointer that guides a new player.

#include <algorithm>
#include <iterator>
#include <optional>

#include "engine/base/Preferences.h"
#include "engine/render/Screen.h"
#include "engine/widgets/Interface.h"
#include "engine/widgets/Layouts.h"
#include "engine/widgets/PointerEvents.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/core/WidgetTree.h"
#include "game/combat/client/PlayerTavrinStateMachine.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/core/client/ObjectPoolManager.h"
#include "game/core/client/PopUP_Manager.h"
#include "game/items/CharacterChest.h"
#include "game/items/client/BaseItem.h"
#include "game/items/client/UI_Inventory_PopUp.h"
#include "game/player/PlayerComponents.h"
#include "game/player/client/input/PlayerInputManager.h"
#include "game/quests/CharacterQuest.h"
#include "game/quests/Tutorial.h"
#include "game/quests/client/Cutscene_Manager.h"
#include "game/quests/client/PopupTutorialScriptable.h"
#include "game/quests/client/QuestManager.h"
#include "game/quests/client/dialogue/DialogueManager.h"
#include "game/quests/client/dialogue/UI_Dialogue_PopUp.h"
#include "game/quests/client/interaction/UIInteractButton.h"
#include "game/social/client/PartyMainUI.h"
#include "game/social/client/PartyMemberUI.h"
#include "game/trade/client/blacksmith/UI_BlackSmith_PopUp.h"
#include "game/trade/client/shop/UI_Shop_PopUp.h"
#include "game/ui/client/ClearPlace.h"
#include "game/ui/client/HUD_Managers.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "game/ui/client/UI_Game_PlayerHUD.h"
#include "game/ui/client/UI_Manager.h"
#include "game/ui/client/effects/WorldVisualManager.h"
#include "game/ui/sound/UISound.h"

namespace {

constexpr float NoticeSeconds = 3;
/// How far below the screen's top a notice stands. A quest taken is announced just under the buttons at the top, clear
/// of the buttons for what is near, which the talk that gave it leaves on offer; a quest done under the middle while
/// the display is hidden, and else low at the left (`PlaceNotice`).
constexpr float TakenFromTop = 130, DoneFromTop = 505;
/// A quest taken is announced by its title, large; a quest done, beside the display, by a line over its rewards.
constexpr float TakenTitleSize = 48, DoneTitleSize = 34;
/// What the notice of a quest done keeps off the display's parts about it, in the display's units.
constexpr float DoneGap = 8;

/// These two windows look after the heads-up display and the input themselves.
bool IsTrading() {
    const UI_Manager& views = *UI_Manager::Instance();
    return (views.BlackSmith_PopUp && views.BlackSmith_PopUp->BlackSmithPanel->IsActive()) ||
           (views.Shop_PopUp && views.Shop_PopUp->Shop_UI->IsActive());
}

Ref<Object> FirstPlainEquipment(const UI_Inventory_PopUp& bag) {
    for (const auto& tile : bag.itemContainers->GetComponentsInChildren<BaseItem>())
        if (tile->ItemIdentifier->itemModelID.starts_with("WB") || tile->ItemIdentifier->itemModelID.starts_with("EB"))
            return tile->GetObject();
    return nullptr;
}

/// A way for the pointer to stand about a control: the side it hangs from, how it is turned to point back, and
/// whether it is mirrored, so that the hand, which leans to one side of its ring, leans to the other.
struct Stand {
    Anchor side;
    float turn = 0;
    float flip = 1;
    float mirror = 1;
};

/// Below the control, above it upside down, to its left or right pointing across, and last on the control itself,
/// hanging from its middle; each as drawn and then mirrored.
constexpr Stand Stands[] = {{Anchor::Bottom},          {Anchor::Bottom, 0, 1, -1}, {Anchor::Top, 0, -1},
                            {Anchor::Top, 0, -1, -1},  {Anchor::Left, -90},        {Anchor::Left, -90, 1, -1},
                            {Anchor::Right, 90},       {Anchor::Right, 90, 1, -1}, {Anchor::Center},
                            {Anchor::Center, 0, 1, -1}};

struct Box {
    Vec2 min{std::numeric_limits<float>::max()}, max{std::numeric_limits<float>::lowest()};
    void Take(const Box& other) { *this = {glm::min(min, other.min), glm::max(max, other.max)}; }
    bool Meets(const Box& other, float gap) const {
        return glm::all(glm::lessThan(min - gap, other.max)) && glm::all(glm::lessThan(other.min, max + gap));
    }
};

/// The pixels that a widget takes, lower left and upper right.
std::pair<Vec2, Vec2> PixelsOf(const Appearance& look) {
    const Vec2 a = look.ToScreen(-look.size / 2.0f), b = look.ToScreen(look.size / 2.0f);
    return {glm::min(a, b), glm::max(a, b)};
}

/// The pixels that the pointer's ring and hand take.
Box PixelsOf(Object& pointer) {
    Box box;
    for (const Ref<Object>& part : pointer.Children()) {
        const Appearance look = WidgetTree::AppearanceOf(*part);
        for (const Vec2& corner : {Vec2(-1, -1), Vec2(-1, 1), Vec2(1, -1), Vec2(1, 1)}) {
            const Vec2 pixel = look.ToScreen(corner * look.size / 2.0f);
            box.Take({pixel, pixel});
        }
    }
    return box;
}

/// The pointer stands where it is whole on the screen, hides none of the control's words and keeps a little way off
/// every other button and the experience bar, trying the ways in turn. Where none is free, it hangs below the control,
/// or above it where the screen's bottom edge would cut it off.
void PointFromBeside(Object& pointer) {
    Widget& widget = WidgetOf(pointer);
    Object& control = *pointer.Parent();
    const auto standAs = [&](const Stand& stand) {
        widget.anchor = stand.side;
        pointer.SetLocalRotation(glm::angleAxis(glm::radians(stand.turn), Vec3(0, 0, 1)));
        pointer.SetLocalScale({stand.mirror, stand.flip, 1});
    };
    std::vector<Box> words, buttons;
    for (const Interface::Visible& shown : Service<Interface>().VisibleWidgets()) {
        if (shown.object->IsWithin(pointer))
            continue;
        if (shown.object->IsWithin(control)) {
            if (!shown.text.empty())
                words.push_back({shown.min, shown.max});
        } else if (shown.object->GetComponent<Pressable>() && !control.IsWithin(*shown.object)) {
            buttons.push_back({shown.min, shown.max});
        }
    }
    // The experience along the bottom edge is no button, but in a fight it is read at a glance, under the attack.
    if (const Ref<UI_Game_PlayerHUD> bars = UI_Manager::Instance()->PlayerHUD;
        bars && bars->Exp_Bar_Hud && bars->Exp_Bar_Hud->IsActiveAndEnabled()) {
        const auto [low, high] = PixelsOf(WidgetTree::AppearanceOf(bars->Exp_Bar_Hud->GetObject()));
        buttons.push_back({low, high});
    }
    const Vec2 screen(Service<Screen>().Size());
    const float gap = screen.y / 30;
    const auto whole = [&] {
        const Box box = PixelsOf(pointer);
        return glm::all(glm::greaterThanEqual(box.min, Vec2(0))) && glm::all(glm::lessThanEqual(box.max, screen));
    };
    const auto free = [&] {
        const Box box = PixelsOf(pointer);
        return whole() && std::ranges::none_of(words, [&](const Box& other) { return box.Meets(other, 0); }) &&
               std::ranges::none_of(buttons, [&](const Box& other) { return box.Meets(other, gap); });
    };
    for (const Stand& stand : Stands) {
        standAs(stand);
        if (free())
            return;
    }
    standAs(Stands[0]);
    if (!whole())
        standAs(Stands[2]);
}

}  // namespace

void QuestManager::AddQuestPopUP(const std::string& questID, bool accepted) {
    const QuestPtr quest = PlayerQuest()->GetQuestPlayer(questID);
    if (!quest)
        return;
    listQuestPopUPDatas.push_back(
        {questID, quest->title(), quest->storyType(), accepted, quest->questData->questReward});
    if (!is_DisplayQuestPopup)
        DisplayQuestPopUP();
}

bool QuestManager::IsSomethingRead() const {
    return UI()->popupTutorial->IsActive() || DialogueManager::Instance()->IsOpen() ||
           Cutscene_Manager::Instance()->IsShowing();
}

Routine QuestManager::DisplayQuestPopUP() {
    is_DisplayQuestPopup = true;
    while (IsSomethingRead())
        co_await Delay(1);

    for (; !listQuestPopUPDatas.empty(); listQuestPopUPDatas.pop_front()) {
        ShowNotice(listQuestPopUPDatas.front());
        // Placed again in every frame, as the display that it stands on may be hidden or shown meanwhile.
        for (const double until = Time().now + NoticeSeconds; Time().now < until;) {
            PlaceNotice(listQuestPopUPDatas.front().isAccecpt);
            co_await NextFrame();
        }
        UI()->questDisplay->SetActive(false);
        ReturnQuestReward(UI()->questRewardContent);
    }
    is_DisplayQuestPopup = false;
    HideUnusedRoot();
}

void QuestManager::ShowNotice(const QuestPopUPData& notice) {
    UI_Quest_PopUp& ui = *UI();
    ui.quest_UI->SetActive(true);
    ui.questDisplay->SetActive(true);
    ui.questStoryText->SetActive(notice.isAccecpt);
    ui.questStoryImage->SetActive(notice.isAccecpt);
    if (notice.isAccecpt) {
        const QuestUIData* look = GetQuestUI(notice.storyType);
        ui.questStoryText->text = GetStoryName(notice.storyType);
        ui.questStoryImage->picture = look ? look->minimap : nullptr;
        ui.questText->text = notice.title;
        ui.questText->size = TakenTitleSize;
        PlayUISound(UIEnums::Quest::UI_Quest_PopUp);
    } else {
        ui.questText->text = "Quest Complete";
        ui.questText->size = DoneTitleSize;
        InstantiateItemReawrd(notice.questRewardData, ui.questRewardContent);
        PlayUISound(UIEnums::Quest::UI_Quest_Complete_PopUp);
    }
    const auto rewards = ui.questRewardContent->ChildCount();
    ui.questRewardImage->SetActive(rewards > 0);
    // Two to a row, and a lone one in the middle.
    ui.questRewardContent->GetComponent<Grid>()->columns = rewards < 2 ? 1 : 2;
    PlaceNotice(notice.isAccecpt);
}

void QuestManager::PlaceNotice(bool accepted) {
    Object& card = *UI()->questDisplay->Find("Card");
    card.SetLocalPosition(Vec3(0));
    // A quest handed in is announced beside the display rather than over it: clear of the pinned quests as many as
    // their box holds, the party's rows, the hints, every button and panel, the player, the names shown and those
    // who wear them, the one it was handed in to among them, nearest to low at the left, between the stick and the
    // player. The buttons for what is near, which the talk that took it leaves on offer, keep their place at the
    // right, and the new level that it often brings has its own, which keeps clear of it in turn.
    const Ref<Object> stick = HudView().HUD->GetObject().FindDescendant("Stick");
    const Ref<ScrollView> quests = UI()->questBoxScrollView;
    const bool beside = !accepted && HudView().HUD->GetObject().IsActive() && stick && stick->IsActive() &&
                        quests->GetObject().IsActive();
    WidgetOf(card).margin.top = accepted ? TakenFromTop : beside ? 0 : DoneFromTop;
    if (accepted)
        KeepOffTheOpenMenu(card);
    if (!beside)
        return;
    const Appearance look = WidgetTree::AppearanceOf(card);
    const Appearance box = WidgetTree::AppearanceOf(quests->GetObject());
    // Screen pixels a unit of the card's and of the box's, across and downwards.
    const Vec2 across = look.ToScreen(Vec2(1, 0)) - look.ToScreen(Vec2(0));
    const Vec2 down = look.ToScreen(Vec2(0, -1)) - look.ToScreen(Vec2(0));
    const Vec2 boxDown = box.ToScreen(Vec2(0, -1)) - box.ToScreen(Vec2(0));
    // The lowest that the pinned quests reach, once their box has grown to its greatest height.
    const Vec2 boxTop = box.ToScreen(Vec2(0, box.size.y / 2));
    const Vec2 questsFoot = boxTop + boxDown * WidgetOf(quests->GetObject()).maxSize.y;
    const auto [resting, restingTop] = PixelsOf(look);
    const float stickRight = PixelsOf(WidgetTree::AppearanceOf(*stick)).second.x;
    const float gap = DoneGap * glm::length(across);
    const Vec2 size = restingTop - resting;
    // Where it stood before the display grew: right of the stick, its top under the pinned quests' foot.
    const Vec2 wanted(stickRight + gap, questsFoot.y - gap - size.y);
    std::vector<ClearPlace::Box> taken = ClearPlace::TakenOnTheScreen(card);
    const auto [pinnedLow, pinnedHigh] = PixelsOf(box);
    taken.push_back({{pinnedLow.x, std::min(pinnedLow.y, questsFoot.y)}, pinnedHigh});
    for (const Ref<PartyMemberUI>& row : PartyMainUI::Instance()->partyMemberList)
        if (row->GetObject().IsActive())
            taken.push_back(ClearPlace::PixelsOf(row->GetObject()));
    if (UI()->tutorialMovement->IsActive())
        taken.push_back(ClearPlace::PixelsOf(*UI()->tutorialMovement));
    std::ranges::copy(ClearPlace::WearersOfTheNames(), std::back_inserter(taken));
    // Nor, where there is room elsewhere, where the banner of the new level that a quest often brings comes, in the
    // same moment or just after.
    std::optional<Vec2> nearest;
    if (const Ref<UI_Game_PlayerHUD> bars = UI_Manager::Instance()->PlayerHUD; bars && bars->Level_Popup_UI) {
        std::vector<ClearPlace::Box> withBanner = taken;
        withBanner.push_back(ClearPlace::PixelsOf(bars->Level_Popup_UI->GetObject()));
        nearest = ClearPlace::Nearest(size, wanted, withBanner, gap);
    }
    if (!nearest)
        nearest = ClearPlace::Nearest(size, wanted, taken, gap);
    const Vec2 move = nearest.value_or(wanted) - resting;
    card.SetLocalPosition({move.x / across.x, -glm::dot(Vec2(0, move.y), down) / glm::dot(down, down), 0});
}

// The menu drops from the top right over where a quest taken is announced, and a player who opens it, or has it open as
// the quest comes, is reading it: the notice stands beside it, clear of its entries, of the rest of the display and of
// the first lesson, for as long as it is open, and goes back once it closes.
void QuestManager::KeepOffTheOpenMenu(Object& card) {
    const UI_GameHUD_Popup& hud = HudView();
    Object& menu = hud.HUD_Menu->GetObject();
    if (!menu.IsActive())
        return;
    const Appearance look = WidgetTree::AppearanceOf(card);
    const float gap = DoneGap * glm::length(look.ToScreen(Vec2(1, 0)) - look.ToScreen(Vec2(0)));
    const ClearPlace::Box open = ClearPlace::PixelsOf(menu);
    if (!ClearPlace::Meets(ClearPlace::PixelsOf(card), {open}, gap))
        return;
    std::vector<ClearPlace::Box> taken = ClearPlace::TakenByTheDisplay(card);
    taken.push_back(open);
    if (const Ref<Object> lesson = UI_Manager::Instance()->Quest_PopUp->tutorialMovement; lesson->IsActive())
        taken.push_back(ClearPlace::PixelsOf(*lesson));
    ClearPlace::MoveNearest(card, taken, gap);
}

void QuestManager::HideUnusedRoot() {
    const UI_Quest_PopUp& ui = *UI();
    ui.quest_UI->SetActive(ui.questWindowPanel->IsActiveSelf() || ui.questDisplay->IsActiveSelf() ||
                           ui.popupTutorial->IsActiveSelf());
}

void QuestManager::SetPopupTutorials(const std::string& questID, int stage) {
    if (!popupTutorialScriptable)
        return;
    for (const PopupTutorial& popup : popupTutorialScriptable->popupTutorial)
        if (popup.questTriggerID == fmt::format("{}:{}", questID, stage))
            OpenPopupTutorial(popup);
}

void QuestManager::DisplayPopupByID(const std::string& popUpID) {
    // Until the world has been entered there is nothing to show, so the one showing is not used up.
    Preferences& seen = Service<Preferences>();
    if (!popupTutorialScriptable || seen.GetInt(popUpID) != 0)
        return;
    seen.SetInt(popUpID, 1);
    for (const PopupTutorial& popup : popupTutorialScriptable->popupTutorial)
        if (CharacterQuest::GetFrontID(popup.questTriggerID) == popUpID)
            OpenPopupTutorial(popup);
}

void QuestManager::OpenPopupTutorial(const PopupTutorial& popup) {
    if (popup.popupDetail.empty())
        return;
    popupNumber = 0;
    popupTutorialCurrent = &popup;
    DialogueManager::Instance()->UI()->dialogue_UI->SetActive(false);
    UI()->popupTutorialTitleText->text = popup.popupTitle;
    SetPopupTutorialDetail();
    DisplayPopupTutorial(true);
}

void QuestManager::SetPopupTutorialDetail() {
    if (popupNumber >= popupTutorialCurrent->popupDetail.size())
        return DisplayPopupTutorial(false);
    const PopupDetail& page = popupTutorialCurrent->popupDetail[popupNumber];
    UI()->popupTutorialImage->picture = page.popupSprite;
    UI()->popupTutorialDetailText->text = page.detail;
}

void QuestManager::PopupTutorialNext() {
    ++popupNumber;
    SetPopupTutorialDetail();
}

void QuestManager::DisplayPopupTutorial(bool show) {
    if (!IsTrading()) {
        HudView().HUD->SetActive(!show);
        DisplayQuestNavigation(!show);
        if (show)
            LocalPlayer()->PlayerInputManager->SetMovementInputDisable();
        else
            LocalPlayer()->PlayerInputManager->SetPlayerInputEnable();
    }
    UI()->popupTutorial->SetActive(show);
    HideUnusedRoot();
    WorldVisualManager::Instance()->SetBlur(show);
    // A new level, which opens one, is announced just before it.
    if (show)
        PopUP_Manager::Instance()->KeepLevelUpClear();
}

void QuestManager::UpdateUIQuestTutorial(int stage) {
    UI_Quest_PopUp& ui = *UI();
    guidance.Stop();
    PlacePointer(nullptr);
    switch (stage) {
    case Tutorial::Walk:
        ui.playerHUD->SetActive(false);
        ui.potionHUDGO->SetActive(false);
        ui.tutorialMovement->SetActive(true);
        break;
    case Tutorial::Greet:
        ui.tutorialMovement->SetActive(false);
        break;
    case Tutorial::OpenChest:
    case Tutorial::TakeWeapon:
        guidance = DisplayTutorialChest(stage);
        break;
    case Tutorial::Equip:
        guidance = DisplayTutorialEquipItem();
        break;
    case Tutorial::Fight:
        ui.playerHUD->SetActive(true);
        ui.potionHUDGO->SetActive(true);
        guidance = DisplayTutorialAttack();
        break;
    default:  // The other stages show no lesson.
        break;
    }
}

// The panel also offers whatever else is near, such as a talk with Wren, and its buttons come and go as the player
// walks; so the pointer follows the chest's own button, and is not shown while there is none.
Routine QuestManager::DisplayTutorialChest(int stage) {
    const Ref<CharacterChest> chest = LocalPlayer()->CharacterChest;
    const auto wanted = [chest, stage]() -> Ref<Object> {
        if (!chest)
            return nullptr;
        Ref<UIInteractButton> button = chest->interactChestButton;
        if (stage == Tutorial::TakeWeapon) {
            const auto& picks = chest->uIChestInteractButtons;
            const auto shown =
                std::ranges::find_if(picks, [](const auto& pick) { return pick && pick->GetObject().IsActive(); });
            button = shown == picks.end() ? nullptr : *shown;
        }
        return button && button->GetObject().IsActive() ? Ref(button->GetObject()) : nullptr;
    };
    const auto pointedAt = [this] { return cursorPointGO ? cursorPointGO->Parent() : nullptr; };
    for (;;) {
        PlacePointer(wanted());
        co_await Until([&] { return wanted() != pointedAt(); });
    }
}

// The hand asks for the attack button to be pressed. The first strike answers it, by the button with the cursor that
// Alt frees or by the held mouse's own button, and the hand goes with it.
Routine QuestManager::DisplayTutorialAttack() {
    const Ref<Object> attack = UI()->attackTransform;
    // The step often comes while a talk hides the display.
    co_await Until([attack] { return attack->IsActive() && WidgetTree::AppearanceOf(*attack).alpha > 0; });
    PlacePointer(attack);
    const Ref<PlayerTavrinStateMachine> fighter = LocalPlayer()->TavrinStateMachine;
    co_await Until([fighter] { return !fighter || fighter->onFireInput; });
    PlacePointer(nullptr);
}

bool QuestManager::PointsAtTheAttack() const {
    return cursorPointGO && cursorPointGO->Parent() == UI()->attackTransform;
}

Routine QuestManager::DisplayTutorialEquipItem() {
    const Ref<UI_Inventory_PopUp> bag = UI_Manager::Instance()->Inventory_PopUp;
    PlacePointer(HudView().TRH_inventoryButton->GetObject());
    co_await Until([bag] { return bag->UI_inventory_panel->GetObject().IsActive(); });
    if (const Ref<Object> weapon = FirstPlainEquipment(*bag))
        PlacePointer(weapon);
    co_await Until([bag] { return bag->DesPanel->GetObject().IsActive(); });
    PlacePointer(bag->equipButton->GetObject());
    co_await Until([bag] { return !bag->DesPanel->GetObject().IsActive(); });
    PlacePointer(nullptr);
}

void QuestManager::PlacePointer(Ref<Object> parent) {
    const Ref<ObjectPoolManager> pool = ObjectPoolManager::Instance();
    if (cursorPointGO)
        pool->ReturnUIObjectToPool(PoolKeys::cursorPoint, cursorPointGO);
    cursorPointGO = parent ? pool->GetUIObjectInPool(PoolKeys::cursorPoint, parent) : nullptr;
    if (cursorPointGO)
        PointFromBeside(*cursorPointGO);
    // The hand is no window and leaves the cursor as play has it: held, unless Alt has freed it for the display.
}
