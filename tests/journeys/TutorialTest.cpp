#include "engine/render/Screen.h"
#include "engine/widgets/Interface.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/quests/client/QuestManager.h"
#include "tests/game/support/Adventurer.h"
#include "tests/game/support/Enter.h"

namespace {

/// A new player's first quarter of an hour, by input alone: sign-in, the tutorial, a fight, loot, a quest and the shop.
class NewPlayer : public GameTest {
protected:
    void TalkTo(const std::string& npc) {
        ash.WalkTo(ash.Goal(npc), 1.8f);
        ash.Choose("Talk");
    }

    /// Stops as soon as the tutorial has moved on, leaving on the screen what that brings.
    void WalkInto(const std::string& area) {
        const int step = ash.Step("MQT");
        ash.WalkTo(ash.Goal(area), 4);
        for (int stride = 0; stride < 20 && ash.Step("MQT") == step; ++stride)
            ash.StrideTowards(ash.Goal(area));
    }

    void TapWhereTheHandPoints() {
        const Vec2 pixel = client.Run([] {
            const Vec2 fromBottom = WidgetOf(*QuestManager::Instance()->cursorPointGO).ScreenPosition();
            return Vec2(fromBottom.x, Service<Screen>().Size().y - fromBottom.y);
        });
        client.Drag(pixel, pixel, 0.1f);
    }

    /// The words on the control that the tutorial's hand points at, if it is on the screen.
    std::string PointedAt() {
        return client.Run([] {
            const Ref<Object> hand = QuestManager::Instance()->cursorPointGO;
            for (const Interface::Visible& widget : Service<Interface>().VisibleWidgets())
                if (hand && !widget.text.empty() && widget.object->IsWithin(*hand->Parent()))
                    return widget.text;
            return std::string();
        });
    }

    bool CursorShown() { return client.app.Get<Screen>().cursorVisible; }

    void FindTheSword() {
        client.Expect("Walk to the golden marker");
        client.Picture("quests-01-start");
        WalkInto("IA_FirstSteps");
        client.Expect("The golden marker points");
        client.Picture("quests-02-popup");
        TalkTo("NPCCV1");
        ash.SayFarewell();
        ASSERT_EQ(ash.Step("MQT"), 2);
        EXPECT_EQ(PointedAt(), "") << "another talk with Wren is not the lesson";

        ash.WalkTo({580, 31, 572}, 1.6f);
        EXPECT_EQ(PointedAt(), "Open Chest");
        EXPECT_TRUE(CursorShown()) << "a mouse held for turning the view cannot click what the pointer shows";
        ash.Choose("Open Chest");
        client.Wait(0.5f);
        EXPECT_EQ(PointedAt(), "Traveller's Sword 1x");
        client.Picture("quests-03-chest");
        client.Key("f");
        ash.ReadOn();
        ASSERT_EQ(ash.Step("MQT"), 4);

        // The pointer shows what to tap: the bag, the sword, the equip button.
        for (int tap = 0; tap < 3; ++tap) {
            client.Picture(fmt::format("quests-04-equip{}", tap));
            TapWhereTheHandPoints();
            client.Wait(1);
        }
        client.Tap("#inventoryCloseButton");
        ASSERT_EQ(OnServer(client)->CharacterData->MainWeaponId(), "WB0101");
        TalkTo("NPCCV1");
        ash.SayFarewell();
    }

    void ProveWorthy() {
        ASSERT_EQ(ash.Step("MQT"), 5);
        client.Expect("Defeat Young Boar ( 0 / 2 )");
        client.Wait(0.3f);
        EXPECT_FALSE(CursorShown()) << "the mouse turns the view again for the fight, and its button strikes";
        client.Picture("quests-05-fight");
        ash.Hunt("MS001", [&] { return ash.Step("MQT") > 5; });

        for (const Vec3& herb : {Vec3(597, 31, 566), Vec3(589, 31, 565)}) {
            ash.WalkTo(herb, 1.2f);
            ash.Choose("Pick Red Herb");
        }
        TalkTo("NPCCV1");
        ash.Choose("The Shining Stones");
        ash.SayFarewell();
        ASSERT_EQ(ash.Step("MQT"), 8);

        ash.WalkTo(ash.Goal("IH_Stone"), 2.2f);
        client.Tap("Interact");
        client.Wait(0.3f);
        client.Tap("Skip");
        client.Expect("nothing wicked could cross the roads");
        client.Picture("quests-06-story");
        TalkTo("NPCCV1");
        ash.SayFarewell();
    }

    void ReachTheTown() {
        ASSERT_EQ(ash.Step("MQT"), 10);
        WalkInto("IA_Arch");
        client.Wait(2);
        ASSERT_LT(Distance(client.Position(), Vec3(640, 29.5f, 717)), 2);
        client.Picture("quests-07-gate");

        TalkTo("NPCCV2");
        ash.SayFarewell();
        ash.WalkTo({640, 29.5f, 745});
        ash.WalkTo({648, 29.5f, 757});
        TalkTo("NPCCV4");
        ash.SayFarewell();
        client.Expect("Quest Complete");
        client.Picture("quests-08-complete");
        ASSERT_TRUE(ash.HasCompleted("MQT"));
    }

    void SaveTheWheat() {
        ash.Choose("Talk");
        client.Expect("Trouble in the Meadow");
        client.Wait(2);
        client.Picture("quests-09-choices");
        ash.Choose("Trouble in the Meadow");
        ash.Choose("Accept Quest");
        ash.SayFarewell();
        client.Expect("Main Quest");
        client.Picture("quests-10-accepted");

        for (const Vec3& turn : {Vec3(648, 0, 757), Vec3(640, 0, 745), Vec3(640, 0, 695), Vec3(682, 0, 668)})
            ash.WalkTo(turn, 2);
        ash.Hunt("MS002", [&] { return client.Sees("Defeat Boar ( 1 / 3 )") || ash.Step("MQ1") > 1; });
        ash.Hunt("MS002", [&] { return ash.Step("MQ1") > 1; });
        ash.WalkTo({725, 0, 735}, 2);
        TalkTo("NPCCV8");
        ash.Choose("Trouble in the Meadow");
        ash.SayFarewell();

        for (const Vec3& turn : {Vec3(725, 0, 738), Vec3(700, 0, 757), Vec3(652, 0, 757)})
            ash.WalkTo(turn, 2);
        const int coins = OnServer(client)->CharacterData->coin;
        TalkTo("NPCCV4");
        ash.Choose("Trouble in the Meadow");
        ash.SayFarewell();
        EXPECT_TRUE(ash.HasCompleted("MQ1"));
        EXPECT_EQ(OnServer(client)->CharacterData->coin, coins + 90);
        client.Expect("Talk with Bram");
    }

    /// Spends the meadow's reward at the merchant's stall, reading the shop's lesson on the way.
    void BuyAPotion() {
        const auto held = [&] {
            const CharacterData& character = *OnServer(client)->CharacterData;
            int potions = 0;
            for (const auto& [guid, entry] : character.ItemInServerbBag)
                potions += entry->itemModelID == "C0001" ? entry->itemQty : 0;
            return std::pair{character.coin, potions};
        };
        const auto [coins, potions] = held();
        // Round the fountain in the middle of the square.
        ash.WalkTo({637, 0, 759}, 1.5f);
        ash.WalkTo({633.6f, 0, 748.8f}, 0.8f);
        ash.Choose("Merchant");
        client.Picture("quests-11-shop");
        for (const char* button : {"Consumables", "Small Health Potion", "Buy", "#Recive_Confirm_BTN"}) {
            ash.Choose(button);
            client.Wait(0.4f);
        }
        EXPECT_EQ(held(), std::pair(coins - 20, potions + 1));
        ash.Choose("#shop_Close_BTN");
    }

    TestClient& client = Join("Ash");
    Adventurer ash{client};
};

TEST_F(NewPlayer, PlaysTheTutorialAndTheFirstQuest) {
    ASSERT_NO_FATAL_FAILURE(FindTheSword());
    ASSERT_NO_FATAL_FAILURE(ProveWorthy());
    ASSERT_NO_FATAL_FAILURE(ReachTheTown());
    ASSERT_NO_FATAL_FAILURE(SaveTheWheat());
    BuyAPotion();
}

}  // namespace
