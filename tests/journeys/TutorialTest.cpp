#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/FreeLookCamera.h"
#include "engine/render/Screen.h"
#include "engine/widgets/Interface.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/PointerEvents.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/items/Consumable_ScriptableObject.h"
#include "game/items/ItemStruct.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/player/animation/PlayerAnimationEventsHelper.h"
#include "game/player/client/PlayerCamera.h"
#include "game/quests/InteractObject.h"
#include "game/quests/client/Navigation.h"
#include "game/quests/client/QuestManager.h"
#include "game/quests/client/UI_Quest_PopUp.h"
#include "game/quests/client/map/Map_Manager.h"
#include "game/trade/client/blacksmith/BlackSmith_Manager.h"
#include "game/trade/client/blacksmith/UI_BlackSmith_PopUp.h"
#include "tests/game/support/Adventurer.h"
#include "tests/game/support/Enter.h"

namespace {

/// A new player's first quarter of an hour, by input alone: sign-in, the tutorial, a fight, loot, a quest and the shop.
class NewPlayer : public GameTest {
protected:
    NewPlayer() = default;
    /// On a machine that draws that many frames a second; the pictures' names begin with `album`.
    NewPlayer(int framesPerSecond, std::string pictures)
        : GameTest([framesPerSecond](GameTest& test) { test.RunClientsAt(static_cast<float>(framesPerSecond)); }),
          album(std::move(pictures)) {}

    void Picture(const std::string& step) { client.Picture(album + "-" + step); }

    /// What the server holds for the player, of that model.
    int Held(const std::string& model) {
        const CharacterData& character = *OnServer(client)->CharacterData;
        if (model == CoinItemId)
            return character.coin;
        int held = 0;
        for (const auto& [guid, entry] : character.ItemInServerbBag)
            held += entry->itemModelID == model ? entry->itemQty : 0;
        return held;
    }

    void TalkTo(const std::string& npc) {
        ash.WalkTo(ash.Goal(npc), 1.8f);
        ash.Choose("Talk");
    }

    /// Stops as soon as the tutorial has moved on, leaving on the screen what that brings.
    void WalkInto(const std::string& area, const std::string& quest = "MQT") {
        const int step = ash.Step(quest);
        ash.WalkTo(ash.Goal(area), 4);
        for (int stride = 0; stride < 20 && ash.Step(quest) == step; ++stride)
            ash.StrideTowards(ash.Goal(area));
    }

    void TapWhatTheHandPointsAt() {
        const Vec2 pixel = client.Run([] {
            const Vec2 fromBottom = WidgetOf(*QuestManager::Instance()->cursorPointGO->Parent()).ScreenPosition();
            return Vec2(fromBottom.x, Service<Screen>().Size().y - fromBottom.y);
        });
        client.Drag(pixel, pixel, 0.1f);
    }

    /// The words on the control that the tutorial's hand points at, if it is on the screen. The hand must leave them
    /// to be read, keep off every other button and the experience bar, and be whole on the screen itself, as the hand
    /// beckons.
    std::string PointedAt() {
        std::string words;
        for (int look = 0; look < 6; ++look, client.Wait(0.15f))
            words = PointedAtNow();
        return words;
    }

    std::string PointedAtNow() {
        return client.Run([] {
            const Ref<Object> hand = QuestManager::Instance()->cursorPointGO;
            if (!hand)
                return std::string();
            const std::vector<Interface::Visible> shown = Service<Interface>().VisibleWidgets();
            const Vec2 screen = Service<Screen>().Size();
            std::string words;
            for (const Interface::Visible& pointer : shown) {
                if (!pointer.object->IsWithin(*hand) || pointer.object == hand)
                    continue;
                EXPECT_TRUE(glm::all(glm::greaterThanEqual(pointer.min, Vec2(0))) &&
                            glm::all(glm::lessThanEqual(pointer.max, screen)))
                    << pointer.object->Name() << " of the pointer is cut by the screen's edge";
                const Object& control = *hand->Parent();
                for (const Interface::Visible& widget : shown) {
                    const auto apart = [&](float gap) {
                        return glm::any(glm::greaterThanEqual(pointer.min - gap, widget.max)) ||
                               glm::any(glm::greaterThanEqual(widget.min - gap, pointer.max));
                    };
                    if (!widget.text.empty() && widget.object->IsWithin(control))
                        EXPECT_TRUE(apart(0))
                            << pointer.object->Name() << " of the pointer covers \"" << widget.text << '"';
                    else if (widget.object->GetComponent<Pressable>() && !widget.object->IsWithin(control) &&
                             !control.IsWithin(*widget.object) && !widget.object->IsWithin(*hand))
                        EXPECT_TRUE(apart(screen.y / 60)) << pointer.object->Name() << " of the pointer crowds "
                                                          << widget.object->Name() << " beside " << control.Name();
                    else if (widget.object->Name() == "Exp_Bar_Hud")
                        EXPECT_TRUE(apart(0)) << pointer.object->Name() << " of the pointer lies on the experience bar";
                }
            }
            for (const Interface::Visible& widget : shown)
                if (words.empty() && !widget.text.empty() && widget.object->IsWithin(*hand->Parent()))
                    words = widget.text;
            return words;
        });
    }

    bool CursorShown() { return client.app.Get<Screen>().cursorVisible; }

    float Heading() {
        return client.Run([&] { return client.Player()->PlayerCamera->currentCamera->xAxis.value; });
    }

    /// Moves the mouse sideways by a fifth of the screen, and gives how far the view's heading turned.
    float TurnedByTheMouse() {
        const float before = Heading();
        client.Run([] { Service<Input>().MoveMouse(Service<Input>().PointerPosition(), Vec2(250, 0)); });
        client.Wait(0.2f);
        return std::abs(DeltaAngle(before, Heading()));
    }

    /// A hint is no window: in play the cursor stays held beside it, and the mouse turns the view.
    void HeldBesideTheHint(const std::string& hint) {
        EXPECT_FALSE(CursorShown()) << "the cursor is freed by the hint at " << hint;
        EXPECT_GT(TurnedByTheMouse(), 5) << "the mouse turns no view beside the hint at " << hint;
    }

    void FindTheSword() {
        client.Expect("Walk to the golden marker");
        Picture("01-start");
        WalkInto("IA_FirstSteps");
        client.Expect("The golden marker points");
        Picture("02-popup");
        TalkTo("NPCCV1");
        ash.SayFarewell();
        ASSERT_EQ(ash.Step("MQT"), 2);
        EXPECT_EQ(PointedAt(), "") << "another talk with Wren is not the lesson";

        ash.WalkTo({580, 31, 572}, 1.6f);
        EXPECT_EQ(PointedAt(), "Open Chest");
        HeldBesideTheHint("the chest");
        ash.Choose("Open Chest");
        client.Wait(0.5f);
        EXPECT_EQ(PointedAt(), "Traveller's Sword 1x");
        Picture("03-chest");
        client.Key("f");
        ash.ReadOn();
        ASSERT_EQ(ash.Step("MQT"), 4);

        // The pointer shows what to tap: the bag, the sword, the equip button. The bag's button is on the display,
        // and Alt frees the cursor for it; the bag is a window, which frees the cursor itself.
        PointedAt();
        HeldBesideTheHint("the bag");
        client.Key("alt");
        for (int tap = 0; tap < 3; ++tap) {
            Picture(fmt::format("04-equip{}", tap));
            PointedAt();
            TapWhatTheHandPointsAt();
            client.Wait(1);
        }
        client.Tap("#inventoryCloseButton");
        ASSERT_EQ(OnServer(client)->CharacterData->MainWeaponId(), "WB0101");
        TalkTo("NPCCV1");
        ash.SayFarewell();
    }

    /// How many blows the player's clips deliver meanwhile, whether or not they touch anything.
    int BlowsOf(const std::function<void()>& action) {
        auto& blows = client.Player()->GetComponent<PlayerAnimationEventsHelper>()->OnAttackHit;
        int count = 0;
        const HandlerId counter = blows.Add([&](const std::string&) { ++count; });
        action();
        client.Wait(1.5f);
        blows.Remove(counter);
        return count;
    }

    /// The fight's lesson, answered by the button that the hand points at or, by one who walks off towards the boars
    /// instead, by a click on the world.
    void ProveWorthy(bool walkingOff = false) {
        ASSERT_EQ(ash.Step("MQT"), 5);
        client.Expect("Defeat Young Boar ( 0 / 2 )");
        client.Wait(0.3f);
        // The hand asks for the attack button, which Alt frees the cursor to press; the held mouse's own button
        // strikes as well.
        const auto handOnTheAttack = [&] {
            return client.Run([] { return QuestManager::Instance()->PointsAtTheAttack(); });
        };
        EXPECT_TRUE(handOnTheAttack()) << "the hand points at the attack";
        HeldBesideTheHint("the attack");
        Picture("05-lesson");
        PointedAt();
        if (walkingOff) {
            const Vec3 boar = client.Run([&] {
                std::optional<Vec3> nearest;
                for (const Ref<Monster_Base>& monster : Service<World>().FindComponents<Monster_Base>())
                    if (monster->base_data->ID == "MS001" &&
                        (!nearest ||
                         Distance(client.Position(), monster->Position()) < Distance(client.Position(), *nearest)))
                        nearest = monster->Position();
                return nearest.value_or(client.Position());
            });
            for (int stride = 0; stride < 4; ++stride)
                ash.StrideTowards(boar);
            ASSERT_TRUE(handOnTheAttack() && !CursorShown()) << "walking is no answer to the lesson";
            Picture("05-walked-off");
            EXPECT_EQ(BlowsOf([&] { client.Key("mouse-left", 0.06f); }), 1) << "a click of the held mouse";
        } else {
            client.Key("alt");
            TapWhatTheHandPointsAt();
            client.Wait(0.3f);
            client.Key("alt");
        }
        EXPECT_FALSE(client.Run([] { return QuestManager::Instance()->cursorPointGO; }))
            << "the first strike answers the lesson";
        EXPECT_FALSE(CursorShown()) << "the mouse turns the view again for the fight, and its button strikes";
        EXPECT_GT(TurnedByTheMouse(), 5) << "in the fight the mouse turns the view";
        Picture("05-fight");
        ash.Hunt("MS001", [&] { return ash.Step("MQT") > 5; });
        EXPECT_FALSE(client.Run([] { return QuestManager::Instance()->cursorPointGO; }))
            << "the pointer at the attack goes once the boars are beaten";

        int picked = 0;
        for (const Vec3& herb : {Vec3(597, 31, 566), Vec3(589, 31, 565)}) {
            ash.WalkTo(herb, 1.2f);
            Picture(fmt::format("05-herb{}", picked++));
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
        Picture("06-story");
        TalkTo("NPCCV1");
        ash.SayFarewell();
    }

    /// Where the golden marker stands in the world, if it is shown.
    std::optional<Vec3> Marked() {
        return client.Run([]() -> std::optional<Vec3> {
            const Ref<Tavrin::Quests::Navigation> marker = Service<World>().FindComponent<Tavrin::Quests::Navigation>();
            if (!marker || !marker->target || !marker->GetObject().IsActive())
                return std::nullopt;
            return marker->target->Position();
        });
    }

    /// After Wren's last word, a newcomer heads for the marker and does what comes up on the way: reads a lesson, and
    /// lights a cold bonfire that offers itself. Stops once the tutorial moves on.
    void FollowTheMarkerToTheArch() {
        bool taught = false, offered = false;
        for (int stride = 0; stride < 400 && ash.Step("MQT") == 10; ++stride) {
            if (client.CanTap("#popupTutorialNextButton")) {
                taught = taught || client.Sees("Bonfires");
                ash.ReadOn();
            } else if (client.CanTap("???")) {
                offered = true;
                Picture("07-cold");
                ash.Choose("???");
                EXPECT_TRUE(client.WaitUntil([] { return Map_Manager::Instance()->IsUnlocked("H0002"); }, 5));
                ash.SayFarewell();
            } else if (const std::optional<Vec3> marked = Marked()) {
                ash.StrideTowards(*marked);
            } else {
                client.Wait(0.2f);
            }
        }
        ASSERT_GT(ash.Step("MQT"), 10) << "the marker led through the arch";
        EXPECT_TRUE(taught) << "no lesson on bonfires on the way to the arch";
        EXPECT_TRUE(offered) << "the glade's bonfire never offered itself on the way to the arch";
        EXPECT_EQ(OnServer(client)->CharacterData->LandMarkDatasServers, std::vector<Text>{"H0002"})
            << "the glade's bonfire is lit before the town is reached";
    }

    void ReachTheTown() {
        ASSERT_EQ(ash.Step("MQT"), 10);
        ASSERT_NO_FATAL_FAILURE(FollowTheMarkerToTheArch());
        client.Wait(2);
        ASSERT_LT(Distance(client.Position(), Vec3(640, 29.5f, 717)), 2);
        Picture("07-gate");

        TalkTo("NPCCV2");
        ash.SayFarewell();
        ash.WalkTo({640, 29.5f, 745});
        ash.WalkTo({648, 29.5f, 757});
        TalkTo("NPCCV4");
        ash.SayFarewell();
        client.Expect("Quest Complete");
        client.Wait(0.5f);
        EXPECT_TRUE(client.Sees("Elder Maud"))
            << "the notice of the quest handed in, or the new level, covers her name";
        Picture("08-complete");
        ASSERT_TRUE(ash.HasCompleted("MQT"));
    }

    void SaveTheWheat() {
        ash.Choose("Talk");
        client.Expect("Trouble in the Meadow");
        client.Wait(2);
        Picture("09-choices");
        ash.Choose("Trouble in the Meadow");
        ash.Choose("Accept Quest");
        ash.SayFarewell();
        client.Expect("Main Quest");
        Picture("10-accepted");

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
        // Round the fountain in the middle of the square, and the bench before it.
        for (const Vec3& turn : {Vec3(637, 0, 759), Vec3(633.2f, 0, 755)})
            ash.WalkTo(turn, 1.5f);
        ASSERT_NO_FATAL_FAILURE(BuyAPotionAtTheStall());
    }

    void BuyAPotionAtTheStall() {
        const int coins = Held(CoinItemId), potions = Held("C0001");
        // Near enough her counter that wherever the walk ends, she is within reach.
        ash.WalkTo({632.6f, 0, 747.5f}, 0.4f);
        ash.Choose("Merchant");
        Picture(shopped++ == 0 ? "11-shop" : "17-shop");
        for (const char* button : {"Consumables", "Small Health Potion", "Buy", "#Recive_Confirm_BTN"}) {
            ash.Choose(button);
            client.Wait(0.4f);
        }
        EXPECT_EQ(std::pair(Held(CoinItemId), Held("C0001")), std::pair(coins - 20, potions + 1));
        ash.Choose("#shop_Close_BTN");
    }

    static inline const Vec3 TownBonfire{633, 29.5f, 767};

    void TakeTheSmithsWork() {
        // Along the square's south side, clear of the benches round the fountain.
        ash.WalkTo({641, 0, 747}, 1.5f);
        TalkTo("NPCBlacksmith");
        ash.Choose("Copper and Kindling");
        Picture("12-smith");
        ash.Choose("Accept Quest");
        ash.SayFarewell();
        ASSERT_EQ(ash.Step("MQ2"), 0);
    }

    void LightTheBonfire() {
        // Round the fountain from the forge.
        for (const Vec3& turn : {Vec3(652, 0, 757), Vec3(642, 0, 768)})
            ash.WalkTo(turn, 1.5f);
        ash.WalkTo(TownBonfire, 1.8f);
        EXPECT_FALSE(client.CanTap("Talk")) << "the smith's talk stays behind at the forge";
        Picture("13-cold");
        ash.Choose("???");
        EXPECT_TRUE(client.WaitUntil([] { return Map_Manager::Instance()->IsUnlocked("H0001"); }, 5));
        ash.SayFarewell();
        Picture("13-bonfire");
    }

    /// The nearest node of that item that has not been taken, as the player sees them.
    std::optional<Vec3> NearestNode(const std::string& model) {
        const Vec3 here = client.Position();
        return client.Run([&] {
            std::optional<Vec3> nearest;
            for (const Ref<InteractObject>& node : Service<World>().FindComponents<InteractObject>())
                if (node->ItemID() == model && !node->IsInValid.Get() &&
                    (!nearest || Distance(here, node->Position()) < Distance(here, *nearest)))
                    nearest = node->Position();
            return nearest;
        });
    }

    /// Goes from node to node until the bag holds `count`, waiting for taken ones to grow back.
    void Gather(const std::string& model, const std::string& action, int count) {
        for (int attempt = 0; attempt < 40 && Held(model) < count; ++attempt) {
            const std::optional<Vec3> node = NearestNode(model);
            if (!node) {
                client.Wait(2);
                continue;
            }
            ash.WalkTo(*node, 1.3f);
            const int before = Held(model);
            ash.Choose(action);
            client.WaitUntil([&] { return Held(model) > before; }, 8);
        }
        ASSERT_GE(Held(model), count);
    }

    void DigForCopper() {
        // Out of the north gate.
        for (const Vec3& turn : {Vec3(640, 0, 775), Vec3(640, 0, 790), Vec3(640, 0, 812)})
            ash.WalkTo(turn, 2);
        WalkInto("IA_Diggings", "MQ2");
        ASSERT_EQ(ash.Step("MQ2"), 1);
        // Three for the smith and three for a sword of one's own.
        ASSERT_NO_FATAL_FAILURE(Gather("M0003", "Mining Copper Ore", 6));
        Picture("14-diggings");
        ASSERT_NO_FATAL_FAILURE(Gather("M0002", "Cutting Timber", 2));
        EXPECT_EQ(ash.Step("MQ2"), 2);
    }

    void TapOnTheMap(Vec3 place) {
        const Vec2 pixel = client.Run([&] {
            const Vec3 fromBottom = Map_Manager::MapCam()->WorldToScreen(place);
            return Vec2(fromBottom.x, Service<Screen>().Size().y - fromBottom.y);
        });
        client.Drag(pixel, pixel, 0.1f);
        client.Wait(0.3f);
    }

    void TeleportToTown() {
        ash.Choose("#minimapButton");
        Picture("15-map");
        TapOnTheMap(TownBonfire);
        ash.Choose("Teleport");
        Picture("16-teleport");
        ash.Choose("#Confirm_On_Pop_Up");
        EXPECT_TRUE(client.WaitUntil([&] { return client.CanTap("#minimapButton"); }, 10));
        EXPECT_LT(Distance(client.Position(), TownBonfire), 4);
        Picture("17-home");
    }

    /// The smith wants the copper, and then to see a potion bought for the road.
    void BringTheCopper() {
        // Round the fountain from the bonfire.
        for (const Vec3& turn : {Vec3(642, 0, 768), Vec3(652, 0, 757)})
            ash.WalkTo(turn, 1.5f);
        TalkTo("NPCBlacksmith");
        ash.Choose("Copper and Kindling");
        ash.SayFarewell();
        ASSERT_EQ(ash.Step("MQ2"), 3);
        EXPECT_EQ(std::pair(Held("M0003"), Held("M0002")), std::pair(3, 2)) << "the smith keeps only the copper";
        ASSERT_NO_FATAL_FAILURE(BuyAPotionAtTheStall());
        ASSERT_EQ(ash.Step("MQ2"), 4);

        const int coins = Held(CoinItemId);
        TalkTo("NPCBlacksmith");
        ash.Choose("Copper and Kindling");
        ash.SayFarewell();
        ASSERT_TRUE(ash.HasCompleted("MQ2"));
        EXPECT_EQ(Held(CoinItemId), coins + 140);
    }

    /// Pays the fee that the smith's window shows, and not another.
    void ForgeASword() {
        const int coins = Held(CoinItemId), swords = Held("WB0101");
        // The key presses the first button of the one beside the player, whoever else stands in the square.
        client.Key("f");
        client.Expect("Choose an item to see what the work will cost.");
        ash.Choose("Traveller's Sword");
        ash.Choose("#equipButton");
        Picture("18-forge");
        const std::string fee =
            client.Run([] { return BlackSmith_Manager::Instance()->UI->itemDetail_price_Text->text; });
        ash.Choose("#ItemDetail_process_BTN");
        ash.Choose("#BlackDrop_BTN");
        client.Expect("Traveller's Sword X 1");
        Picture("19-forged");
        ash.Choose("#Recive_Confirm_BTN");
        ash.Choose("#CloseButton");
        EXPECT_EQ(Held("WB0101"), swords + 1);
        EXPECT_EQ(std::to_string(coins - Held(CoinItemId)), fee);
        EXPECT_EQ(std::pair(Held("M0003"), Held("M0002")), std::pair(0, 0));
    }

    /// Drags the list of that name up, a third of its height at a time, until the row comes into sight.
    void ScrollTo(const std::string& row, const std::string& list) {
        for (int drag = 0; drag < 12 && !client.CanTap(row); ++drag) {
            const auto [top, bottom] = client.Run([&] {
                const float height = Service<Screen>().Size().y;
                for (const Interface::Visible& widget : Service<Interface>().VisibleWidgets())
                    if (widget.object->Name() == list) {
                        const Vec2 centre = (widget.min + widget.max) / 2.0f;
                        const float third = (widget.max.y - widget.min.y) / 3;
                        return std::pair(Vec2(centre.x, height - centre.y - third),
                                         Vec2(centre.x, height - centre.y + third));
                    }
                return std::pair(Vec2(), Vec2());
            });
            client.Drag(bottom, top, 0.4f);
            client.Wait(0.3f);
        }
    }

    void CookAStew() {
        // Round the fountain from the forge, along the square's south side.
        for (const Vec3& turn : {Vec3(641, 0, 747), Vec3(632, 0, 752)})
            ash.WalkTo(turn, 1.5f);
        ash.WalkTo(ash.Goal("NPCCV6"), 1.8f);
        ash.Choose("Merchant");
        Picture("20-larder");
        for (const char* ware : {"Rabbit", "Salt"}) {
            ScrollTo(ware, "Goods");
            ash.Choose(ware);
            ash.Choose("Buy");
            ash.Choose("#Recive_Confirm_BTN");
        }
        ASSERT_EQ(std::pair(Held("M0101"), Held("M0113")), std::pair(1, 1));
        ash.Choose("#shop_Close_BTN");

        ash.WalkTo({628.6f, 0, 762}, 1.2f);
        ash.Choose("Cook");
        Picture("20-ingredients");
        for (const char* button : {"Recipes", "Rabbit Stew", "Add"})
            ash.Choose(button);
        Picture("20-pot");
        ash.Choose("#Cooking_BTN");
        ASSERT_TRUE(
            client.WaitUntil([&] { return client.Sees("Rabbit Stew X 1") || client.Sees("Rotten Food X 1"); }, 8));
        Picture("21-stew");
        ash.Choose("#Recive_Confirm_BTN");
        ash.Choose("#Leave_BTN");
        EXPECT_EQ(Held("TF101") + Held(RottenFoodId), 1);
        EXPECT_EQ(std::pair(Held("M0101"), Held("M0113")), std::pair(0, 0));
    }

    std::string album = "quests";
    int shopped = 0;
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

/// The first hour on a slow machine and on a fast one: after the tutorial and the first quest, the smith's errand at
/// the diggings, a bonfire's teleport home, a sword from the forge and a stew from the pot.
class FirstHour : public NewPlayer, public testing::WithParamInterface<int> {
protected:
    FirstHour() : NewPlayer(GetParam(), fmt::format("hour{}", GetParam())) {}
};

TEST_P(FirstHour, TakesANewPlayerFromTheGladeToTheForgeAndTheFire) {
    ASSERT_NO_FATAL_FAILURE(FindTheSword());
    ASSERT_NO_FATAL_FAILURE(ProveWorthy(true));
    ASSERT_NO_FATAL_FAILURE(ReachTheTown());
    ASSERT_NO_FATAL_FAILURE(SaveTheWheat());
    ASSERT_NO_FATAL_FAILURE(BuyAPotion());
    ASSERT_NO_FATAL_FAILURE(TakeTheSmithsWork());
    ASSERT_NO_FATAL_FAILURE(LightTheBonfire());
    ASSERT_NO_FATAL_FAILURE(DigForCopper());
    ASSERT_NO_FATAL_FAILURE(TeleportToTown());
    ASSERT_NO_FATAL_FAILURE(BringTheCopper());
    ASSERT_NO_FATAL_FAILURE(ForgeASword());
    CookAStew();
}

INSTANTIATE_TEST_SUITE_P(FramesASecond, FirstHour, testing::Values(15, 60));

}  // namespace
