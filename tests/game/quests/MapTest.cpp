#include "engine/base/Color.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/core/WidgetTree.h"
#include "game/combat/HitTargets.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/combat/client/PlayerCombatStateController.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/client/movement/PlayerMovementStateMachine.h"
#include "game/quests/Map_Scriptable.h"
#include "game/quests/client/QuestManager.h"
#include "game/quests/client/map/BonefireManager.h"
#include "game/quests/client/map/Map_Manager.h"
#include "game/quests/client/map/UI_Map_PopUp.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "game/ui/client/UI_Manager.h"
#include "tests/game/support/Adventurer.h"
#include "tests/game/support/Enter.h"
#include "tests/game/support/GameTest.h"

namespace {

/// Half the size in the world, before its object's scale, at which a sprite is drawn.
Vec2 DrawnHalf(const SpriteRenderer& sprite) {
    return Map_Manager::PictureSize(sprite) / 2.0f;
}

/// Where a camera shows a point of a sprite given in halves of its size, from -1 to 1 across and up.
Vec2 OnScreen(const Camera& view, const SpriteRenderer& sprite, Vec2 point) {
    const Vec2 fromPivot = (point * 0.5f + 0.5f - sprite.pivot) * 2.0f * DrawnHalf(sprite);
    return Vec2(view.WorldToScreen(sprite.GetObject().WorldMatrix() * Vec4(fromPivot, 0, 1)));
}

/// The pixels that an icon's picture takes, lower left and upper right.
std::pair<Vec2, Vec2> Drawn(const Camera& view, const Object& icon) {
    const SpriteRenderer& sprite = *icon.GetComponentInChildren<SpriteRenderer>();
    Vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const Vec2& corner : {Vec2(-1), Vec2(1), Vec2(-1, 1), Vec2(1, -1)}) {
        const Vec2 pixel = OnScreen(view, sprite, corner);
        low = glm::min(low, pixel);
        high = glm::max(high, pixel);
    }
    return {low, high};
}

class WorldMap : public GameTest {
protected:
    static inline const Vec3 Town{640, 29.6f, 730};

    static Map_Manager& Map(TestClient& client) { return *client.Run(Map_Manager::Instance); }
    static Camera& View(TestClient& client) { return *client.Run(Map_Manager::MapCam); }

    /// Alice, with the town's bonfire found, as an administrator may have it granted.
    TestClient& JoinHavingFoundTheTownsBonfire() {
        TestClient& alice = Join("Alice");
        MakeAdmin(alice);
        Send(alice, [](PlayerRPCManager& rpc) { rpc.CmdSendUnlockThisLandMark({"H0001"}); });
        return alice;
    }

    /// Where the town's bonfire stands on the map.
    static Vec3 TownsBonfireOnTheMap(TestClient& client) {
        return client.Run([] { return BonefireManager::Instance()->Generated_All_Icon.at("H0001")->Position(); });
    }

    void Press(TestClient& client, const auto&... buttons) { ((TapWhenReady(client, buttons), Wait(0.5f)), ...); }

    void TapMap(TestClient& client, Vec3 place) {
        const Vec3 pixel = client.Run([&] { return View(client).WorldToScreen(place); });
        const Vec2 fromTop{pixel.x, client.app.Get<Screen>().Size().y - pixel.y};
        client.Drag(fromTop, fromTop, 0.1f);
        Wait(0.2f);
    }

    /// Opens the map on two sizes of screen and looks at it at each zoom from the nearest to the farthest.
    void AtEveryZoom(TestClient& client, const std::function<void(int width, float size)>& look) {
        for (const auto& [width, height] : {std::pair{1280, 720}, {1024, 768}}) {
            client.app.Get<Screen>().SetSize(width, height);
            Press(client, "#minimapButton");
            for (const float size : {150.0f, 190.0f, 225.0f, 260.0f, 300.0f}) {
                SCOPED_TRACE(fmt::format("{}x{} at size {}", width, height, size));
                client.Run([&] { UI_Manager::Instance()->Map_PopUp->slider_Bar->SetValue(size); });
                Wait(0.2f);
                look(width, size);
            }
            Press(client, "#Close_Map_BTN");
        }
    }

    /// The icons of the town's places as `view` draws them, by id.
    static std::vector<std::pair<std::string, std::pair<Vec2, Vec2>>> TownsIcons(TestClient& client,
                                                                                 const Camera& view) {
        return client.Run([&] {
            std::vector<std::pair<std::string, std::pair<Vec2, Vec2>>> icons;
            for (const auto& [id, icon] : *Map(client).GetIconLocationObjInMapList(1))
                if (icon->IsActive() && Distance(Flattened(icon->Position()), Flattened(Town)) < 120)
                    icons.emplace_back(id, Drawn(view, *icon));
            return icons;
        });
    }

    void Send(TestClient& client, const std::function<void(PlayerRPCManager&)>& calls) {
        client.Run([&] { calls(*client.Player()->RPC); });
        Wait(0.5f);
    }
};

TEST_F(WorldMap, DraggingAndZoomingStayWithinBounds) {
    TestClient& alice = Join("Alice");
    Place(alice, Town);
    EXPECT_TRUE(alice.Sees("Tavrel Town"));
    Press(alice, "#minimapButton");
    EXPECT_EQ(Flattened(View(alice).Position()), Vec3(640, 0, 730));

    alice.Drag({900, 200}, {300, 600}, 0.3f);
    EXPECT_EQ(Flattened(View(alice).Position()), Vec3(668, 0, 882));
    EXPECT_FALSE(alice.Sees("/  100")) << "a drag is no tap";
    for (int press = 0; press < 16; ++press)
        alice.Tap("#Zoom_Out_BTN");
    EXPECT_EQ(View(alice).orthographicSize, 300);
    EXPECT_EQ(Flattened(View(alice).Position()), Vec3(503, 0, 810));
    EXPECT_EQ(Map(alice).detectedIconList.at("PlayerIcon")->LocalScale(), Vec3(80));
    alice.Picture("trade-map-far");

    // Off the edge of the picture there is nothing to hit.
    alice.app.Get<Screen>().SetSize(3000, 720);
    TapMap(alice, {-400, 0, 810});
    EXPECT_FALSE(alice.Sees("/  100"));
    Press(alice, "#Close_Map_BTN");
    EXPECT_TRUE(alice.CanTap("#minimapButton"));
}

// A zoom button steps the map's size by 5, from 225 on opening, down to 150 and up to 300. The slider's knob moves
// toward the button pressed, and its bar fills as the map zooms in, so that it reads as how far in the map is; each
// opening starts at 225.
TEST_F(WorldMap, TheKnobOfTheZoomSliderMovesTowardTheZoomButtonPressed) {
    TestClient& alice = Join("Alice");
    Place(alice, Town);
    const Ref<Object> knob = alice.Run([] { return UI_Manager::Instance()->Map_PopUp->slider_Bar->knob; });
    const auto along = [&](const std::string& name) {
        return alice.Run([&] {
            const Ref<Object> widget =
                name == "knob" ? knob : UI_Manager::Instance()->Map_PopUp->MapCanvas->FindDescendant(name);
            const Appearance look = WidgetTree::AppearanceOf(*widget);
            return (look.ToScreen(-look.size / 2.0f) + look.ToScreen(look.size / 2.0f)) / 2.0f;
        });
    };
    // How far the knob stands from each button along the bar.
    const auto fromTheButtons = [&] {
        const float x = along("knob").x;
        return std::pair{std::abs(along("Zoom_In_BTN").x - x), std::abs(along("Zoom_Out_BTN").x - x)};
    };
    const auto filled = [&] {
        return alice.Run([] { return UI_Manager::Instance()->Map_PopUp->slider_Bar->bar->fill; });
    };

    Press(alice, "#minimapButton");
    ASSERT_EQ(View(alice).orthographicSize, 225);
    const Vec2 opened = along("knob");
    struct Presses {
        bool in;
        int times;
        float size;
        bool moves;
    };
    auto before = fromTheButtons();
    float filledBefore = filled();
    for (const auto& [in, times, size, moves] : {Presses{true, 6, 195, true},
                                                 {true, 9, 150, true},
                                                 {true, 1, 150, false},
                                                 {false, 1, 155, true},
                                                 {false, 29, 300, true},
                                                 {false, 1, 300, false}}) {
        SCOPED_TRACE(fmt::format("{} presses of zoom {}", times, in ? "in" : "out"));
        for (int press = 0; press < times; ++press)
            alice.Tap(in ? "#Zoom_In_BTN" : "#Zoom_Out_BTN");
        Wait(0.2f);
        EXPECT_EQ(View(alice).orthographicSize, size);
        const auto now = fromTheButtons();
        const auto& [pressed, other] = in ? now : std::pair{now.second, now.first};
        const auto& [pressedBefore, otherBefore] = in ? before : std::pair{before.second, before.first};
        if (moves) {
            EXPECT_LT(pressed, pressedBefore) << "the knob moved away from the button pressed";
            EXPECT_GT(other, otherBefore) << "the knob moved toward the other button";
            EXPECT_EQ(filled() > filledBefore, in) << "the bar filled " << filledBefore << " -> " << filled();
        } else {
            EXPECT_EQ(now, before) << "the knob moved at the end of the bar";
        }
        before = now;
        filledBefore = filled();
    }
    Press(alice, "#Close_Map_BTN");
    Press(alice, "#minimapButton");
    EXPECT_EQ(View(alice).orthographicSize, 225) << "opened again";
    EXPECT_LT(glm::distance(along("knob"), opened), 1) << "the knob where it stood on the first opening";
}

TEST_F(WorldMap, TheRightHandPanelLeavesOutTheNamesOfPlacesThatItWouldCut) {
    TestClient& alice = Join("Alice");
    Place(alice, Town);
    Press(alice, "#minimapButton");
    // The town's name goes to the right, where the panel opens for a new pin.
    alice.Drag({640, 300}, {900, 300}, 0.3f);
    Wait(0.2f);
    TapMap(alice, {560, 0, 760});
    ASSERT_TRUE(alice.Sees("/  100"));
    const auto shownNames = [&] {
        return alice.Run([&] {
            std::vector<std::pair<std::string, bool>> names;
            for (const Ref<Object>& area : UI_Manager::Instance()->Map_PopUp->Name_Content->Children())
                if (area->IsActive())
                    names.emplace_back(area->Name(), area->Find("Text")->GetComponent<Canvas>()->IsEnabled());
            return names;
        });
    };
    const auto panel = alice.Run([&] {
        const Appearance look = WidgetTree::AppearanceOf(*UI_Manager::Instance()->Map_PopUp->RightPanel);
        const Vec2 a = look.ToScreen(-look.size / 2.0f), b = look.ToScreen(look.size / 2.0f);
        return std::pair{glm::min(a, b), glm::max(a, b)};
    });
    const Vec3 town = alice.Run([&] { return View(alice).WorldToScreen({640, 1030, 693}); });
    ASSERT_GT(town.x, panel.first.x) << "the town's name lies under the panel";
    for (const auto& [name, shown] : shownNames())
        EXPECT_EQ(shown, name != "Tavrel Town") << name;
    alice.Picture("trade-map-panel");

    Press(alice, "#CancelCreateIcon");
    for (const auto& [name, shown] : shownNames())
        EXPECT_TRUE(shown) << name << ", with the panel gone";
}

TEST_F(WorldMap, ANameOfAPlaceIsShownWholeOrNotAtAll) {
    TestClient& alice = Join("Alice");
    Place(alice, Town);
    Press(alice, "#minimapButton");
    const auto glade = [&] {
        return alice.Run([&] {
            const Ref<Object> text = UI_Manager::Instance()->Map_PopUp->Name_Content->Find("Dawn Glade")->Find("Text");
            const Vec3 pixel = View(alice).WorldToScreen(text->Position());
            return std::pair{Vec2(pixel.x, alice.app.Get<Screen>().Size().y - pixel.y),
                             text->GetComponent<Canvas>()->IsEnabled()};
        });
    };
    const float bottom = alice.app.Get<Screen>().Size().y;
    // Dragged so that the bottom edge runs through the glade's name, then a little further, then back up.
    for (const auto& [by, whole] : std::vector<std::pair<float, bool>>{{0, false}, {-12, false}, {-120, true}}) {
        const Vec2 from = glade().first;
        alice.Drag(from, {from.x, bottom + by}, 0.3f);
        Wait(0.2f);
        const auto [at, shown] = glade();
        ASSERT_NEAR(at.y, bottom + by, 2) << "the map did not follow the drag";
        EXPECT_EQ(shown, whole) << "the glade's name " << (whole ? "whole" : "cut by the bottom edge") << " at "
                                << at.y;
    }
    // Under the zoom bar, then clear above it: zoomed in, so that the map can be dragged so far aside, and held by a
    // point above the name, as the map stops following a pointer that goes over a control.
    for (int step = 0; step < 15; ++step)
        Press(alice, "#Zoom_In_BTN");
    const auto [barLow, barHigh] = alice.Run([] {
        const Appearance look =
            WidgetTree::AppearanceOf(*UI_Manager::Instance()->Map_PopUp->slider_Bar->GetObject().Parent());
        const Vec2 a = look.ToScreen(-look.size / 2.0f), b = look.ToScreen(look.size / 2.0f);
        const float height = Service<Screen>().Size().y;
        return std::pair{Vec2(std::min(a.x, b.x), height - std::max(a.y, b.y)),
                         Vec2(std::max(a.x, b.x), height - std::min(a.y, b.y))};
    });
    const Vec2 onTheBar = (barLow + barHigh) / 2.0f;
    for (const auto& [to, whole] : {std::pair{onTheBar, false}, {Vec2(onTheBar.x, barLow.y - 60), true}}) {
        const Vec2 grip = glade().first - Vec2(0, 200);
        alice.Drag(grip, to - Vec2(0, 200), 0.3f);
        Wait(0.2f);
        const auto [at, shown] = glade();
        ASSERT_LT(glm::length(at - to), 2)
            << "the map did not follow the drag: " << at.x << ", " << at.y << " for " << to.x << ", " << to.y;
        EXPECT_EQ(shown, whole) << "the glade's name " << (whole ? "clear of" : "under") << " the zoom bar";
    }
    alice.Picture("map-name-whole");
    Press(alice, "#Close_Map_BTN");
    EXPECT_TRUE(alice.Run([&] {
        return UI_Manager::Instance()
            ->Map_PopUp->Name_Content->Find("Dawn Glade")
            ->Find("Text")
            ->GetComponent<Canvas>()
            ->IsEnabled();
    })) << "left out of the closed map";
}

TEST_F(WorldMap, APinIsNamedFollowedChangedAndDeleted) {
    TestClient& alice = Join("Alice");
    Place(alice, Town);
    const auto& stored = OnServer(alice)->CharacterData->CurrentCreatedPinServer;
    const Vec3 spot{440, 0, 730};
    Press(alice, "#minimapButton");
    const std::size_t icons = Map(alice).detectedIconList.size();
    TapMap(alice, spot);
    Press(alice, "#CancelCreateIcon");
    EXPECT_EQ(Map(alice).detectedIconList.size(), icons);

    TapMap(alice, spot);
    alice.Tap("#Custom_Header_Text");
    alice.Type("Good trout");
    Press(alice, "#Fishing");
    alice.Picture("trade-map-pin");
    Press(alice, "Confirm");
    ASSERT_EQ(stored.size(), 1u);
    const PinnedData& pin = stored.begin()->second;
    EXPECT_EQ(pin.name + "/" + pin.type, "Good trout/Fishing");

    TapMap(alice, spot);
    Press(alice, "#Mining", "Navigate", "#Close_Map_BTN");
    EXPECT_EQ(pin.type, "Mining");
    const Ref<Object> icon = Map(alice).detectedIconList.at(pin.Id);
    EXPECT_LT(Distance(icon->Position(), {Town.x - Map(alice).range_Icon, 1100, Town.z}), 1);
    alice.Picture("trade-map-minimap");

    // A quest icon replaces the one before, and leaves the pin alone.
    alice.Run([&] {
        Map(alice).CreateQuestIcon("IQA", 640, 0, 930, nullptr);
        Map(alice).CreateQuestIcon("ICB", 650, 0, 740, nullptr);
        Map(alice).RemoveQuestIconOnMap("IQA");
    });
    Step();
    EXPECT_FALSE(Map(alice).detectedIconList.contains("IQA"));
    EXPECT_EQ(Map(alice).currentQuestNavigate->Position(), Vec3(650, 1100, 740));

    Press(alice, "#minimapButton");
    EXPECT_LT(Distance(Flattened(icon->Position()), spot), 1);
    TapMap(alice, spot);
    EXPECT_TRUE(alice.Sees("Cancel Navigate") && alice.Sees("1 /  100"));
    Press(alice, "Delete");
    EXPECT_TRUE(stored.empty() && !icon->IsActive() && !Map(alice).currentNavigateIcon);

    const std::string endless(1000, 'x');
    Send(alice, [&](PlayerRPCManager& rpc) {
        rpc.CmdSendRemovePinned("P404");
        rpc.CmdSendChangePinnedName("P404", "none");
        rpc.CmdSendChangeThisIcon("P404", "Boss");
        rpc.CmdSendAddPinned({"Pfff", endless, "Boss", spot});
        for (int number = 0; number < 240; ++number)
            rpc.CmdSendAddPinned({fmt::format("P{:03}", number / 2), std::to_string(number), "Odd", spot});
        rpc.CmdSendChangePinnedName("P001", endless);
    });
    EXPECT_EQ(stored.size(), 100u);
    EXPECT_EQ(stored.at("P001").name, "2");
    EXPECT_FALSE(stored.contains("Pfff"));
    EXPECT_EQ(Map(alice).CurrentCreatedPin.size(), 100u);
}

// A click on the bare map names a new pin, and one on a bonfire chooses it; with a panel open, a click beside it on a
// bonfire chooses that bonfire, and one on the bare map only closes what was open.
TEST_F(WorldMap, AClickChoosesTheBonfireUnderItWhateverIsOpenAndTheBareMapNamesAPinOnlyWithNothingOpen) {
    TestClient& alice = JoinHavingFoundTheTownsBonfire();
    Place(alice, Town);
    const Vec3 home = TownsBonfireOnTheMap(alice);
    const Vec3 bare{440, 0, 730}, elsewhere{520, 0, 680};
    const std::function<void()> nothing = [] {};
    const struct {
        const char* opened;
        std::function<void()> open;
        Vec3 clicked;
        const char* chosen;
    } cases[] = {
        {"nothing", nothing, bare, "a new pin"},
        {"nothing", nothing, home, "Tavrel Town"},
        {"a new pin's panel", [&] { TapMap(alice, bare); }, home, "Tavrel Town"},
        {"a new pin's panel", [&] { TapMap(alice, bare); }, elsewhere, ""},
        {"a new pin's panel", [&] { TapMap(alice, bare); }, bare, ""},
        {"a place's panel", [&] { TapMap(alice, home); }, bare, ""},
    };
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        for (const auto& [opened, open, clicked, chosen] : cases) {
            SCOPED_TRACE(
                fmt::format("{} open, clicked at {}, {}, {} frames a second", opened, clicked.x, clicked.z, rate));
            Press(alice, "#minimapButton");
            open();
            TapMap(alice, clicked);
            Wait(0.3f);
            const auto [shown, pins] = alice.Run([&] {
                const UI_Map_PopUp& view = *UI_Manager::Instance()->Map_PopUp;
                const std::string panel = !view.RightPanel->IsActive()   ? ""
                                          : view.Pin_Content->IsActive() ? "a new pin"
                                          : view.Detail_Content->IsActive()
                                              ? std::string(view.Header_IN_Detail_Text->text)
                                              : "another panel";
                return std::pair{panel, std::ranges::count_if(Map(alice).detectedIconList, [](const auto& icon) {
                                     return icon.first.starts_with("P") && icon.first != "PlayerIcon" && icon.second &&
                                            icon.second->IsActive();
                                 })};
            });
            EXPECT_EQ(shown, chosen);
            EXPECT_EQ(pins, shown == "a new pin" ? 1 : 0) << "pins drawn";
            if (rate == 60 && std::string(opened) == "a new pin's panel" && clicked == home)
                alice.Picture("map-bonfire-clicked-beside-a-new-pin");
            Press(alice, "#Close_Map_BTN");
        }
    }
    EXPECT_TRUE(OnServer(alice)->CharacterData->CurrentCreatedPinServer.empty());
}

// Whatever the player has opened on the map, its close button is there to be clicked, and closes the map: what was
// opened on it goes with it, and nothing is left half done.
TEST_F(WorldMap, ItsCloseButtonClosesItWithAPlaceAPinOrATeleportOpenOnIt) {
    TestClient& alice = JoinHavingFoundTheTownsBonfire();
    Place(alice, Town);
    const Vec3 home = TownsBonfireOnTheMap(alice);
    const Vec3 bare{440, 0, 730};
    const struct {
        const char* opened;
        std::function<void()> open;
        const char* shows;
    } cases[] = {
        {"a place's panel", [&] { TapMap(alice, home); }, "Teleport"},
        {"a new pin's panel", [&] { TapMap(alice, bare); }, "Confirm"},
        {"the question before a teleport", [&] { TapMap(alice, home), Press(alice, "Teleport"); },
         "Travel to this place?"},
    };
    for (const auto& [opened, open, shows] : cases) {
        SCOPED_TRACE(opened);
        Press(alice, "#minimapButton");
        open();
        ASSERT_TRUE(alice.Sees(shows));
        alice.Picture(fmt::format("map-close-over-{}", opened));
        const bool closable = alice.CanTap("#Close_Map_BTN");
        EXPECT_TRUE(closable) << "the close button is covered";
        Press(alice, closable ? "#Close_Map_BTN" : "#CancelCreateIcon");
        if (!closable)
            Press(alice, "#Close_Map_BTN");
        EXPECT_FALSE(alice.Run([] { return UI_Manager::Instance()->Map_PopUp->MapCanvas->IsActive(); }));
        EXPECT_TRUE(alice.CanTap("#minimapButton")) << "the display is back";
        EXPECT_FALSE(alice.Sees(shows));
        EXPECT_FALSE(std::ranges::any_of(Map(alice).detectedIconList, [](const auto& icon) {
            return icon.first.starts_with("P");
        })) << "an unconfirmed pin is left on the map";
        EXPECT_TRUE(OnServer(alice)->CharacterData->CurrentCreatedPinServer.empty());
        EXPECT_LT(Distance(Flattened(OnServer(alice)->Position()), Flattened(Town)), 2) << "not teleported";
    }
}

TEST_F(WorldMap, AQuestsGoalPointsUpFromUnderThePlacesAndBonfiresItStandsOnAPinLiesOverThemAndThePlayersArrowOverAll) {
    TestClient& alice = Join("Alice");
    Place(alice, Town);
    Press(alice, "#minimapButton");
    const auto orderOf = [&](const Ref<Object>& icon) {
        return alice.Run([&] { return icon->GetComponentInChildren<SpriteRenderer>()->sortingOrder; });
    };
    // Each landmark and bonfire in turn is the goal of the tracked quest, its pin where the place's own icon stands:
    // the place reads whole over it, and the pin's head, the middle of its upper half, stands out above it.
    const Map_Manager::Icons places = alice.Run([&] { return *Map(alice).GetIconLocationObjInMapList(1); });
    ASSERT_FALSE(places.empty());
    for (const auto& [id, place] : places) {
        SCOPED_TRACE(id);
        const auto [quest, head, icon] = alice.Run([&] {
            const Vec3 at = place->Position();
            place->SetActive(true);  // as when it is found, to be seen in the picture
            Map(alice).CreateQuestIcon("IQ" + id, at.x, at.y, at.z, QuestManager::Instance()->UI()->navigationSprite);
            const Ref<Object> pin = Map(alice).detectedIconList.at("IQ" + id);
            return std::tuple{pin, OnScreen(View(alice), *pin->GetComponentInChildren<SpriteRenderer>(), {0, 0.5f}),
                              Drawn(View(alice), *place)};
        });
        EXPECT_LT(orderOf(quest), orderOf(place));
        EXPECT_FALSE(glm::all(glm::lessThan(icon.first, head)) && glm::all(glm::lessThan(head, icon.second)))
            << "the pin's head under the place";
    }
    alice.Picture("trade-map-quest-under-a-place");
    // A pin, taken from the same pool that the quest's icons went back to, lies over every place.
    alice.Run(
        [&] { Map(alice).RemoveQuestIconOnMap(std::string(Map(alice).currentQuestNavigate->GetObject().Name())); });
    TapMap(alice, {440, 0, 730});
    Press(alice, "Confirm");
    const Ref<Object> pin = alice.Run([&] {
        for (const auto& [id, icon] : Map(alice).detectedIconList)
            if (id.starts_with('P'))
                return icon;
        return Ref<Object>();
    });
    ASSERT_TRUE(pin);
    for (const auto& [id, place] : places)
        EXPECT_GT(orderOf(pin), orderOf(place)) << id;

    // Standing by the town's bonfire, or on a pin, or beside a friend, the player still finds their own arrow.
    const Ref<Object> arrow = alice.Run([&] { return Map(alice).detectedIconList.at("PlayerIcon"); });
    const Ref<Object> friendsIcon = alice.Run([] { return Instantiate("Party/MapIcon"); });
    for (const auto& [id, icon] : places)
        EXPECT_GT(orderOf(arrow), orderOf(icon)) << id;
    EXPECT_GT(orderOf(arrow), orderOf(pin)) << "a pin";
    EXPECT_GT(orderOf(arrow), orderOf(friendsIcon)) << "a friend's mark";
    Press(alice, "#Close_Map_BTN");
    Place(alice, {634, 29.5f, 765});
    alice.Run([&] { Map(alice).MiniMapPositionUpdate(); });
    Press(alice, "#minimapButton");
    // Its arrow, over them, leaves the bonfire where it stands to be seen round it, and the shops beside it to be read.
    const auto drawn = [&](const Ref<Object>& icon) { return alice.Run([&] { return Drawn(View(alice), *icon); }); };
    const auto [arrowLow, arrowHigh] = drawn(arrow);
    const Vec3 feet = alice.Position();
    const auto nearest = std::ranges::min_element(places, {}, [&](const auto& place) {
        return alice.Run([&] { return Distance(Flattened(place.second->Position()), Flattened(feet)); });
    });
    for (const auto& [id, icon] : places) {
        const auto [low, high] = drawn(icon);
        SCOPED_TRACE(fmt::format("{} at {}, {} to {}, {}; the arrow {}, {} to {}, {}", id, low.x, low.y, high.x, high.y,
                                 arrowLow.x, arrowLow.y, arrowHigh.x, arrowHigh.y));
        if (id == nearest->first) {
            const Vec2 middle = (arrowLow + arrowHigh) / 2.0f;
            EXPECT_TRUE(glm::all(glm::greaterThan(middle, low)) && glm::all(glm::lessThan(middle, high)))
                << "the player stands by the bonfire";
            EXPECT_TRUE(glm::all(glm::lessThan(arrowHigh - arrowLow, high - low))) << "the arrow hides the bonfire";
        } else  // The middle half of its picture, which its sign fills.
            EXPECT_TRUE(glm::any(glm::lessThanEqual(arrowHigh, glm::mix(low, high, 0.25f))) ||
                        glm::any(glm::lessThanEqual(glm::mix(low, high, 0.75f), arrowLow)))
                << "the arrow covers a place beside it";
    }
    alice.Picture("trade-map-arrow-by-the-towns-bonfire");
}

// The town's bonfire and the shops round it read each on its own at every zoom of the map, whose icons grow as it
// zooms out: none of their pictures lies over another's.
TEST_F(WorldMap, TheTownsIconsLieOverOneAnotherAtNoZoom) {
    TestClient& alice = Join("Alice");
    Place(alice, Town);
    alice.Run([&] { Map(alice).LocalUnlockThisLocation("H0001"); });
    AtEveryZoom(alice, [&](int width, float size) {
        const auto shown = TownsIcons(alice, View(alice));
        ASSERT_EQ(shown.size(), 5u) << "the bonfire and four shops";
        for (auto one = shown.begin(); one != shown.end(); ++one)
            for (auto other = std::next(one); other != shown.end(); ++other) {
                const auto& [a, b] = one->second;
                const auto& [c, d] = other->second;
                EXPECT_FALSE(glm::all(glm::lessThan(a, d)) && glm::all(glm::lessThan(c, b)))
                    << one->first << " over " << other->first << ": " << a.x << ", " << a.y << " to " << b.x << ", "
                    << b.y << " against " << c.x << ", " << c.y << " to " << d.x << ", " << d.y;
            }
        // The tracked quest's pin, over a townsperson who stands by the bonfire, points at them with its tip; the
        // sign of each icon that it lies over, the middle half of its picture, reads whole, and the pin's head,
        // the middle of its upper half, stands clear of each icon that lies over it.
        for (const char* who : {"Maud", "Bram"}) {
            SCOPED_TRACE(who);
            const auto [tip, goal, head, box, order, under] = alice.Run([&] {
                const Vec3 at = Service<World>().FindObject(who)->Position();
                Map(alice).CreateQuestIcon(fmt::format("IQ{}MQ", who), at.x, at.y, at.z,
                                           QuestManager::Instance()->UI()->navigationSprite);
                const Ref<Object> pin = Map(alice).detectedIconList.at(fmt::format("IQ{}MQ", who));
                const SpriteRenderer& sprite = *pin->GetComponentInChildren<SpriteRenderer>();
                std::vector<std::pair<int, std::string>> orders;
                for (const auto& [id, icon] : *Map(alice).GetIconLocationObjInMapList(1))
                    orders.emplace_back(icon->GetComponentInChildren<SpriteRenderer>()->sortingOrder, id);
                return std::tuple{OnScreen(View(alice), sprite, {0, -1}),
                                  Vec2(View(alice).WorldToScreen({at.x, pin->Position().y, at.z})),
                                  OnScreen(View(alice), sprite, {0, 0.5f}),
                                  Drawn(View(alice), *pin),
                                  sprite.sortingOrder,
                                  orders};
            });
            EXPECT_LT(glm::distance(tip, goal), 2) << "the tip off its goal";
            for (const auto& [id, icon] : shown) {
                const auto& [low, high] = icon;
                const int iconOrder = std::ranges::find(under, id, [](const auto& one) { return one.second; })->first;
                if (iconOrder < order) {
                    const Vec2 signLow = glm::mix(low, high, 0.25f), signHigh = glm::mix(low, high, 0.75f);
                    EXPECT_FALSE(glm::all(glm::lessThan(box.first, signHigh)) &&
                                 glm::all(glm::lessThan(signLow, box.second)))
                        << "the pin over the sign of " << id;
                } else {
                    EXPECT_FALSE(glm::all(glm::lessThan(low, head)) && glm::all(glm::lessThan(head, high)))
                        << "the pin's head under " << id;
                }
            }
            if (size == 225 && width == 1280)
                alice.Picture(fmt::format("trade-map-quest-at-{}", who));
            alice.Run([&] { Map(alice).RemoveQuestIconOnMap(fmt::format("IQ{}MQ", who)); });
        }
        if (size == 225 || size == 300)
            alice.Picture(fmt::format("trade-map-town-at-{}-{}x{}", size, width, width == 1280 ? 720 : 768));
    });
}

// A quest giver's icon over one who stands by a place of the town stands beside that place's icon, the nearest way,
// so that both read (the smith's beside the anvil's), and still by the one who offers the quest: on the minimap and on
// the open map at every zoom, on two sizes of screen. The player's pins stand in its way as the places do: one on the
// giver and one where the icon would stand beside the places, and one dropped there with the map open.
TEST_F(WorldMap, AQuestGiversIconStandsBesideTheIconsOfThePlacesWhereTheGiverStands) {
    TestClient& alice = Join("Alice");
    // A little aside, so that the player's arrow, which takes taps, is not where the givers' icons stand.
    Place(alice, Town + Vec3(-25, 0, 0));
    alice.Run([&] {
        Map(alice).LocalUnlockThisLocation("H0001");
        Map(alice).MiniMapPositionUpdate();
    });
    using Box = std::pair<Vec2, Vec2>;
    const auto minimap = [&]() -> const Camera& { return *alice.Run([] { return HudView().MiniMapCam; }); };
    // The player's pins as `view` draws them, by id.
    const auto pins = [&](const Camera& view) {
        return alice.Run([&] {
            std::vector<std::pair<std::string, Box>> drawn;
            for (const auto& [id, icon] : Map(alice).detectedIconList)
                if (id.starts_with('P') && icon && icon->IsActive() &&
                    icon->Parent() == UI_Manager::Instance()->Map_PopUp->Icon_Content)
                    drawn.emplace_back(id, Drawn(view, *icon));
            return drawn;
        });
    };
    // Every icon of the town's places and every pin as the view draws them, and the quest's, with where its giver
    // stands.
    const auto look = [&](const Camera& view, const std::string& id, Vec3 giver) {
        return std::tuple{TownsIcons(alice, view), pins(view), alice.Run([&] {
                              const Ref<Object> quest = Map(alice).detectedIconList.at(id);
                              return std::pair{Drawn(view, *quest),
                                               Vec2(view.WorldToScreen({giver.x, quest->Position().y, giver.z}))};
                          })};
    };
    const auto inside = [](Vec2 point, const Box& box) {
        return glm::all(glm::lessThan(box.first, point)) && glm::all(glm::lessThan(point, box.second));
    };
    const auto check = [&](const auto& places, const auto& pinned, Box quest, Vec2 giver) {
        const auto& [low, high] = quest;
        const auto meets = [](const Box& one, const Box& other) {
            return glm::all(glm::lessThan(one.first, other.second)) && glm::all(glm::lessThan(other.first, one.second));
        };
        std::vector<Box> inTheWay;
        for (const auto& [name, place] : places) {
            inTheWay.push_back(place);
            EXPECT_FALSE(meets(quest, place))
                << "over " << name << ": " << low.x << ", " << low.y << " to " << high.x << ", " << high.y;
        }
        for (const auto& [name, pin] : pinned) {
            inTheWay.push_back(pin);
            EXPECT_FALSE(inside((pin.first + pin.second) / 2.0f, quest)) << "over the middle of the pin " << name;
            EXPECT_FALSE(inside((low + high) / 2.0f, pin)) << "its middle under the pin " << name;
        }
        // By the one who offers it: no place of its size nearer to them, by more than the room that it keeps from
        // the icons that it stands beside (a tenth of its size on each side), is clear of them all.
        const Vec2 half = (high - low) / 2.0f, away = (low + high) / 2.0f - giver;
        const float nearer = glm::length(away) - 0.15f * 2.0f * std::max(half.x, half.y);
        for (float x = -nearer; x <= nearer; ++x)
            for (float y = -nearer; y <= nearer; ++y) {
                const Vec2 middle = giver + Vec2(x, y);
                if (glm::length(Vec2(x, y)) < nearer && std::ranges::none_of(inTheWay, [&](const Box& icon) {
                        return meets({middle - half, middle + half}, icon);
                    })) {
                    ADD_FAILURE() << "away from the one who offers it: clear " << glm::length(Vec2(x, y))
                                  << " pixels off, against " << glm::length(away);
                    return;
                }
            }
    };
    // Where the middle of the quest's icon lies in the world.
    const auto standing = [&](const std::string& id) {
        return alice.Run([&] {
            const SpriteRenderer& sprite =
                *Map(alice).detectedIconList.at(id)->GetComponentInChildren<SpriteRenderer>();
            const Vec3 middle = sprite.GetObject().WorldMatrix() *
                                Vec4((Vec2(0.5f) - sprite.pivot) * Map_Manager::PictureSize(sprite), 0, 1);
            return Vec3(middle.x, 0, middle.z);
        });
    };
    int pinsMade = 0;
    for (const char* who : {"Gorm", "Maud", "Bram"}) {
        SCOPED_TRACE(who);
        const std::string id = fmt::format("IC{}MQ", who);
        const Vec3 giver = alice.Run([&] {
            const Vec3 at = Service<World>().FindObject(who)->Position();
            Map(alice).CreateQuestIcon(id, at.x, at.y, at.z,
                                       QuestManager::Instance()->GetQuestUI(StoryType::mainQuest)->minimap);
            return at;
        });
        Wait(0.2f);
        std::vector<Vec3> inTheWay{Flattened(giver), standing(id)};
        Press(alice, "#minimapButton");
        inTheWay.push_back(standing(id));
        Press(alice, "#Close_Map_BTN");
        std::vector<std::string> placed;
        for (const Vec3& spot : inTheWay) {
            placed.push_back(fmt::format("P{:03x}", ++pinsMade));
            Send(alice, [&](PlayerRPCManager& rpc) { rpc.CmdSendAddPinned({placed.back(), who, "Boss", spot}); });
        }
        ASSERT_EQ(pins(minimap()).size(), placed.size());
        {
            SCOPED_TRACE("on the minimap");
            const auto [places, pinned, quest] = look(minimap(), id, giver);
            check(places, pinned, quest.first, quest.second);
        }
        AtEveryZoom(alice, [&](int width, float size) {
            const auto [places, pinned, quest] = look(View(alice), id, giver);
            check(places, pinned, quest.first, quest.second);
            if (size != 225 || width != 1280)
                return;
            alice.Picture(fmt::format("trade-map-quest-of-{}", who));
            // A pin dropped on the quest's icon, which taps pass through, moves it aside at once.
            const Vec3 at = standing(id);
            TapMap(alice, at);
            ASSERT_EQ(pins(View(alice)).size(), placed.size() + 1) << "no pin made";
            SCOPED_TRACE("with a new pin on it");
            const auto [placesThen, pinnedThen, questThen] = look(View(alice), id, giver);
            check(placesThen, pinnedThen, questThen.first, questThen.second);
            Press(alice, "#CancelCreateIcon");
        });
        alice.Run([&] { Map(alice).RemoveQuestIconOnMap(id); });
        for (const std::string& pin : placed)
            Send(alice, [&](PlayerRPCManager& rpc) { rpc.CmdSendRemovePinned(pin); });
    }
}

// On the minimap the goal's pin points at a goal within its round with its tip, and for one beyond it shows the way
// from the rim, whole inside the round, whichever way it points.
TEST_F(WorldMap, OnTheMinimapTheGoalsPinPointsAtAGoalNearbyAndShowsWholeOnTheRimTheWayToOneFarOff) {
    TestClient& alice = Join("Alice");
    Place(alice, Town);
    alice.Run([&] { Map(alice).MiniMapPositionUpdate(); });
    const auto look = [&](Vec3 goal) {
        alice.Run([&] {
            if (Map(alice).currentQuestNavigate)
                Map(alice).RemoveQuestIconOnMap(std::string(Map(alice).currentQuestNavigate->GetObject().Name()));
            Map(alice).CreateQuestIcon("IQGoalMQ", goal.x, goal.y, goal.z,
                                       QuestManager::Instance()->UI()->navigationSprite);
        });
        Wait(0.2f);
        return alice.Run([&] {
            const Camera& minimap = *HudView().MiniMapCam;
            const Ref<Object> pin = Map(alice).detectedIconList.at("IQGoalMQ");
            const SpriteRenderer& sprite = *pin->GetComponentInChildren<SpriteRenderer>();
            return std::tuple{Drawn(minimap, *pin), OnScreen(minimap, sprite, {0, -1}),
                              Vec2(minimap.WorldToScreen({goal.x, pin->Position().y, goal.z})), minimap.PixelSize()};
        });
    };
    for (const float heading : {0.0f, 90.0f, 180.0f, 270.0f}) {
        SCOPED_TRACE(fmt::format("a goal far off at {} degrees", heading));
        const Vec3 away(std::sin(heading * DegreesToRadians), 0, std::cos(heading * DegreesToRadians));
        const auto [drawn, tip, goal, pixels] = look(Town + away * 300.0f);
        const Vec2 middle = pixels / 2.0f;
        for (const Vec2& corner :
             {drawn.first, drawn.second, Vec2(drawn.first.x, drawn.second.y), Vec2(drawn.second.x, drawn.first.y)})
            EXPECT_LE(glm::distance(corner, middle), middle.y * 1.05f) << "cut by the round";
    }
    const auto [drawn, tip, goal, pixels] = look(Town + Vec3(12, 0, 8));
    EXPECT_LT(glm::distance(tip, goal), 2) << "the tip off a goal within the round";
}

// Standing on a shop, the player's arrow, which lies over every icon, leaves the shop's sign to be read through it, on
// the open map and on the minimap.
TEST_F(WorldMap, AShopsSignReadsUnderThePlayersArrowStandingOnIt) {
    TestClient& alice = Join("Alice");
    const auto [arrow, shop] = alice.Run([&] {
        // The merchant's, as when the town is found.
        const Ref<Object> place = BonefireManager::Instance()->Generated_All_Icon.at("N0001");
        place->SetActive(true);
        const Ref<Object> icon = place->Find("N0001");
        return std::pair{HudView().PlayerIcon, icon->GetComponentInChildren<SpriteRenderer>()};
    });
    const Vec3 at = alice.Run([&] { return shop->GetObject().Position(); });
    Place(alice, {at.x, 29.6f, at.z});
    alice.Run([&] { Map(alice).MiniMapPositionUpdate(); });
    Wait(0.5f);
    // The share of the middle half of the shop's picture, which its sign fills, that the arrow hides.
    const auto hidden = [&](const Camera& view) {
        return alice.Run([&] {
            const Vec2 middle = OnScreen(view, *arrow, Vec2(0));
            const glm::mat2 across(OnScreen(view, *arrow, {1, 0}) - middle, OnScreen(view, *arrow, {0, 1}) - middle);
            EXPECT_LT(glm::length(middle - OnScreen(view, *shop, Vec2(0))),
                      glm::length(OnScreen(view, *shop, Vec2(0.5f)) - OnScreen(view, *shop, Vec2(0))))
                << "the player stands on the shop";
            const Texture& picture = *arrow->sprite;
            int seen = 0, covered = 0;
            for (float x = -0.475f; x < 0.5f; x += 0.05f)
                for (float y = -0.475f; y < 0.5f; y += 0.05f, ++seen) {
                    // Halves of the arrow's size, from -1 to 1.
                    const Vec2 on = glm::inverse(across) * (OnScreen(view, *shop, {x, y}) - middle);
                    if (glm::any(glm::greaterThanEqual(glm::abs(on), Vec2(1))))
                        continue;
                    const Vec2 pixel = (on + 1.0f) / 2.0f * Vec2(picture.Width() - 1, picture.Height() - 1);
                    covered += picture.GetPixel(RoundToInt(pixel.x), RoundToInt(pixel.y)).a >= 0.5f;
                }
            return static_cast<float>(covered) / static_cast<float>(seen);
        });
    };
    EXPECT_LT(hidden(*alice.Run([] { return HudView().MiniMapCam; })), 0.5f) << "on the minimap";
    Press(alice, "#minimapButton");
    EXPECT_LT(hidden(View(alice)), 0.5f) << "on the open map";
    alice.Picture("trade-map-arrow-on-a-shop");
}

// The player's arrow, drawn over the grass that the minimap mostly shows, reads in its own blue over much of its shape,
// rather than as a grey mark of the ground's colour.
TEST_F(WorldMap, ThePlayersArrowReadsBlueOverGrass) {
    TestClient& alice = Join("Alice");
    const auto [blue, shape] = alice.Run([] {
        const Texture& picture = *HudView().PlayerIcon->sprite;
        const Color grass = *Color::FromHex("7fa848");
        int blue = 0, shape = 0;
        for (int x = 0; x < picture.Width(); ++x)
            for (int y = 0; y < picture.Height(); ++y) {
                const Color pixel = picture.GetPixel(x, y);
                if (pixel.a < 0.05f)
                    continue;
                ++shape;
                const Color seen = pixel * pixel.a + grass * (1 - pixel.a);
                blue += seen.b - std::max(seen.r, seen.g) > 0.2f;
            }
        return std::pair{blue, shape};
    });
    ASSERT_GT(shape, 0);
    EXPECT_GT(static_cast<float>(blue) / static_cast<float>(shape), 0.2f) << blue << " of " << shape << " pixels";
}

TEST_F(WorldMap, ABonfireThatWasFoundIsATeleportAfterTheNextLogin) {
    TestClient& first = Join("Alice");
    const Vec3 lake{559, 23.6f, 766};
    Place(first, lake, 270);
    Send(first, [](PlayerRPCManager& rpc) { rpc.CmdSendUnlockThisLandMark({"H0001", "H0011", "nowhere"}); });
    EXPECT_TRUE(Map(first).LocationUnlocked_List.empty());
    Press(first, "???");
    EXPECT_TRUE(WaitUntil([&] {
        if (first.CanTap("#nextSentenceButton"))
            first.Tap("#nextSentenceButton");
        return Map(first).IsUnlocked("H0003");
    }));
    Wait(1);
    first.Picture("trade-map-bonfire");

    MakeAdmin(first);
    Send(first, [](PlayerRPCManager& rpc) { rpc.CmdSendUnlockThisLandMark({"H0001", "nowhere"}); });
    Place(first, Town);
    TestClient& alice = Rejoin(first);
    EXPECT_EQ(Map(alice).LocationUnlocked_List.size(), 2u);
    const auto& icons = alice.Run(BonefireManager::Instance)->Generated_All_Icon;
    EXPECT_TRUE(icons.at("N0002")->IsActive() && !icons.at("H0002")->IsActive());
    EXPECT_TRUE(icons.at("H0003")->Parent()->Find("Flame")->IsActive());

    Press(alice, "#minimapButton");
    auto& monsters = alice.Player()->PlayerCombat()->enemyNearby;
    monsters["wolf"] = nullptr;
    TapMap(alice, lake);
    EXPECT_TRUE(alice.Sees("Monsters are near") && !alice.CanTap("Teleport"));
    monsters.clear();
    Press(alice, "#Close_Map_BTN", "#minimapButton");
    TapMap(alice, lake);
    alice.Picture("trade-map-landmark");
    Press(alice, "Teleport");
    alice.Picture("trade-map-teleport");
    Press(alice, "#Confirm_On_Pop_Up");
    EXPECT_TRUE(WaitUntil([&] { return alice.CanTap("#minimapButton"); }));
    EXPECT_LT(Distance(OnServer(alice)->Position(), lake), 2);
}

// The notice that monsters are near, which refuses a teleport, covers none of the places that a player chooses from,
// in any frame as the map is dragged under it, on each screen.
TEST_F(WorldMap, TheNoticeThatMonstersAreNearCoversNoPlaceOnTheMap) {
    TestClient& alice = JoinHavingFoundTheTownsBonfire();
    Place(alice, Town);
    // Frames with the notice over an icon, and frames with the notice shown.
    struct Counts {
        int over = 0, shown = 0;
    };
    const auto counts = std::make_shared<Counts>();
    alice.Run([&] {
        alice.Player()->PlayerCombat()->enemyNearby["wolf"] = nullptr;
        App().AddSystem(Phase::Present, [counts] {
            Object& notice = *UI_Manager::Instance()->Map_PopUp->warning_teleport;
            if (!notice.IsActive())
                return;
            ++counts->shown;
            const Appearance look = WidgetTree::AppearanceOf(notice);
            const Vec2 a = look.ToScreen(-look.size / 2.0f), b = look.ToScreen(look.size / 2.0f);
            const Vec2 low = glm::min(a, b), high = glm::max(a, b);
            const Camera& view = *Map_Manager::MapCam();
            for (const auto& [name, icon] : Map_Manager::Instance()->detectedIconList) {
                if (!icon || !icon->IsActive())
                    continue;
                for (const Ref<SpriteRenderer>& sprite : icon->GetComponentsInChildren<SpriteRenderer>()) {
                    if (!sprite->sprite)
                        continue;
                    const Vec2 c = OnScreen(view, *sprite, {-1, -1}), d = OnScreen(view, *sprite, {1, 1});
                    const Vec2 iconLow = glm::min(c, d), iconHigh = glm::max(c, d);
                    if (low.x < iconHigh.x && iconLow.x < high.x && low.y < iconHigh.y && iconLow.y < high.y) {
                        ++counts->over;
                        return;
                    }
                }
            }
        });
    });
    for (const auto& [width, height] : {std::pair{1280, 720}, {1024, 768}}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        alice.app.Get<Screen>().SetSize(width, height);
        *counts = {};
        Press(alice, "#minimapButton");
        ASSERT_TRUE(alice.Sees("Monsters are near"));
        alice.Picture(fmt::format("trade-map-monsters-near-{}x{}", width, height));
        // The town's bonfire, among the shops, up under where the notice rests, on past it, and back.
        alice.Drag({640, 400}, {640, 210}, 0.6f);
        alice.Picture(fmt::format("trade-map-monsters-near-the-town-{}x{}", width, height));
        alice.Drag({640, 210}, {500, 120}, 0.6f);
        alice.Drag({500, 120}, {640, 400}, 0.6f);
        EXPECT_TRUE(alice.Sees("Monsters are near"));
        EXPECT_GT(counts->shown, 40);
        EXPECT_EQ(counts->over, 0) << "frames of " << counts->shown << " with the notice over a place";
        Press(alice, "#Close_Map_BTN");
    }
}

TEST_F(WorldMap, BonfiresFoundWhileTheBackendIsDownAreFoundAgain) {
    TestClient& first = Join("Alice");
    MakeAdmin(first);
    const auto unlock = [&](const char* id) {
        Send(first, [&](PlayerRPCManager& rpc) { rpc.CmdSendUnlockThisLandMark({id}); });
    };
    // Back while the player is still in the world, and back only once the player has left.
    CutBackend("teleport-node");
    unlock("H0003");
    CutBackend();
    Wait(3);
    CutBackend("teleport-node");
    unlock("H0005");
    Wait(20);
    LeaveDuringOutage(first, 5);

    TestClient& alice = Join("Alice");
    EXPECT_TRUE(Map(alice).IsUnlocked("H0003"));
    EXPECT_TRUE(Map(alice).IsUnlocked("H0005"));
}

TEST_F(WorldMap, EveryTeleportLandsOnFreeGroundByItsIcon) {
    TestClient& alice = Join("Alice");
    const auto& icons = alice.Run(BonefireManager::Instance)->Generated_All_Icon;
    ASSERT_EQ(MasterData().MapDictionary.size(), icons.size());
    for (const auto& [id, landmark] : MasterData().MapDictionary) {
        SCOPED_TRACE(id);
        const Vec3 feet = landmark->Position;
        const bool isBonfire = landmark->landMarkType == LandMarkType::Bonfire;
        EXPECT_LT(Length(Flattened(icons.at(id)->Position() - feet)), isBonfire ? 4 : 20);
        EXPECT_TRUE(Physics::Raycast(feet, -Axis::Up, 0.4f, LayerMask::All(), Triggers::Ignore));
        EXPECT_FALSE(Physics::CheckSphere(feet + Axis::Up, 0.5f, LayerMask::All(), Triggers::Ignore));
    }
}

// Come up to a monster on horseback, or striking at it, the map refuses a teleport with its notice as it opens and
// at the tap on a place; once the player has gone a way off it takes them home.
TEST_F(WorldMap, BesideAMonsterRiddenUpToOrFoughtThePlayerCannotTeleport) {
    TestClient& alice = JoinHavingFoundTheTownsBonfire();
    const Vec3 home = TownsBonfireOnTheMap(alice);
    const Vec3 glade{604, 31.1f, 592};
    Place(alice, glade);
    const Ref<Monster_Base> dummy = alice.Run([] {
        for (const Ref<Monster_Base>& monster : Service<World>().FindComponents<Monster_Base>())
            if (MonsterIdOf(monster->GetObject().Name()).starts_with("MS015"))
                return monster;
        return Ref<Monster_Base>();
    });
    ASSERT_TRUE(dummy);
    // Among the standing stones, out of the dummy's reach and out of the reach of every creature of the glade
    // wherever its wanders take it: none wanders further from home than its roaming round, and none is drawn nearer
    // by the player, whom the dummy's neighbours leave be.
    const Vec3 away = dummy->Position() + Vec3(5, 0.5f, -10);
    const float reach =
        alice.Run([] { return PlayerCombatStateController::Instance()->GetComponent<SphereCollider>()->Radius(); });
    for (const Ref<Monster_Base>& monster : Service<World>().FindComponents<Monster_Base>()) {
        const float wanders = monster->base_data->walk_speed > 0 ? monster->roam_radius : 0;
        ASSERT_GT(Distance(Flattened(away), Flattened(monster->origin_pos)), wanders + reach + 1.5f)
            << monster->GetObject().Name() << " may come near enough to forbid the teleport";
    }
    Place(alice, away);
    alice.Run([&] { Service<World>().FindObject("Horse")->SetPosition(away + Vec3(1.5f, -0.5f, 0)); });
    Wait(0.5f);
    alice.Key("f");
    Wait(2.5f);
    ASSERT_TRUE(alice.Player()->MovementStateMachine->isRiding);
    Adventurer adventurer(alice);

    // Whether the notice shows as the map opens and a tap on the town's bonfire offers no teleport.
    const auto refused = [&](const std::string& picture) {
        Press(alice, "#minimapButton");
        const bool warned = alice.Sees("Monsters are near");
        TapMap(alice, home);
        alice.Picture(picture);
        const bool refusedThere = alice.Sees("Monsters are near") && !alice.CanTap("Teleport");
        Press(alice, "#Close_Map_BTN");
        return warned && refusedThere;
    };
    adventurer.WalkTo(dummy->Position(), 4);
    ASSERT_TRUE(alice.Player()->MovementStateMachine->isRiding);
    EXPECT_TRUE(refused("map-refused-riding"));

    alice.Key("f");
    Wait(2.5f);
    const auto health = [&] { return alice.Run([&] { return dummy->HPHolder()->Health(); }); };
    const float before = health();
    adventurer.WalkTo(dummy->Position(), 1.5f);
    for (int swing = 0; swing < 3; ++swing)
        alice.Key("mouse-left", 0.06f), Wait(0.6f);
    EXPECT_LT(health(), before) << "struck";
    EXPECT_TRUE(refused("map-refused-fighting"));

    adventurer.WalkTo(away);
    Wait(4);
    Press(alice, "#minimapButton");
    EXPECT_FALSE(alice.Sees("Monsters are near"));
    TapMap(alice, home);
    Press(alice, "Teleport", "#Confirm_On_Pop_Up");
    EXPECT_TRUE(WaitUntil([&] { return alice.CanTap("#minimapButton"); }));
    EXPECT_LT(Distance(OnServer(alice)->Position(), MasterData().MapDictionary.at("H0001")->Position), 4);
}

}  // namespace
