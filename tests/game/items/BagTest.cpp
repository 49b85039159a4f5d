/*
 * Drives the bag, its description panel and the quick slots by tapping as a player would, then
 * compares the tiles and labels with the holdings. Most tests give items, open the bag, find a
 * tile by the model its picture is named after, and press a button of the description that opens.
 * Shown reads the visible order, which several tests rely on when they close and reopen the bag.
 * The last test dresses a separate figure without any bag.
 */
#include "engine/content/Mesh.h"
#include "game/core/client/ObjectPoolManager.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/items/client/InventoryCharacter.h"
#include "game/player/PlayerOutfits.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "tests/game/items/ItemTest.h"

namespace {

using Models = std::vector<std::string>;

class BagTest : public ItemTest {
protected:
    // The pause lets the panel or the server's answer arrive before the caller looks.
    static void Press(TestClient& client, const std::string& what) {
        client.Tap(what);
        client.Wait(0.4f);
    }

    /// Taps the tile of a model under `parent`.
    static void PressTile(TestClient& client, const Ref<Object>& parent, const std::string& model) {
        for (const auto& tile : parent->GetComponentsInChildren<ItemUIDisplayer>()) {
            // Works because a picture carries the id of its model, which the full bag test checks
            // for the whole item table.
            if (tile->ItemImage->picture->name != model)
                continue;
            // Taps find objects by name, so the tile gets a name of its own for the length of one
            // press. Left in place, it would make the next search for "Wanted" ambiguous.
            tile->GetObject().SetName("Wanted");
            Press(client, "#Wanted");
            tile->GetObject().SetName("Tile");
            return;
        }
        // The test carries on after this without a press, so later failures may stem from the
        // missing tile.
        ADD_FAILURE() << "no tile of " << model;
    }

    static void Describe(TestClient& client, const std::string& model) {
        PressTile(client, Bag(client).UI->itemContainers, model);
    }

    static Models Shown(TestClient& client) {
        Models models;
        // Follows the order of the children, which is the order on screen, and leaves out tiles
        // that are switched off.
        for (const Ref<Object>& tile : Bag(client).UI->itemContainers->Children())
            if (tile->IsActiveSelf())
                models.push_back(tile->GetComponent<BaseItem>()->ItemData->itemId);
        return models;
    }

    static UI_GameHUD_Popup& Hud(TestClient& client) {
        // HudView takes no client, so it has to be called within this client's Run. The pointer
        // carries the view out.
        return *client.Run([] { return &HudView(); });
    }
};

TEST_F(BagTest, SortsFiltersEquipsLocksAndDiscards) {
    TestClient& ann = Arrive("Ann");
    Give(ann, {{"R0001", 1},
               {"M0001", 5},
               {"M0029", 1},
               {"TF101", 2},
               {"C0001", 3},
               {"EG0204", 1},
               {"EG0103", 1},
               {"WB0301", 1},
               {"WR0101", 1},
               {"MISC001", 1},
               {CoinItemId, 1250}});
    Press(ann, "#TRH_inventoryButton");
    EXPECT_TRUE(ann.Sees("1250"));
    // Eleven entries give ten tiles, as the coins appear as an amount. The order is not by kind:
    // both pieces of equipment stand between the two weapons.
    EXPECT_EQ(Shown(ann),
              (Models{"WR0101", "EG0103", "EG0204", "WB0301", "MISC001", "TF101", "C0001", "M0029", "M0001", "R0001"}));
    // The map visits the tabs in order of name, not as written. Each filter keeps the relative
    // order of the full list, and MISC001 and TF101 appear under none of these tabs.
    for (const auto& [tab, models] : std::map<std::string, Models>{{"#MainWeapon", {"WR0101", "WB0301"}},
                                                                   {"#Equipment", {"EG0103", "EG0204"}},
                                                                   {"#Consumable", {"C0001"}},
                                                                   {"#Material", {"M0029", "M0001"}},
                                                                   {"#Rune", {"R0001"}}}) {
        Press(ann, tab);
        EXPECT_EQ(Shown(ann), models);
    }
    // Later steps look for tiles of several kinds, which one filter would hide.
    Press(ann, "#All");

    // The first weapon equipped takes the main slot and the second, WR0101, the other one.
    for (const char* model : {"EG0204", "WB0301", "WR0101", "MISC001"}) {
        Describe(ann, model);
        Press(ann, "Equip");
    }
    // The order is renewed when the bag opens, so worn items come first only after this.
    Press(ann, "#inventoryCloseButton");
    Press(ann, "#TRH_inventoryButton");
    Models first = Shown(ann);
    // Three worn items and then EG0103, the first of those not worn.
    first.resize(4);
    EXPECT_EQ(first, (Models{"WR0101", "WB0301", "EG0204", "EG0103"}));
    // MISC001 went through the same steps but does not count as equipped.
    EXPECT_EQ(Character(ann).EquippedItemids().size(), 3);
    PressTile(ann, Bag(ann).UI->weaponSlot2, "WR0101");
    EXPECT_TRUE(ann.Sees("Galebrand") && ann.Sees("Unequipped") && ann.Sees("P.ATK"));
    ann.Picture("items-bag");
    Press(ann, "#discardButton");
    EXPECT_TRUE(ann.Sees("This Item is Equipped."));

    Describe(ann, "M0001");
    // One weighs 0.1 and there are five, hence 0.5 in total.
    EXPECT_TRUE(ann.Sees("Weight / Total : 0.1 / 0.5"));
    Press(ann, "#lockedButton");
    Press(ann, "#discardButton");
    EXPECT_TRUE(ann.Sees("This Item is locked.") && Held(ann, "M0001")->isLocked);
    // A second press on the same button takes the lock off again, so that the discard can go
    // ahead.
    Press(ann, "#lockedButton");
    Press(ann, "#discardButton");
    // The amount starts at 1 and one increase makes it 2, so 3 of the 5 remain.
    Press(ann, "#PopUp_amount_IncreaseBTN");
    ann.Picture("items-discard");
    Press(ann, "Confirm");
    EXPECT_EQ(Tile(ann, "M0001")->Qty(), 3);

    ann.Drag({300, 400}, {200, 400}, 0.3f);
    // Measured against the player, because the drag should turn the figure in the bag and not the
    // character in the world.
    EXPECT_GT(Angle(Bag(ann).ObjRotatePlayer->Rotation(), ann.Player()->GetObject().Rotation()), 20);
    Press(ann, "#inventoryCloseButton");
    EXPECT_EQ(ann.Player()->GetObject().Layer(), 13);
    Press(ann, "#swapWeaponButton");
    EXPECT_EQ(Character(ann).MainWeaponId(), "WR0101");
    EXPECT_FALSE(Hud(ann).swapWeaponButton->interactable);
    // The copy of the tile that marks an equipped item has to move along to the main slot.
    EXPECT_TRUE(Tile(ann, "WR0101")->_cloneItemDisplay->GetObject().Parent() == Bag(ann).UI->weaponSlot1);

    // Recorded before the rejoin, so that the new session is compared with what the old one held.
    const Counts holdings = CountsOf(Character(ann));
    TestClient& again = Rejoin(ann);
    ExpectHoldings(again, holdings);
    EXPECT_EQ(again.Player()->CharacterData->SubWeaponId(), "WB0301");
    EXPECT_TRUE(Tile(again, "EG0204")->_cloneItemDisplay);
}

TEST_F(BagTest, TilesHoldStillWhileTheBagIsOpenSoThatTapsInARowEquipWhatTheyLandOn) {
    TestClient& ann = Arrive("Ann");
    const Models armour{"EG0103", "EG0204", "EG0304", "EG0404", "EG0504", "EG0603"};
    List<ItemStruct> items;
    for (const std::string& model : armour)
        items.push_back({model, 1});
    Give(ann, items);
    Press(ann, "#TRH_inventoryButton");

    // The last three places, each tapped as the bag shows it then, as a hand that stays put would.
    const Models before = Shown(ann);
    // Fatal, because the loop and the iterators below count back three places from the end. With
    // six tiles the loop visits places 5, 4 and 3, and the unsigned index cannot wrap.
    ASSERT_EQ(before.size(), armour.size());
    for (std::size_t place = before.size() - 1; place >= before.size() - 3; --place) {
        // Looked up anew in each round. If equipping f in a b c d e f moved it to the front at
        // once, place 4 would hold d instead of e and the wrong item would be worn.
        const Ref<Object> tile = Bag(ann).UI->itemContainers->Children().at(place);
        const std::string name = tile->Name();
        tile->SetName("Wanted");
        Press(ann, "#Wanted");
        tile->SetName(name);
        Press(ann, "Equip");
    }
    ann.Picture("items-bag-after-equips");
    const Models tapped(before.end() - 3, before.end());
    Models worn;
    // Equipped items are listed by guid, so the bag is needed to turn each into a model.
    for (const Text& guid : Character(ann).EquippedItemids())
        worn.push_back(Character(ann).ItemInServerbBag.at(guid)->itemModelID);
    EXPECT_THAT(worn, testing::UnorderedElementsAreArray(tapped));

    Press(ann, "#inventoryCloseButton");
    Press(ann, "#TRH_inventoryButton");
    Models first = Shown(ann);
    first.resize(3);
    EXPECT_THAT(first, testing::UnorderedElementsAreArray(tapped)) << "the next visit shows what is worn first";
}

TEST_F(BagTest, AFullBagScrollsAndIsOverweightOnlyAboveItsLimit) {
    TestClient& ann = Arrive("Ann");
    // A heavy load that must still be allowed, as a counterpart to the one below.
    Give(ann, {{"M0002", 150}});
    EXPECT_FALSE(ann.Player()->CharacterData->IsOverweight);

    List<ItemStruct> everything;
    for (const auto& [id, model] : ann.Run(TavrinsDataBase::Instance)->ItemsDictionary) {
        EXPECT_EQ(ann.Run(TavrinsDataBase::Instance)->GetItemImageByID(id)->name, id);
        // Stackable models come as one entry of 12, the others as three entries of 12, which fills
        // the list with many separate tiles.
        everything.insert(everything.end(), model->isMultipleItem ? 1 : 3, {id, 12});
    }
    Give(ann, everything);
    EXPECT_TRUE(ann.Sees("Is Overweight.") && ann.Player()->CharacterData->IsOverweight);
    // Guards the point of the test, as a short list would not need scrolling.
    ASSERT_GE(Bag(ann).ItemInBag.size(), 200);

    Press(ann, "#TRH_inventoryButton");
    ann.Picture("items-full-bag");
    const Ref<ScrollView> list = Bag(ann).UI->itemContainers->GetComponentInParents<ScrollView>();
    // Scrolls to the far end, where the rune sorts, since a tap needs its tile in view.
    ann.Run([&] { list->SetValue(0); });
    Describe(ann, "R0001");
    EXPECT_TRUE(ann.Sees("Rune of Vigour"));
    ann.Picture("items-full-bag-end");
}

TEST_F(BagTest, QuickSlotsAreFilledUsedAndEmptied) {
    TestClient& ann = Arrive("Ann");
    Give(ann, {{"C0001", 3}, {"C0004", 2}});
    PlayerStat& stats = *Character(ann).PlayerStat;
    // Leaves room for healing to show, and puts more than a second between one use and the next.
    const auto hurt = [&] {
        stats.SetHP(10);
        Wait(1.1f);
    };

    hurt();
    Press(ann, "#TRH_inventoryButton");
    Describe(ann, "C0001");
    ann.Picture("items-potion");
    Press(ann, "Use");
    // From 10, so the potion has to give at least 50.
    EXPECT_GE(stats.HP(), 60) << "from the bag, with both slots empty";
    Press(ann, "#inventoryCloseButton");

    // Pressing an empty slot opens the choice of consumables, while pressing a filled one uses
    // what is in it.
    Press(ann, "#consumableSlot1_BTN");
    PressTile(ann, Hud(ann).consumable_Content, "C0001");
    Press(ann, "#consumableSlot2_BTN");
    ann.Picture("items-quick-slots");
    PressTile(ann, Hud(ann).consumable_Content, "C0004");
    Press(ann, "#consumableSlot2_BTN");
    EXPECT_TRUE(ann.Sees("Mp is full"));

    hurt();
    // Two potions are left after the one used from the bag. Three touches in quick succession may
    // spend just one of them, so the slot then shows 1.
    ann.Hold("#consumableSlot1_BTN", 0.5f);
    Press(ann, "#consumableSlot1_BTN");
    Press(ann, "#consumableSlot1_BTN");
    EXPECT_TRUE(ann.Sees("Consumable is Cooldown"));
    EXPECT_EQ(Hud(ann).consumableSlot1_Amount_text->text, "1");

    hurt();
    // A hold this long on a filled slot opens the choice again instead of using the item.
    ann.Hold("#consumableSlot2_BTN", 1.2f);
    PressTile(ann, Hud(ann).consumable_Content, "C0001");
    // One value in all: the potion has left slot 1 for slot 2 and pushed C0004 out of it.
    EXPECT_EQ(Character(ann).consumableSlot.Values(), std::vector{Guid(ann, "C0001")});
    // Uses the last potion, which must empty the slot as well as the bag.
    Press(ann, "#consumableSlot2_BTN");
    ExpectHoldings(ann, {{"C0004", 2}});
    EXPECT_TRUE(Character(ann).Equipments().empty() && Hud(ann).Add_Icon_Slot2->IsActiveSelf());

    // Enough new entries to use every tile that the short panel has had.
    const auto waiting = ann.Run(ObjectPoolManager::Instance)->Waiting(PoolKeys::normalItems);
    Give(ann, std::vector<ItemStruct>(waiting, {"EB0603", 1}));
    for (const auto& [guid, tile] : Bag(ann).ItemInBag) {
        // Invoked directly, as many tiles are out of view. A reused tile that kept its earlier
        // handler would fail to select its own display.
        ann.Run([&] { tile->ItemDisplay->ItemButton->Invoke(); });
        EXPECT_TRUE(Bag(ann).currentSelectedItem == tile->ItemDisplay);
    }
}

TEST_F(BagTest, AnOpenDescriptionFollowsItsStackUntilItIsGone) {
    TestClient& ann = Arrive("Ann");
    Give(ann, {{"C0001", 3}});
    PlayerStat& stats = *Character(ann).PlayerStat;
    Press(ann, "#TRH_inventoryButton");
    Describe(ann, "C0001");
    const Ref<Label> weight = Bag(ann).UI->Description_Weight;
    // Three at 0.3 each. The total then goes to 0.6 with two left and to 1.2 with four.
    EXPECT_EQ(weight->text, "Weight / Total : 0.3 / 0.9");

    stats.SetHP(10);
    Wait(1.1f);
    Press(ann, "Use");
    EXPECT_EQ(weight->text, "Weight / Total : 0.3 / 0.6") << "used from the panel";
    ann.Picture("items-potion-used");
    Give(ann, {{"C0001", 2}});
    EXPECT_EQ(weight->text, "Weight / Total : 0.3 / 1.2") << "more of it picked up";

    // Taken away on the server while the panel is open, leaving one of four for the last use.
    Server().Inventory->Removeitems(Conn(ann), ItemStruct{"C0001", 3});
    Settle();
    stats.SetHP(10);
    Wait(1.1f);
    Press(ann, "Use");
    EXPECT_TRUE(Bag(ann).GetItemArrayById("C0001").empty());
    EXPECT_FALSE(Bag(ann).UI->DesPanel->IsActiveSelf()) << "the stack has gone";
    // The selection has to go with the stack, or it would still refer to an item that is no longer
    // held.
    EXPECT_FALSE(Bag(ann).currentSelectedItem);
}

TEST_F(BagTest, TheStandAloneFigureIsDressedAndPosed) {
    TestClient& ann = Arrive("Ann");
    const auto figure = ann.Run([] { return Instantiate<InventoryCharacter>("Items/Figure"); });
    ann.Run([&] {
        figure->GenerateMat();
        figure->SetSkinColor();
        figure->ChangeEquipmentMesh("EG0204");
        figure->ChangeEquipmentMesh("EB0404");
        EXPECT_TRUE(figure->torso_SkinnedMeshRenderer->GetMesh() && figure->hips_SkinnedMeshRenderer->GetMesh());
        // The torso piece hides the figure's own torso, whereas the hips stay visible under
        // theirs. Taking the piece off brings the torso back.
        EXPECT_FALSE(figure->B_torso_SkinnedMeshRenderer->IsActiveSelf());
        EXPECT_TRUE(figure->B_hips_SkinnedMeshRenderer->IsActiveSelf());
        figure->UnequipEquipmentMesh("EG0204");
        EXPECT_TRUE(figure->B_torso_SkinnedMeshRenderer->IsActiveSelf());
    });
    for (const auto& [model, pose] :
         {std::pair{"WB0201", "Lance"}, {"WB0501", "Hand"}, {"WB0301", "Axe"}, {"", "Hand"}}) {
        Wait(0.3f);
        ann.Run([&] { figure->ChangeWeapon(model); });
        Wait(0.3f);
        // Looks at the state being entered, so the blend into the pose need not have finished.
        EXPECT_TRUE(figure->anim->TargetState().IsName(pose)) << model;
    }
}

}  // namespace
