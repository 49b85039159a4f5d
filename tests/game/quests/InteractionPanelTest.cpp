#include <algorithm>
#include <string>
#include <vector>

#include "engine/behaviour/BehaviourTree.h"
#include "engine/content/Layers.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/FreeLookCamera.h"
#include "engine/render/Screen.h"
#include "engine/widgets/CanvasSpacing.h"
#include "engine/widgets/Interface.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Theme.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/core/WidgetTree.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/creatures/CharacterNPC.h"
#include "game/creatures/client/NPCMain.h"
#include "game/creatures/client/NPCManager.h"
#include "game/items/ChestMap.h"
#include "game/items/InteractChest.h"
#include "game/player/client/PlayerCamera.h"
#include "game/player/client/movement/PlayerMovementStateMachine.h"
#include "game/player/client/movement/Test_Mount.h"
#include "game/quests/client/dialogue/DialogueManager.h"
#include "game/quests/client/interaction/UIInteractButton.h"
#include "game/trade/client/blacksmith/BlackSmith_Manager.h"
#include "game/trade/client/blacksmith/UI_BlackSmith_PopUp.h"
#include "game/trade/client/cooking/Cooking_Manager.h"
#include "game/trade/client/cooking/UI_Cooking.h"
#include "game/trade/client/shop/ShopManager.h"
#include "game/trade/client/shop/UI_Shop_PopUp.h"
#include "game/ui/client/ClearPlace.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "game/ui/client/UI_Manager.h"
#include "tests/game/quests/QuestTest.h"

namespace {

class InteractionPanel : public QuestTest {
protected:
    /// The captions of the buttons for what is near, top to bottom, as the player sees them.
    std::vector<std::string> Panel() { return client->Offered(); }

    /// Every window that a button can open and is open: a talk, with whom, a shop, cooking or the blacksmith's.
    std::vector<std::string> OpenWindows() {
        return client->Run([] {
            std::vector<std::string> shown;
            const DialogueManager& dialogue = *DialogueManager::Instance();
            if (dialogue.IsOpen())
                shown.push_back("Talk " + dialogue.npcCurrent->npcData->npcID);
            if (ShopManager::Instance()->UI->Shop_UI->IsActive())
                shown.emplace_back("Shop");
            if (UI_Manager::Instance()->Cooking_PopUp->Cooking_Panel->IsActive())
                shown.emplace_back("Cooking");
            if (BlackSmith_Manager::Instance()->UI->BlackSmithPanel->IsActive())
                shown.emplace_back("Blacksmith");
            return shown;
        });
    }
    void CloseTheWindows() {
        client->Run([] {
            DialogueManager::Instance()->ClostDialogue();
            if (ShopManager& shop = *ShopManager::Instance(); shop.UI->Shop_UI->IsActive())
                shop.OnClickCloseShop();
            if (UI_Manager::Instance()->Cooking_PopUp->Cooking_Panel->IsActive())
                Cooking_Manager::Instance()->LeaveCooking();
            if (BlackSmith_Manager& smith = *BlackSmith_Manager::Instance(); smith.UI->BlackSmithPanel->IsActive())
                smith.CloseBlackSmith();
        });
    }

    /// Where the buttons for what is near stand off the screen's right-hand edge, where a player looks for them, when
    /// they show; empty while they stand there or show nowhere.
    static std::string OffTheRightEdge() {
        const Object& panel = HudView().interactpanel->GetObject();
        std::optional<ClearPlace::Box> shown;
        for (const Ref<Object>& child : HudView().interactedContents->Children())
            if (child->GetComponent<UIInteractButton>() && child->IsActive())
                shown = shown ? ClearPlace::Around(*shown, ClearPlace::PixelsOf(*child)) : ClearPlace::PixelsOf(*child);
        if (!shown || !panel.IsActive() || panel.LocalPosition().x == 0)
            return {};
        return fmt::format("{:.2f} s: the buttons at {:.0f} to {:.0f} across", Time().now, shown->min.x, shown->max.x);
    }

    /// Fails where two buttons that were both on offer before and after stand the other way round.
    static void ExpectKeptInPlace(const std::vector<std::string>& before, const std::vector<std::string>& after) {
        std::vector<std::string> kept, still;
        std::ranges::copy_if(before, std::back_inserter(kept),
                             [&](const auto& c) { return std::ranges::count(after, c); });
        std::ranges::copy_if(after, std::back_inserter(still),
                             [&](const auto& c) { return std::ranges::count(before, c); });
        EXPECT_EQ(kept, still) << fmt::format("[{}] became [{}]", fmt::join(before, ", "), fmt::join(after, ", "));
    }
};

// Walking round the cook and his fire, in and out of his own trigger while he stays within reach, each of his buttons
// and the fire's stays where it was first offered: nothing is taken back and offered again at the bottom, where a hand
// that reached for it would press another.
TEST_F(InteractionPanel, ButtonsKeepTheirPlaceWhileThePlayerStaysWithinReachOfWhatOffersThem) {
    // Bram stands at (626, 765) and his fire at (627, 763). The walk keeps east of them both, clear of Tilda on his
    // west: close to him and a stride off, past the fire and back.
    const std::vector<Vec3> round{{627.4f, 0, 766.6f}, {628.2f, 0, 765.6f}, {627.4f, 0, 765.6f},
                                  {628.6f, 0, 764.4f}, {629.0f, 0, 763.0f}, {628.1f, 0, 761.6f},
                                  {628.9f, 0, 763.4f}, {627.6f, 0, 766.1f}, {626.9f, 0, 767.2f}};
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        SCOPED_TRACE(fmt::format("{} frames a second", rate));
        Place(*client, {627.4f, 29.6f, 767.6f}, 180);
        Wait(0.5f);
        std::vector<std::string> before = Panel();
        bool allThree = false;
        for (int lap = 0; lap < 2; ++lap)
            for (const Vec3& corner : round)
                for (int stride = 0; stride < 12 && Distance(Flattened(client->Position()), Flattened(corner)) > 0.4f;
                     ++stride) {
                    Ash().StrideTowards(corner);
                    const std::vector<std::string> now = Panel();
                    ExpectKeptInPlace(before, now);
                    allThree = allThree || now.size() == 3;
                    before = now;
                }
        EXPECT_TRUE(allThree) << "the walk came within reach of both";
    }
}

// Walked from Bram's fire round to his side, the key's mark goes from the fire's Cook to his Merchant as he comes to
// stand nearer than the fire, one button carrying it at every stride, while every button keeps its place; there the
// key does what the mark says.
TEST_F(InteractionPanel, TheKeysMarkMovesToWhatIsNearestAndTheButtonsStay) {
    const Vec3 fromTheSquare{631.5f, 29.6f, 762.5f}, byTheFire{627.7f, 29.6f, 764.0f}, byBram{626.9f, 0, 767.2f};
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        SCOPED_TRACE(fmt::format("{} frames a second", rate));
        Place(*client, fromTheSquare, Yaw(Flattened(byTheFire - fromTheSquare)));
        Wait(0.3f);
        Ash().WalkTo(byTheFire, 0.25f);
        Wait(0.5f);
        std::vector<std::string> before = Panel(), marks;
        for (int stride = 0; stride < 16 && Distance(Flattened(client->Position()), Flattened(byBram)) > 0.4f;
             ++stride) {
            const std::vector<std::string> marked = KeyMarked();
            const std::vector<std::string> now = Panel();
            ExpectKeptInPlace(before, now);
            EXPECT_EQ(marked.size(), 1u) << fmt::format("[{}] on offer, marked [{}]", fmt::join(now, ", "),
                                                        fmt::join(marked, ", "));
            if (marked.size() == 1 && (marks.empty() || marks.back() != marked.front()))
                marks.push_back(marked.front());
            before = now;
            Ash().StrideTowards(byBram);
        }
        EXPECT_EQ(marks, (std::vector<std::string>{"Cook F", "Merchant F"}));
        if (rate == 60)
            client->Picture("interaction-key-mark-by-bram");
        client->Key("f");
        Wait(0.6f);
        EXPECT_EQ(OpenWindows(), std::vector<std::string>{"Shop"});
        CloseTheWindows();
    }
}

// The key's cap reads on the smallest screen as the display's other small words do: its letter no smaller than the
// theme's smallest text, its cap within the button that it marks and clear of that button's words.
TEST_F(InteractionPanel, TheKeysCapReadsAsTheDisplaysSmallestTextAndLeavesTheWordsClear) {
    // Hob's short Talk, and the longest caption that the game gives a button, a copper vein's, which has the least
    // room.
    const struct {
        const char* what;
        Vec3 from, to;
    } places[] = {{"hob", {733.7f, 29.3f, 739.5f}, {736.9f, 29.2f, 737.7f}},
                  {"copper", {633, 31.8f, 834.5f}, {633, 31.8f, 836.4f}}};
    for (const auto& place : places) {
        Place(*client, place.from, Yaw(Flattened(place.to - place.from)));
        Ash().WalkTo(place.to, 0.25f);
        Wait(0.5f);
        ASSERT_EQ(KeyMarked().size(), 1u) << place.what << ": a button carries the key";
        for (const Vec2& screen : {Vec2(1280, 720), Vec2(1024, 768)}) {
            client->Run([&] { Service<Screen>().SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y)); });
            Wait(0.3f);
            SCOPED_TRACE(fmt::format("{} at {}x{}", place.what, screen.x, screen.y));
            client->Run([] {
                for (const Ref<Object>& child : HudView().interactedContents->Children()) {
                    const auto offer = child->GetComponent<UIInteractButton>();
                    if (!offer || !child->IsActive() || !offer->keyMark->IsActive())
                        continue;
                    const Appearance letter = WidgetTree::AppearanceOf(offer->keyName->GetObject());
                    const float smallest = Theme::Current().Style("Small").size * letter.pixelsPerUnit;
                    EXPECT_GE(offer->keyName->ShownSize() * letter.pixelsPerUnit, smallest) << "the letter's pixels";
                    const ClearPlace::Box cap = ClearPlace::PixelsOf(*offer->keyMark),
                                          button = ClearPlace::PixelsOf(*child);
                    // A caption too long for its room is drawn smaller, within its box.
                    const ClearPlace::Box words = ClearPlace::PixelsOf(offer->description->GetObject());
                    const auto at = [](const ClearPlace::Box& box) {
                        return fmt::format("({:.0f}, {:.0f})-({:.0f}, {:.0f})", box.min.x, box.min.y, box.max.x,
                                           box.max.y);
                    };
                    EXPECT_TRUE(glm::all(glm::greaterThanEqual(cap.min, button.min)) &&
                                glm::all(glm::lessThanEqual(cap.max, button.max)))
                        << at(cap) << " outside the button at " << at(button);
                    EXPECT_FALSE(ClearPlace::Meets(cap, {words}, 0))
                        << at(cap) << " over \"" << offer->description->text << "\" at " << at(words);
                }
            });
            client->Picture(fmt::format("interaction-key-cap-{}-{}", place.what, screen.x));
        }
        client->Run([] { Service<Screen>().SetSize(1280, 720); });
    }
}

// The bushes out of the east gate, picked one after the other by the interact key, as the cook's errand sends a player
// to them: each shows its button before the key picks it.
TEST_F(InteractionPanel, EachBushInARowShowsItsButtonBeforeTheKeyPicksIt) {
    const std::vector<Vec3> bushes{
        {705, 29.5f, 752}, {704, 29.6f, 745}, {702, 29.6f, 740}, {707, 29.9f, 736}, {710, 29.4f, 743}};
    Give("SQ1");
    Server().Quest->InvestigationProgressServer(Conn(), "SQ1", "NPCCV6");
    Wait(0.5f);
    ASSERT_EQ(StepOnServer("SQ1"), 1);
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        Place(*client, {696, 29.6f, 756}, 135);
        Wait(0.5f);
        for (const Vec3& bush : bushes) {
            SCOPED_TRACE(fmt::format("the bush at ({}, {}) at {} frames a second", bush.x, bush.z, rate));
            bool shown = false;
            for (int stride = 0; stride < 60 && !shown; ++stride) {
                Ash().StrideTowards(bush);
                shown = client->Sees("Pick Berries");
            }
            Wait(0.3f);
            EXPECT_TRUE(client->Sees("Pick Berries"))
                << "on offer: [" << fmt::format("{}", fmt::join(Panel(), ", ")) << "]";
            const int before = InBag("M0005");
            client->Key("f");
            Wait(0.8f);
            EXPECT_EQ(InBag("M0005"), before + 1) << "picked by the key";
            EXPECT_FALSE(client->Sees("Pick Berries")) << "the picked bush's button is gone";
        }
    }
}

// Bram and Tilda stand 2.7 m apart, and their reaches meet by the house door behind his fire. There a Talk under
// his Merchant reads as his: whatever the list holds, it is the buttons of the one whose talk it offers, and of the
// fire, so that a button and the interact key open what the list says.
TEST_F(InteractionPanel, BesideTwoTownspeopleTheListOfferedIsTheButtonsOfTheOneItsTalkOpens) {
    client->Run([] { Service<Preferences>().SetInt("PTC", 1); });
    // What a tap or the key has opened, closed again at once.
    const auto opened = [&] {
        const std::vector<std::string> open = OpenWindows();
        CloseTheWindows();
        Wait(0.3f);
        return open.empty() ? std::string() : open.front();
    };
    const auto sorted = [](std::vector<std::string> captions) {
        std::ranges::sort(captions);
        return captions;
    };
    // Bram stands at (626, 765), Tilda at (623.4, 764.2) and his fire at (627, 763). Each walk starts within reach of
    // one of them alone. Each spot lies within reach of both and at least 0.8 m nearer the one expected, so that where
    // the walk stops short of it or past it the talk has clearly changed hands; while the player walks, it changes
    // them only 0.3 m past the point halfway.
    const Vec3 byTilda{620.5f, 29.6f, 766.7f}, byBram{627.5f, 29.6f, 766.7f}, behindBram{625.5f, 29.6f, 767.3f},
        southOfTilda{621.2f, 29.6f, 763.2f}, westOfTheFire{624.8f, 29.6f, 761.3f};
    struct Case {
        const char* where;
        Vec3 start, spot;
        std::vector<std::string> offered;
        const char* talk;
    };
    const std::vector<Case> cases{
        {"by the door, nearer Tilda, come from her", byTilda, {623.8f, 29.6f, 765.5f}, {"Talk"}, "NPCCV7"},
        {"at the door, nearer Bram, come from him", byBram, {625.0f, 29.6f, 766.2f}, {"Merchant", "Talk"}, "NPCCV6"},
        {"a stride before Tilda on Bram's side", behindBram, {624.1f, 29.6f, 764.9f}, {"Talk"}, "NPCCV7"},
        {"a stride before Bram on Tilda's side",
         byTilda,
         {625.2f, 29.6f, 764.4f},
         {"Cook", "Merchant", "Talk"},
         "NPCCV6"},
        {"by the fire on Tilda's side", southOfTilda, {624.5f, 29.6f, 762.3f}, {"Cook", "Talk"}, "NPCCV7"},
        {"nearer Bram, come by Tilda from the fire",
         westOfTheFire,
         {625.6f, 29.6f, 763.9f},
         {"Cook", "Merchant", "Talk"},
         "NPCCV6"},
    };
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        for (const Case& place : cases) {
            SCOPED_TRACE(fmt::format("{} at {} frames a second", place.where, rate));
            Place(*client, place.start, Yaw(Flattened(place.spot - place.start)));
            Wait(0.3f);
            Ash().WalkTo(place.spot, 0.25f);
            Wait(0.3f);
            ASSERT_LT(Distance(Flattened(client->Position()), Flattened(place.spot)), 0.4f) << "came to the spot";
            const std::vector<std::string> offered = Panel();
            EXPECT_EQ(sorted(offered), sorted(place.offered)) << fmt::format("[{}]", fmt::join(offered, ", "));
            if (rate == 60 && &place - cases.data() < 2)
                client->Picture(place.start == byTilda ? "interaction-door-by-tilda" : "interaction-door-by-bram");
            std::vector<std::string> meant;
            for (const std::string& caption : place.offered)
                meant.push_back(caption == "Talk"   ? fmt::format("Talk {}", place.talk)
                                : caption == "Cook" ? "Cooking"
                                                    : "Shop");
            for (std::size_t i = 0; i < place.offered.size(); ++i)
                if (client->CanTap(place.offered[i])) {
                    client->Tap(place.offered[i]);
                    Wait(0.5f);
                    EXPECT_EQ(opened(), meant[i]) << "by " << place.offered[i];
                }
            client->Key("f");
            Wait(0.5f);
            const std::string keyed = opened();
            EXPECT_TRUE(std::ranges::count(meant, keyed)) << "the key opened \"" << keyed << "\"";
        }
    }
}

// F is both the interact key and the ride key, and one press does one thing. Walked up by the keys to Hob and to Elder
// Maud with the horse standing by, to Gorm while his quest is on offer, and to Bram by his fire with Tilda near while
// his errand is due, it does what the one button that carries the key's mark says, and the player stays on foot; ridden
// up to Maud, it gets the rider down and opens nothing. Where the nearest offerer's buttons head the list the mark is
// on the top one; by Bram's fire, come to from the square, the fire's Cook is listed under his own and carries it.
TEST_F(InteractionPanel, OnePressOfTheInteractKeyDoesWhatTheMarkedButtonSaysAndNothingElse) {
    client->Run([] { Service<Preferences>().SetInt("PTC", 1); });
    // The meadow's quest done: Gorm offers his, and Bram's errand begins with a talk to him.
    Give("MQ1");
    for (const char* target : {"IA_Meadow", "NPCCV8", "NPCCV4"}) {
        if (target == std::string("NPCCV8"))
            Count("MS002", 3);
        Send([&](PlayerRPCManager& rpc) { rpc.CmdInvestigationProgress("MQ1", target); });
    }
    Ash().ReadOn();
    ASSERT_TRUE(Ash().HasCompleted("MQ1"));
    ASSERT_EQ(Ash().Step("SQ1"), 0) << "Bram's talk is due";
    ASSERT_TRUE(client->Run([&] { return client->Player()->CharacterNPC->GetQuestUnlock("MQ2", false); }))
        << "Gorm's quest is on offer";

    const Ref<Object> horse = client->Run([] { return Service<World>().FindObject("Horse"); });
    const auto movement = [&]() -> PlayerMovementStateMachine& { return *client->Player()->MovementStateMachine; };
    const auto inTheSaddle = [&] {
        return client->Run([&] {
            return movement().isRiding || movement().movementStateIndex == PlayerMovementState::RIDING ||
                   client->Player()->GetObject().Parent();
        });
    };
    // Stands the horse two metres off the player, on the side away from `character` where its body fits, or failing
    // that round towards them, clear of a cook's fire.
    const auto bringTheHorse = [&](Vec3 character) {
        return client->Run([&] {
            const Vec3 here = client->Player()->Position();
            const float away = Yaw(Flattened(here - character));
            for (const float turn : {0, 40, -40, 80, -80, 120, -120, 160, -160}) {
                const Quat bearing = AngleAxis(away + turn, Axis::Up);
                const Vec3 middle = here + bearing * Axis::Forward * 2.0f;
                const Vec3 along = bearing * Axis::Right;
                // The horse itself, stood by the last row, is no hindrance.
                const auto blocked = [&](Vec3 point) {
                    return std::ranges::any_of(
                        Physics::OverlapSphere(point, 0.45f, Layers::Mask({"Default", "Wall", "NPC", "PlayerBarrier"}),
                                               Triggers::Ignore),
                        [&](const Ref<Collider>& met) { return !met->GetObject().IsWithin(*horse); });
                };
                bool fits = true;
                for (const float at : {-0.9f, 0.0f, 0.9f})
                    fits = fits && !blocked(middle + along * at + Axis::Up * 0.9f);
                if (!fits)
                    continue;
                horse->GetComponent<BehaviourTree>()->SetEnabled(false);
                horse->GetComponent<Test_Mount>()->Agent->Teleport(middle);
                horse->SetRotation(LookRotation(along));
                return true;
            }
            return false;
        });
    };
    // The caption of the button drawn highest in the list.
    const auto top = [&] {
        return client->Run([] {
            std::optional<std::pair<float, std::string>> highest;
            for (const Ref<Object>& child : HudView().interactedContents->Children())
                if (const auto offer = child->GetComponent<UIInteractButton>(); offer && child->IsActive()) {
                    // Up the screen, as the widgets count it.
                    const float y = WidgetOf(*child).ScreenPosition().y;
                    if (!highest || y > highest->first)
                        highest = {y, offer->description->text};
                }
            return highest ? highest->second : std::string();
        });
    };
    const auto closeThemAll = [&] {
        CloseTheWindows();
        Ash().ReadOn();
    };

    // Opens the window of that button by a tap and closes it again by its own close button, as a player would.
    const auto useAndClose = [&](const std::string& caption) {
        ASSERT_TRUE(client->CanTap(caption)) << caption << " is on offer";
        client->Tap(caption);
        Wait(0.6f);
        if (caption == "Talk") {
            Ash().ReadOn();
            TapWhenReady(*client, "#closeDialogueButton");
        } else {
            TapWhenReady(*client, caption == "Cook" ? "#Leave_BTN" : "#shop_Close_BTN");
        }
        Wait(0.6f);
        ASSERT_THAT(OpenWindows(), testing::IsEmpty()) << caption << "'s window is closed";
    };

    struct Case {
        const char* where;
        const char* character;
        Vec3 start, spot;
        bool riding;
        /// A button used and its window closed before the key is pressed.
        const char* used = nullptr;
        /// The button that the key presses, where it is not the top one.
        const char* pressed = nullptr;
    };
    // By Bram's fire, come from the square, the fire's Cook is listed under his own buttons while the fire stands
    // nearer the player than he does.
    const Vec3 fromTheSquare{631.5f, 29.6f, 762.5f}, byTheFire{627.7f, 29.6f, 764.0f};
    const Case cases[] = {
        {"before Hob", "NPCCV8", {733.7f, 29.3f, 739.5f}, {736.9f, 29.2f, 737.7f}, false},
        {"before Elder Maud", "NPCCV4", {648.5f, 29.6f, 766.5f}, {651.1f, 29.6f, 769.1f}, false},
        {"before Gorm's anvil", "NPCBlacksmith", {645.5f, 29.6f, 742.5f}, {649, 29.6f, 746.5f}, false},
        {"a stride before Bram on Tilda's side", "NPCCV6", {620.5f, 29.6f, 766.7f}, {625.0f, 29.6f, 764.8f}, false},
        {"before Elder Maud in the saddle", "NPCCV4", {648.5f, 29.6f, 766.5f}, {651.1f, 29.6f, 769.1f}, true},
        {"by Bram's fire", "NPCCV6", fromTheSquare, byTheFire, false, nullptr, "Cook"},
        {"by Bram's fire, cooked and closed", "NPCCV6", fromTheSquare, byTheFire, false, "Cook", "Cook"},
        {"by Bram's fire, shopped and closed", "NPCCV6", fromTheSquare, byTheFire, false, "Merchant", "Cook"},
        {"by Bram's fire, talked and closed", "NPCCV6", fromTheSquare, byTheFire, false, "Talk", "Cook"},
    };
    std::vector<std::string> faults;
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        for (const Case& place : cases) {
            const std::string where = fmt::format("{} fps, {}", rate, place.where);
            SCOPED_TRACE(where);
            const Vec3 character =
                client->Run([&] { return NPCManager::Instance()->GetNPCMainByID(place.character)->Position(); });
            Place(*client, place.start, Yaw(Flattened(place.spot - place.start)));
            Wait(0.3f);
            Ash().WalkTo(place.spot, 0.25f);
            ASSERT_LT(Distance(Flattened(client->Position()), Flattened(place.spot)), 0.5f) << "came to the spot";
            ASSERT_TRUE(bringTheHorse(character)) << "no room for the horse";
            Wait(0.5f);
            ASSERT_TRUE(client->Run([&] { return movement().isMountable; })) << "the horse is within reach";
            if (place.riding) {
                client->Tap("#RideButton");
                Wait(2.6f);
                ASSERT_TRUE(inTheSaddle()) << "mounted by the horse's own button";
            }
            if (place.used)
                useAndClose(place.used);
            const std::string onTop = top();
            ASSERT_FALSE(onTop.empty()) << "something is on offer";
            const std::vector<std::string> offered = Panel();
            const std::vector<std::string> marks = KeyMarked();
            const std::string meantToCarry = place.pressed ? place.pressed : onTop;
            // In the saddle the key presses nothing, and no button carries its mark.
            const bool markedRight = place.riding ? marks.empty() : marks == std::vector{meantToCarry + " F"};
            const std::string first = marks.size() == 1 ? marks.front().substr(0, marks.front().rfind(' ')) : "";
            const std::string meant = first == "Talk"         ? fmt::format("Talk {}", place.character)
                                      : first == "Cook"       ? "Cooking"
                                      : first == "Blacksmith" ? "Blacksmith"
                                                              : "Shop";
            if (rate == 60)
                client->Picture(fmt::format("interaction-key-{}-before", &place - cases));
            client->Key("f");
            // Whatever opened, even for a moment, until a climb on or off the horse has ended.
            std::vector<std::string> did;
            for (int look = 0; look < 26; ++look) {
                Wait(0.1f);
                for (const std::string& shown : OpenWindows())
                    if (!std::ranges::count(did, shown))
                        did.push_back(shown);
            }
            if (rate == 60)
                client->Picture(fmt::format("interaction-key-{}-after", &place - cases));
            const bool riding = inTheSaddle();
            closeThemAll();
            if (!markedRight || did != (place.riding ? std::vector<std::string>() : std::vector{meant}) || riding)
                faults.push_back(
                    fmt::format("{}: [{}] on offer, marked [{}] where \"{}\" was meant to be; F opened "
                                "[{}] and left the player {}",
                                where, fmt::join(offered, ", "), fmt::join(marks, ", "), meantToCarry,
                                fmt::join(did, ", "), riding ? "in the saddle" : "on foot"));
            // Climbed down by the horse's own button.
            for (int tries = 0; tries < 2 && inTheSaddle(); ++tries) {
                client->Tap("#RideButton");
                Wait(2.6f);
            }
            ASSERT_FALSE(inTheSaddle());
        }
    }
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " of " << 2 * std::size(cases) << " presses";
}

// Come up from the square to Tilda and Bram by his fire, the talk goes to her, the nearer, and Bram's own buttons wait
// behind it, while the view turns past his face. In every frame the buttons stand at the screen's right-hand edge,
// where a player looks for them, whoever comes under them.
TEST_F(InteractionPanel, TheButtonsStayAtTheRightEdgeAsThePlayerComesUpToTwoTownspeople) {
    struct Seen {
        int frames = 0, bramHeldBack = 0;
        std::vector<std::string> offTheEdge;
    };
    auto seen = std::make_shared<Seen>();
    client->Run([&] {
        App().AddSystem(
            Phase::Present,
            [seen] {
                if (!LocalPlayer())
                    return;
                bool bramsOwn = false, bramsShown = false;
                for (const Ref<Object>& child : HudView().interactedContents->Children())
                    if (const auto offer = child->GetComponent<UIInteractButton>()) {
                        const bool his = offer->description->text == "Merchant";
                        bramsOwn = bramsOwn || his;
                        bramsShown = bramsShown || (his && child->IsActive());
                    }
                ++seen->frames;
                seen->bramHeldBack += bramsOwn && !bramsShown;
                if (const std::string off = OffTheRightEdge(); !off.empty())
                    seen->offTheEdge.push_back(off);
            },
            "buttons at the edge");
    });
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        for (const float fromX : {620.0f, 624.0f, 628.0f, 632.0f, 636.0f})
            for (const float toX : {623.0f, 623.5f, 624.0f, 624.5f, 625.0f}) {
                const Vec3 from{fromX, 29.6f, 756}, to{toX, 29.6f, 762.3f};
                const float heading = Yaw(Flattened(to - from));
                Place(*client, from, heading);
                client->Run([&] { client->Player()->PlayerCamera->currentCamera->StandAfresh(heading); });
                Wait(0.5f);
                Ash().WalkTo(to, 0.3f);
                Wait(0.5f);
                if (rate == 60 && fromX == 628 && toX == 624.5f)
                    client->Picture("interaction-buttons-by-bram-and-tilda");
            }
    }
    EXPECT_GT(seen->bramHeldBack, 100) << "frames with Bram's own buttons held back behind Tilda's talk";
    EXPECT_THAT(seen->offTheEdge, testing::IsEmpty()) << seen->offTheEdge.size() << " of " << seen->frames << " frames";
}

// Standing by Bram's fire, within reach of him and of the fire, and turning round where he stands, the view sweeps
// across Corin's stall and the square beyond, while the buttons for the fire and for Bram keep to the right-hand edge.
// A name of someone well beyond reach that comes behind the panel, or up against it, goes under it as under any panel
// of the display: in no frame is one drawn within the margin that a name keeps from the party's rows.
TEST_F(InteractionPanel, ANameBeyondReachThatComesBehindThePanelGoesUnderIt) {
    constexpr float Margin = 8;
    struct Seen {
        int frames = 0, withPanel = 0;
        std::vector<std::string> against, offTheEdge;
    };
    auto seen = std::make_shared<Seen>();
    client->Run([&] {
        App().AddSystem(
            Phase::Present,
            [seen] {
                if (!LocalPlayer())
                    return;
                std::optional<ClearPlace::Box> panel;
                for (const Ref<Object>& child : HudView().interactedContents->Children())
                    if (child->GetComponent<UIInteractButton>() && child->IsActive()) {
                        const ClearPlace::Box button = ClearPlace::PixelsOf(*child);
                        panel = panel ? ClearPlace::Around(*panel, button) : button;
                    }
                ++seen->frames;
                if (!panel)
                    return;
                ++seen->withPanel;
                if (const std::string off = OffTheRightEdge(); !off.empty())
                    seen->offTheEdge.push_back(off);
                for (const CanvasSpacing::Area& name : CanvasSpacing::ShownAreas()) {
                    const Ref<Object> wearer = name.object ? name.object->Parent() : nullptr;
                    if (!wearer || Distance(wearer->Position(), LocalPlayer()->Position()) < 6 ||
                        !ClearPlace::Meets({name.min, name.max}, {*panel}, Margin))
                        continue;
                    seen->against.push_back(fmt::format(
                        "{:.2f} s, at {:.1f}, {:.1f} looking {:.0f}: {} at {:.0f}, {:.0f} to {:.0f}, {:.0f}, the panel "
                        "{:.0f}, {:.0f} to {:.0f}, {:.0f}",
                        Time().now, LocalPlayer()->Position().x, LocalPlayer()->Position().z,
                        Yaw(Flattened(Camera::Main()->GetObject().Forward())), wearer->Name(), name.min.x, name.min.y,
                        name.max.x, name.max.y, panel->min.x, panel->min.y, panel->max.x, panel->max.y));
                }
            },
            "names beyond reach against the panel");
    });
    for (const float rate : {15.0f, 60.0f})
        for (const auto& [width, height] : {std::pair{1280, 720}, {1024, 768}}) {
            RunClientsAt(rate);
            client->Run([&] { Service<Screen>().SetSize(width, height); });
            // Beside the fire, a couple of strides before Bram, and on its far side from him.
            for (const Vec3& spot : {Vec3(628.2f, 29.6f, 764.5f), Vec3(627.4f, 29.6f, 763.6f)})
                for (float heading = 120; heading <= 260; heading += 10) {
                    Place(*client, spot, heading);
                    client->Run([&] { client->Player()->PlayerCamera->currentCamera->StandAfresh(heading); });
                    Wait(0.4f);
                    if (rate == 15 && spot.z == 764.5f && heading == 200)
                        client->Picture(fmt::format("interaction-a-name-beyond-reach-by-the-panel-{}", width));
                }
        }
    EXPECT_GT(seen->withPanel, 200) << "frames with the buttons of the fire and of Bram";
    EXPECT_THAT(seen->against, testing::IsEmpty()) << seen->against.size() << " of " << seen->frames << " frames";
    EXPECT_THAT(seen->offTheEdge, testing::IsEmpty())
        << seen->offTheEdge.size() << " of " << seen->withPanel << " frames";
}

}  // namespace

// Set down by a townsperson straight from beside a chest, as a teleport or the arch does: the chest's button goes,
// and so do its window and the server's word that it is closed, but what she offers stays on the panel, where a
// player can tap it.
TEST_F(InteractionPanel, AChestLeftBehindTakesOnlyItsOwnButtonWithIt) {
    const Ref<InteractChest> chest = client->Run([] {
        const auto chests = ChestMap::Current()->WorldChests();
        const auto shown = std::ranges::find_if(chests, [](const auto& c) { return c->IsActiveSelf(); });
        return shown != chests.end() ? *shown : nullptr;
    });
    ASSERT_TRUE(chest);
    const Vec3 beside = client->Run([&] { return chest->Position(); }) + Vec3(0, 0.3f, -1.2f);
    for (const float rate : {15.0f, 60.0f}) {
        SCOPED_TRACE(fmt::format("{} frames a second", rate));
        RunClientsAt(rate);
        // Left for open ground, it takes the panel away with it.
        Place(*client, beside);
        ASSERT_TRUE(client->WaitUntil([&] { return client->CanTap("Open Chest"); }, 3));
        Place(*client, {640, 29.6f, 730});
        EXPECT_FALSE(client->Run([] { return HudView().interactpanel->GetObject().IsActive(); }));

        Place(*client, beside);
        ASSERT_TRUE(client->WaitUntil([&] { return client->CanTap("Open Chest"); }, 3));
        Place(*client, {650.8f, 29.6f, 768.8f}, 45);
        client->Picture(fmt::format("panel-talk-after-a-chest-{}", rate));
        EXPECT_FALSE(client->CanTap("Open Chest"));
        EXPECT_TRUE(client->CanTap("Talk")) << fmt::format("[{}]", fmt::join(Panel(), ", "));
        client->Tap("Talk");
        Wait(0.5f);
        EXPECT_EQ(OpenWindows(), std::vector<std::string>{"Talk NPCCV4"});
        CloseTheWindows();
        Wait(0.5f);
        EXPECT_TRUE(client->CanTap("Talk")) << "after the talk";
    }
}

// Come back into the world where he left it, beside the smith or Elder Maud, the player is offered what walking up to
// them offers, and a tap opens it.
TEST_F(InteractionPanel, EnteringTheWorldBesideATownspersonOffersWhatWalkingUpToThemOffers) {
    const struct {
        const char* id;
        Vec3 beside;
        float yaw;
        const char* tapped;
        const char* opens;
    } townsfolk[] = {{"NPCBlacksmith", {649, 29.6f, 746.5f}, 225, "Blacksmith", "Blacksmith"},
                     {"NPCCV4", {650.8f, 29.6f, 768.8f}, 45, "Talk", "Talk NPCCV4"}};
    for (const float rate : {15.0f, 60.0f})
        for (const auto& townsperson : townsfolk) {
            SCOPED_TRACE(fmt::format("{} frames a second, {}", rate, townsperson.id));
            RunClientsAt(rate);
            Place(*client, {640, 29.6f, 730});
            Place(*client, townsperson.beside, townsperson.yaw);
            Wait(0.5f);
            const std::vector<std::string> walkedIn = Panel();
            ASSERT_TRUE(std::ranges::count(walkedIn, townsperson.tapped))
                << fmt::format("{}", fmt::join(walkedIn, ", "));

            client = &Rejoin(*client);
            client->Run([] { Service<Preferences>().SetInt("PTC", 1); });
            RunClientsAt(rate);
            Wait(2);
            ASSERT_LT(Distance(Flattened(client->Position()), Flattened(townsperson.beside)), 1)
                << "back where he left";
            EXPECT_EQ(Panel(), walkedIn);
            ASSERT_TRUE(client->CanTap(townsperson.tapped));
            client->Tap(townsperson.tapped);
            Wait(0.5f);
            EXPECT_EQ(OpenWindows(), std::vector<std::string>{townsperson.opens});
            CloseTheWindows();
            Wait(0.5f);
            Place(*client, {640, 29.6f, 730});
            EXPECT_EQ(Panel(), std::vector<std::string>{}) << "walked off";
        }
}

namespace {

/// Whether any of `someone`, from the feet to over their name, is drawn in the main camera's picture.
bool InThePicture(const Object& someone) {
    const Camera& camera = *Camera::Main();
    const Ref<Object> caption = someone.Find("Caption");
    if (caption && NamesOneSeenPast(camera, *caption))
        return false;
    const Object& eye = camera.GetObject();
    const Vec3 feet = someone.Position();
    for (float up = 0; up <= 2.6f; up += 0.2f)
        for (const float aside : {-0.4f, 0.0f, 0.4f}) {
            const Vec3 point = feet + Vec3(0, up, 0) + eye.Right() * aside;
            const Vec3 seen = camera.WorldToViewport(point);
            if (seen.z > camera.nearClip && seen.x >= 0 && seen.x <= 1 && seen.y >= 0 && seen.y <= 1)
                return true;
        }
    return false;
}

}  // namespace

/// The tests of the panel that go round one who offers the buttons at a time.
class InteractionPanelOfOne : public InteractionPanel, public testing::WithParamInterface<std::string> {};

// Turning round by someone who offers the buttons, with them behind the view or beside the lens and out of the
// picture, the buttons stand where they always do: what is not drawn keeps nothing clear.
TEST_P(InteractionPanelOfOne, WhoOffersTheButtonsFromOutOfThePictureMovesThemNowhere) {
    struct Seen {
        Ref<Object> offerer;
        int outOfSight = 0;
        std::vector<std::string> moved;
    };
    auto seen = std::make_shared<Seen>();
    client->Run([&] {
        App().AddSystem(
            Phase::Present,
            [seen] {
                const Ref<PlayerComponents> player = LocalPlayer();
                Object& panel = HudView().interactpanel->GetObject();
                if (!player || !seen->offerer || !panel.IsActive())
                    return;
                // Anyone else close by, in the picture, may move them.
                for (const Ref<NPCMain>& other : NPCManager::Instance()->npcDatas)
                    if (other && other->IsActiveAndEnabled() && Distance(other->Position(), player->Position()) < 5 &&
                        InThePicture(other->GetObject()))
                        return;
                ++seen->outOfSight;
                if (panel.LocalPosition() != Vec3(0))
                    seen->moved.push_back(fmt::format(
                        "{:.2f} s, at {:.2f}, {:.2f} looking {:.0f}: the panel moved by {:.0f}, {:.0f}{}", Time().now,
                        player->Position().x, player->Position().z,
                        Yaw(Flattened(Camera::Main()->GetObject().Forward())), panel.LocalPosition().x,
                        panel.LocalPosition().y,
                        NamesOneSeenPast(*Camera::Main(), *seen->offerer->Find("Caption")) ? ", looked past" : ""));
            },
            "the panel with its offerer out of the picture");
    });
    const char* const id = GetParam().c_str();
    const auto [offerer, reach] = client->Run([&] {
        const Ref<NPCMain> npc = NPCManager::Instance()->GetNPCMainByID(id);
        Vec3 middle = npc->Position();
        for (const Ref<Collider>& trigger : npc->GetObject().GetComponentsInChildren<Collider>())
            if (trigger->IsTrigger() && &trigger->GetObject() == &npc->GetObject())
                middle = trigger->Bounds().center;
        return std::pair{Ref(&npc->GetObject()), middle};
    });
    seen->offerer = offerer;
    int spots = 0;
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        for (const float metres : {1.2f, 2.8f})
            for (float round = 0; round < 360; round += 45) {
                const Vec3 spot =
                    reach + Vec3(std::sin(round * DegreesToRadians), 0, std::cos(round * DegreesToRadians)) * metres;
                Place(*client, spot, round);
                if (Panel().empty())
                    continue;
                ++spots;
                for (const float tilt : {0.2f, 0.5f, 0.8f})
                    for (float heading = 0; heading < 360; heading += 15) {
                        client->Run([&] {
                            FreeLookCamera& view = *client->Player()->PlayerCamera->currentCamera;
                            view.yAxis.value = tilt;
                            view.StandAfresh(heading);
                        });
                        Wait(0.3f);
                        // At the smith's anvil, turned round with him behind the view.
                        if (rate == 60 && metres == 1.2f && round == 0 && tilt == 0.5f &&
                            (heading == 60 || heading == 120) && std::string(id) == "NPCBlacksmith")
                            client->Picture(fmt::format("interaction-panel-by-the-anvil-{}", heading));
                    }
            }
    }
    EXPECT_GE(spots, 6) << "spots within reach";
    EXPECT_GT(seen->outOfSight, 100);
    EXPECT_THAT(seen->moved, testing::IsEmpty()) << seen->moved.size() << " of " << seen->outOfSight << " frames";
}

// The smith at his anvil, the elder by her stall, the farmer in his field and the cook by his fire.
INSTANTIATE_TEST_SUITE_P(Offerers, InteractionPanelOfOne,
                         testing::Values(std::string("NPCBlacksmith"), "NPCCV4", "NPCCV8", "NPCCV6"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });
