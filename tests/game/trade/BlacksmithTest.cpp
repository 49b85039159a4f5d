/*
 * Tests the smithy from both ends: through its window, as a player uses it, and through requests
 * sent straight to the server. The window tests follow crafting, repair and refining, the pop-ups
 * that show what was made, and the hints and filters beside the lists. The server tests send bills
 * that must be refused and look at the order in which a repair is stored. The fixtures build on
 * Smith, which names the buttons that the tabs share and can make the server's rolls miss. Coins
 * and materials are set to exact amounts, because the checks count what is left.
 */
#include "engine/base/Random.h"
#include "engine/base/Strings.h"
#include "engine/render/Screen.h"
#include "engine/widgets/core/WidgetTree.h"
#include "game/core/client/PopUP_Manager.h"
#include "game/core/client/UI_PopUpPanel_PopUp.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/progression/GeneralProficiency.h"
#include "game/progression/PlayerStat.h"
#include "game/trade/SmithyRules.h"
#include "game/trade/client/blacksmith/BlackSmith_Manager.h"
#include "game/trade/client/blacksmith/UI_BlackSmith_PopUp.h"
#include "game/trade/server/ServerBlacksmith.h"
#include "tests/game/trade/TradeTest.h"

namespace {

class Smith : public TradeTest {
protected:
    // The button that carries out the work of the open tab, be it a craft, a repair or a
    // refinement.
    static constexpr const char* Process = "#ItemDetail_process_BTN";
    // The button on an item's description that goes on to its bill. It cannot be tapped while the
    // bill shows.
    static constexpr const char* Describe = "#equipButton";

    float Attack(TestClient& client) { return Character(client).PlayerStat->Get(Stat::PATK); }
    // Instance is asked with the client current, as the test itself runs as the server.
    static UI_BlackSmith_PopUp& View(TestClient& client) { return *client.Run(BlackSmith_Manager::Instance)->UI; }

    /// Reseeds the server so that its next few hundred rolls all miss a chance of `percent`, whichever of them a
    /// rule happens to take.
    static void MissEveryRollBelow(float percent) {
        // Tries seeds in turn until one gives 300 misses in a row. This suits small chances only:
        // a chance of 1 percent is missed that often by about one seed in twenty, one of 5 percent
        // by about one in five million.
        for (std::uint64_t seed = 1;; ++seed) {
            RandomSource probe(seed);
            int roll = 0;
            while (roll < 300 && probe.Range(0.0f, 100.0f) >= percent)
                ++roll;
            if (roll == 300) {
                // Started afresh from the seed, as the probe has already used up the rolls that it
                // looked at.
                Random() = RandomSource(seed);
                return;
            }
        }
    }
};

// One sword goes through the whole smithy, and each stage counts on the coins, materials and level
// that the one before left.
TEST_F(Smith, ASwordIsCraftedWornOutRepairedAndRefined) {
    TestClient& alice = Customer();
    Give(alice, {{"M0003", 7}, {"M0002", 9}, {"M0012", 2}, {"M0042", 30}});
    SetCoins(alice, 200);
    // Taken before any weapon is held, as the measure for the worn-out and the refined sword
    // below.
    const float bare = Attack(alice);

    Visit(alice, Blacksmith, "Blacksmith");
    Press(alice, "Traveller's Sword");
    alice.Picture("trade-smith-describe");
    // The bill opens at one sword, which takes three M0003. The first tap makes it two; the second
    // would need nine of the seven held, so the bill stays at 7 / 6.
    Press(alice, Describe, "#Incerase_Button", "#Incerase_Button");
    EXPECT_TRUE(alice.Sees("7 / 6"));
    // Two swords cost 200, which is all the coins there are.
    EXPECT_FALSE(View(alice).ItemDetail_process_BTN->interactable) << "the coins must exceed the fee";
    alice.Picture("trade-smith-craft");
    Press(alice, "#Decerase_Button");
    EXPECT_EQ(View(alice).itemDetail_price_Text->text, "100");
    // The tap on the backdrop skips the sparkling and shows at once what was made.
    Press(alice, Process, "#BlackDrop_BTN");
    EXPECT_TRUE(alice.Sees("Traveller's Sword X 1"));
    Press(alice, "#Recive_Confirm_BTN");
    // Longer than the effect would have run by itself, so a reveal still waiting its turn would
    // show up here.
    Wait(4);
    EXPECT_FALSE(alice.Sees("X 1")) << "a skipped reveal does not come again";
    EXPECT_EQ(Held(alice)[CoinItemId], 100) << "the fee shown is the fee charged";
    EXPECT_EQ(Held(alice)["M0003"], 4);

    Equip(alice, "WB0101");
    const float armed = Attack(alice);
    // Worn down through the server's own rule. At zero durability the sword adds nothing, and the
    // attack is that of bare hands again.
    while (Entry(alice, "WB0101")->itemDurability > 0)
        Server().Inventory->DecreaseEquipmentDurability(Character(alice), 0);
    EXPECT_EQ(Attack(alice), bare);
    Press(alice, "#RepairState");
    TapInBag(alice, "WB0101");
    alice.Picture("trade-smith-repair");
    Press(alice, Process);
    EXPECT_EQ(Attack(alice), armed);
    // The repair took 30 of the 100 coins, and both M0012 with them.
    EXPECT_EQ(Held(alice)[CoinItemId], 70);
    EXPECT_FALSE(Held(alice).contains("M0012"));
    // A whole sword has no place among the pieces to repair.
    EXPECT_FALSE(Widget(alice, "WB0101")->IsActiveSelf());

    SetCoins(alice, 1000);
    Press(alice, "#RefinementState");
    TapInBag(alice, "WB0101");
    alice.Picture("trade-smith-preview");
    Press(alice, Describe);
    EXPECT_TRUE(alice.Sees("Successrate 90%"));
    alice.Picture("trade-smith-refine");
    // An attempt at 90 percent may fail, so it is repeated until the level rises. That all twenty
    // fail has a chance of one in 10 to the 20th.
    for (int attempt = 0; attempt < 20 && Entry(alice, "WB0101")->itemLevel == 0; ++attempt)
        Press(alice, Process);
    EXPECT_TRUE(alice.Sees("Refine Traveller's Sword +1 completed"));
    Press(alice, "#Recive_Confirm_BTN");
    // The window has moved on to the next level, which has a lower chance.
    EXPECT_TRUE(alice.Sees("Successrate 70%"));
    // The first level raises only the sword's own share by a fifth: from 10 bare and 30 armed it
    // would make 10 + 20 * 1.2 = 34.
    const float refined = bare + (armed - bare) * 1.2f;
    EXPECT_FLOAT_EQ(Attack(alice), refined);
    Press(alice, "#CloseButton");
    ExpectBagWhole(alice);

    const Holdings held = Held(alice);
    // Rejoin destroys the old client, so from here on only `again` may be used. What it holds
    // comes from what the server had saved.
    TestClient& again = Rejoin(alice);
    EXPECT_EQ(Held(again), held);
    EXPECT_EQ(Entry(again, "WB0101")->itemLevel, 1);
    EXPECT_EQ(Entry(again, "WB0101")->itemDurability, 100);
    EXPECT_FLOAT_EQ(Attack(again), refined);
}

TEST_F(Smith, TheCloseButtonShutsTheWindowAtTheFirstTapWhileACraftSparklesOrShowsWhatItMade) {
    TestClient& alice = Customer();
    const auto sparkles = [&] {
        return alice.Run([] { return PopUP_Manager::Instance()->UI->Craft_Particle_Panel->IsActive(); });
    };
    const auto windowOpen = [&] { return alice.Run([&] { return View(alice).BlackSmithPanel->IsActive(); }); };
    const auto craft = [&] {
        // Exactly the materials of one sword, so that no round has any left over, and more coins
        // than the fee of 100.
        Give(alice, {{"M0003", 3}, {"M0002", 2}});
        SetCoins(alice, 200);
        Visit(alice, Blacksmith, "Blacksmith");
        Press(alice, "Traveller's Sword", Describe);
        alice.Tap(Process);
        ASSERT_TRUE(alice.WaitUntil(sparkles, 2));
    };
    // At once, as the effect is about to end by itself, and once it has shown what was made.
    int made = 0;
    // The effect ends between 3.2 and 4 seconds. It still sparkles at the first two times and has
    // given way to the finished sword at the third, which is why the checks below divide at 3.5.
    for (const float after : {0.0f, 3.2f, 4.0f}) {
        SCOPED_TRACE(after);
        craft();
        alice.Wait(after);
        ASSERT_EQ(sparkles(), after < 3.5f);
        ASSERT_EQ(alice.Sees("Traveller's Sword X 1"), after > 3.5f);
        ASSERT_TRUE(alice.CanTap("#CloseButton")) << "the pop-ups' backdrop covers the X";
        if (after == 0)
            alice.Picture("trade-smith-close-sparkling");
        alice.Tap("#CloseButton");
        Wait(0.2f);
        EXPECT_FALSE(windowOpen());
        EXPECT_FALSE(sparkles());
        EXPECT_FALSE(alice.CanTap("#BlackDrop_BTN")) << "the backdrop stays over the world";
        // Long enough for the effect to have ended in each round, had the window stayed open.
        Wait(4);
        EXPECT_FALSE(alice.Sees("X 1")) << "what was made is shown after the window closed";
        // Closing the window early does not cost the player the sword: the count goes 1, 2, 3 over
        // the rounds.
        EXPECT_EQ(Held(alice)["WB0101"], ++made);
        Place(alice, Merchant);
    }
    // A tap beside the X still skips to what was made, and one more confirms it.
    craft();
    Press(alice, "#BlackDrop_BTN");
    EXPECT_TRUE(alice.Sees("Traveller's Sword X 1"));
    Press(alice, "#BlackDrop_BTN");
    EXPECT_FALSE(alice.Sees("X 1"));
    EXPECT_TRUE(windowOpen());
    Press(alice, "#CloseButton");
    EXPECT_FALSE(windowOpen());
}

// Once what a craft made is confirmed, by its button or by a tap beside it, the X goes back among the window's own
// widgets: a pop-up that comes after lies over it as over the rest of the window, and the X closes the window again
// once that is gone.
TEST_F(Smith, OnceWhatACraftMadeIsConfirmedTheCloseButtonLiesUnderThePopUpsAgain) {
    TestClient& alice = Customer();
    const auto windowOpen = [&] { return alice.Run([&] { return View(alice).BlackSmithPanel->IsActive(); }); };
    // These run on the client, whose pop-up manager they ask, and stand for any pop-up that has
    // nothing to do with the craft.
    const std::vector<std::pair<const char*, std::function<void()>>> later = {
        {"a message", [] { PopUP_Manager::Instance()->OpenMessagePopUp("The forge is cooling.", "Notice"); }},
        {"coins received", [] { PopUP_Manager::Instance()->OpenReceiveCoinpanel(5); }}};
    // Both ways of confirming are tried with both pop-ups, four rounds in all, each with a new
    // sword.
    for (const char* confirm : {"#Recive_Confirm_BTN", "#BlackDrop_BTN"})
        for (const auto& [what, open] : later) {
            SCOPED_TRACE(fmt::format("confirmed by {}, then {}", confirm, what));
            Give(alice, {{"M0003", 3}, {"M0002", 2}});
            SetCoins(alice, 200);
            Visit(alice, Blacksmith, "Blacksmith");
            Press(alice, "Traveller's Sword", Describe, Process, "#BlackDrop_BTN");
            ASSERT_TRUE(alice.Sees("Traveller's Sword X 1"));
            Press(alice, confirm);
            ASSERT_FALSE(alice.Sees("X 1"));
            alice.Run(open);
            Wait(0.2f);
            EXPECT_FALSE(alice.CanTap("#CloseButton")) << "the X lies over the pop-up";
            // Compared as string_view, since comparing two char pointers would compare addresses.
            if (confirm == std::string_view("#Recive_Confirm_BTN") && what == std::string_view("a message"))
                alice.Picture("trade-smith-close-under-a-later-pop-up");
            // The same backdrop lies behind the later pop-up, and a tap on it closes that one too.
            Press(alice, "#BlackDrop_BTN");
            ASSERT_TRUE(alice.CanTap("#CloseButton"));
            Press(alice, "#CloseButton");
            EXPECT_FALSE(windowOpen());
            Place(alice, Merchant);
        }
}

TEST_F(Smith, AFeeThatTheCoinsDoNotCoverReadsRedBesideTheDarkButton) {
    TestClient& alice = Customer();
    Give(alice, {{"M0001", 2}});
    Visit(alice, Blacksmith, "Blacksmith");
    Press(alice, "#Consumable_BTN", "Small Health Potion", Describe);
    // Red stands for a fee that cannot be paid, so below it must be the exact opposite of the
    // button's state.
    const auto feeReadsRed = [&] {
        return alice.Run([&] { return View(alice).itemDetail_price_Text->color == Color::Red; });
    };
    // The coins must exceed the fee of 100.
    for (const auto& [coins, payable] : {std::pair{65, false}, {100, false}, {101, true}, {0, false}}) {
        SetCoins(alice, coins);
        // The coins do not limit the quantity that this button picks: the fee reads 100 even with
        // an empty purse.
        Press(alice, "#Max_Button");
        EXPECT_EQ(View(alice).itemDetail_price_Text->text, "100");
        EXPECT_EQ(View(alice).ItemDetail_process_BTN->interactable, payable) << coins << " coins";
        EXPECT_EQ(feeReadsRed(), !payable) << coins << " coins";
        if (coins == 65)
            alice.Picture("trade-smith-fee-short");
    }
    // Leaving the bill, the fee's colour goes with it.
    Press(alice, "#RepairState");
    EXPECT_FALSE(feeReadsRed());
}

// Where the bag holds nothing that the repair or the refine tab can work on, the place of the hint that asks for a
// choice says so instead, from the moment the last worn piece is mended; on both screens, its words whole inside the
// panel beside the bag.
TEST_F(Smith, ATabWithNothingToWorkOnSaysSoInPlaceOfItsHint) {
    static constexpr const char* Choose = "Choose an item to see what the work will cost.";
    static constexpr const char* NothingWorn = "Nothing you carry needs repairing.";
    static constexpr const char* NothingToRefine = "Nothing you carry can be refined.";
    TestClient& alice = Customer();
    SetCoins(alice, 500);
    // A repair takes two of these, and one sword is mended on each of the two screens.
    Give(alice, {{"M0012", 4}});
    // The pieces are gathered first and removed in one call, as removing them during the loop
    // would change the bag while it is being walked.
    const auto throwAwayTheEquipment = [&] {
        List<ItemStruct> pieces;
        for (const auto& [guid, entry] : Character(alice).ItemInServerbBag)
            if (MasterData().ItemDataBase.at(entry->itemModelID)->mainType == MainType::Equipable)
                pieces.push_back({entry->itemModelID, entry->itemQty});
        Server().Inventory->Removeitems(OnServer(alice)->Owner(), pieces);
        Wait(1);
    };
    const auto wear = [&] {
        Server().Inventory->DecreaseEquipmentDurability(Character(alice), 0);
        // The client has to hear of the wear before its window can list the sword.
        Wait(0.5f);
    };
    // What the well beside the bag says, and whether its words lie whole inside it.
    const auto words = [&] {
        return alice.Run([&] {
            const Ref<Object> well = View(alice).ItemDetail->Parent();
            const Ref<Object> line = well->Find("Nothing");
            // A line that is not shown cannot be cut, so it passes.
            if (!line || !line->IsActive())
                return true;
            const Appearance room = WidgetTree::AppearanceOf(*line), frame = WidgetTree::AppearanceOf(*well);
            const Vec2 low = room.ToScreen(-room.size / 2.0f), high = room.ToScreen(room.size / 2.0f);
            const Vec2 frameLow = frame.ToScreen(-frame.size / 2.0f), frameHigh = frame.ToScreen(frame.size / 2.0f);
            const Vec2 needed = line->GetComponent<Label>()->NaturalSize();
            // Two things are asked: that the label has room for its whole text, and that this room
            // does not reach beyond the well.
            return glm::all(glm::greaterThanEqual(room.size, needed)) &&
                   glm::all(glm::greaterThanEqual(low, glm::min(frameLow, frameHigh))) &&
                   glm::all(glm::lessThanEqual(high, glm::max(frameLow, frameHigh)));
        });
    };
    struct Case {
        const char* bag;
        std::function<void()> fill;
        const char *repair, *refine;
    };
    // The cases build on each other and must keep their order: the first empties the bag, the
    // second gives the sword, and the third wears that same sword.
    const Case cases[] = {
        {"no equipment", throwAwayTheEquipment, NothingWorn, NothingToRefine},
        {"a whole sword", [&] { Give(alice, {{"WB0101", 1}}); }, NothingWorn, Choose},
        {"a worn sword, worn",
         [&] {
             Equip(alice, "WB0101");
             wear();
         },
         Choose, Choose},
    };
    // One wide screen, 16 to 9, and one narrower, 4 to 3, since the panel's room for words may
    // differ between them.
    for (const auto& [width, height] : {std::pair{1280, 720}, {1024, 768}}) {
        alice.Run([&] { Service<Screen>().SetSize(width, height); });
        for (const Case& test : cases) {
            const bool first = &test == &cases[0];
            SCOPED_TRACE(fmt::format("{}x{}, {}", width, height, test.bag));
            test.fill();
            Visit(alice, Blacksmith, "Blacksmith");
            for (const auto& [tab, says] :
                 {std::pair{"#RepairState", test.repair}, {"#RefinementState", test.refine}}) {
                SCOPED_TRACE(tab);
                Press(alice, tab);
                // Exactly one of the three lines may show. They are compared by address, which
                // works because the cases hold these very constants.
                for (const char* line : {Choose, NothingWorn, NothingToRefine})
                    EXPECT_EQ(alice.Sees(line), line == says) << line;
                EXPECT_TRUE(words()) << "the words cut or outside the panel";
                // Adding one to the pointer skips the # of the widget's name, so the file is
                // called after RepairState or RefinementState.
                if (first)
                    alice.Picture(fmt::format("trade-smith-nothing-{}-{}", tab + 1, width));
            }
            // The craft tab's list of recipes is never empty: its hint comes back.
            Press(alice, "#CraftState");
            EXPECT_TRUE(alice.Sees(Choose));
            EXPECT_FALSE(alice.Sees(NothingWorn) || alice.Sees(NothingToRefine));
            Press(alice, "#CloseButton");
        }
        // Mended, the only worn piece leaves the list, and the hint says so at once.
        Visit(alice, Blacksmith, "Blacksmith");
        Press(alice, "#RepairState");
        TapInBag(alice, "WB0101");
        Press(alice, Process);
        EXPECT_EQ(Entry(alice, "WB0101")->itemDurability, 100);
        // Checked without leaving the tab, as the line has to change with the repair itself.
        EXPECT_TRUE(alice.Sees(NothingWorn));
        EXPECT_FALSE(alice.Sees(Choose));
        alice.Picture(fmt::format("trade-smith-nothing-left-to-repair-{}", width));
        Press(alice, "#CloseButton");
        throwAwayTheEquipment();
    }
}

// A tab of the bag that leaves nothing for the repair or the refine tab to work on says so where the hint to choose
// stands, and says so of that kind alone, as the bag holds something elsewhere; a tab that shows something brings the
// hint back. On both screens, the words whole inside the panel beside the bag.
TEST_F(Smith, ABagTabThatLeavesNothingToWorkOnSaysSoInPlaceOfItsHint) {
    static constexpr const char* Choose = "Choose an item to see what the work will cost.";
    static constexpr const char* NoneWorn = "Nothing of this kind needs repairing.";
    static constexpr const char* NoneToRefine = "Nothing of this kind can be refined.";
    TestClient& alice = Customer();
    Give(alice, {{"M0012", 4}, {"C0001", 2}, {"WB0101", 1}});
    Equip(alice, "WB0101");
    // One loss of durability is enough to put the sword on the repair tab. The refine tab would
    // list it either way.
    Server().Inventory->DecreaseEquipmentDurability(Character(alice), 0);
    Wait(0.5f);
    // Whether the well's line of words, where it shows, lies whole inside the well.
    const auto whole = [&] {
        return alice.Run([&] {
            const Ref<Object> well = View(alice).ItemDetail_Well;
            // The line is looked up whether it shows or not, and only a shown one is measured.
            const Ref<Object> line = well->Find("Nothing");
            if (!line->IsActive())
                return true;
            const Appearance room = WidgetTree::AppearanceOf(*line), frame = WidgetTree::AppearanceOf(*well);
            const Vec2 low = room.ToScreen(-room.size / 2.0f), high = room.ToScreen(room.size / 2.0f);
            const Vec2 frameLow = frame.ToScreen(-frame.size / 2.0f), frameHigh = frame.ToScreen(frame.size / 2.0f);
            return glm::all(glm::greaterThanEqual(room.size, line->GetComponent<Label>()->NaturalSize())) &&
                   glm::all(glm::greaterThanEqual(low, glm::min(frameLow, frameHigh))) &&
                   glm::all(glm::lessThanEqual(high, glm::max(frameLow, frameHigh)));
        });
    };
    // The worn sword is all that either tab can work on: a weapon, shown under All and the weapons' tab alone.
    const struct {
        const char* tab;
        const char* says;
        const char* nothing;
    } tabs[] = {{"#RepairState", Choose, NoneWorn}, {"#RefinementState", Choose, NoneToRefine}};
    // The weapons come first and All comes last, so the hint has to come back after four kinds in
    // a row that leave nothing.
    const struct {
        const char* filter;
        bool showsTheSword;
    } filters[] = {{"#MainWeapon", true}, {"#Equipment", false}, {"#Consumable", false},
                   {"#Material", false},  {"#Rune", false},      {"#All", true}};
    for (const auto& [width, height] : {std::pair{1280, 720}, {1024, 768}}) {
        alice.Run([&] { Service<Screen>().SetSize(width, height); });
        Visit(alice, Blacksmith, "Blacksmith");
        for (const auto& tab : tabs) {
            Press(alice, tab.tab);
            for (const auto& filter : filters) {
                SCOPED_TRACE(fmt::format("{}x{}, {}, {}", width, height, tab.tab, filter.filter));
                Press(alice, filter.filter);
                // The hint belongs to a filter that shows the sword; under any other the line of
                // that smithy tab takes its place.
                const char* says = filter.showsTheSword ? tab.says : tab.nothing;
                for (const char* line : {Choose, NoneWorn, NoneToRefine})
                    EXPECT_EQ(alice.Sees(line), line == says) << line;
                EXPECT_EQ(Widget(alice, "WB0101")->IsActiveSelf(), filter.showsTheSword);
                EXPECT_TRUE(whole()) << "the words cut or outside the panel";
                // One side is a std::string, so this compares the text and not the pointers.
                if (filter.filter == std::string("#Material"))
                    alice.Picture(fmt::format("trade-smith-nothing-of-this-kind-{}-{}", tab.tab + 1, width));
            }
        }
        // Another tab, and the craft tab, start from the hint again.
        Press(alice, "#RepairState", "#Material", "#CraftState");
        EXPECT_TRUE(alice.Sees(Choose));
        EXPECT_FALSE(alice.Sees(NoneWorn) || alice.Sees(NoneToRefine));
        Press(alice, "#CloseButton");
    }
}

// The recipe wants a particular piece of equipment, which the player has to pick by hand before
// the work can begin.
TEST_F(Smith, AUniqueMaterialIsPaidWithTheChosenPiece) {
    TestClient& alice = Customer();
    Give(alice, {{"WR0101", 1}, {"M0008", 10}, {"M0009", 8}, {"M0029", 2}});
    // One coin more than the fee, since the coins must exceed it.
    SetCoins(alice, 5001);
    Visit(alice, Blacksmith, "Blacksmith");
    // The recipe is picked by its place in the list, counted from zero. A change to the order of
    // the recipes would move it.
    alice.Run([&] { View(alice).CraftItem_containers->Child(15)->GetComponent<Button>()->Invoke(); });
    Press(alice, Describe);
    // The materials and the coins are all there, so only the piece not yet chosen holds the button
    // back.
    EXPECT_FALSE(View(alice).ItemDetail_process_BTN->interactable);

    // The entries get names here so that the driver can tap them as #Material and #Piece.
    View(alice).material_containers->Child(0)->SetName("Material");
    Press(alice, "#Material");
    View(alice).uniqueItem_containers->Child(0)->SetName("Piece");
    Press(alice, "#Piece");
    alice.Picture("trade-smith-unique");
    Press(alice, "Done", Process);
    // The effect is not skipped this time, so the wait has to cover its full length.
    alice.Expect("Dawnbringer X 1", 4);
    // The whole bag is compared, which shows that the chosen piece and every material were used up
    // and that 5000 coins were paid.
    EXPECT_EQ(Held(alice), (Holdings{{CoinItemId, 1}, {"WL0101", 1}}));
}

TEST_F(Smith, RefusesBillsThatAreNotCovered) {
    TestClient& alice = Customer();
    Give(alice, {{"M0003", 6},
                 {"M0002", 4},
                 {"M0101", 1},
                 {"M0113", 1},
                 {"M0012", 2},
                 {"WB0201", 1},
                 {"WR0101", 1},
                 {"M0008", 10},
                 {"M0009", 8},
                 {"M0029", 2}});
    // The last bill offers all that its recipe takes, but this piece is being worn, and that alone
    // has to be enough to refuse it.
    Equip(alice, "WR0101");
    // With so many coins, a bill cannot fail merely for want of them.
    SetCoins(alice, std::numeric_limits<int>::max());
    const Text ore = Entry(alice, "M0003")->itemGUID, timber = Entry(alice, "M0002")->itemGUID;
    const ItemPtr spear = Entry(alice, "WB0201"), potion = Entry(alice, "M0101");
    const Holdings before = Held(alice);

    // The first bill names the same stacks twice, to offer 12 and 8 where the bag holds 6 and 4.
    // The second takes back with a negative amount what it offers, the third is one M0003 short,
    // and the fourth orders nothing. In the fifth, 1431655766 swords at three M0003 each need
    // 4294967298, which wraps round to 2 in 32 bits and would look covered by the three offered.
    const std::pair<List<ItemStruct>, ItemStruct> bills[] = {
        {{{ore, 6}, {ore, 6}, {timber, 4}, {timber, 4}}, {"WB0101", 4}},
        {{{ore, 6}, {ore, -6}, {timber, 4}}, {"WB0101", 1}},
        {{{ore, 2}, {timber, 2}}, {"WB0101", 1}},
        {{{ore, 3}, {timber, 2}}, {"WB0101", 0}},
        {{{ore, 3}, {timber, 2}}, {"WB0101", 1431655766}},
        {{{"M0101", 1}, {"M0113", 1}}, {"TF101", 1}},
        {{{Entry(alice, "WR0101")->itemGUID, 1}, {"M0008", 10}, {"M0009", 8}, {"M0029", 2}}, {"WL0101", 1}}};
    Send(alice, [&](PlayerRPCManager& rpc) {
        for (const auto& [materials, item] : bills)
            rpc.SendCraftBillToServer(materials, item, false);
        // A copy that claims to be worn while the server's own spear is whole. The server must go
        // by its own entry, or it would charge for a repair that is not needed.
        const auto claimed = std::make_shared<ItemIdentifier>(*spear);
        claimed->itemDurability = 1;
        rpc.ClientSendRepairItem(claimed);
        rpc.ClientSendRepairItem(potion);
        // A piece of equipment, something that cannot be refined, and a GUID that no item has.
        for (const Text& guid : {spear->itemGUID, potion->itemGUID, Text("none")})
            rpc.RefineItem(guid);
    });
    // One comparison covers all the requests: nothing may be taken, given or paid by any of them.
    EXPECT_EQ(Held(alice), before);

    // Two units and one for luck make three pieces, for the fee of two.
    auto& skill = dynamic_cast<CraftProficiency&>(*Character(alice)._characterProficiencies.at(Proficiency::Crafting));
    // A rate of 100 makes the luck certain, and the range from 1 to 1 makes it worth exactly one
    // extra piece.
    skill._perfectCraftRate = 100;
    skill._itemrange = {1, 1};
    const auto craftTwo = [&](PlayerRPCManager& rpc) {
        rpc.SendCraftBillToServer({{ore, 6}, {timber, 4}}, {"WB0101", 2}, true);
    };
    // The coins must pass the fee of two units, not merely reach it.
    SetCoins(alice, 200);
    Send(alice, craftTwo);
    EXPECT_FALSE(Held(alice).contains("WB0101"));
    SetCoins(alice, 201);
    const float experience = skill.currentExp;
    Send(alice, craftTwo);
    // Two ordered and one for luck, while the 200 coins taken from 201 pay for the two alone.
    EXPECT_EQ(Held(alice)["WB0101"], 3);
    EXPECT_EQ(Held(alice)[CoinItemId], 1);
    EXPECT_EQ(skill.currentExp, experience + 5) << "five a bill, whatever its quantity";
}

TEST_F(Smith, ARepairIsStoredAsPaidBeforeThePieceIsWhole) {
    TestClient& worn = Customer();
    Give(worn, {{"WB0101", 1}, {"M0012", 2}});
    SetCoins(worn, 100);
    Equip(worn, "WB0101");
    Server().Inventory->DecreaseEquipmentDurability(Character(worn), 0);
    // The save stores the wear, so that the repair has something to write.
    TestClient& alice = Rejoin(worn);
    const ItemPtr sword = Entry(alice, "WB0101");
    ASSERT_LT(sword->itemDurability, 100);

    // Forgets what starting and joining have sent, so that the list holds the traffic of the
    // repair.
    server.web.sent.clear();
    Server().Blacksmith->ServerProcessRepair(OnServer(alice)->Owner(), sword->itemGUID);
    Wait(1);
    std::vector<std::string> writes;
    for (const HttpRequest& sent : server.web.sent)
        if (sent.method != "GET")
            writes.push_back(sent.url + " " + sent.body);
    // The leading colons pick the function that joins strings; without them the fixture's own Join
    // would be found.
    SCOPED_TRACE(::Join(writes, "\n"));
    ASSERT_FALSE(writes.empty());
    // If storing stopped halfway, the coins would be gone and the sword still worn, rather than
    // mended without payment.
    EXPECT_THAT(writes.front(), testing::HasSubstr("remove")) << "the coins go first";
    EXPECT_THAT(writes.back(), testing::HasSubstr("unique-item")) << "the piece goes last";
    EXPECT_EQ(Held(alice)[CoinItemId], 70);
}

TEST_F(Smith, RefiningGoesOnAfterARefusalAndAFailureAndEndsAtTheTop) {
    TestClient& alice = Customer();
    Give(alice, {{"WB0101", 1}, {"M0042", 40}, {"M0041", 20}});
    SetCoins(alice, 1000);
    // The level is set on the server's entry and on the client's widget alike, because a direct
    // change to one does not reach the other.
    const auto setLevel = [&](int level) {
        Entry(alice, "WB0101")->itemLevel = Widget(alice, "WB0101")->ItemIdentifier->itemLevel = level;
    };
    setLevel(9);
    Visit(alice, Blacksmith, "Blacksmith");
    Press(alice, "#RefinementState");
    TapInBag(alice, "WB0101");
    Press(alice, Describe);

    // Emptied directly and not through SetCoins, so that the window still offers the button and
    // the refusal comes from the server.
    Character(alice).coin = 0;
    Press(alice, Process);
    SetCoins(alice, 1000);
    Wait(5);
    // Reseeded right before the attempt, so that few other rolls come in between and the failure
    // is certain.
    MissEveryRollBelow(Smithy::SuccessRate(9));
    // Two presses in the same frame must make one attempt, not two.
    alice.Run([&] {
        for (int press = 0; press < 2; ++press)
            View(alice).ItemDetail_process_BTN->Invoke();
    });
    alice.Expect("Refine Traveller's Sword +10 failed", 1);
    // The failed attempt cost 29 coins, four M0042 and two M0041, once only, and the sword itself
    // is kept.
    EXPECT_EQ(Held(alice), (Holdings{{CoinItemId, 971}, {"WB0101", 1}, {"M0042", 36}, {"M0041", 18}}));

    setLevel(10);
    TapInBag(alice, "WB0101");
    Press(alice, Describe);
    EXPECT_TRUE(alice.Sees("Max"));
    EXPECT_FALSE(View(alice).ItemDetail_process_BTN->interactable);
    // The button is dark at the top level, so the request is sent past it to see that the server
    // refuses as well.
    Send(alice, [&](PlayerRPCManager& rpc) { rpc.RefineItem(Widget(alice, "WB0101")->DictionaryKey()); });
    EXPECT_EQ(Held(alice)[CoinItemId], 971);
}

}  // namespace

// Runs the filter tests at several client frame rates, given as the parameter. The rate is set in
// the constructor, before any client starts, and the server keeps its own.
class SmithFilters : public Smith, public testing::WithParamInterface<int> {
protected:
    SmithFilters() { RunClientsAt(static_cast<float>(GetParam())); }
};

// A filter that hides the chosen recipe takes its panel with it; one that keeps it in the list keeps the panel.
TEST_P(SmithFilters, HidingTheChosenRecipeClosesWhatWasShownOfIt) {
    TestClient& alice = Customer();
    Give(alice, {{"M0003", 7}, {"M0002", 9}});
    SetCoins(alice, 200);
    Visit(alice, Blacksmith, "Blacksmith");
    struct Case {
        const char* name;
        bool bill;
        const char* filter;
        bool kept;
    };
    // Of the three filters, only the weapons' keeps the sword in the list. The description is not
    // tried with the equipment filter.
    const Case cases[] = {
        {"the description, to the consumables", false, "#Consumable_BTN", false},
        {"the bill, to the consumables", true, "#Consumable_BTN", false},
        {"the bill, to the equipment", true, "#Equipment_BTN", false},
        {"the description, to the weapons", false, "#Weapon_BTN", true},
        {"the bill, to the weapons", true, "#Weapon_BTN", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case starts from the full list and chooses the recipe anew, as the case before may
        // have closed its panel.
        Press(alice, "#All_BTN", "Traveller's Sword");
        if (test.bill)
            Press(alice, Describe);
        Press(alice, test.filter);
        alice.Picture(fmt::format("trade-smith-filter-{}-{}-{}", GetParam(), test.bill, test.filter + 1));
        // The button to the bill stands for the description and the ItemDetail panel for the bill.
        // At most one of them may show, and neither once the recipe is hidden.
        const bool described = alice.CanTap(Describe);
        const bool billed = alice.Run([] { return BlackSmith_Manager::Instance()->UI->ItemDetail->IsActive(); });
        EXPECT_EQ(described, test.kept && !test.bill);
        EXPECT_EQ(billed, test.kept && test.bill);
        // A bill that is kept must also keep its contents: seven M0003 held, three needed for one
        // sword.
        if (test.kept && test.bill)
            EXPECT_TRUE(alice.Sees("7 / 3"));
    }
}

// The server stays at 30 frames a second, so at 15 it runs two frames to each of the client's, and
// at 60 one to every two.
INSTANTIATE_TEST_SUITE_P(FramesASecond, SmithFilters, testing::Values(15, 60));
