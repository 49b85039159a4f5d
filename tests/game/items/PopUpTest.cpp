/*
 * Drives the client's pop-ups as a player would and checks what they run, how long they stay and
 * whether their words fit. The fixture has Ann join with a few items and makes her client the
 * current application, so the managers can be called directly, while taps and typing go through
 * the screen. Two helpers measure where a label's letters are really painted and compare that with
 * the border of its card. Pop-ups borrow tiles from shared pools, so the tests also check that
 * these come back and are not handed out twice.
 */
#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Layouts.h"
#include "engine/widgets/Theme.h"
#include "engine/widgets/core/WidgetTree.h"
#include "engine/widgets/text/TextBlock.h"
#include "game/core/client/ObjectPoolManager.h"
#include "game/core/client/PopUP_Manager.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/core/client/UI_ItemContainers_Popup.h"
#include "game/core/client/UI_PopUpPanel_PopUp.h"
#include "game/core/client/UI_ReceiveItem_Popup.h"
#include "game/progression/client/ProficiencyTextContents.h"
#include "game/quests/CharacterQuest.h"
#include "game/quests/client/QuestManager.h"
#include "game/quests/client/UI_Quest_PopUp.h"
#include "game/quests/client/map/Map_Manager.h"
#include "game/ui/client/UI_Manager.h"
#include "tests/game/items/ItemTest.h"

namespace {

/// The client is the current application.
class PopUpTest : public ItemTest {
protected:
    // The order of these members matters, as they are initialised from top to bottom: Ann must
    // have her items before their tiles are looked up, and the scope must make her client current
    // before the managers' instances are fetched.
    TestClient& ann = [this]() -> TestClient& {
        TestClient& client = Arrive("Ann");
        Give(client, {{"M0001", 5}, {"WR0101", 1}});
        return client;
    }();
    const Ref<BaseItem> herb = Tile(ann, "M0001"), sword = Tile(ann, "WR0101");
    Application::Scope onClient{ann.app};
    PopUP_Manager& popUps = *PopUP_Manager::Instance();
    ObjectPoolManager& pools = *ObjectPoolManager::Instance();
};

TEST_F(PopUpTest, AConfirmationRunsOnlyItsOwnActionAndReturnsItsTiles) {
    // Taken before any pop-up opens, to be compared once all have closed.
    const std::size_t waiting = pools.Waiting(PoolKeys::normalDisplayItem);
    std::string ran;
    popUps.OpenItemContainersPopUp({herb->ItemDisplay, sword->ItemDisplay}, "Sell", "Sell these?",
                                   [&] { ran += "list"; });
    ann.Picture("items-popup-list");
    // Opens over the list without answering it, so the list's action must be given up and not run
    // by the Confirm meant for this one.
    popUps.OpenItemDetailPopUp(*herb, "Sell", [&] { ran += std::to_string(popUps.CurrentQty()); }, true);
    // Ann holds 5 herbs, so 9 becomes 5 and -3 becomes 1. A lone "-" is no number and leaves the 4
    // from before.
    for (const auto& [typed, kept] : {std::pair{"9", 5}, {"-3", 1}, {"4", 4}, {"-", 4}}) {
        ann.Tap("#PopUp_amount_Inputfield");
        ann.Key("ctrl+a");
        ann.Type(typed);
        ann.Key("enter");
        EXPECT_EQ(popUps.CurrentQty(), kept) << typed;
    }
    ann.Tap("Confirm");
    popUps.OpenMessagePopUp("Are you sure?", "Question", [&] { ran += "message"; });
    ann.Picture("items-popup-message");
    ann.Tap("Cancel");
    // Only the confirmed action has run: the list was replaced and the message cancelled.
    EXPECT_EQ(ran, "4");
    EXPECT_EQ(pools.Waiting(PoolKeys::normalDisplayItem), waiting);

    // Each panel opens the next from its own callback: the craft panel leads to the received item,
    // and that to the coins.
    popUps.SetCraftPanel(
        [&] { popUps.OpenReceivePanel({"WR0101", 1}, true, [&] { popUps.OpenReceiveCoinpanel(40); }); });
    Wait(0.5f);
    ann.Picture("items-popup-craft");
    ann.Tap("#BlackDrop_BTN");
    ann.Expect("Galebrand X 1");
    Wait(0.5f);
    ann.Picture("items-popup-received");
    ann.Tap("Confirm");
    ann.Expect("Coin X 40");
    ann.Tap("Confirm");
    // The button lies beneath the pop-ups, so being able to tap it means that nothing covers the
    // screen any more.
    EXPECT_TRUE(ann.CanTap("#TRH_inventoryButton"));
}

TEST_F(PopUpTest, NoticesEndByThemselvesAndNeverRunOutOfRows) {
    popUps.OpenWarning("First");
    Wait(2.5f);
    popUps.OpenWarning("Second");
    popUps.DisplayLevelUpPopUp(7);
    Wait(1.5f);
    // "Second" takes over after 2.5 seconds and is looked at 1.5 seconds later. A fade left
    // running from "First" would have dimmed it by now.
    EXPECT_EQ(popUps.UI->Warning_Content->alpha, 1) << "the first one's fade has ended with it";
    EXPECT_TRUE(ann.Sees("Character Level up") && ann.CanTap("#TRH_inventoryButton"));
    ann.Picture("items-popup-level");
    popUps.OpenWarning("Second");
    Wait(1.8f);
    EXPECT_FALSE(ann.Sees("Second") || ann.Sees("Character Level up"));

    const auto row = Instantiate<ProficiencyTextContents>("Progression/StatRow");
    row->DisplayStatusText(Stat::PATK, 4, 2);
    // The braces mean four times the same row. The display after it has three, and exactly three
    // must be found then, not the seven of both together.
    popUps.DisplayProfSpecailNodeUpgrade("Node", Proficiency::Sword, {4, row});
    ann.Expect("Proficiency Sword Node Obtained");
    popUps.DisplayProfNormalNodeUpgrade(2, 1, Proficiency::Axe, {3, row});
    Wait(0.6f);
    EXPECT_EQ(popUps.UI->Full_Panel_Contents->GetComponentsInChildren<ProficiencyTextContents>().size(), 3);
    // Cooldown stays set for as long as the panel is open and is cleared by Confirm.
    EXPECT_TRUE(popUps.Cooldown);
    ann.Picture("items-popup-proficiency");
    ann.Tap("Confirm");
    EXPECT_FALSE(popUps.Cooldown);
}

/// Where a label's letters are inked on the screen, left and right, as it paints them: its text shaped in its font
/// and size, painted with its outline, and placed in its box as its alignment puts it.
std::pair<float, float> InkAcross(Label& words) {
    const Appearance box = WidgetTree::AppearanceOf(words.GetObject());
    const float scale = box.pixelsPerUnit;
    const TextStyle& style = Theme::Current().Style(words.style);
    TextBlock block(ParseMarkup(words.text));
    block.Shape({style.font, words.ShownSize()});
    const float outline = words.outline.value_or(style.outline);
    // Leaves room on every side for the outline and 8 units more, in whole pixels, so that no ink
    // is cut off at the picture's edge.
    const int margin = static_cast<int>(std::ceil((outline + 8) * scale));
    const Picture painted = block.Paint(scale, margin, {1, 1, 1, 1}, outline);
    // A column is inked where any of its pixels is half covered or more.
    std::optional<int> first, last;
    const auto pixels = painted.Pixels();
    // Goes column by column and leaves a column at its first inked pixel. Each pixel has four
    // bytes, and the one at + 3 is its alpha.
    for (int x = 0; x < painted.Width(); ++x)
        for (int y = 0; y < painted.Height(); ++y)
            if (pixels[(y * painted.Width() + x) * 4 + 3] >= 128) {
                first = first.value_or(x);
                last = x;
                break;
            }
    EXPECT_TRUE(first) << words.text;
    // Centred text starts after half of the free width: a box of 200 units with 120 units of text
    // at scale 2 gives 80 × 2 × 0.5 = 80 pixels. Any other alignment is taken to start at the
    // box's left edge.
    const float left = box.ToScreen(-box.size / 2.0f).x +
                       (box.size.x - block.Size().x) * scale * (words.align == Label::Alignment::Center ? 0.5f : 0);
    // The painted picture begins a margin to the left of the text, so that is taken off again. The
    // + 1 turns the last inked column into its right edge.
    return {left + static_cast<float>(first.value_or(0) - margin),
            left + static_cast<float>(last.value_or(0) + 1 - margin)};
}

/// Fails where the words' ink comes nearer the left or right of `card` than the border of its frame as the theme
/// slices it.
void ExpectInkInsideTheRim(Object& card, Label& words, const std::string& where) {
    const Appearance look = WidgetTree::AppearanceOf(card);
    const float left = look.ToScreen(-look.size / 2.0f).x, right = look.ToScreen(look.size / 2.0f).x;
    // The slice is in units and the ink in pixels, hence the scale. The card must have an Image of
    // its own, since its picture names the frame.
    const float border = Theme::Current().SliceOf(card.GetComponent<Image>()->picture) * look.pixelsPerUnit;
    const auto [inkLeft, inkRight] = InkAcross(words);
    EXPECT_GE(inkLeft - left, border) << where << ": " << words.text;
    EXPECT_GE(right - inkRight, border) << where << ": " << words.text;
}

// A new level's card holds its words, their outline included, clear of its frame's border as the theme slices it, so
// that no letter reads as touching the rim: a character's small card at the right and a proficiency's large one, on the
// screens that the display is laid out for.
TEST_F(PopUpTest, ANewLevelsCardKeepsItsWordsClearOfItsRim) {
    const auto row = Instantiate<ProficiencyTextContents>("Progression/StatRow");
    row->DisplayStatusText(Stat::PATK, 4, 2);
    // The third card repeats the character's after a proficiency's, because both use the same
    // panel and the large layout must not linger in the small one.
    const std::pair<const char*, std::function<void()>> cards[] = {
        {"character", [&] { popUps.DisplayLevelUpPopUp(2); }},
        {"proficiency", [&] { popUps.DisplayProfNormalNodeUpgrade(2, 1, Proficiency::Sword, {1, row}); }},
        {"character after a proficiency", [&] { popUps.DisplayLevelUpPopUp(12); }},
    };
    for (const Vec2& screen : {Vec2(1280, 720), Vec2(1024, 768)}) {
        Service<Screen>().SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        for (const auto& [which, show] : cards) {
            show();
            // Lets the card finish opening, since a measurement taken while it still moves would
            // not be that of its resting place.
            Wait(0.6f);
            ExpectInkInsideTheRim(*popUps.UI->LevelUp_Popup->GetObject().FindDescendant("Card"),
                                  *popUps.UI->Level_contents_text,
                                  fmt::format("{} at {}x{}", which, screen.x, screen.y));
            ann.Picture(fmt::format("items-popup-level-{}-{}", which, screen.x));
            popUps.CloseFullLevelUpDescriptionDisplay();
            Wait(0.5f);
        }
    }
}

// Every card that the display shows for a moment with a title holds it clear of its rim in the same way: a quest
// handed in, a quest taken with its title, and the banner of an area walked into.
TEST_F(PopUpTest, ACardsTitleKeepsClearOfItsRim) {
    QuestManager& quests = *QuestManager::Instance();
    const UI_Quest_PopUp& notice = *quests.UI();
    UI_PopUpPanel_PopUp& banner = *UI_Manager::Instance()->PopUp_PopUp;
    ASSERT_FALSE(ann.Player()->CharacterQuest->QuestDictionary.empty()) << "a quest in the book";
    // Any quest that Ann already has will do. The id is copied, so the cards' functions do not
    // depend on the dictionary staying as it is.
    const std::string held(ann.Player()->CharacterQuest->QuestDictionary.begin()->first);
    struct Card {
        const char* which;
        std::function<void()> show;
        Ref<Object> card;
        Ref<Label> words;
    };
    const Card cards[] = {
        {"a quest handed in", [&] { quests.AddQuestPopUP(held, false); }, notice.questDisplay->Find("Card"),
         notice.questText},
        {"a quest taken", [&] { quests.AddQuestPopUP(held, true); }, notice.questDisplay->Find("Card"),
         notice.questText},
        {"an area", [] { Map_Manager::Instance()->GenAreaName("Tavrel Town"); },
         Ref(&banner.Attention_Content->GetObject()), banner.Attention_Text},
    };
    for (const Vec2& screen : {Vec2(1280, 720), Vec2(1024, 768)}) {
        Service<Screen>().SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        for (const Card& card : cards) {
            card.show();
            Wait(1.2f);
            // Stops here if the card is not up, as the measurement would otherwise be of something
            // the player cannot see.
            ASSERT_TRUE(card.card->IsActive()) << card.which;
            ExpectInkInsideTheRim(*card.card, *card.words, fmt::format("{} at {}x{}", card.which, screen.x, screen.y));
            std::string picture = fmt::format("items-popup-title-{}-{}", card.which, screen.x);
            std::ranges::replace(picture, ' ', '-');
            ann.Picture(picture);
            // Nothing is tapped to close these notices, so they get time to end by themselves
            // before the next is shown.
            Wait(4);
        }
    }
}

TEST_F(PopUpTest, PoolsGrowAndTheStandAlonePanelsBorrowFromThem) {
    std::vector<Ref<Object>> lent;
    // Empties the pool, so that the next request has to make it grow instead of failing.
    while (pools.Waiting(PoolKeys::normalDisplayItem) > 0)
        lent.push_back(pools.GetUIObjectInPool(PoolKeys::normalDisplayItem, nullptr));
    lent.push_back(pools.GetUIObjectInPool(PoolKeys::normalDisplayItem, nullptr));
    pools.ReturnUIObjectToPool(PoolKeys::normalDisplayItem, lent.front());
    // Returning the same tile twice must count once: a second entry would make 11 of the expected
    // 10.
    pools.ReturnUIObjectToPool(PoolKeys::normalDisplayItem, lent.front());
    EXPECT_EQ(pools.Waiting(PoolKeys::normalDisplayItem), 10);

    const auto orb = pools.GetOrbVFXPool("Epic");
    pools.ReturnVFXItemtoPool(orb, "Epic");
    pools.ReturnVFXItemtoPool(orb, "Epic");
    // Had the second return been taken, the pool would hold the orb twice and lend it to two
    // borrowers at the same time.
    EXPECT_FALSE(pools.GetOrbVFXPool("Epic") == pools.GetOrbVFXPool("Epic"));
    EXPECT_FALSE(pools.GetIconUI(PoolKeys::normalItems, nullptr));
    EXPECT_TRUE(ann.log.Has(" is not valid in normalItems"));

    UI_ItemContainers_Popup& panel = *UI_ItemContainers_Popup::Instance();
    panel.OpenPanel("Reward", {TavrinsDataBase::Instance()->GetItemDatabyitemID("WR0101(Clone)")}, "For you");
    EXPECT_FALSE(ann.Sees("Cancel"));
    ann.Tap("Confirm");
    EXPECT_EQ(panel.itemcontainers->ChildCount(), 0);

    std::string chosen;
    panel.OpenQtyPanel(*herb->ItemData, 3, [&] { chosen = panel.itemQty->text; });
    // The maximum is 3: #maxQty goes there, #addQty cannot go beyond it, and #removeQty leaves 2.
    for (const char* button : {"#removeQty", "#maxQty", "#addQty", "#removeQty", "Confirm"})
        ann.Tap(button);
    EXPECT_EQ(chosen, "2");

    UI_ReceiveItem_Popup& received = *UI_Manager::Instance()->ReceiveItem_Popup;
    // Twelve items are passed but ten tiles are shown, the most that this pop-up displays.
    received.DisplayReceiveItemPopup(std::vector<ItemStruct>(12, {"M0001", 7}));
    EXPECT_EQ(received.itemContainers->GetComponentsInChildren<ItemUIDisplayer>().size(), 10);
    ann.Picture("items-popup-ten");
}

}  // namespace
