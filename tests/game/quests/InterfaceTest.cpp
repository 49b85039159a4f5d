#include <array>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "engine/base/Preferences.h"
#include "engine/behaviour/BehaviourTree.h"
#include "engine/content/Resources.h"
#include "engine/content/TerrainData.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavAgent.h"
#include "engine/netcode/NetworkServer.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/FreeLookCamera.h"
#include "engine/render/PropField.h"
#include "engine/render/Screen.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/CanvasSpacing.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Interface.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Layouts.h"
#include "engine/widgets/PointerEvents.h"
#include "engine/widgets/Theme.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/core/WidgetTree.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/core/client/PopUP_Manager.h"
#include "game/core/client/UILoading.h"
#include "game/core/client/UI_PopUpPanel_PopUp.h"
#include "game/creatures/client/NPCMain.h"
#include "game/creatures/client/NPCManager.h"
#include "game/creatures/monsters/MonsterUI.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/items/client/UI_Inventory_PopUp.h"
#include "game/items/server/ServerInventory.h"
#include "game/player/client/PlayerCamera.h"
#include "game/progression/BaseLevel.h"
#include "game/progression/server/ServerLevel.h"
#include "game/quests/CharacterQuestBoard.h"
#include "game/quests/client/Cutscene_Manager.h"
#include "game/quests/client/Navigation.h"
#include "game/quests/client/QuestBox.h"
#include "game/quests/client/QuestIcon.h"
#include "game/quests/client/QuestManager.h"
#include "game/quests/client/dialogue/DialogueManager.h"
#include "game/quests/client/dialogue/PressesOfPlay.h"
#include "game/quests/client/dialogue/UI_Dialogue_PopUp.h"
#include "game/quests/client/interaction/UIInteractButton.h"
#include "game/quests/client/map/Map_Manager.h"
#include "game/social/client/PartyMainUI.h"
#include "game/social/client/PartyMemberUI.h"
#include "game/social/client/UI_Chat_PopUp.h"
#include "game/trade/client/cooking/Cooking_Manager.h"
#include "game/trade/client/cooking/UI_Cooking.h"
#include "game/ui/client/BillboardUIWorldSpace.h"
#include "game/ui/client/ClearPlace.h"
#include "game/ui/client/HUD_Managers.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "game/ui/client/UI_Game_PlayerHUD.h"
#include "game/ui/client/UI_Manager.h"
#include "tests/game/quests/QuestTest.h"
#include "tests/game/support/DrawnFigure.h"
#include "tests/game/support/Enter.h"

namespace {

/// A new object of its own, with a name plate. It has no body, so unless it stands for another player the plate names
/// none: what hides it and where it may stand go by the plate alone.
Ref<Object> WithAPlate(const char* object, const char* name, int level, bool aPlayer = false) {
    const Ref<Object> owner = Object::Create(object);
    const auto plate = Instantiate<BillboardUIWorldSpace>("Hud/NamePlate", {.parent = owner});
    plate->GetObject().SetName("Caption");
    plate->SetUpName(name);
    plate->SetUpLevel(level);
    if (!aPlayer)
        plate->GetComponent<CanvasSpacing>()->bodyMiddle = 0;
    return owner;
}

/// A bare place, where the marker points from now on. Run it inside the client.
Ref<Object> MarkedGoal(Tavrin::Quests::Navigation& marker) {
    const Ref<Object> goal = Object::Create("Goal");
    marker.target = goal;
    return goal;
}

/// Lets only the display hide an object's plate.
void HiddenByNothingButTheDisplay(const Ref<Object>& owner) {
    owner->Find("Caption")->GetComponent<CanvasSpacing>()->hiddenBy = LayerMask();
}

/// Shows a main quest's mark over a townsperson, as the quest book does over one who offers a quest; on the client.
Ref<QuestIcon> ShowAQuestsMark(Object& character) {
    const Ref<QuestIcon> icon = character.GetComponent<NPCMain>()->questIcon;
    icon->npcTransform = character;
    icon->questIconNPCImage->picture = QuestManager::Instance()->GetQuestUI(StoryType::mainQuest)->minimap;
    icon->questIconNPC->SetActive(true);
    return icon;
}

/// The screen rectangle that a standing figure takes, from its feet to its head and as wide as a body on each side.
std::pair<Vec2, Vec2> FigureOnScreen(const Camera& camera, Vec3 feet, Vec3 head) {
    const Vec3 side = camera.GetObject().Right() * 0.4f;
    const Vec2 low(camera.WorldToScreen(feet - side)), high(camera.WorldToScreen(head + side));
    return std::pair{glm::min(low, high), glm::max(low, high)};
}

/// Where the top of the head of a townsperson standing at `feet` shows on the screen, 1.8 m up, with its depth.
Vec3 TopOfTheHeadOnScreen(const Camera& camera, Vec3 feet) {
    return camera.WorldToScreen(feet + Axis::Up * 1.8f);
}

/// The screen rectangle of a townsperson's face and chest, standing at `feet`: from the top of the head to the waist,
/// and as wide as the body. A name or a marker drawn there reads as a mark on them rather than over them.
std::pair<Vec2, Vec2> FaceAndChestOnScreen(const Camera& camera, Vec3 feet) {
    const Vec3 side = camera.GetObject().Right() * 0.35f;
    const Vec2 low(camera.WorldToScreen(feet + Axis::Up * 0.9f - side)),
        high(TopOfTheHeadOnScreen(camera, feet + side));
    return std::pair{glm::min(low, high), glm::max(low, high)};
}

class QuestInterface : public QuestTest {
protected:
    /// Stands the player 1.2 m from a townsperson on each of four sides, facing them and turned away, the view behind
    /// the player, and looks each time.
    void BesideFromEverySide(const char* name, const std::function<void(float yaw, bool facing)>& look) {
        const Vec3 body = client->Run([&] { return Service<World>().FindObject(name)->Find("Body")->Position(); });
        for (float yaw = 0; yaw < 360; yaw += 90) {
            for (const bool facing : {true, false}) {
                SCOPED_TRACE(fmt::format("{} from {}, {}", name, yaw, facing ? "facing them" : "back to them"));
                const Vec3 towards(std::sin(yaw * DegreesToRadians), 0, std::cos(yaw * DegreesToRadians));
                client->Run(
                    [&] { client->Player()->PlayerCamera->currentCamera->xAxis.value = facing ? yaw : yaw + 180; });
                Place(*client, body - towards * 1.2f + Vec3(0, 0.1f, 0), facing ? yaw : yaw + 180);
                look(yaw, facing);
            }
        }
    }
    /// Stands the player `metres` from `body`, facing `yaw` with the view behind them and `body` `aside` degrees off
    /// that heading, and lets the view settle.
    void StandFacingAside(Vec3 body, float metres, float yaw, float aside) {
        const float towards = (yaw + aside) * DegreesToRadians;
        Place(*client, body - Vec3(std::sin(towards), 0, std::cos(towards)) * metres + Vec3(0, 0.1f, 0), yaw);
        // As after any move of the server's, the view stands afresh behind the player, whatever it showed before.
        client->Run([&] { client->Player()->PlayerCamera->currentCamera->StandAfresh(yaw); });
        Wait(0.5f);
    }
    /// The same with the view on its orbits at `tilt` (0 the lowest, looking up; 1 the highest), for one beside the
    /// player; whether they offer Talk there.
    bool StandTiltedAside(Vec3 body, float metres, float yaw, float aside, float tilt) {
        StandFacingAside(body, metres, yaw, aside);
        client->Run([&] { client->Player()->PlayerCamera->currentCamera->yAxis.value = tilt; });
        Wait(0.5f);
        return client->CanTap("Talk");
    }
    /// Stands the player `metres` before `near` on its side away from `beyond`, `aside` degrees off the line through
    /// the two, facing `near` with the view behind them.
    void StandBefore(const Ref<Object>& near, const Ref<Object>& beyond, float metres, float aside) {
        const auto [at, away] = client->Run([&] {
            const Vec3 apart = near->Position() - beyond->Position();
            return std::pair{near->Position(), Normalized(Vec3(apart.x, 0, apart.z))};
        });
        const float turn = glm::radians(aside);
        const Vec3 from = Vec3(away.x * std::cos(turn) - away.z * std::sin(turn), 0,
                               away.x * std::sin(turn) + away.z * std::cos(turn)) *
                          metres;
        const float heading = glm::degrees(std::atan2(-from.x, -from.z));
        Place(*client, at + from + Vec3(0, 0.1f, 0), heading);
        client->Run([&] { client->Player()->PlayerCamera->currentCamera->xAxis.value = heading; });
    }
    /// Talks to a townsperson on two sizes of screen, facing them from each of four sides, and looks each time while
    /// the talk is open; the look ends it.
    void TalkFromEverySide(const char* name, const std::function<void(float yaw, int width, int height)>& look) {
        for (const auto& [width, height] : {std::pair{1280, 720}, {1024, 768}})
            BesideFromEverySide(name, [&](float yaw, bool facing) {
                if (!facing)
                    return;
                SCOPED_TRACE(fmt::format("{}x{}", width, height));
                client->app.Get<Screen>().SetSize(width, height);
                Ash().Choose("Talk");
                ASSERT_TRUE(client->Sees("General"));
                look(yaw, width, height);
            });
    }
    /// The client's golden marker.
    Ref<Tavrin::Quests::Navigation> Marker() {
        return client->Run([] { return Service<World>().FindComponent<Tavrin::Quests::Navigation>(); });
    }
    /// Points the marker at Wren, and gives her.
    Ref<Object> PointAtWren(const Ref<Tavrin::Quests::Navigation>& marker) {
        return client->Run([&] {
            const Ref<Object> character = NPCManager::Instance()->GetNPCMainByID("NPCCV1")->GetObject();
            marker->target = character;
            return character;
        });
    }
    /// Points the marker at someone new with a name plate of its own, and gives them.
    Ref<Object> PointAtSomeoneNamed(const Ref<Tavrin::Quests::Navigation>& marker, const char* caption) {
        return client->Run([&] {
            const Ref<Object> someone = Object::Create("Someone");
            const Ref<Object> name = Instantiate("UI/WorldText", {.parent = someone});
            name->SetName("Caption");
            name->GetComponent<Label>()->text = caption;
            name->GetComponent<Canvas>()->unitsPerMetre = 150;
            marker->target = someone;
            return someone;
        });
    }
};

TEST_F(QuestInterface, PinsAtMostThreeAndTracksOneAlsoAfterLeaving) {
    for (const char* quest : {"MQ1", "MQ3", "SQ1"})
        Give(quest);
    EXPECT_FALSE(Book().GetQuestPlayer("SQ1")->is_pin);
    Wait(10);
    client->Picture("quests-boxes");
    int pinned = 0;
    for (const auto& [id, quest] : Book().QuestDictionary)
        if (quest->is_pin) {
            ++pinned;
            EXPECT_TRUE(client->CanTap(std::string(quest->title()))) << id << "'s box is out of sight";
        }
    EXPECT_EQ(pinned, 3);

    client->Tap("#questOpenButton");
    client->Expect("Recommended Level : 1");
    client->Picture("quests-window");
    client->Tap("Daily");
    EXPECT_FALSE(client->Sees("Objectives"));
    client->Tap("Side");
    client->Tap("Pin");
    client->Expect("Pin Full");
    client->Tap("Main");
    client->Tap("The Shining Stones");
    client->Tap("UnPin");
    client->Tap("Side");
    client->Tap("Pin");
    client->Tap("UnTrack");
    client->Tap("Track");
    client->Tap("#questCloseButton");
    client->Expect("Talk with Bram");
    EXPECT_FALSE(client->Sees("The Shining Stones"));

    client->Tap("Trouble in the Meadow");
    Wait(0.5f);
    client = &Rejoin(*client);
    client->Expect(fmt::format("{} M", RoundToInt(Distance(client->Position(), Ash().Goal("IA_Meadow")))));
    EXPECT_TRUE(client->Sees("Something for the Pot"));
    EXPECT_FALSE(client->Sees("Talk with Bram") || client->Sees("The Shining Stones"));
}

TEST_F(QuestInterface, TheBoxShowsEachObjectiveLineWholeAndAsWritten) {
    Give("MQ1");
    Send([&](PlayerRPCManager& rpc) { rpc.CmdInvestigationProgress("MQ1", "IA_Meadow"); });
    Ash().ReadOn();
    client->Tap("Trouble in the Meadow");
    client->Expect("Defeat Boar");
    client->Picture("quests-box-count");
    client->Run([&] {
        const std::string detail = QuestManager::Instance()->GetQuestDetail("MQ1");
        // The count's blanks and the blank after an open count are part of the line.
        EXPECT_THAT(detail, testing::HasSubstr("Defeat Boar ( 0 / "));
        EXPECT_THAT(detail, testing::EndsWith(" ) </color>\n"));
        const Ref<QuestBox> box = QuestManager::Instance()->GetQuestBoxByID("MQ1");
        ASSERT_TRUE(box);
        EXPECT_EQ(box->questConditionText->text, detail);

        // Too long a line is made smaller, never broken, so that a count is not split over two lines.
        Label& shown = *box->questConditionText;
        EXPECT_FALSE(shown.wrap);
    });
}

// The tracked quest's box and the marker tell the same whole metres to the goal, on either side of each half metre and
// at any frame rate.
TEST_F(QuestInterface, TheBoxAndTheMarkerTellTheSameMetresToTheGoal) {
    const Ref<Tavrin::Quests::Navigation> marker = Marker();
    ASSERT_TRUE(marker);
    const Ref<Object> goal = client->Run([&] { return MarkedGoal(*marker); });
    struct Reading {
        float metres;
        const char *box, *marker;
    };
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        for (const Reading& reading :
             {Reading{12.3f, "12 M", "12m"}, Reading{12.5f, "12 M", "12m"}, Reading{12.7f, "12 M", "12m"},
              Reading{13.5f, "13 M", "13m"}, Reading{2.99f, "2 M", "2m"}, Reading{3.01f, "3 M", "3m"},
              Reading{0.6f, "0 M", "0m"}, Reading{118.6f, "118 M", "118m"}}) {
            // Ahead, along the view, where the marker shows its distance.
            client->Run([&] {
                const Vec3 ahead = Normalized(Flattened(Camera::Main()->GetObject().Forward()));
                goal->SetPosition(client->Player()->Position() + ahead * reading.metres);
            });
            Wait(0.3f);
            const auto [box, shown] = client->Run([&] {
                return std::pair{std::string(QuestManager::Instance()->questBoxList.front()->questDistanceText->text),
                                 std::string(marker->navigationText->text)};
            });
            SCOPED_TRACE(fmt::format("{} m off at {} frames a second", reading.metres, rate));
            EXPECT_EQ(box, reading.box);
            EXPECT_EQ(shown, reading.marker);
            if (rate == 60 && reading.metres == 12.7f)
                client->Picture("quests-box-and-marker-distance");
        }
    }
}

// At a sprint the goal comes nearer by most of a metre in a tenth of a second: the box and the marker still read the
// same metres in every frame, as each metre passes.
TEST_F(QuestInterface, TheBoxAndTheMarkerTellTheSameMetresInEveryFrameOfASprint) {
    const Ref<Tavrin::Quests::Navigation> marker = Marker();
    ASSERT_TRUE(marker);
    const Ref<Object> goal = client->Run([&] { return MarkedGoal(*marker); });
    constexpr float sprint = 7;
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        const auto placeAhead = [&](float metres) {
            client->Run([&] {
                const Vec3 ahead = Normalized(Flattened(Camera::Main()->GetObject().Forward()));
                goal->SetPosition(client->Player()->Position() + ahead * metres);
            });
        };
        placeAhead(40);
        Wait(0.3f);
        int apart = 0;
        std::string first;
        for (float metres = 40; metres > 30; metres -= sprint / rate) {
            placeAhead(metres);
            Step();
            const auto [box, shown] = client->Run([&] {
                return std::pair{std::string(QuestManager::Instance()->questBoxList.front()->questDistanceText->text),
                                 std::string(marker->navigationText->text)};
            });
            ASSERT_TRUE(box.ends_with(" M") && shown.ends_with("m")) << box << " / " << shown;
            if (box.substr(0, box.size() - 2) != shown.substr(0, shown.size() - 1)) {
                ++apart;
                if (first.empty())
                    first = fmt::format("\"{}\" in the box, \"{}\" on the marker", box, shown);
            }
            if (rate == 60 && metres > 37 && metres - sprint / rate <= 37)
                client->Picture("quests-box-and-marker-at-a-sprint");
        }
        EXPECT_EQ(apart, 0) << "frames apart at " << rate << " frames a second, first " << first;
    }
}

// F presses the first button of what stands nearest, at Bram's hearth its cooking, whatever the quest box asks of him:
// nothing, a talk, the berries still to find, or the berries to hand in. His own buttons stand a stride farther off.
TEST_F(QuestInterface, TheInteractKeyPressesTheFirstButtonWhateverAQuestAsksOfTheCharacter) {
    const auto pressF = [&] {
        client->Key("f");
        Wait(1);
        return client->Run([] {
            DialogueManager& dialogue = *DialogueManager::Instance();
            const bool talking = dialogue.IsOpen();
            const bool cooking = UI_Manager::Instance()->Cooking_PopUp->Cooking_Panel->IsActive();
            if (talking)
                dialogue.ClostDialogue();
            if (cooking)
                Cooking_Manager::Instance()->LeaveCooking();
            return std::string(talking ? "talk" : cooking ? "cooking" : "nothing");
        });
    };
    Visit("NPCCV6");
    client->Expect("Talk");
    EXPECT_EQ(pressF(), "cooking") << "with nothing for him";
    Give("SQ1");
    EXPECT_EQ(pressF(), "cooking") << "with his talk due";

    Ash().Choose("Talk");
    Ash().Choose("Something for the Pot");
    Ash().SayFarewell();
    ASSERT_EQ(StepOnServer("SQ1"), 1);
    Wait(1);
    EXPECT_EQ(pressF(), "cooking") << "with the berries still to find";
    AddToBag("M0005", 3);
    EXPECT_EQ(pressF(), "cooking") << "with the berries to hand in";
}

TEST_F(QuestInterface, AHandInWorksAfterAHintWithoutSteppingAway) {
    Give("SQ1");
    Visit("NPCCV6");
    client->Run([] { DialogueManager::Instance()->DialogueHint({"A thought in passing."}, nullptr); });
    Ash().Choose("Talk");

    // A hint that comes in the middle of the talk waits, and does not swallow its report.
    client->Tap("Something for the Pot");
    client->Run([] { DialogueManager::Instance()->DialogueHint({"Another thought."}, nullptr); });
    client->Expect("Turnip on Monday");
    client->Tap("Skip");
    client->Expect("Another thought.");
    Ash().SayFarewell();
    ASSERT_EQ(StepOnServer("SQ1"), 1);

    AddToBag("M0005", 4);
    Ash().Choose("Talk");
    Ash().Choose("Something for the Pot");
    EXPECT_TRUE(Book().GetQuestComplete("SQ1"));
    EXPECT_EQ(InBag("M0005"), 1);
}

TEST_F(QuestInterface, AHintThatIsAGoalIsNoLongerOfferedOnceReadWhileOneThatIsNotStaysOnOffer) {
    QuestScriptable& quest = Invent("RQ3", {.objectiveType = ObjectiveType::investigation,
                                            .objectiveQuestArray = {{.objectiveID = "IH_Net", .required = 1}}});
    quest.subQuestArray.push_back({.objectiveType = ObjectiveType::investigation,
                                   .objectiveQuestArray = {{.objectiveID = "IA_Shallows", .required = 1}}});
    Give("RQ3");
    for (const auto& [hint, stays] : {std::pair{"IH_Net", false}, {"IH_Signpost", true}}) {
        SCOPED_TRACE(hint);
        Visit(hint);
        Ash().Choose("Interact");
        Ash().SayFarewell();
        Wait(1);
        EXPECT_EQ(client->CanTap("Interact"), stays) << "standing where its lines were read";
    }
    EXPECT_EQ(StepOnServer("RQ3"), 1);
}

TEST_F(QuestInterface, ABoardQuestPaysByItsCountAndIsReplacedUnderTheSameId) {
    const Ref<CharacterQuestBoard> board = OnServer(*client)->CharacterQuestBoard;
    Place(*client, {645.4f, 29.6f, 769.4f});
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const QuestScriptablePtr quest = board->GetQuestBoard("BQ1");
        const ObjectiveScriptable& objective = *quest->FindObjective(0, 0);
        // Another may have the same title.
        std::erase_if(board->questData,
                      [&](const auto& other) { return other != quest && other->quest_title == quest->quest_title; });
        Ash().Choose("Quest Board");
        client->Picture("quests-board");
        Ash().Choose(quest->quest_title);
        Ash().Choose("Accept Quest");
        EXPECT_FALSE(client->CanTap(quest->quest_title));
        Ash().SayFarewell();

        const int coins = Coins();
        Count(objective.objectiveID, objective.required);
        EXPECT_EQ(Coins(), coins + quest->questReward.gold);
        EXPECT_EQ(quest->questReward.gold % objective.required, 0);
        EXPECT_EQ(board->questData.size(), 4);
        EXPECT_NE(board->GetQuestBoard("BQ1"), quest);
        Wait(8);
    }
}

/// The corners of an object's widget on the screen, lower left and upper right.
std::pair<Vec2, Vec2> Corners(Object& object) {
    const Appearance look = WidgetTree::AppearanceOf(object);
    const Vec2 a = look.ToScreen(-look.size / 2.0f), b = look.ToScreen(look.size / 2.0f);
    return {glm::min(a, b), glm::max(a, b)};
}

/// The corners on the screen of a world canvas's first widget as drawn, turned as it is.
std::pair<Vec2, Vec2> DrawnOnScreen(Object& canvas) {
    WidgetTree tree;
    tree.Add(canvas, nullptr, Camera::Main().Get());
    if (tree.Entries().empty())
        return {};
    const Appearance& look = tree.Entries().front().appearance;
    Vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const Vec2& corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(-1, 1), Vec2(1, 1)}) {
        const Vec2 at(Camera::Main()->WorldToScreen(Vec3(look.frame * Vec4(corner * look.size / 2.0f, 0, 1))));
        low = glm::min(low, at);
        high = glm::max(high, at);
    }
    return {low, high};
}

/// Whether a quest's mark drawn from `low` to `high` reads with the name drawn from `nameLow` to `nameHigh`: over it,
/// or where there is no room there, level beside it, just off its end.
bool MarkReadsWithTheName(Vec2 low, Vec2 high, Vec2 nameLow, Vec2 nameHigh) {
    const float across = (low.x + high.x) / 2, level = (low.y + high.y) / 2;
    if (across > nameLow.x && across < nameHigh.x && low.y >= nameHigh.y - 2)
        return true;
    return level > nameLow.y && level < nameHigh.y &&
           ((low.x >= nameHigh.x - 2 && low.x - nameHigh.x < 40) ||
            (high.x <= nameLow.x + 2 && nameLow.x - high.x < 40));
}

/// Whether the waypoint drawn from `low` to `high` reads with the name: as a quest's mark does, or, beside a name
/// whose quest's mark stands level beside it from `markLow` to `markHigh`, past the two, or else just under the name,
/// across its middle, where the mark on one side and the wearer's head on the other leave no room beside it.
bool WaypointReadsWithTheName(Vec2 low, Vec2 high, Vec2 nameLow, Vec2 nameHigh,
                              std::optional<std::pair<Vec2, Vec2>> mark) {
    if (MarkReadsWithTheName(low, high, nameLow, nameHigh))
        return true;
    if (!mark)
        return false;
    const auto [markLow, markHigh] = *mark;
    if (MarkReadsWithTheName(low, high, glm::min(nameLow, markLow), glm::max(nameHigh, markHigh)))
        return true;
    const float across = (low.x + high.x) / 2, markLevel = (markLow.y + markHigh.y) / 2;
    const bool markBeside = markLevel > nameLow.y && markLevel < nameHigh.y;
    return markBeside && across > nameLow.x && across < nameHigh.x && high.y <= nameLow.y + 2 &&
           nameLow.y - high.y < 16;
}

/// The corners on the screen of a townsperson's name.
std::pair<Vec2, Vec2> NameOnScreen(Object& character) {
    return InWorldOnScreen(*character.Find("Caption"));
}

/// The corners on the screen of a townsperson's name while it shows; none, at the corner of the screen, while it is
/// not drawn, as under a panel of the display.
std::pair<Vec2, Vec2> NameShownOnScreen(Object& character) {
    if (WidgetTree::AppearanceOf(*character.Find("Caption")).alpha <= 0)
        return {Vec2(0), Vec2(0)};
    return NameOnScreen(character);
}

/// Whether a townsperson's name lies whole on the screen with no panel of the display over it, whether it shows, and
/// its middle on the screen.
std::tuple<bool, bool, Vec2> NameOpenAndShown(Object& character) {
    Object& caption = *character.Find("Caption");
    const auto [low, high] = InWorldOnScreen(caption);
    const Vec2 screen(Service<Screen>().Size());
    WidgetLooks looks;
    const auto covers = CoversWorldLabels::ShownCovers(looks);
    const bool whole = glm::all(glm::greaterThan(low, Vec2(0))) && glm::all(glm::lessThan(high, screen));
    const bool under = std::ranges::any_of(covers, [&](const auto& cover) { return cover.Meets(low, high); });
    return {whole && !under, WidgetTree::AppearanceOf(caption).alpha > 0, (low + high) / 2.0f};
}

/// Pixels between the top of someone's head as drawn, hat and all, and the lowest edge of the display's covers over it
/// within the width of their name where it rests across, and the name's own height: shown over the head with its foot
/// clear of the hat, a name needs the one to be taller than the other by the few pixels that it keeps from a cover, and
/// by its quest's mark where that stands over it. No cover over the head leaves the screen's top edge.
std::pair<float, float> RoomOverTheHead(Object& character) {
    Object& caption = *character.Find("Caption");
    const Ref<CanvasSpacing> spacing = caption.GetComponent<CanvasSpacing>();
    const float scale = glm::length(Vec3(character.WorldMatrix()[1]));
    const Vec2 head(Camera::Main()->WorldToScreen(character.Position() + Axis::Up * (spacing->Crown() * scale)));
    auto [low, high] = InWorldOnScreen(caption);
    const float slid = spacing->Slid().x * (static_cast<float>(Service<Screen>().Size().y) / 2.0f) /
                       std::tan(Camera::Main()->fieldOfView * DegreesToRadians / 2);
    low.x -= slid;
    high.x -= slid;
    float top = static_cast<float>(Service<Screen>().Size().y);
    WidgetLooks looks;
    for (const auto& cover : CoversWorldLabels::ShownCovers(looks))
        if (cover.min.x < high.x && cover.max.x > low.x && cover.min.y >= head.y)
            top = std::min(top, cover.min.y);
    return {top - head.y, high.y - low.y};
}

/// Whether someone's name, and the quest's mark `over` it where that is given, has room under the display and over
/// their head as drawn: where it has not, it goes rather than lie across the head.
bool RoomForTheName(Object& character, Object* over = nullptr) {
    const auto [room, name] = RoomOverTheHead(character);
    const float mark = over ? DrawnOnScreen(*over).second.y - DrawnOnScreen(*over).first.y : 0;
    // The pixels kept clear of a cover, and one for the rounding.
    return room >= name + mark + 5;
}

/// Whether a townsperson's name is near enough to the camera to be drawn.
bool NameDrawn(Object& character) {
    return character.Find("Caption")->GetComponent<Canvas>()->WithinDrawDistance(*Camera::Main());
}

/// A box on the screen, for a message.
std::string At(const std::pair<Vec2, Vec2>& box) {
    return fmt::format("{}, {} to {}, {}", box.first.x, box.first.y, box.second.x, box.second.y);
}

bool Overlap(const std::pair<Vec2, Vec2>& a, const std::pair<Vec2, Vec2>& b) {
    return a.first.x < b.second.x && a.second.x > b.first.x && a.first.y < b.second.y && a.second.y > b.first.y;
}

/// The corners of every button shown but those within `apart`, and but the area that turns the view, which lies under
/// them all.
std::vector<std::pair<Vec2, Vec2>> ButtonsShown(const Object* apart = nullptr) {
    std::vector<std::pair<Vec2, Vec2>> shown;
    for (const Interface::Visible& widget : Service<Interface>().VisibleWidgets())
        if (widget.object->GetComponent<PointerHandler>() && widget.object->Name() != "cameraRotate" &&
            !(apart && widget.object->IsWithin(*apart)))
            shown.push_back({widget.min, widget.max});
    return shown;
}

TEST_F(QuestInterface, TheWaypointAndItsDistanceStayOffTheDisplayAndElsewhereOverItsTarget) {
    const Ref<Tavrin::Quests::Navigation> marker = Marker();
    ASSERT_TRUE(marker) << "the tutorial's first step has a waypoint";
    const Ref<Object> goal = client->Run([] { return Object::Create("Goal"); });
    const Vec2 screen = client->Run([] { return Vec2(Service<Screen>().Size()); });
    // Where the goal is put on the screen, as a share of its width and height from the lower left corner. The first is
    // in the open, beside the player; the next where a marker at the edge for a goal behind and above lands, the two
    // after where one over a character close by does, under the minimap and under the bag; then just off the pinned
    // quest's lower corner, over the chat button, and over the notice of coins gained; then low on the screen, where
    // the distance would lie on the experience bar, among the fight's buttons, and on the jump button in the corner.
    for (const Vec2& share :
         {Vec2(0.64f, 0.45f), Vec2(0.03f, 0.97f), Vec2(0.15f, 0.9f), Vec2(0.03f, 0.5f), Vec2(0.93f, 0.85f),
          Vec2(0.72f, 0.93f), Vec2(0.27f, 0.52f), Vec2(0.5f, 0.13f), Vec2(0.8f, 0.55f), Vec2(0.5f, 0.02f),
          Vec2(0.3f, 0.03f), Vec2(0.85f, 0.2f), Vec2(0.97f, 0.05f)}) {
        const Vec2 wanted = client->Run([&] {
            HUD_Managers::Instance()->DisplayObtainedCoinPanel(20);
            HudView().CombatContent->SetActive(true);
            const Vec2 pixel = share * Vec2(Service<Screen>().Size());
            goal->SetPosition(Camera::Main()->ScreenToWorld({pixel, 12}) - marker->offset);
            marker->target = goal;
            return pixel;
        });
        Wait(0.1f);
        const auto [drawn, words, text, blocks] = client->Run([&] {
            const UI_GameHUD_Popup& hud = HudView();
            // What a player sees or presses on the display, and the notices over it.
            std::vector<std::pair<std::pair<Vec2, Vec2>, std::string>> blocks;
            for (const Interface::Visible& shown : Service<Interface>().VisibleWidgets()) {
                const bool seen = !shown.text.empty() || shown.object->GetComponent<Pressable>() ||
                                  shown.object->GetComponent<Image>();
                if (seen && shown.object->IsWithin(hud.HUD->GetObject()) && !shown.object->IsWithin(*hud.cameraRotate))
                    blocks.push_back({{shown.min, shown.max}, shown.object->Name()});
            }
            for (const Ref<Object>& notice : hud.obtainedContents->Children())
                blocks.push_back({Corners(*notice), notice->Name()});
            return std::tuple{Corners(marker->GetObject()), Corners(marker->navigationText->GetObject()),
                              std::string(marker->navigationText->text), blocks};
        });
        const auto covered = [&](const std::pair<Vec2, Vec2>& area) {
            std::string under;
            for (const auto& [block, name] : blocks)
                if (Overlap(area, block))
                    under += name + " ";
            return under;
        };
        SCOPED_TRACE(fmt::format("for a goal under {}, {}", wanted.x, wanted.y));
        EXPECT_EQ(covered(drawn), "") << "the marker";
        if (!text.empty()) {
            EXPECT_EQ(covered(words), "") << "the distance";
            EXPECT_TRUE(glm::all(glm::greaterThanEqual(words.first, Vec2(0))) &&
                        glm::all(glm::lessThanEqual(words.second, screen)))
                << "the distance is cut by the screen's edge";
        }
        if (share == Vec2(0.64f, 0.45f))
            EXPECT_LT(glm::distance((drawn.first + drawn.second) / 2.0f, wanted), 2);
    }
    client->Picture("quests-waypoint");
}

/// Where the display laid out once for the frame differs from the display laid out afresh at this moment, if it does.
std::string KeptDisplayDiffers() {
    const WidgetTree* kept = Service<Interface>().Display();
    if (!kept)
        return "nothing kept";
    WidgetTree fresh;
    for (const Ref<Canvas>& canvas : Service<World>().FindComponents<Canvas>())
        if (canvas->IsActiveAndEnabled() && !canvas->inWorld &&
            !(canvas->GetObject().Parent() && canvas->GetObject().Parent()->GetComponentInParents<Canvas>()))
            fresh.Add(canvas->GetObject());
    if (fresh.Entries().size() != kept->Entries().size())
        return fmt::format("{} widgets kept, {} laid out afresh", kept->Entries().size(), fresh.Entries().size());
    for (const WidgetTree::Entry& entry : fresh.Entries()) {
        const Appearance* shown = Service<Interface>().InDisplay(*entry.node->object);
        const Appearance& look = entry.appearance;
        if (!shown || shown->frame != look.frame || shown->size != look.size || shown->alpha != look.alpha ||
            shown->brightness != look.brightness || shown->order != look.order ||
            shown->takesPointer != look.takesPointer || shown->interactable != look.interactable ||
            shown->pixelsPerUnit != look.pixelsPerUnit || shown->clip.has_value() != look.clip.has_value() ||
            (shown->clip && (shown->clip->min != look.clip->min || shown->clip->max != look.clip->max)))
            return entry.node->object->Name();
    }
    return "";
}

TEST_F(QuestInterface, TheDisplayLaidOutOnceAFrameIsWhatLayingItOutAfreshGivesAtEachLook) {
    const Ref<Tavrin::Quests::Navigation> marker = Marker();
    ASSERT_TRUE(marker);
    // Looked at after the plates are spaced apart, after the waypoint is placed, and when the display is painted.
    std::vector<std::string> differences;
    int looks = 0, painted = 0;
    client->Run([&] {
        const auto look = [&](const char* when) {
            ++looks;
            if (const std::string differs = KeptDisplayDiffers(); !differs.empty() && differences.size() < 5)
                differences.push_back(fmt::format("frame {} {}: {}", Time().frame, when, differs));
        };
        App().AddSystem(Phase::Layout, [look] { look("after the plates"); });
        App().AddSystem(Phase::Overlay, [look] { look("after the waypoint"); });
        App().AddSystem(Phase::Present, [look, &painted] {
            ++painted;
            look("as it is painted");
        });
    });
    const Ref<Object> goal = client->Run([] { return Object::Create("Goal"); });
    // The goal where its marker shows in the open, on the minimap's corner, behind, and low among the buttons, and
    // then walked towards, so that the distance changes.
    for (const Vec2& share : {Vec2(0.5f, 0.45f), Vec2(0.93f, 0.85f), Vec2(0.5f, -0.5f), Vec2(0.3f, 0.03f)}) {
        client->Run([&] {
            const Vec2 pixel = share * Vec2(Service<Screen>().Size());
            goal->SetPosition(Camera::Main()->ScreenToWorld({pixel, 12}) - marker->offset);
            if (share.y < 0)
                goal->SetPosition(Camera::Main()->Position() - Camera::Main()->GetObject().Forward() * 8.0f);
            marker->target = goal;
        });
        Wait(0.2f);
    }
    client->Key("w", 0.6f);
    const auto tap = [&](Ref<Button> UI_GameHUD_Popup::* button) {
        client->Tap("#" + client->Run([&] { return (HudView().*button)->GetObject().Name(); }));
        Wait(0.4f);
    };
    // The menu fading in, the map from it and closed, and a dialogue.
    client->Key("alt");
    tap(&UI_GameHUD_Popup::TRH_menuButton);
    tap(&UI_GameHUD_Popup::HUD_Menu_Map);
    client->Tap("#Close_Map_BTN");
    Wait(0.4f);
    client->Run([] {
        DialogueManager::Instance()->DialogueHint({"Wren: The boar came out at dawn.", "Wren: Mind its tusks."},
                                                  nullptr);
    });
    Wait(0.6f);
    client->Key("mouse-left", 0.06f);
    Wait(0.4f);
    EXPECT_EQ(differences, std::vector<std::string>());
    EXPECT_GT(painted, 60);
    EXPECT_EQ(looks, painted * 3);
}

TEST_F(QuestInterface, TheWaypointFollowsATurnOfTheViewInTheSameFrame) {
    const Ref<Tavrin::Quests::Navigation> marker = Marker();
    ASSERT_TRUE(marker);
    const Ref<Object> goal = client->Run([&] {
        const Ref<Object> there = Object::Create("Goal");
        const Object& eye = Camera::Main()->GetObject();
        // Over the player's head, which the marker keeps off.
        there->SetPosition(eye.Position() + eye.Forward() * 20.0f + eye.Right() * 2.0f + eye.Up() * 6.0f -
                           marker->offset);
        marker->target = there;
        return there;
    });
    // Once the banner of the glade, which the marker keeps off, has gone.
    Wait(5);
    // A sharp turn of the mouse in one frame, each way.
    for (const float turn : {20.0f, -20.0f}) {
        client->Run([&] { client->Player()->PlayerCamera->currentCamera->xAxis.value += turn; });
        Step();
        const auto [drawn, pointed] = client->Run([&] {
            const auto [low, high] = Corners(marker->GetObject());
            return std::pair{(low + high) / 2.0f,
                             Vec2(Camera::Main()->WorldToScreen(goal->Position() + marker->offset))};
        });
        EXPECT_LT(glm::distance(drawn, pointed), 2) << "after a turn of " << turn << " degrees";
    }
}

TEST_F(QuestInterface, AGoalBehindTheCameraShowsLowTowardsTheShorterTurnAndOneOffTheScreenItsDistance) {
    const Ref<Tavrin::Quests::Navigation> marker = Marker();
    ASSERT_TRUE(marker);
    const Ref<Object> goal = client->Run([] { return Object::Create("Goal"); });
    // The player gathers, with a button for something else near.
    client->Run([] {
        const UI_GameHUD_Popup& hud = HudView();
        hud.interacted_progression_contents->SetActive(true);
        hud.interacted_progression_text->text = "Gathering Red Herb 1.2";
        hud.interactpanel->GetObject().SetActive(true);
        UIInteractButton::Take()->GetComponentInChildren<Label>()->text = "Pick Red Herb";
    });
    // Metres behind the camera, and to its right.
    for (const auto& [behind, right] : {std::pair{12.0f, 0.0f}, {12.0f, 10.0f}, {12.0f, -10.0f}}) {
        const auto [quests, gathering, button] = client->Run([&] {
            const Object& eye = Camera::Main()->GetObject();
            goal->SetPosition(eye.Position() - eye.Forward() * behind + eye.Right() * right);
            marker->target = goal;
            const UI_GameHUD_Popup& hud = HudView();
            return std::tuple{Corners(*QuestManager::Instance()->UI()->questBoxScrollView->GetObject().Parent()),
                              Corners(*hud.interacted_progression_contents),
                              Corners(*hud.interactedContents->Children().front())};
        });
        Wait(0.1f);
        const auto [drawn, words, screen, withDistance, chat] = client->Run([&] {
            return std::tuple{Corners(marker->GetObject()), Corners(marker->navigationText->GetObject()),
                              Vec2(Service<Screen>().Size()),
                              marker->navigationText->text == fmt::format("{}m", static_cast<int>(marker->Distance())),
                              Corners(UI_Manager::Instance()->chat_PopUp->openChatButton->GetObject())};
        });
        const Vec2 centre = (drawn.first + drawn.second) / 2.0f;
        SCOPED_TRACE(fmt::format("{} m behind, {} m right, drawn at {}, {}", behind, right, centre.x, centre.y));
        // Here the gathering, the button for what is near and the chat button leave it no room in the lowest third.
        EXPECT_LT(centre.y, screen.y * 0.6f) << "low on the screen";
        EXPECT_TRUE(withDistance) << "with how far it is";
        EXPECT_GE(words.first.y, 0);
        for (const auto& area : {drawn, words}) {
            EXPECT_FALSE(Overlap(area, quests));
            EXPECT_FALSE(Overlap(area, gathering)) << "the gathering's progress";
            EXPECT_FALSE(Overlap(area, button)) << "the button for what is near";
            EXPECT_FALSE(Overlap(area, chat)) << "the chat button";
        }
        EXPECT_NEAR(centre.x, screen.x / 2, screen.x / 8 + 2);
        if (right != 0)
            EXPECT_EQ(centre.x > screen.x / 2, right > 0) << "towards the shorter turn";
    }
    client->Picture("quests-waypoint-behind");

    // Just before the camera and to its left: off the screen, or on it but nearer its edge than the marker may go, the
    // marker keeps to the left edge, with the distance.
    for (const float pixelsIn : {-400.0f, 30.0f}) {
        client->Run([&] {
            const Vec2 pixel(pixelsIn, Service<Screen>().Size().y / 2.0f);
            goal->SetPosition(Camera::Main()->ScreenToWorld({pixel, 3}) - marker->offset);
        });
        Wait(0.1f);
        const auto [left, beside] =
            client->Run([&] { return std::pair{Corners(marker->GetObject()).first.x, marker->navigationText->text}; });
        SCOPED_TRACE(fmt::format("{} pixels in from the left edge", pixelsIn));
        EXPECT_LT(left, 100);
        EXPECT_EQ(beside, fmt::format("{}m", static_cast<int>(client->Run([&] { return marker->Distance(); }))));
    }
}

// A goal behind is marked low in the middle, among the buttons along the bottom: the marker and its distance keep the
// gap that the display's layouts keep between their parts from every button there, as from the pinned quests' box, on
// either screen, straight behind and towards either side.
TEST_F(QuestInterface, AGoalBehindIsMarkedAGapFromEveryButtonOfTheDisplay) {
    const Ref<Tavrin::Quests::Navigation> marker = Marker();
    ASSERT_TRUE(marker);
    const Ref<Object> goal = client->Run([] { return Object::Create("Goal"); });
    for (const auto& [width, height] : {std::pair{1280, 720}, {1024, 768}}) {
        client->Run([&] { Service<Screen>().SetSize(width, height); });
        Wait(0.2f);
        for (const float right : {0.0f, 2.0f, -2.0f, 6.0f, -6.0f}) {
            client->Run([&] {
                const Object& eye = Camera::Main()->GetObject();
                goal->SetPosition(eye.Position() - Flattened(eye.Forward()) * 30.0f + eye.Right() * right);
                marker->target = goal;
            });
            Wait(0.1f);
            const auto [parts, taken, gap, text] = client->Run([&] {
                std::vector<std::pair<Vec2, Vec2>> taken = ButtonsShown();
                taken.push_back(Corners(*QuestManager::Instance()->UI()->questBoxScrollView->GetObject().Parent()));
                const float pixels = Row{}.gap * WidgetTree::AppearanceOf(marker->GetObject()).pixelsPerUnit;
                return std::tuple{
                    std::vector{Corners(marker->GetObject()), Corners(marker->navigationText->GetObject())}, taken,
                    pixels, std::string(marker->navigationText->text)};
            });
            SCOPED_TRACE(
                fmt::format("{}x{}, {} m to the right behind, drawn at {}", width, height, right, At(parts.front())));
            ASSERT_FALSE(text.empty()) << "with how far it is";
            for (const auto& part : parts)
                for (const auto& button : taken)
                    EXPECT_FALSE(Overlap({part.first - gap, part.second + gap}, button))
                        << At(part) << " within " << gap << " px of " << At(button);
            if (right == 0)
                client->Picture(fmt::format("quests-waypoint-behind-a-gap-{}", width));
        }
    }
}

// A warning, the quest area's and the others that play raises, the longest among them, keeps the gap that the
// display's layouts keep between their parts from every button of the display and from the pinned quests' box, on
// either screen, and holds its words whole, on one line inside its frame's border.
TEST_F(QuestInterface, AWarningKeepsAGapFromEveryButtonOfTheDisplayAndItsWordsWhole) {
    const char* const warnings[] = {
        "Your out area of quest",      "Your HP and MP are already full",
        "Mana is not Enough",          "Not enought cash.",
        "Consumable is Cooldown",      "Cant choose Method On Select Recipe",
        "Gatewarden's Lance is broke", "<color=red>Refine Gatewarden's Lance +10 failed</color>",
    };
    for (const auto& [width, height] : {std::pair{1280, 720}, {1024, 768}}) {
        client->Run([&] { Service<Screen>().SetSize(width, height); });
        Wait(0.2f);
        for (const char* warning : warnings) {
            const bool first = warning == warnings[0];
            client->Run([&] {
                // As on walking out of the quest's area into another.
                if (first)
                    Map_Manager::Instance()->GenAreaName("Tavrel Town");
                PopUP_Manager::Instance()->OpenWarning(warning);
            });
            Wait(0.5f);
            const auto [toast, taken, gap, words, border, natural, screen] = client->Run([&] {
                const UI_PopUpPanel_PopUp& view = *PopUP_Manager::Instance()->UI;
                Object& shown = view.Warning_Content->GetObject();
                EXPECT_TRUE(shown.IsActive());
                std::vector<std::pair<Vec2, Vec2>> taken = ButtonsShown(&shown);
                taken.push_back(Corners(*QuestManager::Instance()->UI()->questBoxScrollView->GetObject().Parent()));
                if (Object& banner = view.Attention_Content->GetObject(); banner.IsActive())
                    taken.push_back(Corners(banner));
                const Appearance look = WidgetTree::AppearanceOf(shown);
                const Appearance text = WidgetTree::AppearanceOf(view.Warning_Text->GetObject());
                return std::tuple{Corners(shown),
                                  taken,
                                  Row{}.gap * look.pixelsPerUnit,
                                  Corners(view.Warning_Text->GetObject()),
                                  Theme::Current().SliceOf(shown.GetComponent<Image>()->picture) * look.pixelsPerUnit,
                                  view.Warning_Text->NaturalSize().x * text.pixelsPerUnit,
                                  Vec2(width, height)};
            });
            SCOPED_TRACE(fmt::format("{}x{}, \"{}\" drawn at {}", width, height, warning, At(toast)));
            for (const auto& button : taken)
                EXPECT_FALSE(Overlap({toast.first - gap, toast.second + gap}, button))
                    << "within " << gap << " px of " << At(button);
            EXPECT_GE(toast.first.x, 0);
            EXPECT_GE(toast.first.y, 0);
            EXPECT_LE(toast.second.x, screen.x);
            EXPECT_LE(toast.second.y, screen.y);
            EXPECT_GE(words.second.x - words.first.x, natural - 0.5f) << "the words on one line, unshrunk";
            EXPECT_GE(words.first.x - toast.first.x, border);
            EXPECT_GE(toast.second.x - words.second.x, border);
            if (first)
                client->Picture(fmt::format("quests-warning-clear-of-the-buttons-{}", width));
            // Until it and the banner have gone, so that the next shows afresh.
            Wait(first ? 6.0f : 3.5f);
        }
    }
}

// Wherever the goal lies off the picture, where the marker stands tells the way to turn: a goal to one side at that
// side's edge, near the middle of its height, and a goal behind low in the middle, each with its distance. On two
// screens, the view is tilted as it first stands and steeper, looking down; the goal is near and far, level with the
// player, above and below.
TEST_F(QuestInterface, WhereTheWaypointStandsForAGoalOffThePictureTellsTheWayToTurn) {
    const Ref<Tavrin::Quests::Navigation> marker = Marker();
    ASSERT_TRUE(marker);
    const Ref<Object> goal = client->Run([] { return Object::Create("Goal"); });
    // Degrees round the player from the way the view looks, towards its right; up to 90 the goal is beside them, past
    // that behind.
    const auto beside = {-90.0f, -75.0f, -55.0f, 55.0f, 75.0f, 90.0f};
    const auto behind = {-165.0f, -120.0f, -100.0f, 100.0f, 120.0f, 165.0f};
    for (const auto& [width, height] : {std::pair{1280, 720}, {1024, 768}}) {
        client->Run([&] { Service<Screen>().SetSize(width, height); });
        Wait(0.2f);
        const Vec2 screen(width, height);
        const auto quests = client->Run(
            [] { return Corners(*QuestManager::Instance()->UI()->questBoxScrollView->GetObject().Parent()); });
        for (const float tilt : {0.55f, 0.8f})
            for (const float metres : {20.0f, 116.0f})
                for (const float rise : {0.0f, 0.5f, -0.4f})
                    for (const auto& headings : {beside, behind})
                        for (const float aside : headings) {
                            const bool isBehind = std::abs(aside) > 90;
                            client->Run([&] {
                                client->Player()->PlayerCamera->currentCamera->yAxis.value = tilt;
                                const Object& eye = Camera::Main()->GetObject();
                                const Vec3 ahead = Normalized(Flattened(eye.Forward())),
                                           right = Normalized(Flattened(eye.Right()));
                                const float turn = aside * DegreesToRadians;
                                goal->SetPosition(client->Player()->Position() + Vec3(0, rise * metres, 0) +
                                                  (ahead * std::cos(turn) + right * std::sin(turn)) * metres);
                                marker->target = goal;
                            });
                            Wait(0.1f);
                            const auto [drawn, words, distance] = client->Run([&] {
                                return std::tuple{Corners(marker->GetObject()),
                                                  Corners(marker->navigationText->GetObject()),
                                                  marker->navigationText->text ==
                                                      fmt::format("{}m", static_cast<int>(marker->Distance()))};
                            });
                            const Vec2 centre = (drawn.first + drawn.second) / 2.0f;
                            SCOPED_TRACE(
                                fmt::format("{}x{}, the view at {}, a goal {} m off, {} m up, {} degrees aside: drawn "
                                            "at {}, {}",
                                            width, height, tilt, metres, rise * metres, aside, centre.x, centre.y));
                            EXPECT_TRUE(distance) << "with how far it is";
                            EXPECT_FALSE(Overlap(drawn, quests) || Overlap(words, quests)) << "over the pinned quest";
                            const bool atItsSide = std::abs(centre.y - screen.y / 2) < screen.y / 5 &&
                                                   (aside > 0 ? screen.x - centre.x : centre.x) < screen.x / 8;
                            const bool lowTowardsTheTurn = centre.y < screen.y * 0.4f &&
                                                           std::abs(centre.x - screen.x / 2) <= screen.x / 8 + 2 &&
                                                           (centre.x > screen.x / 2) == (aside > 0);
                            // Behind the player, a goal may still lie before the view, which stands behind them.
                            EXPECT_TRUE(atItsSide || (isBehind && lowTowardsTheTurn))
                                << (isBehind ? "low in the middle towards the shorter turn, or at its side's edge"
                                             : "at its side's edge, near the middle of its height");
                            if (width == 1280 && tilt == 0.55f && metres == 116 && rise == 0)
                                client->Picture(fmt::format("quests-waypoint-aside-{}", aside));
                        }
    }
}

TEST_F(QuestInterface, AGoalBehindThePinnedQuestIsMarkedBelowItWithItsDistance) {
    const Ref<Tavrin::Quests::Navigation> marker = Marker();
    ASSERT_TRUE(marker);
    const Ref<Object> place = client->Run([] { return Object::Create("Goal"); });
    const Ref<Object> someone = PointAtSomeoneNamed(marker, "Alwyn the Miller");
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        for (const auto& [width, height] : {std::pair{1280, 720}, {2400, 1080}}) {
            client->Run([&] { Service<Screen>().SetSize(width, height); });
            Wait(0.2f);
            // Where the goal shows within the pinned quest's box, as a share of it from its lower left corner: near its
            // top, where the shortest way off leads up among the portrait's buttons, in its middle and low in it; and
            // metres before the eye: close by, where a goal in plain sight needs no distance, or farther.
            // The goal is a place, or someone whose name shows over them.
            for (const Vec2& share : {Vec2(0.3f, 0.85f), Vec2(0.5f, 0.5f), Vec2(0.8f, 0.15f)})
                for (const float ahead : {4.5f, 12.0f})
                    for (const Ref<Object>& goal : {place, someone}) {
                        const auto [quests, wanted, metres] = client->Run([&] {
                            const auto box =
                                Corners(*QuestManager::Instance()->UI()->questBoxScrollView->GetObject().Parent());
                            const Vec2 pixel = glm::mix(box.first, box.second, share);
                            // The goal stands that far before the eye, and the marker floats over it.
                            const float metres =
                                ahead + glm::dot(marker->offset, Camera::Main()->GetObject().Forward());
                            // Someone's name stands there rather than the marker, which floats over it.
                            goal->SetPosition(Camera::Main()->ScreenToWorld({pixel, metres}) -
                                              (goal == place ? marker->offset : Vec3(0)));
                            marker->target = goal;
                            return std::tuple{box, pixel, metres};
                        });
                        Wait(0.1f);
                        const auto [drawn, words, distance, buttons] = client->Run([&] {
                            return std::tuple{Corners(marker->GetObject()),
                                              Corners(marker->navigationText->GetObject()),
                                              marker->navigationText->text ==
                                                  fmt::format("{}m", static_cast<int>(marker->Distance())),
                                              ButtonsShown()};
                        });
                        const Vec2 centre = (drawn.first + drawn.second) / 2.0f;
                        SCOPED_TRACE(fmt::format("{} frames a second, {}x{}, {} {} m off at {}, {}: drawn at {}, {}",
                                                 rate, width, height, goal == place ? "a place" : "someone", metres,
                                                 wanted.x, wanted.y, centre.x, centre.y));
                        EXPECT_TRUE(distance) << "off its goal, the marker tells how far it is";
                        EXPECT_LT(centre.y, height * 0.75f) << "up among the portrait's buttons";
                        // Someone's name may stand out past the box, and the marker beside it.
                        EXPECT_TRUE(drawn.second.y < quests.first.y ||
                                    (goal == someone && drawn.first.x > quests.second.x))
                            << "under the box, in the goal's column";
                        for (const auto& area : {drawn, words}) {
                            EXPECT_FALSE(Overlap(area, quests)) << "over the pinned quest";
                            EXPECT_TRUE(std::ranges::none_of(buttons, [&](const auto& b) { return Overlap(area, b); }))
                                << "over a button";
                        }
                        if (rate == 15 && share == Vec2(0.3f, 0.85f))
                            client->Picture(fmt::format("quests-waypoint-under-the-box-{}-{}-{}", width, ahead,
                                                        goal == place ? "place" : "someone"));
                    }
        }
    }
}

TEST_F(QuestInterface, TurnedTillTheTutorialsGoalIsBehindThePinnedQuestTheMarkerStandsUnderItWithItsDistance) {
    const Ref<Tavrin::Quests::Navigation> marker = Marker();
    ASSERT_TRUE(marker);
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        for (const auto& [width, height] : {std::pair{1280, 720}, {2400, 1080}}) {
            client->Run([&] { Service<Screen>().SetSize(width, height); });
            Wait(0.2f);
            int looked = 0;
            // A whole turn of the view round the player, five degrees at a time, with the first goal of the
            // tutorial a few strides off.
            const float yaw = client->Run([&] { return client->Player()->PlayerCamera->currentCamera->xAxis.value; });
            for (int step = 0; step < 72; ++step) {
                client->Run([&] { client->Player()->PlayerCamera->currentCamera->xAxis.value = yaw + step * 5.0f; });
                Wait(0.1f);
                const auto [quests, wanted, drawn, distance] = client->Run([&] {
                    const auto box = Corners(*QuestManager::Instance()->UI()->questBoxScrollView->GetObject().Parent());
                    return std::tuple{
                        box, Vec2(Camera::Main()->WorldToScreen(marker->target->Position() + marker->offset)),
                        Corners(marker->GetObject()),
                        marker->navigationText->text == fmt::format("{}m", static_cast<int>(marker->Distance()))};
                });
                if (!glm::all(glm::greaterThan(wanted, quests.first)) ||
                    !glm::all(glm::lessThan(wanted, quests.second)))
                    continue;
                ++looked;
                const Vec2 centre = (drawn.first + drawn.second) / 2.0f;
                SCOPED_TRACE(fmt::format("{} frames a second, {}x{}, the goal at {}, {}: drawn at {}, {}", rate, width,
                                         height, wanted.x, wanted.y, centre.x, centre.y));
                EXPECT_TRUE(distance) << "off its goal, the marker tells how far it is";
                EXPECT_LT(centre.y, height * 0.75f) << "up among the portrait's buttons";
                EXPECT_FALSE(Overlap(drawn, quests)) << "over the pinned quest";
            }
            EXPECT_GT(looked, 0) << "the goal went behind the pinned quest at " << width << "x" << height;
        }
    }
}

/// The player as the main camera draws them: from the feet to over the head, a shoulder's width to each side.
std::pair<Vec2, Vec2> FigureOnScreen(Vec3 feet) {
    const Camera& camera = *Camera::Main();
    const Vec3 side = camera.GetObject().Right() * 0.4f;
    const Vec2 low(camera.WorldToScreen(feet - side)), high(camera.WorldToScreen(feet + Vec3(0, 1.9f, 0) + side));
    return {glm::min(low, high), glm::max(low, high)};
}

// Running for a goal straight ahead, the player stands between the view and the goal: the marker, with its distance,
// keeps off their back and legs in every frame, on each screen, and so does one for a goal behind, which keeps off
// the buttons along the bottom too.
TEST_F(QuestInterface, TheWaypointCoversNotThePlayerRunningForAGoalAheadNorForOneBehind) {
    const Ref<Tavrin::Quests::Navigation> marker = Marker();
    ASSERT_TRUE(marker);
    const Ref<Object> goal = client->Run([] { return Object::Create("Goal"); });
    // Frames in which the marker lay over the player, or over a button, and frames looked at.
    struct Counts {
        int overThePlayer = 0, overAButton = 0, looked = 0;
    };
    auto counts = std::make_shared<Counts>();
    client->Run([&] {
        App().AddSystem(Phase::Present, [counts, marker] {
            if (!marker || !marker->navigationImage->IsActiveSelf() || !LocalPlayer())
                return;
            ++counts->looked;
            std::vector<std::pair<Vec2, Vec2>> drawn{Corners(marker->GetObject())};
            if (!marker->navigationText->text.empty())
                drawn.push_back(Corners(marker->navigationText->GetObject()));
            const auto figure = FigureOnScreen(LocalPlayer()->Position());
            const auto buttons = ButtonsShown();
            for (const auto& part : drawn) {
                counts->overThePlayer += Overlap(part, figure);
                counts->overAButton +=
                    std::ranges::any_of(buttons, [&](const auto& button) { return Overlap(part, button); });
            }
        });
    });
    // As the view stands at first, and lower, looking along the ground, as a player running for somewhere does.
    for (const auto& [width, height, tilt] : {std::tuple{1280, 720, 0.55f}, {1280, 720, 0.3f}, {1024, 768, 0.3f}}) {
        for (const float metres : {40.0f, -10.0f}) {
            SCOPED_TRACE(fmt::format("{}x{}, the view at {}, a goal {} m ahead", width, height, tilt, metres));
            client->Run([&] {
                Service<Screen>().SetSize(width, height);
                client->Player()->PlayerCamera->currentCamera->yAxis.value = tilt;
                const Object& eye = Camera::Main()->GetObject();
                goal->SetPosition(client->Player()->Position() + Flattened(eye.Forward()) * metres);
                marker->target = goal;
            });
            *counts = {};
            client->Key("w", 2);
            client->Picture(fmt::format("quests-waypoint-running-{}-{}-{}x{}", metres, tilt, width, height));
            EXPECT_GT(counts->looked, 40);
            EXPECT_EQ(counts->overThePlayer, 0) << "frames of " << counts->looked << " over the player";
            EXPECT_EQ(counts->overAButton, 0) << "frames of " << counts->looked << " over a button";
        }
    }
}

TEST_F(QuestInterface, TheWaypointOverACharacterSitsJustAboveItsName) {
    const Ref<Tavrin::Quests::Navigation> marker = Marker();
    ASSERT_TRUE(marker);
    const Ref<Object> wren = PointAtWren(marker);
    const Vec3 at = client->Run([&] { return wren->Position(); });
    // Over the head, lifted only as far as the name needs, the marker points at her and not at the air above her,
    // until the name is too far off to be drawn. Standing a little aside keeps the name clear of the player and of the
    // pinned quests. Last, far to the side, the marker is held at the edge of the screen with the distance beside it.
    for (const Vec3& from :
         {Vec3(-2, 0, -1.5f), Vec3(-2, 0, -3), Vec3(-2, 0, -8), Vec3(-2, 0, -14), Vec3(-2, 0, -24), Vec3(-9, 0, -2)}) {
        Place(*client, at + from, 0);
        Wait(1);
        const auto [name, shown, drawn, words, text] = client->Run([&] {
            return std::tuple{NameOnScreen(*wren), NameDrawn(*wren), Corners(marker->GetObject()),
                              Corners(marker->navigationText->GetObject()), std::string(marker->navigationText->text)};
        });
        SCOPED_TRACE(fmt::format("from {} m aside and {} m before her", -from.x, -from.z));
        EXPECT_TRUE(!shown || !Overlap(drawn, name)) << "the marker";
        EXPECT_TRUE(!shown || !Overlap(words, name)) << "the distance";
        if (from.x < -2) {
            EXPECT_TRUE(shown);
            EXPECT_EQ(text, fmt::format("{}m", static_cast<int>(client->Run([&] { return marker->Distance(); }))));
        } else if (shown) {
            const float gap = std::min(drawn.first.y, words.first.y) - name.second.y;
            EXPECT_LT(gap, (drawn.second.y - drawn.first.y) / 4) << "pixels over the name";
        }
    }
    client->Picture("quests-waypoint-at-the-edge");
}

// Wren a stride or two behind the player and to a side, between them and the view, is in the picture with her name:
// the marker stands on her name, as anywhere else she shows, rather than low in the middle as for a goal behind that
// the picture does not show.
TEST_F(QuestInterface, SomeoneBehindThePlayerToASideWhoseNameShowsIsMarkedOnTheName) {
    const Ref<Tavrin::Quests::Navigation> marker = Marker();
    ASSERT_TRUE(marker);
    const Ref<Object> wren = PointAtWren(marker);
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        int looked = 0;
        for (const float metres : {2.0f, 3.0f})
            for (const float aside : {-140.0f, -125.0f, 125.0f, 140.0f}) {
                const Vec3 body = client->Run([&] { return wren->Find("Body")->Position(); });
                StandFacingAside(body, metres, 30, aside);
                const auto [name, shown, drawn, words] = client->Run([&] {
                    return std::tuple{NameOnScreen(*wren), WidgetTree::AppearanceOf(*wren->Find("Caption")).alpha > 0,
                                      Corners(marker->GetObject()), Corners(marker->navigationText->GetObject())};
                });
                if (!shown)
                    continue;
                ++looked;
                const Vec2 centre = (drawn.first + drawn.second) / 2.0f;
                SCOPED_TRACE(
                    fmt::format("{} frames a second, {} m from her, she {} degrees aside: drawn at {}, {}, "
                                "her name at {}",
                                rate, metres, aside, centre.x, centre.y, At(name)));
                const bool over =
                    centre.x >= name.first.x && centre.x <= name.second.x && drawn.first.y >= name.second.y;
                const float apart =
                    std::max(name.first.x - words.second.x, std::max(drawn.first.x, words.first.x) - name.second.x);
                const bool beside = drawn.first.y < name.second.y && drawn.second.y > name.first.y && apart < 50;
                EXPECT_TRUE(over || beside) << "on her name";
                if (rate == 15 && metres == 2 && aside == 140)
                    client->Picture("quests-waypoint-on-a-name-behind-the-player");
            }
        EXPECT_GT(looked, 4) << "placings with her name shown at " << rate << " frames a second";
    }
}

// Turned from the west stone, which stands a few strides behind the player to a side and so near the eye that the
// picture leaves it out, the marker over its place stands on bare grass: it tells how far the stone is.
TEST_F(QuestInterface, AGoalThatThePictureLeavesOutByTheEyeIsMarkedWithItsDistance) {
    ASSERT_NO_FATAL_FAILURE(ComeToTheWestStone());
    const Ref<Tavrin::Quests::Navigation> marker = Marker();
    ASSERT_TRUE(marker);
    const Vec3 stone = Ash().Goal("IH_Stone");
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        for (const float yaw : {0.0f, 90.0f, 225.0f})
            for (const float aside : {-135.0f, -130.0f, 130.0f, 135.0f}) {
                StandFacingAside(stone, 3, yaw, aside);
                const auto [text, metres] = client->Run(
                    [&] { return std::pair{std::string(marker->navigationText->text), marker->Distance()}; });
                SCOPED_TRACE(
                    fmt::format("{} frames a second, facing {}, the stone {} degrees aside", rate, yaw, aside));
                EXPECT_EQ(text, fmt::format("{}m", static_cast<int>(metres)));
                if (rate == 15 && yaw == 0 && aside == -135)
                    client->Picture("quests-waypoint-by-a-stone-left-out");
            }
    }
}

// Where the minimap, the buttons along the top or the top of the screen leave no room over Wren's name, the marker
// stands level with the name beside it, not on her body under it.
TEST_F(QuestInterface, AWaypointThatTheDisplayHoldsOffItsPlaceOverANameStandsBesideTheName) {
    const Ref<Tavrin::Quests::Navigation> marker = Marker();
    ASSERT_TRUE(marker);
    const Ref<Object> wren = PointAtWren(marker);
    // The glade's name, shown on arrival, goes first: a name under it is not shown.
    Wait(4.5f);
    const Vec3 at = client->Run([&] { return wren->Position(); });
    const Vec3 above = client->Run([&] { return wren->Find("Caption")->LocalPosition(); });
    // The marker reads with her name, over it or level beside it, and neither stands on her face or chest: the name's
    // middle is no lower than the top of her head. Where the display leaves no place over her head, her name goes
    // rather than stand lower; where it `mayGo`, it may go all the same.
    const auto look = [&](const std::string& where, bool mayGo) {
        SCOPED_TRACE(where);
        const auto [name, shown, drawn, words, text, body, head, room] = client->Run([&] {
            const Vec3 feet = wren->Position();
            return std::tuple{NameOnScreen(*wren),
                              WidgetTree::AppearanceOf(*wren->Find("Caption")).alpha > 0,
                              Corners(marker->GetObject()),
                              Corners(marker->navigationText->GetObject()),
                              marker->navigationText->text,
                              FaceAndChestOnScreen(*Camera::Main(), feet),
                              Vec2(TopOfTheHeadOnScreen(*Camera::Main(), feet)),
                              RoomForTheName(*wren)};
        });
        EXPECT_FALSE(Overlap(drawn, body)) << "the marker at " << At(drawn) << " on her face or chest at " << At(body);
        EXPECT_FALSE(!text.empty() && Overlap(words, body)) << "the distance on her face or chest at " << At(body);
        if (!shown) {
            EXPECT_TRUE(mayGo || !room) << "no name, with room for it over her head";
            return;
        }
        EXPECT_FALSE(Overlap(drawn, name)) << "the marker";
        EXPECT_FALSE(Overlap(words, name)) << "the distance";
        EXPECT_GE((name.first.y + name.second.y) / 2, head.y - 1)
            << "her name at " << At(name) << " is drawn across her face, its middle "
            << head.y - (name.first.y + name.second.y) / 2 << " px under the top of her head";
        const Vec2 centre = (drawn.first + drawn.second) / 2.0f;
        const bool over = centre.x >= name.first.x && centre.x <= name.second.x && words.first.y >= name.second.y;
        const float apart =
            std::max(name.first.x - words.second.x, std::max(drawn.first.x, words.first.x) - name.second.x);
        const bool beside = drawn.first.y < name.second.y && drawn.second.y > name.first.y && apart < 50;
        EXPECT_TRUE(over || beside) << "the marker stands at " << centre.x << ", " << centre.y << ", her name between "
                                    << name.first.x << ", " << name.first.y << " and " << name.second.x << ", "
                                    << name.second.y;
    };
    struct View {
        float metres, heading, tilt;
        const char* where;
        bool mayGo = false;
    };
    // Where her name would rest just under a panel, so that the marker's room over it is not there, as a player 3 m
    // from her sees her, 9 m from the eye: by the buttons along the top, and under the minimap by the right edge; in
    // fractions of the screen, across and up.
    struct Under {
        Vec2 rests;
        const char* where;
    };
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        for (const View& view :
             {View{4.5f, -36, 0.5f, "in the open"}, View{10, -30, 0.6f, "under the buttons at the top"},
              View{10, -48, 0.45f, "under the minimap"},
              View{8, -10, 0.76f, "at the top of the screen, by a round button there", true}}) {
            Place(*client, at + Vec3(0, 0, -view.metres), 0);
            client->Run([&] {
                FreeLookCamera& camera = *client->Player()->PlayerCamera->currentCamera;
                camera.xAxis.value = view.heading;
                camera.yAxis.value = view.tilt;
            });
            Wait(0.3f);
            look(fmt::format("{} frames a second, {} m from her, her name {}", rate, view.metres, view.where),
                 view.mayGo);
            if (rate == 15)
                client->Picture(fmt::format("quests-waypoint-by-the-name-{}", -view.heading));
        }
    }
    // Put where she is drawn, she is no longer where the views above look for her.
    Place(*client, at + Vec3(0, 0, -3), 0);
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        for (const Under& under : {Under{{0.68f, 0.85f}, "under-the-buttons-at-the-top"},
                                   Under{{0.62f, 0.87f}, "under-the-round-button-at-the-top"},
                                   Under{{0.918f, 0.67f}, "under-the-minimap-by-the-right-edge"},
                                   Under{{0.89f, 0.70f}, "under-the-minimap"}}) {
            const auto still = [&] {
                const Vec2 pixel = under.rests * Vec2(Service<Screen>().Size());
                wren->SetPosition(Camera::Main()->ScreenToWorld({pixel, 9}) - above);
            };
            // From the third frame on, each is looked at: a name that shows every other frame is missing from half.
            for (int frame = 0; frame < 7; ++frame) {
                client->Run(still);
                Step();
                if (frame >= 2)
                    look(fmt::format("{} frames a second, {}, frame {}", rate, under.where, frame + 1), false);
            }
            if (rate == 15)
                client->Picture(fmt::format("quests-waypoint-by-the-name-{}", under.where));
        }
    }
}

// A rabbit grazing behind Wren, its plate resting just over her name on the screen, does not lift her marker off her
// and up the stone behind: the plate rises clear of the marker instead, or goes under it, and the marker stays on her
// name.
TEST_F(QuestInterface, APlateFarBehindTheCharacterLeavesTheWaypointOverItsName) {
    const Ref<Tavrin::Quests::Navigation> marker = Marker();
    ASSERT_TRUE(marker);
    const auto [wren, passer] = client->Run([&] {
        const Ref<Object> character = NPCManager::Instance()->GetNPCMainByID("NPCCV1")->GetObject();
        marker->target = character;
        const Ref<Object> other = WithAPlate("Rabbit", "Rabbit", 1);
        other->SetPosition({0, -500, 0});
        return std::pair{character, other};
    });
    const Vec3 at = client->Run([&] { return wren->Position(); });
    Place(*client, at + Vec3(-2, 0, -3), 0);
    Wait(1);
    const auto [name, alone] =
        client->Run([&] { return std::pair{NameOnScreen(*wren), Corners(marker->GetObject())}; });
    ASSERT_TRUE(client->Run([&] { return NameDrawn(*wren); }));
    // Metres beyond her: the plate rests where the marker stands, over her name.
    for (const float beyond : {4.0f, 8.0f}) {
        client->Run([&] {
            const Camera& camera = *Camera::Main();
            const Vec2 pixel = (alone.first + alone.second) / 2.0f;
            const float depth = glm::dot(wren->Position() - camera.Position(), camera.GetObject().Forward()) + beyond;
            passer->SetPosition(camera.ScreenToWorld({pixel, depth}) - passer->Find("Caption")->LocalPosition());
        });
        Wait(0.3f);
        const auto [plate, shown, drawn, words] = client->Run([&] {
            return std::tuple{NameOnScreen(*passer), WidgetTree::AppearanceOf(*passer->Find("Caption")).alpha > 0,
                              Corners(marker->GetObject()), Corners(marker->navigationText->GetObject())};
        });
        SCOPED_TRACE(fmt::format("the plate {} m beyond her", beyond));
        // Either it rises clear of the marker, or, where that would take it far over the rabbit, goes under it.
        EXPECT_FALSE(shown && (Overlap(plate, drawn) || Overlap(plate, words))) << "the plate lies across the marker";
        EXPECT_FALSE(Overlap(drawn, name)) << "the marker";
        const float gap = std::min(drawn.first.y, words.first.y) - name.second.y;
        EXPECT_LT(gap, (drawn.second.y - drawn.first.y) / 4) << "pixels over her name";
    }
    client->Picture("quests-waypoint-before-a-plate");
}

// A plate standing well beyond the marker's target, or the mark of a quest on offer over someone between, where the
// marker would stand over its target: the marker steps off it, and so covers no letter of the plate and no part of
// the mark, while it still stands by its target's name.
TEST_F(QuestInterface, TheWaypointCoversNoPlateFarBeyondItsTargetAndNoMarkOfAQuestOnOffer) {
    const Ref<Tavrin::Quests::Navigation> marker = Marker();
    ASSERT_TRUE(marker);
    const Ref<Object> goal = PointAtSomeoneNamed(marker, "Wren");
    const Vec2 screen = client->Run([] { return Vec2(Service<Screen>().Size()); });
    const auto [plate, mark] = client->Run([&] {
        const Ref<Object> dummy = WithAPlate("Dummy", "Lv.1 Training Dummy", 1);
        HiddenByNothingButTheDisplay(dummy);
        dummy->SetPosition({0, -500, 0});
        const Ref<Object> smith = Object::Create("Smith");
        smith->SetPosition({0, -500, 0});
        const Ref<QuestIcon> icon = Instantiate<QuestIcon>("Quests/Pooled/questIcon", {.parent = smith});
        icon->npcTransform = smith;
        icon->questIconNPC->SetActive(true);
        return std::pair{dummy->Find("Caption"), icon->questIconTranform};
    });
    struct Case {
        const char* what;
        Ref<Object> shown;
        float beyond, across;
    };
    // Metres beyond the target, and where across the marker the thing's middle stands, in halves of its width: its
    // left end under the marker, its middle, its right end.
    for (const auto& [what, shown, beyond, across] :
         {Case{"a plate's left end", plate, 6, 0.85f}, Case{"a plate's middle", plate, 6, 0},
          Case{"a plate's right end", plate, 6, -0.85f}, Case{"a quest's mark", mark, -4, 0},
          Case{"a quest's mark's side", mark, -4, 0.6f}}) {
        SCOPED_TRACE(what);
        // The target alone, with room over its name.
        client->Run([&] {
            plate->Parent()->SetPosition({0, -500, 0});
            mark->Parent()->Parent()->Parent()->SetPosition({0, -500, 0});
            goal->SetPosition(Camera::Main()->ScreenToWorld({screen * Vec2(0.55f, 0.55f), 10}));
        });
        Wait(0.2f);
        const auto [alone, aloneWords] = client->Run(
            [&] { return std::pair{Corners(marker->GetObject()), Corners(marker->navigationText->GetObject())}; });
        // Its middle first where the marker stands, then as far across as its width says.
        for (const float share : {0.0f, across})
            client->Run([&] {
                const Camera& camera = *Camera::Main();
                const Vec2 middle = (alone.first + alone.second) / 2.0f;
                const float halfWide = (InWorldOnScreen(*shown).second.x - InWorldOnScreen(*shown).first.x) / 2;
                const float depth =
                    glm::dot(goal->Position() - camera.Position(), camera.GetObject().Forward()) + beyond;
                Object& owner = shown == plate ? *plate->Parent() : *mark->Parent()->Parent()->Parent();
                const Vec3 lift = shown->Position() - owner.Position();
                owner.SetPosition(camera.ScreenToWorld({middle + Vec2(share * halfWide, 0), depth}) - lift);
            });
        Wait(0.3f);
        const auto [covered, drawn, words, text, name] = client->Run([&] {
            return std::tuple{InWorldOnScreen(*shown), Corners(marker->GetObject()),
                              Corners(marker->navigationText->GetObject()), std::string(marker->navigationText->text),
                              NameOnScreen(*goal)};
        });
        ASSERT_TRUE(Overlap(alone, covered) || Overlap(aloneWords, covered)) << "it lay where the marker stood";
        EXPECT_FALSE(Overlap(drawn, covered)) << "the marker";
        EXPECT_TRUE(text.empty() || !Overlap(words, covered)) << "the distance";
        EXPECT_FALSE(Overlap(drawn, name)) << "the marker on its target's name";
        EXPECT_LT(glm::distance((drawn.first + drawn.second) / 2.0f, (name.first + name.second) / 2.0f), 140)
            << "the marker strays from its target's name";
        client->Picture(fmt::format("quests-waypoint-off-{}", what));
    }
}

TEST_F(QuestInterface, AWaypointHeldUnderTheTopOfTheScreenLeavesOutTheDistanceThatWouldCrossTheName) {
    const Ref<Tavrin::Quests::Navigation> marker = Marker();
    ASSERT_TRUE(marker);
    const Ref<Object> goal = PointAtSomeoneNamed(marker, "Bram the Cook");
    // Where the name stands on the screen, as a share of its height from the bottom: with room above it, and without.
    for (const float height : {0.6f, 0.88f}) {
        client->Run([&] {
            const Vec2 pixel = Vec2(0.5f, height) * Vec2(Service<Screen>().Size());
            goal->SetPosition(Camera::Main()->ScreenToWorld({pixel, 14}));
        });
        Wait(0.2f);
        const auto [name, words, text] = client->Run([&] {
            return std::tuple{NameOnScreen(*goal), Corners(marker->navigationText->GetObject()),
                              std::string(marker->navigationText->text)};
        });
        if (height < 0.7f)
            EXPECT_FALSE(text.empty()) << "with room above the name";
        EXPECT_TRUE(text.empty() || !Overlap(words, name)) << "the distance, under " << height;
    }
}

// A name that rises towards the top of the screen steps down to leave room for its marker, which stays over it,
// across its middle, whole on the screen, rather than go beside the name, well off the one it names.
TEST_F(QuestInterface, ByTheTopOfTheScreenTheNameStepsDownUnderItsWaypoint) {
    const Ref<Tavrin::Quests::Navigation> marker = Marker();
    ASSERT_TRUE(marker);
    const Ref<Object> goal = PointAtSomeoneNamed(marker, "Elder Maud");
    // Once the banner that names the glade, which the marker keeps off too, has gone.
    Wait(5);
    // Spaced among the plates, as a townsperson's name is.
    client->Run([&] { goal->Find("Caption")->AddComponent<CanvasSpacing>()->hiddenBy = LayerMask(); });
    const float height = client->Run([] { return static_cast<float>(Service<Screen>().Size().y); });
    // Pixels from the name's middle up to the top edge, up towards the edge and back down, a few at a time; the middle
    // of the screen across has nothing of the display over it.
    std::vector<float> belowTheTop;
    for (float below = 150; below >= 12; below -= 3)
        belowTheTop.push_back(below);
    const std::size_t turn = belowTheTop.size();
    for (std::size_t i = turn - 1; i-- > 0;)
        belowTheTop.push_back(belowTheTop[i]);
    for (std::size_t i = 0; i < belowTheTop.size(); ++i) {
        client->Run([&] {
            const Vec2 pixel(Service<Screen>().Size().x * 0.45f, height - belowTheTop[i]);
            goal->SetPosition(Camera::Main()->ScreenToWorld({pixel, 9}));
        });
        Wait(0.05f);
        const auto [name, drawn, words] = client->Run([&] {
            return std::tuple{NameOnScreen(*goal), Corners(marker->GetObject()),
                              Corners(marker->navigationText->GetObject())};
        });
        SCOPED_TRACE(fmt::format("the name {} pixels under the top, {}", belowTheTop[i], i < turn ? "rising" : "back"));
        EXPECT_FALSE(Overlap(drawn, name)) << "the marker";
        EXPECT_FALSE(Overlap(words, name)) << "the distance";
        EXPECT_LE(drawn.second.y, height) << "whole on the screen";
        const float centre = (drawn.first.x + drawn.second.x) / 2;
        EXPECT_NEAR(centre, (name.first.x + name.second.x) / 2, 8) << "across the name";
        EXPECT_GE(std::min(drawn.first.y, words.first.y), name.second.y) << "over the name";
        if (belowTheTop[i] == 12)
            client->Picture("quests-waypoint-by-the-top-edge");
    }
}

TEST_F(QuestInterface, TheWaypointAndItsDistanceKeepOffAnotherNamePlate) {
    const Ref<Tavrin::Quests::Navigation> marker = Marker();
    ASSERT_TRUE(marker);
    const auto [goal, passer] = client->Run([&] {
        const Ref<Object> someone = Object::Create("Goal"), other = WithAPlate("Passer-by", "Hana of the Long Road", 3);
        marker->target = someone;
        return std::pair{someone, other};
    });
    // The goal stands far ahead, so that its distance shows under the marker, and above the ground, which would hide
    // the plate.
    client->Run([&] {
        goal->SetPosition(Camera::Main()->ScreenToWorld({Vec2(0.5f, 0.45f) * Vec2(Service<Screen>().Size()), 9}));
        passer->SetPosition(goal->Position() + Vec3(40, 0, 0));
    });
    // The glade's name, shown on arrival, goes first: a plate against it would not be shown.
    Wait(4.5f);
    const Vec2 alone = client->Run([&] {
        const auto [low, high] = Corners(marker->GetObject());
        return (low + high) / 2.0f;
    });
    // Then another player's plate stands where the marker was, in pixels from its centre: over it, over the distance
    // under it, and half a plate aside.
    for (const Vec2& from : {Vec2(0, 0), Vec2(0, -36), Vec2(90, -36)}) {
        client->Run([&] {
            const Vec3 over = Camera::Main()->ScreenToWorld({alone + from, 9});
            passer->SetPosition(over - passer->Find("Caption")->LocalPosition());
        });
        Wait(0.3f);
        const auto [plate, drawn, words, text] = client->Run([&] {
            return std::tuple{NameOnScreen(*passer), Corners(marker->GetObject()),
                              Corners(marker->navigationText->GetObject()), std::string(marker->navigationText->text)};
        });
        SCOPED_TRACE(fmt::format("the plate {}, {} pixels from the marker", from.x, from.y));
        EXPECT_FALSE(text.empty()) << "with room above the plate, the distance shows";
        EXPECT_FALSE(Overlap(words, plate)) << "the distance";
        EXPECT_FALSE(Overlap(drawn, plate)) << "the marker";
    }
    client->Picture("quests-waypoint-over-a-plate");
}

// With someone standing just beyond the target, their plate raised over the target's own, the marker still stands on
// the target's name, centred and touching it, and not up by the other name: Tilda behind Bram, a dummy behind Wren.
TEST_F(QuestInterface, TheWaypointStandsOnItsOwnNameWithAnotherNameJustBeyond) {
    const Ref<Tavrin::Quests::Navigation> marker = Marker();
    ASSERT_TRUE(marker);
    struct Pair {
        const char* target;
        const char* beyond;
        const char* picture;
        std::array<Vec3, 4> from;
    };
    const Pair pairs[] = {
        {"NPCCV6", "NPCCV7", "bram", {Vec3(4, 0, -4), Vec3(2.5f, 0, -5), Vec3(6, 0, -3), Vec3(8, 0, -2)}},
        {"NPCCV1", nullptr, "wren", {Vec3(-0.5f, 0, -3), Vec3(0, 0, -5), Vec3(1, 0, -8), Vec3(-2, 0, -11)}}};
    for (const Pair& pair : pairs) {
        const auto [target, neighbour] = client->Run([&] {
            const Ref<Object> character = NPCManager::Instance()->GetNPCMainByID(pair.target)->GetObject();
            marker->target = character;
            if (pair.beyond)
                return std::pair{character,
                                 Ref<Object>(NPCManager::Instance()->GetNPCMainByID(pair.beyond)->GetObject())};
            const Ref<Object> dummy = WithAPlate("Dummy", "Training Dummy", 1);
            HiddenByNothingButTheDisplay(dummy);
            dummy->SetPosition(character->Position() + Vec3(0.4f, 0, 2.5f));
            return std::pair{character, dummy};
        });
        const Vec3 at = client->Run([&] { return target->Position(); });
        for (const Vec3& from : pair.from) {
            Place(*client, at + from + Vec3(0, 0.1f, 0), glm::degrees(std::atan2(-from.x, -from.z)));
            client->Run([&] {
                client->Player()->PlayerCamera->currentCamera->xAxis.value = glm::degrees(std::atan2(-from.x, -from.z));
            });
            // The name of the place arrived at goes first: a name under it is not shown.
            Wait(from == pair.from.front() ? 4.5f : 0.5f);
            const auto [name, shown, box, others, besideShown] = client->Run([&] {
                auto marked = Corners(marker->GetObject());
                if (!marker->navigationText->text.empty()) {
                    const auto words = Corners(marker->navigationText->GetObject());
                    marked = {glm::min(marked.first, words.first), glm::max(marked.second, words.second)};
                }
                std::vector<std::pair<Vec2, Vec2>> plates;
                bool neighbourShown = false;
                for (const CanvasSpacing::Area& area : CanvasSpacing::ShownAreas())
                    if (area.object != target->Find("Caption")) {
                        plates.emplace_back(area.min, area.max);
                        neighbourShown = neighbourShown || area.object == neighbour->Find("Caption");
                    }
                // Or gone under a panel of the display, as the round buttons at the top, where it would read cut.
                WidgetLooks looks;
                const auto [low, high] = InWorldOnScreen(*neighbour->Find("Caption"));
                const auto covers = CoversWorldLabels::ShownCovers(looks);
                // Or gone under the target's name and the marker on it, which it would have had to climb far over.
                neighbourShown =
                    neighbourShown ||
                    std::ranges::any_of(covers, [&](const auto& cover) { return cover.Meets(low, high); }) ||
                    neighbour->Find("Caption")->GetComponent<CanvasSpacing>()->UnderANearer();
                return std::tuple{NameOnScreen(*target), WidgetTree::AppearanceOf(*target->Find("Caption")).alpha > 0,
                                  marked, plates, neighbourShown};
            });
            SCOPED_TRACE(fmt::format("{} m aside of {} and {} m before", from.x, pair.picture, -from.z));
            client->Picture(
                fmt::format("quests-waypoint-on-{}-{}-{}", pair.picture, RoundToInt(from.x), RoundToInt(-from.z)));
            ASSERT_TRUE(shown);
            EXPECT_TRUE(besideShown)
                << "the other name is neither on the screen nor under a panel of the display nor the target's name";
            const float centre = (box.first.x + box.second.x) / 2, nameCentre = (name.first.x + name.second.x) / 2;
            EXPECT_NEAR(centre, nameCentre, 2) << "across the name";
            EXPECT_GE(box.first.y, name.second.y) << "on the name, not over it";
            EXPECT_LE(box.first.y - name.second.y, 6) << "pixels over the name";
            for (const auto& plate : others)
                EXPECT_FALSE(Overlap(box, plate))
                    << "the marker between " << box.first.x << ", " << box.first.y << " and " << box.second.x << ", "
                    << box.second.y << " across a plate between " << plate.first.x << ", " << plate.first.y << " and "
                    << plate.second.x << ", " << plate.second.y;
        }
    }
}

// The seller behind her stall and the smith under his forge's roof, seen from the square a few strides off, show their
// names, though the awning or the roof stands before the place over their heads.
TEST_F(QuestInterface, TheNameOfSomeoneUnderAnAwningOrARoofShowsWhileTheyAreInSight) {
    const Vec3 square{640, 29.5f, 757};
    int checked = 0;
    for (const char* name : {"Marla", "Gorm"})
        for (const float metres : {6.0f, 9.0f, 12.0f}) {
            SCOPED_TRACE(fmt::format("{} m before {}", metres, name));
            const Ref<Object> person = client->Run([&] { return Service<World>().FindObject(name); });
            const Vec3 at = person->Position();
            const Vec3 away = Normalized(Vec3(square.x - at.x, 0, square.z - at.z));
            const float heading = glm::degrees(std::atan2(-away.x, -away.z));
            Place(*client, at + away * metres + Vec3(0, 0.1f, 0), heading);
            client->Run([&] { client->Player()->PlayerCamera->currentCamera->xAxis.value = heading; });
            Wait(metres == 6 ? 4.5f : 0.5f);
            const auto [inSight, drawable, shown] = client->Run([&] {
                const Vec3 eye = Camera::Main()->Position(), chest = person->Position() + Axis::Up * 1.4f;
                return std::tuple{
                    !Physics::Linecast(eye, chest, Layers::Mask({"Default", "Ground", "Wall"}), Triggers::Ignore),
                    NameDrawn(*person), WidgetTree::AppearanceOf(*person->Find("Caption")).alpha > 0};
            });
            if (!inSight || !drawable)
                continue;
            ++checked;
            EXPECT_TRUE(shown) << "no name";
        }
    EXPECT_GE(checked, 4) << "seen too seldom to tell";
}

// Someone standing wholly behind another, as Tilda behind Bram by his fire, shows no name: drawn over the nearer
// one's, it would name him twice. The one before them keeps his own.
TEST_F(QuestInterface, TheNameOfSomeoneHiddenBehindAnotherIsNotShownAndTheNearerOnesIs) {
    const std::pair<const char*, const char*> pairs[] = {{"Bram", "Tilda"}, {"Maud", "Aldous"}};
    client->Run([] {
        const Vec3 maud = Service<World>().FindObject("Maud")->Position();
        Service<World>().FindObject("Aldous")->SetPosition(maud + Vec3(-0.45f, 0, 0.55f));
    });
    int hidden = 0, seen = 0;
    bool first = true;
    for (const auto& [front, beyond] : pairs)
        for (const float metres : {2.5f, 3.5f, 4.5f, 5.5f})
            for (const float aside : {-2.0f, 0.0f, 2.0f}) {
                SCOPED_TRACE(
                    fmt::format("{} m before {} with {} behind, {} degrees aside", metres, front, beyond, aside));
                const auto [near, far] = client->Run([&, front = front, beyond = beyond] {
                    return std::pair{Service<World>().FindObject(front), Service<World>().FindObject(beyond)};
                });
                StandBefore(near, far, metres, aside);
                // The name of the place arrived at goes first: a name under it is not shown.
                Wait(std::exchange(first, false) ? 4.5f : 0.5f);
                const auto [nearSeen, farSeen, nearShown, farShown] = client->Run([&] {
                    const Camera& camera = *Camera::Main();
                    // Whether any of a body in the picture, from the knees to the neck and across its trunk, is the
                    // first thing met from the eye among what stands solid.
                    const auto inSight = [&](const Object& person) {
                        const Object& body = *person.Find("Body");
                        for (const float height : {0.3f, 0.6f, 0.9f, 1.2f, 1.4f, 1.6f})
                            for (const float side : {-0.2f, 0.0f, 0.2f}) {
                                const Vec3 point =
                                    person.Position() + Axis::Up * height + camera.GetObject().Right() * side;
                                const std::optional<RaycastHit> hit = Physics::Linecast(
                                    camera.Position(), point, Layers::Mask({"Default", "Ground", "Wall", "NPC"}),
                                    Triggers::Ignore);
                                const Vec3 onScreen = camera.WorldToScreen(point);
                                const Vec2 screen(Service<Screen>().Size());
                                if (onScreen.z <= 0 || onScreen.x < 0 || onScreen.y < 0 || onScreen.x > screen.x ||
                                    onScreen.y > screen.y)
                                    continue;
                                if (!hit || &hit->collider->GetObject() == &body)
                                    return true;
                            }
                        return false;
                    };
                    const auto shown = [](Object& person) {
                        return NameDrawn(person) && WidgetTree::AppearanceOf(*person.Find("Caption")).alpha > 0;
                    };
                    return std::tuple{inSight(*near) && NameDrawn(*near), inSight(*far), shown(*near), shown(*far)};
                });
                if (!farSeen) {
                    ++hidden;
                    EXPECT_FALSE(farShown) << beyond << "'s name shows though nothing of them can be seen";
                }
                if (nearSeen) {
                    ++seen;
                    EXPECT_TRUE(nearShown) << front << "'s name is gone";
                }
                if (aside == 0)
                    client->Picture(fmt::format("quests-name-behind-{}-{}", front, RoundToInt(metres)));
            }
    EXPECT_GE(hidden, 6) << "placements with the one behind hidden";
    EXPECT_GE(seen, 12) << "placements with the one before seen";
}

// Coming up to the cook from the town's bonfire, with Tilda beyond him and the view looking down so far that his name
// stands near the buttons at the top, the marker stands over him at every distance: over his name where it shows, and
// over his head where it does not, rather than a name's length aside of him, level with it.
TEST_F(QuestInterface, TheWaypointStandsOverTheCookAsThePlayerComesFromTheBonfire) {
    const Ref<Tavrin::Quests::Navigation> marker = Marker();
    ASSERT_TRUE(marker);
    const Ref<Object> bram = client->Run([&] {
        const Ref<Object> character = NPCManager::Instance()->GetNPCMainByID("NPCCV6")->GetObject();
        marker->target = character;
        return character;
    });
    const Vec3 at = client->Run([&] { return bram->Position(); });
    // East of him, where the bonfire's teleport lands.
    const Vec3 towardsTheBonfire = Normalized(Vec3(1, 0, -0.1f));
    const float heading = Yaw(-towardsTheBonfire);
    struct View {
        float turn, tilt;
    };
    bool first = true;
    for (const float metres : {12.0f, 9.0f, 6.5f, 4.0f})
        for (const View& view : {View{0, 0.5f}, View{-7.5f, 0.65f}, View{-5, 0.68f}, View{-10, 0.62f}}) {
            Place(*client, at + towardsTheBonfire * metres + Vec3(0, 0.1f, 0), heading);
            // Each view is come to from one that looks down further, which holds his name under the top of the screen.
            for (const float tilt : {0.9f, view.tilt}) {
                client->Run([&] {
                    FreeLookCamera& camera = *client->Player()->PlayerCamera->currentCamera;
                    camera.xAxis.value = heading + view.turn;
                    camera.yAxis.value = tilt;
                });
                // The name of the place arrived at goes first: a name under it is not shown.
                Wait(std::exchange(first, false) ? 4.5f : 0.4f);
            }
            const auto [name, shown, drawn, head, toque] = client->Run([&] {
                const float crown = bram->Find("Caption")->GetComponent<CanvasSpacing>()->Crown();
                return std::tuple{
                    NameOnScreen(*bram), NameDrawn(*bram) && WidgetTree::AppearanceOf(*bram->Find("Caption")).alpha > 0,
                    Corners(marker->GetObject()),
                    Vec2(Camera::Main()->WorldToScreen(bram->Find("Body")->Position() + Vec3(0, 1.8f, 0))),
                    Vec2(Camera::Main()->WorldToScreen(bram->Position() + Axis::Up * crown))};
            });
            SCOPED_TRACE(fmt::format("{} m from him, the view turned {} and at {}", metres, view.turn, view.tilt));
            const Vec2 centre = (drawn.first + drawn.second) / 2.0f;
            // Over his name, which stands over him, or where the buttons along the top leave no room there, level
            // beside it: his name does not step down across his face to make room. Where the buttons leave no room
            // for his name over his head either, it goes, and the marker stands by his head, level with it or over it.
            if (shown) {
                EXPECT_GT(centre.y, head.y) << "over his head";
                EXPECT_TRUE(MarkReadsWithTheName(drawn.first, drawn.second, name.first, name.second))
                    << "the marker at " << At(drawn) << ", his name at " << At(name);
            } else if (centre.y > toque.y) {
                EXPECT_NEAR(centre.x, head.x, 40) << "across from his head";
            } else {
                // Level with his head and toque, beside them: its near side within its own width of the head's
                // middle.
                EXPECT_GT(drawn.second.y, head.y) << "the marker at " << At(drawn) << " under his head at " << head.y;
                EXPECT_LE(std::min(std::abs(drawn.first.x - head.x), std::abs(drawn.second.x - head.x)),
                          drawn.second.x - drawn.first.x)
                    << "the marker at " << At(drawn) << " off his head at " << head.x;
            }
            if (view.turn == -7.5f)
                client->Picture(fmt::format("quests-waypoint-over-bram-{}", RoundToInt(metres)));
        }
}

TEST_F(QuestInterface, ANamePlateGoesUnderThePinnedQuestTheNoticesTheMinimapAndANewLevel) {
    const Ref<Object> caption = client->Run([&] {
        HUD_Managers::Instance()->DisplayObtainedCoinPanel(20);
        PopUP_Manager::Instance()->DisplayLevelUpPopUp(2);
        UI_Manager::Instance()->PlayerHUD->DoSimpleCenterTextPopup("Level Up", "2");
        const Ref<Object> passer = WithAPlate("Passer-by", "Hana", 3);
        // Only the display hides it here: low on the screen the ground would.
        HiddenByNothingButTheDisplay(passer);
        // A party member's row, as it shows beside the pinned quests.
        const Ref<Object> row = HudView().GetObject().Root()->FindDescendant("PartyRows")->Children().front();
        row->SetActive(true);
        row->FindDescendant("textMesh")->GetComponent<Label>()->text = "Brenna";
        return passer->Find("Caption");
    });
    Wait(0.5f);
    // Slid in from the screen's edge, it stands elsewhere than where it rests.
    const Vec3 resting = client->Run([&] { return caption->LocalPosition(); });
    // Half the plate's height, right of the middle, clear of the boxes and the buttons, and above the ground, which
    // would hide it.
    const Vec2 open = client->Run([] { return Vec2(Service<Screen>().Size()) * Vec2(0.8f, 0.55f); });
    client->Run([&] { caption->Parent()->SetPosition(Camera::Main()->ScreenToWorld({open, 12}) - resting); });
    Wait(0.1f);
    const float halfHigh = client->Run([&] {
        for (const CanvasSpacing::Area& shown : CanvasSpacing::ShownAreas())
            if (shown.object == caption)
                return (shown.max.y - shown.min.y) / 2;
        return 0.0f;
    });
    ASSERT_GT(halfHigh, 4);
    // Where the plate stands: behind the pinned quest's box, which the world shows through dimmed, but not a name;
    // behind the notice of coins gained, behind the top of the card of the new level, half under the minimap's edge,
    // against the words of the display's own banner, and in the open; on the ring of the stick, beside its knob, which
    // the ring shows through; with its lower edge on the experience bar, which is too thin to hide what it crosses;
    // half under the portrait, where the name would show cut off by the screen's edge; its top tucked under the mana
    // bar or the level's badge, which cut it mid-word; and half under the round edge of the stick, the attack button or
    // a skill's slot, which would cut it as well.
    const auto [box, notice, level, minimap, words, ring, bar, portrait, mana, badge, stickEdge, attack,
                skill] = client->Run([halfHigh] {
        const auto middle = [](Object& object) {
            const auto [low, high] = Corners(object);
            return (low + high) / 2.0f;
        };
        const auto [low, high] =
            Corners(*PopUP_Manager::Instance()->UI->LevelUp_Popup->GetObject().FindDescendant("Card"));
        const auto [mapLow, mapHigh] = Corners(*HudView().GetObject().Root()->FindDescendant("minimapButton"));
        const auto [wordsLow, wordsHigh] = Corners(UI_Manager::Instance()->PlayerHUD->LevelUpTextPopup->GetObject());
        const auto [stickLow, stickHigh] = Corners(*HudView().GetObject().Root()->FindDescendant("Stick"));
        const auto [barLow, barHigh] = Corners(*HudView().GetObject().Root()->FindDescendant("Exp_Bar_Hud"));
        const auto [faceLow, faceHigh] = Corners(*HudView().GetObject().Root()->FindDescendant("HUD_EditProfile_BTN"));
        const auto [manaLow, manaHigh] = Corners(*HudView().GetObject().Root()->FindDescendant("Mp_Bar"));
        const auto [badgeLow, badgeHigh] = Corners(*HudView().GetObject().Root()->FindDescendant("Level"));
        const auto [attackLow, attackHigh] = Corners(*HudView().GetObject().Root()->FindDescendant("AttackButton"));
        const auto [skillLow, skillHigh] =
            Corners(*HudView().GetObject().Root()->FindDescendant("HUD_Combat_Skill_Slot_2_BTN"));
        return std::tuple{middle(QuestManager::Instance()->questBoxList.front()->GetObject()),
                          middle(*HudView().obtainedContents->Children().front()),
                          Vec2((low.x + high.x) / 2, high.y - 20),
                          Vec2(mapLow.x, (mapLow.y + mapHigh.y) / 2),
                          Vec2((wordsLow.x + wordsHigh.x) / 2, wordsLow.y),
                          Vec2((stickLow.x + stickHigh.x) / 2, stickHigh.y - (stickHigh.y - stickLow.y) * 0.12f),
                          Vec2(barLow.x * 0.6f + barHigh.x * 0.4f, barHigh.y + 12),
                          Vec2(faceLow.x, (faceLow.y + faceHigh.y) / 2),
                          Vec2((manaLow.x + manaHigh.x) / 2, manaLow.y - halfHigh + 4),
                          Vec2((badgeLow.x + badgeHigh.x) / 2, badgeLow.y - halfHigh + 4),
                          Vec2(stickHigh.x, (stickLow.y + stickHigh.y) / 2),
                          Vec2(attackLow.x, (attackLow.y + attackHigh.y) / 2),
                          Vec2((skillLow.x + skillHigh.x) / 2, skillHigh.y + halfHigh - 4)};
    });

    const auto shownAt = [&](Vec2 pixel) {
        client->Run([&] { caption->Parent()->SetPosition(Camera::Main()->ScreenToWorld({pixel, 12}) - resting); });
        Wait(0.1f);
        return client->Run([&] { return WidgetTree::AppearanceOf(*caption).alpha > 0; });
    };
    for (const auto& [where, pixel, shown] : {std::tuple{"behind the quest", box, false},
                                              {"behind the notice", notice, false},
                                              {"behind the new level", level, false},
                                              {"half under the minimap", minimap, false},
                                              {"against the banner's words", words, false},
                                              {"on the stick's ring", ring, false},
                                              {"over the experience bar", bar, false},
                                              {"half under the portrait", portrait, false},
                                              {"its top under the mana bar", mana, false},
                                              {"its top under the level's badge", badge, false},
                                              {"half under the stick's edge", stickEdge, false},
                                              {"half under the attack button", attack, false},
                                              {"its foot under a skill's slot", skill, false},
                                              {"in the open", open, true}})
        EXPECT_EQ(shownAt(pixel), shown) << where;

    // Half under a party member's row, where "nna" of "Brenna" showed, with the pop-ups over the middle put away.
    const Vec2 party = client->Run([] {
        UI_Manager::Instance()->PlayerHUD->LevelUpTextPopup->GetObject().Parent()->SetActive(false);
        Service<World>().FindObject("Attention_Content")->SetActive(false);
        const auto [low, high] =
            Corners(*HudView().GetObject().Root()->FindDescendant("PartyRows")->Children().front());
        return Vec2(high.x, (low.y + high.y) / 2);
    });
    EXPECT_FALSE(shownAt(party)) << "half under a party member's row";
    client->Picture("quests-a-plate-half-under-a-party-row");
    EXPECT_TRUE(shownAt(open)) << "in the open, the pop-ups put away";

    // A townsperson's name, lower than a player's plate, fits between the portrait and the pinned quest, where the
    // buttons of the quests stand against the screen's edge.
    const auto [cook, beside] = client->Run([] {
        const Ref<Object> cook = NPCManager::Instance()->GetNPCMainByID("NPCCV6")->GetObject();
        HiddenByNothingButTheDisplay(cook);
        const auto [low, high] = Corners(*HudView().GetObject().Root()->FindDescendant("questOpenButton"));
        return std::pair{cook, Vec2(low.x, (low.y + high.y) / 2)};
    });
    const Vec3 above = client->Run([&] { return cook->Find("Caption")->LocalPosition(); });
    for (const auto& [where, pixel, shown] :
         {std::tuple{"half under the buttons of the quests", beside, false}, {"in the open", open, true}}) {
        client->Run([&] { cook->SetPosition(Camera::Main()->ScreenToWorld({pixel, 8}) - above); });
        Wait(0.1f);
        EXPECT_EQ(client->Run([&] { return WidgetTree::AppearanceOf(*cook->Find("Caption")).alpha > 0; }), shown)
            << "the cook's name " << where;
    }
}

// Bram in his toque, Wren and Osric in his helmet, each with a quest on offer, standing in the picture
// below the pinned quest's box with the name resting just behind its lower edge, near or far, are not left nameless:
// the name and its "!" step down under the box, over the wearer and clear of it. So too with the waypoint on them,
// whose room over the name the box leaves short: the name still steps down, and the marker finds its own place. It
// never comes down across the head as drawn, hat and all: where the head stands just under the box, leaving no room
// between, the name goes or slides beside the box. Named or not, the marker stands by its wearer: with the name, or
// close before the view, between it and the player, with the name gone behind the box, beside the figure rather than
// low in the middle of the screen on the open ground.
TEST_F(QuestInterface, ANameBehindThePinnedQuestsBoxStepsUnderItOverItsWearerWithItsMark) {
    const Ref<Tavrin::Quests::Navigation> marker = Marker();
    ASSERT_TRUE(marker);
    // Once the name of the place entered has faded.
    Wait(5);
    std::vector<std::string> faults;
    for (const auto& [id, who] : {std::pair{"NPCCV6", "Bram"}, {"NPCCV1", "Wren"}, {"NPCCV2", "Osric"}}) {
        const auto [cook, home] = client->Run([id = id] {
            const Ref<Object> found = NPCManager::Instance()->GetNPCMainByID(id)->GetObject();
            ShowAQuestsMark(*found);
            HiddenByNothingButTheDisplay(found);
            return std::pair{found, found->Position()};
        });
        const Ref<QuestIcon> icon = client->Run([&] { return cook->GetComponent<NPCMain>()->questIcon; });
        const Vec3 above = client->Run([&] { return cook->Find("Caption")->LocalPosition(); });
        const float tilt = client->Run([&] { return client->Player()->PlayerCamera->currentCamera->yAxis.value; });
        // The top of the head as the content gives it, hat and all.
        const float crown = client->Run([&] { return cook->Find("Caption")->GetComponent<CanvasSpacing>()->Crown(); });
        for (const float rate : {15.0f, 60.0f}) {
            RunClientsAt(rate);
            for (const auto& [width, height] : {std::pair{1280, 720}, {2400, 1080}}) {
                client->app.Get<Screen>().SetSize(width, height);
                Wait(0.5f);
                const auto [low, high] =
                    client->Run([] { return Corners(QuestManager::Instance()->questBoxList.front()->GetObject()); });
                const auto [mapLow, mapHigh] =
                    client->Run([] { return Corners(*HudView().GetObject().Root()->FindDescendant("minimapButton")); });
                const Vec2 middle = (low + high) / 2.0f;
                const struct {
                    const char* where;
                    Vec2 pixel;
                    float metres;
                    // Whether the name must show where it has room over the head under the box; else it may go, or
                    // slide beside the box.
                    bool shows;
                    // Whether `pixel` is where the top of the head stands rather than the name.
                    bool byTheHead = false;
                    // Whether the view is at its lowest, looking up a little, so that one put at a pixel under the box
                    // stands over the ground rather than under it, where only the name is drawn.
                    bool lowView = false;
                } stands[] = {
                    {"under-its-middle", {middle.x, low.y + 8}, 10, true},
                    {"under-its-right-end", {high.x - 40, low.y + 16}, 8, true},
                    {"just-inside-it", {middle.x, low.y + 8}, 3, true},
                    {"well-inside-it", {high.x - 60, low.y + 40}, 6, false},
                    // Head and shoulders behind the box by its left end, the legs under it.
                    {"deep-inside-it-by-its-left-end", {low.x + 60, low.y + 90}, 7, false},
                    {"its-head-at-its-right-edge", {high.x, low.y + 24}, 9, false},
                    // Close before the view, head and shoulders behind its right end, the legs under it.
                    {"close-its-head-behind-its-right-end", {high.x - 20, low.y + 100}, 2.5f, false},
                    {"near-its-head-behind-its-right-end", {high.x - 30, low.y + 70}, 3.5f, false},
                    // Clear of it, the name just below its right end, and most of the name below it.
                    {"its-name-just-below-its-right-end", {high.x - 8, low.y - 24}, 4.5f, true},
                    {"its-name-just-below-it-by-its-right-end", {high.x - 100, low.y - 24}, 4.5f, true},
                    // By the screen's right edge under the minimap, the name kept in from the edge.
                    {"by-the-right-edge-under-the-minimap", {float(width) - 40, mapLow.y - 4}, 6, false},
                    {"by-the-right-edge-just-under-the-minimap", {float(width) - 24, mapLow.y + 6}, 8, false},
                    // In sight under the box, the name resting just behind its lower edge, far off.
                    {"seen-under-its-middle", {middle.x, low.y + 8}, 10, false, false, true},
                    {"seen-under-its-right-end", {high.x - 40, low.y + 16}, 8, false, false, true},
                    // The top of the head just under the box, which leaves no room for the name between.
                    {"near-its-head-just-under-its-right-end", {high.x - 40, low.y - 4}, 5.5f, false, true, true},
                    {"its-head-just-under-its-middle", {middle.x, low.y - 2}, 4.5f, false, true, true},
                    {"far-its-head-just-under-its-middle", {middle.x, low.y - 2}, 9, false, true, true}};
                for (const auto& [where, pixel, metres, shows, byTheHead, lowView] : stands) {
                    if (const float wanted = lowView ? 0 : tilt; client->Run([&, wanted = wanted] {
                            return std::exchange(client->Player()->PlayerCamera->currentCamera->yAxis.value, wanted) !=
                                   wanted;
                        }))
                        Wait(0.5f);
                    for (const auto& [marks, quest, waypoint] : {std::tuple{"his quest's mark", true, false},
                                                                 {"the waypoint", false, true},
                                                                 {"his quest's mark and the waypoint", true, true}}) {
                        client->Run([&, quest = quest, waypoint = waypoint] {
                            marker->target = waypoint ? cook : nullptr;
                            icon->questIconNPC->SetActive(quest);
                        });
                        const std::string at = fmt::format("{}, {} frames a second, {}x{}, {} at {} m, {} on them", who,
                                                           rate, width, height, where, metres, marks);
                        // The server walks him back to his place: he is put there again each frame. From the third on,
                        // each frame is looked at: a name that shows every other frame is missing from half of them.
                        std::string fault;
                        for (int frame = 0; frame < 7 && fault.empty(); ++frame) {
                            client->Run([&, byTheHead = byTheHead] {
                                cook->SetPosition(Camera::Main()->ScreenToWorld({pixel, metres}) -
                                                  (byTheHead ? Axis::Up * crown : above));
                            });
                            Step();
                            if (frame < 2)
                                continue;
                            fault = client->Run([&, quest = quest, waypoint = waypoint,
                                                 shows = shows]() -> std::string {
                                Object& caption = *cook->Find("Caption");
                                Object& mark = *icon->questIconTranform;
                                const bool drawn = WidgetTree::AppearanceOf(caption).alpha > 0;
                                // Named or not, the marker never stands on the one it marks, face, chest or legs.
                                // The face and chest, and under them the legs, each as wide as the body where it
                                // stands: seen from low down by the side of the picture, the figure leans across it,
                                // and one box round both would take in the open ground beside the legs.
                                const Vec3 feet = cook->Position(), side = Camera::Main()->GetObject().Right() * 0.35f;
                                const auto legsLow = Vec2(Camera::Main()->WorldToScreen(feet - side)),
                                           legsHigh =
                                               Vec2(Camera::Main()->WorldToScreen(feet + Axis::Up * 0.9f + side));
                                for (const auto& body :
                                     {FaceAndChestOnScreen(*Camera::Main(), feet),
                                      std::pair{glm::min(legsLow, legsHigh), glm::max(legsLow, legsHigh)}})
                                    if (waypoint && marker->GetObject().IsActive() &&
                                        (Overlap(Corners(marker->GetObject()), body) ||
                                         (!marker->navigationText->text.empty() &&
                                          Overlap(Corners(marker->navigationText->GetObject()), body))))
                                        return fmt::format("the waypoint at {} on his body at {}",
                                                           At(Corners(marker->GetObject())), At(body));
                                // Where his name does not show, nor away from him: with its distance, it stands no
                                // farther off his figure, from the feet to the top of the head, than its own width.
                                auto way = Corners(marker->GetObject());
                                const float wayWidth = way.second.x - way.first.x;
                                if (!marker->navigationText->text.empty()) {
                                    const auto [textLow, textHigh] = Corners(marker->navigationText->GetObject());
                                    way = {glm::min(way.first, textLow), glm::max(way.second, textHigh)};
                                }
                                std::pair figure{Vec2(std::numeric_limits<float>::max()),
                                                 Vec2(std::numeric_limits<float>::lowest())};
                                for (const float up : {0.0f, 1.8f})
                                    for (const float side : {-0.35f, 0.35f}) {
                                        const Vec2 corner(
                                            Camera::Main()->WorldToScreen(cook->Position() + Axis::Up * up +
                                                                          Camera::Main()->GetObject().Right() * side));
                                        figure = {glm::min(figure.first, corner), glm::max(figure.second, corner)};
                                    }
                                const Vec2 apart = glm::max(figure.first - way.second, way.first - figure.second);
                                if (waypoint && marker->GetObject().IsActive() && !drawn &&
                                    std::max(apart.x, apart.y) > wayWidth)
                                    return fmt::format("the waypoint at {} stands {:.0f} px off his figure at {}",
                                                       At(way), std::max(apart.x, apart.y), At(figure));
                                if (!drawn)
                                    return shows && RoomForTheName(*cook) ? "no name, with room for it over the head"
                                                                          : "";
                                if (quest && WidgetTree::AppearanceOf(mark).alpha <= 0)
                                    return "the name shows without its mark";
                                const auto [nameLow, nameHigh] = InWorldOnScreen(caption);
                                const auto [markLow, markHigh] = DrawnOnScreen(mark);
                                const auto intoTheBox = [&](Vec2 from, Vec2 to) {
                                    return from.x < high.x && to.x > low.x && from.y < high.y && to.y > low.y;
                                };
                                if (intoTheBox(nameLow, nameHigh) || (quest && intoTheBox(markLow, markHigh)))
                                    return fmt::format("the name at {:.0f}, {:.0f} or its mark runs into the box",
                                                       nameLow.x, nameLow.y);
                                // Nowhere across the head as it is drawn, hat and all, where it reads as a badge on the
                                // hat or hides the hair and face.
                                const std::vector<Vec2> drawnHead = HeadDrawnOnScreen(*cook);
                                const auto under = std::ranges::count_if(drawnHead, [&](Vec2 point) {
                                    return glm::all(glm::greaterThan(point, nameLow + 1.0f)) &&
                                           glm::all(glm::lessThan(point, nameHigh - 1.0f));
                                });
                                if (under > 0) {
                                    float top = std::numeric_limits<float>::lowest();
                                    for (const Vec2& point : drawnHead)
                                        top = std::max(top, point.y);
                                    return fmt::format(
                                        "the name at {} lies across {} of {} points of the head as drawn, "
                                        "its foot {:.0f} px under the head's top",
                                        At({nameLow, nameHigh}), under, drawnHead.size(), top - nameLow.y);
                                }
                                // Its middle no lower than the top of the head as drawn, Bram's toque's tip 2.05 m up,
                                // where it would read as a badge on the toque, however small the head is drawn, and
                                // some of the head under it; or, with no room over the head, level beside it, its top
                                // with the head's and its end by his body.
                                const Vec3 top = cook->Position() + Axis::Up * crown;
                                const Vec2 head(Camera::Main()->WorldToScreen(top));
                                const auto aside = [&](float metres) {
                                    return Camera::Main()
                                               ->WorldToScreen(top + Camera::Main()->GetObject().Right() * metres)
                                               .x -
                                           head.x;
                                };
                                const float overTheHead = (nameLow.y + nameHigh.y) / 2 - head.y,
                                            halfHead = aside(0.35f / 3), body = aside(0.7f);
                                const bool over = overTheHead >= -1 && nameLow.x <= head.x + halfHead &&
                                                  nameHigh.x >= head.x - halfHead;
                                const float besideBy = std::max(nameLow.x - head.x, head.x - nameHigh.x);
                                const bool beside =
                                    std::abs(nameHigh.y - head.y) <= 2 && besideBy > 0 && besideBy <= body;
                                // Or, with the top of the head behind the box or at its rim and the face under it,
                                // level beside the face just under the box, its foot no lower than the chin.
                                const float chin = Camera::Main()->WorldToScreen(top - Axis::Up * 0.25f).y;
                                const bool byTheFace = head.y > low.y - 12 && nameHigh.y <= low.y &&
                                                       nameLow.y >= chin - 1 && besideBy > 0 && besideBy <= body;
                                if (!over && !beside && !byTheFace)
                                    return fmt::format(
                                        "the name at {:.0f}, {:.0f} is not over him: its middle {:.0f} px "
                                        "over the top of his head",
                                        nameLow.x, nameLow.y, overTheHead);
                                // Kept in from a side of the screen, as centred over his head it would be cut there,
                                // it stands wholly over his head: stepped down as well, its end lay on his hair.
                                const float screenWidth = static_cast<float>(Service<Screen>().Size().x),
                                            halfWidth = (nameHigh.x - nameLow.x) / 2;
                                if ((head.x - halfWidth < 0 || head.x + halfWidth > screenWidth) &&
                                    nameLow.y < head.y - 1)
                                    return fmt::format(
                                        "the name at {:.0f}, {:.0f}, kept in from the edge, has its foot {:.0f} px "
                                        "under the top of his head",
                                        nameLow.x, nameLow.y, head.y - nameLow.y);
                                if (quest && !MarkReadsWithTheName(markLow, markHigh, nameLow, nameHigh))
                                    return fmt::format("the mark at {:.0f}, {:.0f} does not read with the name",
                                                       markLow.x, markLow.y);
                                if (waypoint && Overlap(Corners(marker->GetObject()), {nameLow, nameHigh}))
                                    return "the waypoint covers the name";
                                if (const auto [wayLow, wayHigh] = Corners(marker->GetObject());
                                    waypoint && !WaypointReadsWithTheName(
                                                    wayLow, wayHigh, nameLow, nameHigh,
                                                    quest ? std::optional(std::pair{markLow, markHigh}) : std::nullopt))
                                    return fmt::format("the waypoint at {} does not read with the name at {}",
                                                       At({wayLow, wayHigh}), At({nameLow, nameHigh}));
                                // With no room between the box and the name, it stands beside the name, not over the
                                // box with the box between the two.
                                if (const auto [wayLow, wayHigh] = Corners(marker->GetObject());
                                    waypoint && nameHigh.y <= low.y + 1 && (wayLow.y + wayHigh.y) / 2 > low.y &&
                                    wayLow.x < high.x && wayHigh.x > low.x)
                                    return fmt::format(
                                        "the waypoint at {} stands over the box, the name under it at {}",
                                        At({wayLow, wayHigh}), At({nameLow, nameHigh}));
                                return "";
                            });
                            if (!fault.empty())
                                fault = fmt::format("in its {}th frame, {}", frame + 1, fault);
                        }
                        if (!fault.empty())
                            faults.push_back(at + ": " + fault);
                        if (rate == 15)
                            client->Picture(fmt::format("quests-a-name-under-the-box-{}-{}-{}x{}-{}{}", who, where,
                                                        width, height, quest ? "marked" : "unmarked",
                                                        waypoint ? "-the-waypoint" : ""));
                    }
                }
            }
        }
        // Put back, with the mark put away, so that the next one is not seen with them.
        client->Run([&, cook = cook, home = home] {
            icon->questIconNPC->SetActive(false);
            marker->target = nullptr;
            cook->SetPosition(home);
            client->Player()->PlayerCamera->currentCamera->yAxis.value = tilt;
        });
        Step();
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " cases:\n" << fmt::format("{}", fmt::join(faults, "\n"));
}

// Bram a few strides off with his head just under the pinned quest's box, by its right end: his name stands level
// beside his head towards the screen's left edge, clear of Wren's figure beyond him, and his quest's mark beside it,
// off his toque. The waypoint on him stands level beside the two, or where the screen's side leaves no room past the
// mark, just under the name; whole on the screen, never up over the box with the box between it and the name, nor on
// him.
TEST_F(QuestInterface, TheWaypointByANameJustUnderThePinnedQuestsBoxStandsBesideItAndNotOverTheBox) {
    const Ref<Tavrin::Quests::Navigation> marker = Marker();
    ASSERT_TRUE(marker);
    Wait(5);
    const Ref<Object> cook = client->Run([] {
        const Ref<Object> found = NPCManager::Instance()->GetNPCMainByID("NPCCV6")->GetObject();
        ShowAQuestsMark(*found);
        HiddenByNothingButTheDisplay(found);
        return found;
    });
    const Vec3 above = client->Run([&] { return cook->Find("Caption")->LocalPosition(); });
    const Ref<QuestIcon> icon = client->Run([&] { return cook->GetComponent<NPCMain>()->questIcon; });
    std::vector<std::string> faults;
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        client->app.Get<Screen>().SetSize(1280, 720);
        Wait(0.5f);
        const auto [low, high] =
            client->Run([] { return Corners(QuestManager::Instance()->questBoxList.front()->GetObject()); });
        for (const bool marked : {false, true}) {
            client->Run([&] {
                marker->target = cook;
                icon->questIconNPC->SetActive(marked);
            });
            for (int frame = 0; frame < 7; ++frame) {
                client->Run([&] {
                    cook->SetPosition(Camera::Main()->ScreenToWorld({Vec2(high.x - 40, low.y + 16), 8}) - above);
                });
                Step();
                if (frame < 2)
                    continue;
                const std::string fault = client->Run([&]() -> std::string {
                    Object& caption = *cook->Find("Caption");
                    if (WidgetTree::AppearanceOf(caption).alpha <= 0 || !marker->GetObject().IsActive())
                        return "";
                    const auto [nameLow, nameHigh] = InWorldOnScreen(caption);
                    const auto [wayLow, wayHigh] = Corners(marker->GetObject());
                    const auto [markLow, markHigh] = DrawnOnScreen(*icon->questIconTranform);
                    if (nameHigh.y <= low.y + 1 && (wayLow.y + wayHigh.y) / 2 > low.y && wayLow.x < high.x &&
                        wayHigh.x > low.x)
                        return fmt::format("the waypoint at {} stands over the box, the name under it at {}",
                                           At({wayLow, wayHigh}), At({nameLow, nameHigh}));
                    if (wayLow.x < 0 || wayHigh.x > 1280)
                        return fmt::format("the waypoint at {} is cut by the screen's side", At({wayLow, wayHigh}));
                    if (!WaypointReadsWithTheName(wayLow, wayHigh, nameLow, nameHigh,
                                                  marked ? std::optional(std::pair{markLow, markHigh}) : std::nullopt))
                        return fmt::format("the waypoint at {} does not read with the name at {}",
                                           At({wayLow, wayHigh}), At({nameLow, nameHigh}));
                    if (Overlap(Corners(marker->GetObject()), FaceAndChestOnScreen(*Camera::Main(), cook->Position())))
                        return fmt::format("the waypoint at {} stands on him", At({wayLow, wayHigh}));
                    return "";
                });
                if (!fault.empty())
                    faults.push_back(fmt::format("{} frames a second, {}, frame {}: {}", rate,
                                                 marked ? "his quest's mark on him" : "no mark", frame + 1, fault));
            }
        }
    }
    client->Run([&] {
        icon->questIconNPC->SetActive(false);
        marker->target = nullptr;
    });
    EXPECT_THAT(faults, testing::IsEmpty());
}

// A townsperson's name with only its end under the pinned quest's box slides beside it, still over the one it names,
// rather than going whole; and one in a corner of the minimap's square, clear of its round, shows where it rests, near
// and far.
TEST_F(QuestInterface, ANameWithOnlyAnEndUnderThePinnedQuestOrInTheMinimapsCornerShows) {
    // Once the name of the place entered has faded.
    Wait(5);
    const auto [box, map] = client->Run([] {
        return std::pair{Corners(QuestManager::Instance()->questBoxList.front()->GetObject()),
                         Corners(*HudView().GetObject().Root()->FindDescendant("minimapButton"))};
    });
    for (const char* id : {"NPCCV6", "NPCBlacksmith"}) {
        // Each is put back where it stood once looked at, so that the next does not stand just behind them.
        const auto [first, home] = client->Run([&] {
            const Ref<Object> found = NPCManager::Instance()->GetNPCMainByID(id)->GetObject();
            return std::pair{found, found->Position()};
        });
        for (const float depth : {3.0f, 6.0f, 10.0f}) {
            const Ref<Object> character = client->Run([&] {
                const Ref<Object> found = NPCManager::Instance()->GetNPCMainByID(id)->GetObject();
                HiddenByNothingButTheDisplay(found);
                return found;
            });
            const Vec3 above = client->Run([&] { return character->Find("Caption")->LocalPosition(); });
            // Where its middle stands, and where it shows. So near the player, the smith offers his buttons just
            // under the minimap, which a name goes under whole: they are put away, as beside nobody.
            const auto standAt = [&](Vec2 pixel) {
                client->Run([&] {
                    character->SetPosition(Camera::Main()->ScreenToWorld({pixel, depth}) - above);
                    HudView().interactpanel->GetObject().SetActive(false);
                });
                Wait(0.1f);
                return client->Run([&] {
                    const Ref<Object> caption = character->Find("Caption");
                    std::optional<std::pair<Vec2, Vec2>> shown;
                    for (const CanvasSpacing::Area& area : CanvasSpacing::ShownAreas())
                        if (area.object == caption && WidgetTree::AppearanceOf(*caption).alpha > 0)
                            shown = std::pair{area.min, area.max};
                    return shown;
                });
            };
            // Clear of the player's figure: straight beyond his head, the name lay on his hair.
            const Vec2 open = client->Run([] { return Vec2(Service<Screen>().Size()) * Vec2(0.62f, 0.5f); });
            const auto inTheOpen = standAt(open);
            ASSERT_TRUE(inTheOpen) << id << " in the open at " << depth << " m";
            const Vec2 half = (inTheOpen->second - inTheOpen->first) / 2.0f;
            const struct {
                const char* where;
                Vec2 middle;
            } places[] = {
                {"its end under the pinned quest", {box.second.x - 12 + half.x, (box.first.y + box.second.y) / 2}},
                {"in the minimap's corner", map.first - half + Vec2(12)},
            };
            for (const auto& [where, middle] : places) {
                SCOPED_TRACE(fmt::format("{} at {} m, {}", id, depth, where));
                const auto shown = standAt(middle);
                if (!shown) {
                    ADD_FAILURE() << "not shown";
                    continue;
                }
                EXPECT_FALSE(Overlap(*shown, box)) << "over the pinned quest";
                EXPECT_LE(std::abs((shown->first.x + shown->second.x) / 2 - middle.x), half.x / 2) << "off its place";
            }
        }
        client->Picture(fmt::format("quests-a-name-beside-the-pinned-quest-{}", id));
        client->Run([first = first, home = home] { first->SetPosition(home); });
    }
}

// The smith a step right of the pinned quest's box, his head in plain sight there beside the player: his name stands
// beside the box over his head, rather than going because its end would cross the box.
TEST_F(QuestInterface, TheSmithsNameStandsBesideThePinnedQuestOverHisHeadJustRightOfIt) {
    Wait(5);
    const auto [box, smith, crown] = client->Run([] {
        const Ref<Object> found = NPCManager::Instance()->GetNPCMainByID("NPCBlacksmith")->GetObject();
        HiddenByNothingButTheDisplay(found);
        return std::tuple{Corners(QuestManager::Instance()->questBoxList.front()->GetObject()), found,
                          found->Find("Caption")->GetComponent<CanvasSpacing>()->Crown()};
    });
    const Vec3 home = client->Run([&] { return smith->Position(); });
    std::vector<std::string> faults;
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        for (const auto& [right, depth] : {std::pair{18.0f, 6.0f}, {10.0f, 7.0f}, {25.0f, 9.0f}}) {
            const std::string where =
                fmt::format("{} frames a second, {} px right of the box at {} m", rate, right, depth);
            const Vec2 head(box.second.x + right, box.first.y + 22);
            client->Run([&] {
                smith->SetPosition(Camera::Main()->ScreenToWorld({head, depth}) - Axis::Up * crown);
                HudView().interactpanel->GetObject().SetActive(false);
            });
            Wait(0.2f);
            client->Picture(fmt::format("quests-the-smiths-name-beside-the-pinned-quest-{}-{}", rate, depth));
            const auto [shown, low, high, top] = client->Run([&] {
                const Ref<Object> caption = smith->Find("Caption");
                const Vec2 top(Camera::Main()->WorldToScreen(smith->Position() + Axis::Up * crown));
                for (const CanvasSpacing::Area& area : CanvasSpacing::ShownAreas())
                    if (area.object == caption && WidgetTree::AppearanceOf(*caption).alpha > 0)
                        return std::tuple{true, area.min, area.max, top};
                return std::tuple{false, Vec2(0), Vec2(0), top};
            });
            if (!shown) {
                faults.push_back(where + ": no name");
                continue;
            }
            if (Overlap({low, high}, box))
                faults.push_back(fmt::format("{}: the name from {}, {} runs into the box", where, low.x, low.y));
            if (top.x < low.x || top.x > high.x || low.y < top.y - 1)
                faults.push_back(fmt::format("{}: the name from {}, {} to {}, {} is not over his head at {}, {}", where,
                                             low.x, low.y, high.x, high.y, top.x, top.y));
        }
    }
    client->Run([&, home = home] { smith->SetPosition(home); });
    EXPECT_THAT(faults, testing::IsEmpty());
}

TEST_F(QuestInterface, TheNamesOfTownspeopleWhoStandTogetherStayApart) {
    const auto [merchant, trader] = client->Run([] {
        const NPCManager& people = *NPCManager::Instance();
        return std::pair<Ref<Object>, Ref<Object>>{people.GetNPCMainByID("NPCCV3")->GetObject(),
                                                   people.GetNPCMainByID("NPCCV10")->GetObject()};
    });
    // Looking past the merchant at the trader behind her.
    const Vec3 at = client->Run([&] { return merchant->Position(); });
    const Vec3 along = Normalized(Flattened(client->Run([&] { return trader->Position(); }) - at));
    const float yaw = glm::degrees(std::atan2(along.x, along.z));
    client->Run([&] { client->Player()->PlayerCamera->currentCamera->xAxis.value = yaw; });
    Place(*client, at - along * 6.0f, yaw);
    Wait(1);
    const auto [near, far, nearShown, farShown, farHead] = client->Run([&] {
        const auto shown = [](const Object& one) { return WidgetTree::AppearanceOf(*one.Find("Caption")).alpha > 0; };
        return std::tuple{NameOnScreen(*merchant), NameOnScreen(*trader), shown(*merchant), shown(*trader),
                          Vec2(TopOfTheHeadOnScreen(*Camera::Main(), trader->Position()))};
    });
    EXPECT_TRUE(nearShown);
    // The farther rises clear of the nearer, to within the pixel that its growth with the distance adds; but where the
    // nearer name lies across the farther one's head, stacked on it, it would read as its second line, and goes.
    const bool acrossTheHead = near.first.x <= farHead.x && near.second.x >= farHead.x &&
                               near.first.y - (far.second.y - far.first.y) <= farHead.y && near.second.y >= farHead.y;
    if (farShown)
        EXPECT_GE(far.first.y, near.second.y - 1);
    EXPECT_FALSE(farShown && acrossTheHead) << "the trader's name stacked on the merchant's, which lies over his head";
    client->Picture("quests-names-together");
}

TEST_F(QuestInterface, TheTutorialsLeashBringsAStrayBack) {
    Visit("IA_FirstSteps");
    Ash().ReadOn();
    const Vec3 start = client->Position();
    const Vec3 away = Normalized(Flattened(start - Ash().Goal("NPCCV1")));
    Place(*client, start + away * 18.0f);
    EXPECT_GT(Distance(client->Position(), start), 17);
    Place(*client, start + away * 22.0f + Axis::Up);
    client->Expect("Your out area of quest");
    Wait(1);
    EXPECT_LT(Distance(client->Position(), start), 1);
}

TEST_F(QuestInterface, ACutsceneUncoversTheWorldWhenItEndsIsMissingOrIsSkippedAtOnce) {
    client->Run([] { Cutscene_Manager::Instance()->SwapCutsceneClip("CSVQ16-1"); });
    Wait(2);
    client->Picture("quests-cutscene");
    EXPECT_FALSE(client->CanTap("#questOpenButton"));
    EXPECT_TRUE(client->WaitUntil([&] { return client->CanTap("#questOpenButton"); }));

    for (const bool missing : {true, false}) {
        client->Run([&] {
            SystemLoading()->OnOpenLoadingScene();
            Cutscene_Manager::Instance()->SwapCutsceneClip(missing ? "CSVQ-None" : "Intro");
            if (!missing)
                Cutscene_Manager::Instance()->FadeBackground();
        });
        Wait(4);
        EXPECT_TRUE(client->CanTap("#questOpenButton")) << missing;
    }
    EXPECT_TRUE(client->log.Has("CSVQ-None"));
}

// By a lit bonfire, its Teleport and Restore buttons beside the player, a goal behind still shows low by the player's
// feet and under the buttons, not in the middle of the picture as if ahead; the shade of the potion's cooldown, empty
// until a potion is drunk, holds it off nothing until then.
TEST_F(QuestInterface, AGoalBehindThePlayerByABonfireShowsUnderItsButtons) {
    const Ref<Tavrin::Quests::Navigation> marker = Marker();
    ASSERT_TRUE(marker);
    Place(*client, {595.7f, 31.1f, 590});
    client->Tap("???");
    client->Expect("The ashes are cold");
    Ash().ReadOn();
    client->Expect("Teleport");
    const Ref<Object> goal = client->Run([&] { return MarkedGoal(*marker); });
    const auto place = [&](float right) {
        client->Run([&] {
            const Object& eye = Camera::Main()->GetObject();
            goal->SetPosition(eye.Position() - eye.Forward() * 6.0f + eye.Right() * right);
        });
        Wait(0.2f);
        return client->Run([&] {
            std::vector<std::pair<Vec2, Vec2>> buttons;
            for (const Ref<Object>& button : HudView().interactedContents->Children())
                if (button->IsActive())
                    buttons.push_back(Corners(*button));
            return std::tuple{Corners(marker->GetObject()), Corners(marker->navigationText->GetObject()), buttons,
                              Corners(UI_Manager::Instance()->PlayerHUD->CooldownPotion->GetObject())};
        });
    };
    // Metres to the camera's right.
    for (const float right : {-9.0f, 0.0f, 9.0f}) {
        const auto [drawn, words, buttons, _] = place(right);
        SCOPED_TRACE(fmt::format("{} m right", right));
        ASSERT_EQ(buttons.size(), 2u);
        for (const auto& button : buttons) {
            EXPECT_LT(drawn.second.y, button.first.y) << "under the button";
            EXPECT_FALSE(Overlap(words, button)) << "the distance";
        }
    }
    client->Picture("quests-waypoint-behind-by-a-bonfire");
    // Once a potion is drunk its cooldown shows, and the marker keeps off it.
    client->Run([] { UI_Manager::Instance()->PlayerHUD->DoSimplePotionCooldown(); });
    for (const float right : {0.0f, 9.0f}) {
        const auto [drawn, words, buttons, cooldown] = place(right);
        SCOPED_TRACE(fmt::format("{} m right, a potion's cooldown shown", right));
        EXPECT_FALSE(Overlap(drawn, cooldown));
        EXPECT_FALSE(Overlap(words, cooldown));
    }
}

class AGoalBehindThePlayer : public QuestInterface, public testing::WithParamInterface<int> {
protected:
    AGoalBehindThePlayer() { RunClientsAt(static_cast<float>(GetParam())); }
};

// A goal five or six metres behind the player, beside the view or just behind it, as he steps across before it: the
// marker stands low in the middle with its distance, towards the shorter turn, in every step, rather than leap from one
// edge of the screen to the other as the goal passes by the eye.
TEST_P(AGoalBehindThePlayer, IsMarkedLowInTheMiddleAsItPassesByTheView) {
    const Ref<Tavrin::Quests::Navigation> marker = Marker();
    ASSERT_TRUE(marker);
    const Ref<Object> goal = client->Run([&] { return MarkedGoal(*marker); });
    StandFacingAside(client->Run([] { return Service<World>().FindObject("Wren")->Position(); }), 16, 0, 90);
    Wait(5);
    const Vec2 screen = client->Run([] { return Vec2(Service<Screen>().Size()); });
    std::vector<std::string> faults;
    for (const float back : {5.0f, 5.5f, 6.0f})
        for (float across = -2; across <= 2.01f; across += 0.25f) {
            client->Run([&] {
                const Object& eye = Camera::Main()->GetObject();
                const Vec3 ahead = Normalized(Flattened(eye.Forward())), right = Normalized(Flattened(eye.Right()));
                goal->SetPosition(client->Player()->Position() - ahead * back + right * across);
            });
            Wait(0.1f);
            const auto [drawn, distance, eye] = client->Run([&] {
                const Object& view = Camera::Main()->GetObject();
                const Vec3 seen = goal->Position() - view.Position();
                return std::tuple{
                    Corners(marker->GetObject()),
                    marker->navigationText->text == fmt::format("{}m", static_cast<int>(marker->Distance())),
                    Vec2(glm::dot(seen, view.Right()), glm::dot(seen, view.Forward()))};
            });
            const Vec2 centre = (drawn.first + drawn.second) / 2.0f;
            const std::string where = fmt::format(
                "a goal {} m behind, {} m right, {:.1f} m right of the eye and {:.1f} m before it: drawn "
                "at {:.0f}, {:.0f}",
                back, across, eye.x, eye.y, centre.x, centre.y);
            if (!distance)
                faults.push_back(where + " without its distance");
            if (centre.y > screen.y * 0.4f || std::abs(centre.x - screen.x / 2) > screen.x / 8 + 2)
                faults.push_back(where + ", not low in the middle");
            else if (std::abs(across) >= 0.5f && (centre.x > screen.x / 2) != (across > 0))
                faults.push_back(where + ", away from the shorter turn");
        }
    client->Picture(fmt::format("quests-a-goal-behind-the-player-{}", GetParam()));
    EXPECT_THAT(faults, testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(FramesASecond, AGoalBehindThePlayer, testing::Values(15, 60));

TEST_F(QuestInterface, OnlyTheBonfiresOwnLinesLightIt) {
    const auto& lit = OnServer(*client)->CharacterData->LandMarkDatasServers;
    Place(*client, {595.7f, 31.1f, 590});
    client->Tap("???");
    client->Expect("The ashes are cold");
    EXPECT_TRUE(lit.empty());
    Ash().ReadOn();
    EXPECT_EQ(lit, std::vector<Text>{"H0002"});
    client->Tap("Restore");
    client->Expect("Your HP and MP are already full");

    client->Run([] { DialogueManager::Instance()->DialogueHint({"Wren: A thought in passing."}, nullptr); });
    client->Expect("A thought in passing.");
    EXPECT_FALSE(client->Sees("???"));
    // The words after the speaker are typed as they stand, their first blank too.
    EXPECT_EQ(client->Run([] { return DialogueManager::Instance()->UI()->dialogueText->text; }),
              " A thought in passing.");
}

}  // namespace

namespace {

TEST_F(QuestInterface, AClickWhileALineIsTypedShowsItWholeAndTheNextClickGoesOn) {
    const List<Text> lines{"Wren: The boar came out at dawn, and it will come back for the roots again.",
                           "Wren: Take the sword. Mind its tusks, they are sharper than they look."};
    Invent("RQ2", {.objectiveType = ObjectiveType::investigation,
                   .objectiveQuestArray = {
                       {.sentence = lines, .is_triggerEnterDialogue = true, .objectiveID = "NPCCV1", .required = 1}}});
    // Each talk is left before its end, so that it comes again.
    Give("RQ2");
    const auto typed = [&] {
        return client->Run([] { return DialogueManager::Instance()->UI()->dialogueText->text; });
    };
    // A desktop's click lands on the words, where the freed cursor is; at a low frame rate its press and release
    // often come in the same frame.
    const auto overTheWords = [&] {
        client->Run([] {
            const auto [low, high] = Corners(DialogueManager::Instance()->UI()->dialogueText->GetObject());
            Service<Input>().MoveMouse((low + high) / 2.0f, Vec2(0));
        });
    };
    const std::vector<std::pair<const char*, std::function<void()>>> clicks{
        {"a click held a frame", [&] { client->Key("mouse-left"); }},
        {"a click held a tenth of a second",
         [&] {
             overTheWords();
             client->Key("mouse-left", 0.1f);
         }},
        {"a click in one frame",
         [&] {
             overTheWords();
             client->Run([] {
                 Service<Input>().SetButton(Control::MouseLeft, true);
                 Service<Input>().SetButton(Control::MouseLeft, false);
             });
             client->Wait(0.01f);
         }},
        {"a tap", [&] { client->Tap("#nextSentenceButton"); }},
    };
    for (const float rate : {10.0f, 30.0f, 60.0f}) {
        RunClientsAt(rate);
        for (std::size_t kind = 0; kind < clicks.size(); ++kind) {
            const auto& [how, click] = clicks[kind];
            client->Run([] { DialogueManager::Instance()->ClostDialogue(); });
            if (kind % 2 == 1) {
                Visit("NPCCV1");
                client->Tap("Talk");
            } else {
                client->Run([&] { DialogueManager::Instance()->DialogueHint(lines, nullptr); });
            }
            // The first click falls mid-word, the second in the pause after a full stop.
            for (const auto& [line, after] : {std::pair{lines[0], 0.1f}, {lines[1], 0.5f}}) {
                const std::string whole = line.substr(line.find(':') + 1);
                const std::string where = fmt::format("{}, {} at {} frames a second", whole, how, rate);
                client->Expect(whole.substr(1, 8));
                client->Wait(after);
                ASSERT_LT(typed().size(), whole.size()) << where << ": the click came too late";
                click();
                client->Wait(0.2f);
                EXPECT_EQ(typed(), whole) << where;
                if (line != lines.back())
                    click();
            }
            EXPECT_TRUE(client->Run([] { return DialogueManager::Instance()->IsOpen(); })) << how;
        }
    }
}

// Each character falls due 0.02 s after the one before it, and the one after a full stop within the line a second
// later, and a frame shows all that have fallen due, so a line reads alike at any frame rate. Skip shows the line being
// typed whole and ends the list there: the lines after it are not read, a hint closes, and an offer comes to its
// "Accept Quest".
TEST_F(QuestInterface, ALineIsTypedOnTheClockAndSkipShowsItWholeAndEndsTheList) {
    const List<Text> lines{"Before we speak of embers, we must speak of bread. The boars have torn up the meadow.",
                           "It lies past the south gate, where the road bends down to the river.",
                           "Bring back what is left of the turf."};
    const auto typed = [&] {
        return client->Run([] { return std::string(DialogueManager::Instance()->UI()->dialogueText->text); });
    };
    const auto now = [&] { return client->Run([] { return Time().now; }); };
    const auto open = [&] { return client->Run([] { return DialogueManager::Instance()->IsOpen(); }); };
    // How many characters of a line the rules show that many seconds after its first.
    const auto dueBy = [](const std::string& line, double elapsed) {
        std::size_t count = 1;
        double at = 0;
        for (std::size_t k = 0; k + 1 < line.size(); ++k, ++count) {
            at += 0.02 + (line[k] == '.' && k + 2 < line.size() ? 1 : 0);
            if (at > elapsed + 1e-4)
                break;
        }
        return count;
    };
    // Skips the line in the window a little after it begins, and watches the frames that follow.
    const auto skip = [&](const std::string& line, const std::string& where) {
        client->Expect(line.substr(0, 8));
        client->Wait(0.2f);
        ASSERT_LT(typed().size(), line.size()) << where << ": too late to skip";
        client->Tap("#skipDialogueButton");
        EXPECT_EQ(typed(), line) << where << ": the line skipped is shown whole";
        for (int frame = 0; frame < 30; ++frame) {
            Step();
            for (const Text& later : lines)
                if (later != line && typed().starts_with(std::string(later).substr(0, 8)))
                    FAIL() << where << ": a line after the one skipped was read: " << typed();
        }
    };
    const Ref<CharacterQuestBoard> board = OnServer(*client)->CharacterQuestBoard;

    for (const float rate : {10.0f, 15.0f, 60.0f}) {
        RunClientsAt(rate);
        const std::string where = fmt::format("at {} frames a second", rate);
        client->Run([&] { DialogueManager::Instance()->DialogueHint(lines, nullptr); });
        const std::string first = lines[0];
        ASSERT_TRUE(WaitUntil([&] { return !typed().empty(); }, 2)) << where;
        const double start = now();
        std::vector<std::string> off;
        for (int frame = 0; frame < 10 * rate && typed().size() < first.size(); ++frame) {
            Step();
            const double elapsed = now() - start;
            const std::size_t shown = typed().size(), due = dueBy(first, elapsed);
            const std::size_t by = shown > due ? shown - due : due - shown;
            if (by > 1)
                off.push_back(fmt::format("{} at {:.2f} s, {} due", shown, elapsed, due));
        }
        EXPECT_EQ(typed(), first) << where;
        EXPECT_THAT(off, testing::IsEmpty()) << where << ": characters shown against those due";
        client->Tap("#nextSentenceButton");
        skip(lines[1], where + ", a hint");
        EXPECT_FALSE(open()) << where << ": a hint skipped closes";

        // An offer from the quest board, as one from a townsperson.
        Place(*client, {645.4f, 29.6f, 769.4f});
        const QuestScriptablePtr quest = board->GetQuestBoard("BQ1");
        std::erase_if(board->questData,
                      [&](const auto& other) { return other != quest && other->quest_title == quest->quest_title; });
        quest->quest_dialog = lines;
        Ash().Choose("Quest Board");
        TapWhenReady(*client, quest->quest_title);
        skip(lines[0], where + ", an offer");
        EXPECT_TRUE(client->CanTap("Accept Quest")) << where;
        EXPECT_TRUE(client->CanTap("Back")) << where;
        if (rate == 15)
            client->Picture("quests-offer-skipped");
        client->Tap("#closeDialogueButton");
        Wait(0.5f);
        ASSERT_FALSE(open()) << where;
    }
}

/// Where one of the glade's young boars still stands, if one is near.
std::optional<Vec3> ALivingYoungBoarNear(Vec3 here) {
    for (const Ref<Monster_Base>& monster : Service<World>().FindComponents<Monster_Base>())
        if (monster->base_data->ID == "MS001" && monster->HPHolder()->Health() > 0 &&
            Distance(here, monster->Position()) < 40)
            return monster->Position();
    return std::nullopt;
}

// The second young boar's fall brings the herbs' hint while the player is still striking at it. The strikes that go on
// until they see the window are not clicks on it: the hint stays, and a click after a pause reads on.
struct Striking {
    int framesPerSecond;
    /// Seconds between strikes, and how long they are kept up into the open window.
    double between, stopping;
};

void PrintTo(const Striking& striking, std::ostream* out) {
    *out << striking.framesPerSecond << " frames a second, a strike every " << striking.between << " s for "
         << striking.stopping << " s";
}

/// The tutorial at the last young boar, the sword worn: its fall brings the herbs' hint.
class AHintAfterAKill : public QuestInterface {
protected:
    /// Sets the hint that the last young boar's fall opens.
    void ToTheLastYoungBoar(std::string& hint) {
        ASSERT_NO_FATAL_FAILURE(TakeTheSwordFromTheChest());
        const Text sword = ServerInventory::FindItem(*OnServer(*client)->CharacterData, "WB0101")->itemGUID;
        Send([&](PlayerRPCManager& rpc) { rpc.ClientEquipEquipments(sword, 0); });
        Server().Quest->InvestigationProgressServer(Conn(), "MQT", "NPCCV1");
        Ash().SayFarewell();
        Count("MS001");
        ASSERT_EQ(Ash().Step("MQT"), 5);
        // The lesson's first strike, on the button that it shows, gives the fight the held cursor.
        ASSERT_TRUE(client->WaitUntil([&] { return client->CanTap("#AttackButton"); }, 5));
        client->Tap("#AttackButton");
        ASSERT_TRUE(client->WaitUntil([&] { return !client->app.Get<Screen>().cursorVisible; }, 1));
        hint = MasterData().questMasterData["MQT"]->subQuestArray[6].hint.front();
    }
    bool HintOpen() {
        return client->Run([] { return DialogueManager::Instance()->IsOpen(); });
    }
    std::string Typed() {
        return std::string(client->Run([] { return DialogueManager::Instance()->UI()->dialogueText->text; }));
    }
    double Now() {
        return client->Run([] { return Time().now; });
    }
};

class AHintInTheMiddleOfAFight : public AHintAfterAKill, public testing::WithParamInterface<Striking> {};

TEST_P(AHintInTheMiddleOfAFight, IsNotClickedAwayByTheStrikesThatGoOnAfterItOpens) {
    const auto [framesPerSecond, Between, Stopping] = GetParam();
    RunClientsAt(static_cast<float>(framesPerSecond));
    std::string hint;
    ASSERT_NO_FATAL_FAILURE(ToTheLastYoungBoar(hint));
    std::optional<double> openedAt;
    double lastStrike = 0;
    int strikes = 0, onTheWindow = 0;
    for (; strikes < 120 && (!openedAt || Now() - *openedAt < Stopping); ++strikes) {
        const double start = Now();
        if (!openedAt) {
            const Vec3 here = client->Position();
            const auto boar = client->Run([&] { return ALivingYoungBoarNear(here); });
            ASSERT_TRUE(boar) << "a young boar in the glade";
            if (Distance(*boar, here) > 2.2f) {
                const Vec3 towards = Flattened(Vec3(0.3f, 0, 1));
                const float yaw = Yaw(towards);
                client->Run([&] { client->Player()->PlayerCamera->currentCamera->xAxis.value = yaw; });
                Place(*client, *boar - Normalized(towards) * 1.3f + Vec3(0, 0.1f, 0), yaw);
            }
        }
        lastStrike = start;
        client->Key("mouse-left", 0.06f);
        onTheWindow += openedAt.has_value();
        if (!openedAt && HintOpen())
            openedAt = Now();
        client->Wait(static_cast<float>(Between - (Now() - start)));
        if (!openedAt && HintOpen())
            openedAt = Now();
    }
    ASSERT_TRUE(openedAt) << "the boars beaten in " << strikes << " strikes";
    ASSERT_EQ(Ash().Step("MQT"), 6);
    EXPECT_GE(onTheWindow, 2) << "strikes that went on over the open window";

    // A look at the first words, then a click to have the rest at once, and another to read on.
    client->Wait(static_cast<float>(lastStrike + PressesOfPlay::Pace + 0.05 - Now()));
    ASSERT_TRUE(HintOpen()) << "the hint is still there";
    EXPECT_LT(Now() - *openedAt, PressesOfPlay::Longest) << "a click that only the pause lets through";
    EXPECT_LT(Typed().size(), hint.size()) << "the strikes did not show it whole";
    client->Key("mouse-left", 0.06f);
    client->Wait(0.1f);
    EXPECT_EQ(Typed(), hint) << "a click after the strikes shows it whole";
    client->Picture(fmt::format("quests-hint-after-the-fight-{}", framesPerSecond));
    client->Key("mouse-left", 0.06f);
    EXPECT_TRUE(client->WaitUntil([&] { return !HintOpen(); }, 0.5f)) << "the next click reads on";
}

// Six strikes a second kept up 0.6 s into the window (a quarter of a second to see it, the rest to stop), and a
// slower hand that goes on striking for two seconds more.
INSTANTIATE_TEST_SUITE_P(FramesASecond, AHintInTheMiddleOfAFight,
                         testing::Values(Striking{10, 1.0 / 6, 0.6}, Striking{30, 1.0 / 6, 0.6},
                                         Striking{60, 1.0 / 6, 0.6}, Striking{15, 0.45, 2.2}, Striking{60, 0.45, 2.2}));

// A slow hand on a mouse: it walks up to the last young boar by the keys and clicks on through its fall, the coins, the
// tusk and the quest box's change, every 0.4 to 0.5 s as it comes, each press held a tenth of a second. Those gaps,
// measured at the frames in which the presses are seen, come to more than half a second at a low rate.
class AHintAfterASlowHandsKill : public AHintAfterAKill, public testing::WithParamInterface<int> {};

TEST_P(AHintAfterASlowHandsKill, IsStillThereWhenTheClicksStop) {
    const int framesPerSecond = GetParam();
    RunClientsAt(static_cast<float>(framesPerSecond));
    std::string hint;
    ASSERT_NO_FATAL_FAILURE(ToTheLastYoungBoar(hint));
    const auto mouse = [&](bool down) { client->Run([&] { Service<Input>().SetButton(Control::MouseLeft, down); }); };
    std::optional<double> openedAt;
    bool closedUnderTheClicks = false;
    // Watches the window frame by frame until then.
    const auto until = [&](double then) {
        client->WaitUntil([&] {
            const bool shown = HintOpen();
            if (!openedAt && shown)
                openedAt = Now();
            closedUnderTheClicks |= openedAt && !shown;
            return Now() >= then;
        });
    };
    static constexpr double Gaps[] = {0.45, 0.5, 0.42, 0.48, 0.4, 0.47, 0.5, 0.44};
    constexpr double Stopping = 2.2;
    double next = Now(), lastClick = 0;
    int clicks = 0, onTheWindow = 0;
    for (; clicks < 150 && (!openedAt || next - *openedAt < Stopping); ++clicks) {
        if (!openedAt) {
            const Vec3 here = client->Position();
            const auto boar = client->Run([&] { return ALivingYoungBoarNear(here); });
            ASSERT_TRUE(boar) << "a young boar in the glade";
            if (Distance(*boar, here) > 2.0f) {
                Ash().WalkTo(*boar, 1.4f);
                next = Now();
            }
        }
        until(next);
        lastClick = Now();
        onTheWindow += openedAt.has_value();
        mouse(true);
        until(next + 0.1);
        mouse(false);
        next += Gaps[clicks % std::size(Gaps)];
        until(next - 0.01);
    }
    ASSERT_TRUE(openedAt) << "the hint after " << clicks << " clicks";
    ASSERT_EQ(Ash().Step("MQT"), 6);
    EXPECT_GE(onTheWindow, 3) << "clicks that went on over the open window";
    client->Picture(fmt::format("quests-hint-after-a-slow-hands-kill-{}", framesPerSecond));
    EXPECT_FALSE(closedUnderTheClicks) << "the clicks that went on closed it";
    ASSERT_TRUE(HintOpen()) << "the hint when the clicks stop";
    EXPECT_EQ(Typed(), hint.substr(0, Typed().size())) << "the herbs' hint";

    // The player reads, and clicks once they have stopped striking.
    until(lastClick + PressesOfPlay::Pace + 0.1);
    client->Key("mouse-left", 0.1f);
    client->Wait(0.1f);
    EXPECT_EQ(Typed(), hint) << "a click after the strikes shows it whole";
    client->Key("mouse-left", 0.1f);
    EXPECT_TRUE(client->WaitUntil([&] { return !HintOpen(); }, 0.5f)) << "the next click reads on";
}

INSTANTIATE_TEST_SUITE_P(FramesASecond, AHintAfterASlowHandsKill, testing::Values(10, 15, 60));

TEST_F(QuestInterface, TheNoticeOfAQuestTakenKeepsOffTheTalkOnOfferAndTheButtonsAtTheTop) {
    Visit("NPCCV6");
    client->Expect("Talk");
    Give("SQ1");
    Wait(0.5f);
    const auto [card, talk, top] = client->Run([] {
        const Ref<Object> shown = QuestManager::Instance()->UI()->questDisplay;
        EXPECT_TRUE(shown->IsActive());
        const UI_GameHUD_Popup& hud = HudView();
        return std::tuple{Corners(*shown->Find("Card")), Corners(*hud.interactedContents->Children().front()),
                          Corners(*hud.TRH_inventoryButton->GetObject().Parent())};
    });
    EXPECT_FALSE(Overlap(card, talk)) << "the talk";
    EXPECT_FALSE(Overlap(card, top)) << "the buttons at the top";
    client->Picture("quests-notice-of-a-quest-taken-beside-talk");
}

// A quest given while the menu is open, or the menu opened while its notice shows, leaves every entry of the menu
// uncovered for the notice's whole time, on the smallest screens too, and the notice stays whole on the screen.
TEST_F(QuestInterface, TheNoticeOfAQuestTakenCoversNoEntryOfTheOpenMenu) {
    Visit("NPCCV6");
    client->Expect("Talk");
    const struct {
        const char* quest;
        bool menuFirst;
        int width, height;
    } cases[] = {{"SQ1", true, 1280, 720}, {"MQ1", false, 1280, 720}, {"MQ2", true, 1024, 768}};
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} at {}x{}, the menu opened {}", c.quest, c.width, c.height,
                                 c.menuFirst ? "first" : "after"));
        client->Run([&] { Service<Screen>().SetSize(c.width, c.height); });
        if (c.menuFirst)
            client->Tap("#TRH_menuButton");
        Give(c.quest);
        if (!c.menuFirst)
            client->Tap("#TRH_menuButton");
        client->Expect("Proficiency");
        std::vector<std::string> covered;
        int looks = 0;
        for (int frame = 0; frame < 12; ++frame, Wait(0.2f)) {
            client->Run([&] {
                Object& card = *QuestManager::Instance()->UI()->questDisplay->Find("Card");
                if (!card.IsActive())
                    return;
                ++looks;
                const auto shown = Corners(card);
                const Vec2 screen(Service<Screen>().Size());
                if (shown.first.x < 0 || shown.first.y < 0 || shown.second.x > screen.x || shown.second.y > screen.y)
                    covered.push_back("the notice off the screen at " + At(shown));
                for (const Ref<Object>& entry : HudView().HUD_Menu->GetObject().Children())
                    if (entry->IsActive() && Overlap(shown, Corners(*entry)))
                        covered.push_back(fmt::format("{} at {:.1f} s", entry->Name(), Time().now));
            });
        }
        EXPECT_GT(looks, 8) << "looks at the notice while it shows";
        EXPECT_THAT(covered, testing::IsEmpty());
        if (c.width == 1280)
            client->Picture(fmt::format("quests-notice-beside-the-open-menu-{}", c.quest));
        client->Tap("#TRH_menuButton");
        Wait(3.5f);
    }
    client->Run([] { Service<Screen>().SetSize(1280, 720); });
}

// A quest given while the bag is open is announced over the bag's window, its figure and its slots, none of which cuts
// it, and the bag still takes the clicks on what lies under the notice.
TEST_F(QuestInterface, TheNoticeOfAQuestTakenWithTheBagOpenIsDrawnOverTheBag) {
    Visit("NPCCV6");
    client->Tap("#TRH_inventoryButton");
    client->Expect("Inventory");
    Give("SQ1");
    Wait(0.5f);
    struct Part {
        std::string name;
        std::pair<Vec2, Vec2> corners;
        int order;
    };
    // The bag's window, the figure's panel, the coins, the slots and, last, the sorting buttons, which a tap must
    // still reach.
    const std::vector<std::string> names{"Frame",         "render",      "CoinContent", "helmSlot",    "cuirassSlot",
                                         "gauntletsSlot", "weaponSlot1", "vielSlot",    "cuissesSlot", "greavesSlot",
                                         "weaponSlot2",   "All",         "MainWeapon",  "Equipment",   "Consumable",
                                         "Material",      "Rune",        "KeyItem"};
    constexpr std::size_t FirstButton = 11;
    const auto [card, order, parts] = client->Run([&] {
        Object& shown = *QuestManager::Instance()->UI()->questDisplay->Find("Card");
        EXPECT_TRUE(shown.IsActive());
        Object& bag = UI_Manager::Instance()->Inventory_PopUp->GetObject();
        std::vector<Part> drawn;
        for (const std::string& name : names) {
            Object& part = *bag.FindDescendant(name);
            drawn.push_back({name, Corners(part), OrderOf(part)});
        }
        return std::tuple{Corners(shown), OrderOf(shown), drawn};
    });
    int under = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!Overlap(card, parts[i].corners))
            continue;
        ++under;
        EXPECT_GT(order, parts[i].order) << parts[i].name << " is drawn over the notice";
        if (i >= FirstButton)
            EXPECT_TRUE(client->CanTap("#" + parts[i].name)) << parts[i].name << " under the notice";
    }
    EXPECT_GT(under, 0) << "the notice stands over the bag";
    const Vec2 screen = client->Run([] { return Vec2(Service<Screen>().Size()); });
    EXPECT_TRUE(card.first.x >= 0 && card.first.y >= 0 && card.second.x <= screen.x && card.second.y <= screen.y)
        << "the notice is whole on the screen";
    client->Picture("quests-notice-of-a-quest-taken-over-the-bag");
}

// A quest handed in is announced over the pinned quests: the buttons for what is near, which the talk leaves on offer,
// keep their place under it, and neither they nor the notice cover each other, the name of the one who took it, the
// player or the rest of the display, the new level that comes with it included.
TEST_F(QuestInterface, TheNoticeOfAQuestHandedInLeavesTheButtonsForWhatIsNearWhereTheyStandAndCoversNoName) {
    Give("SQ1");
    Visit("NPCCV6");
    Ash().Choose("Talk");
    Ash().Choose("Something for the Pot");
    Ash().SayFarewell();
    ASSERT_EQ(StepOnServer("SQ1"), 1);
    Wait(4);
    AddToBag("M0005", 4);
    Ash().Choose("Talk");
    Ash().Choose("Something for the Pot");
    Ash().SayFarewell();
    ASSERT_TRUE(Book().GetQuestComplete("SQ1"));
    const auto shown = [&] {
        return client->Run([] { return QuestManager::Instance()->UI()->questDisplay->IsActive(); });
    };
    ASSERT_TRUE(client->WaitUntil(shown, 5));
    client->Expect("Talk");
    const auto levelUp = [] {
        return PopUP_Manager::Instance()->UI->LevelUp_Popup->GetObject().FindDescendant("Card");
    };
    ASSERT_TRUE(client->WaitUntil([&] { return client->Run([&] { return levelUp()->IsActive(); }); }, 2))
        << "the quest brings a new level";
    Wait(0.5f);
    ASSERT_TRUE(shown());
    const Vec3 feet = client->Position();
    const auto buttons = [&] {
        return client->Run([] {
            std::vector<std::pair<Vec2, Vec2>> placed;
            for (const Ref<Object>& button : HudView().interactedContents->Children())
                if (button->IsActive())
                    placed.push_back(Corners(*button));
            return placed;
        });
    };
    const auto [card, words, figure, name, level, display] = client->Run([&] {
        const UI_Quest_PopUp& ui = *QuestManager::Instance()->UI();
        const UI_GameHUD_Popup& hud = HudView();
        // The player as drawn: from the feet to over the head, a shoulder's width to each side.
        const Camera& camera = *Camera::Main();
        const Vec3 side = camera.GetObject().Right() * 0.4f;
        const Vec2 low(camera.WorldToScreen(feet - side)), high(camera.WorldToScreen(feet + Vec3(0, 1.9f, 0) + side));
        const UI_Game_PlayerHUD& bars = *UI_Manager::Instance()->PlayerHUD;
        std::vector<std::pair<Vec2, Vec2>> parts{Corners(hud.minimapButton->GetObject()),
                                                 Corners(hud.TRH_inventoryButton->GetObject())};
        for (int slot = 1; slot <= 4; ++slot)
            parts.push_back(Corners(hud.SkillSlot(slot).button->GetObject()));
        // Touching counts: the name keeps a few pixels off.
        auto [nameLow, nameHigh] = NameOnScreen(*Service<World>().FindObject("Bram"));
        return std::tuple{Corners(*ui.questDisplay->Find("Card")),
                          std::string(ui.questText->text),
                          std::pair{glm::min(low, high), glm::max(low, high)},
                          std::pair{nameLow - Vec2(6), nameHigh + Vec2(6)},
                          std::vector{Corners(*levelUp()), Corners(bars.StarBgPopup->GetObject())},
                          parts};
    });
    const std::vector<std::pair<Vec2, Vec2>> talk = buttons();
    EXPECT_EQ(words, "Quest Complete");
    ASSERT_FALSE(talk.empty());
    for (const auto& button : talk) {
        EXPECT_FALSE(Overlap(card, button)) << "the talk";
        EXPECT_FALSE(Overlap(button, name)) << "the button over the name";
        EXPECT_FALSE(Overlap(button, figure)) << "the button over the player";
        for (const auto& part : level)
            EXPECT_FALSE(Overlap(part, button)) << "the new level over the button";
    }
    EXPECT_FALSE(Overlap(card, name)) << "the name";
    EXPECT_FALSE(Overlap(card, figure)) << "the player";
    for (const auto& part : level)
        EXPECT_FALSE(Overlap(card, part)) << "the new level";
    for (const auto& part : display)
        EXPECT_FALSE(Overlap(card, part)) << "the display";
    const Vec2 screen = client->Run([] { return Vec2(Service<Screen>().Size()); });
    EXPECT_TRUE(card.first.x >= 0 && card.first.y >= 0 && card.second.x <= screen.x && card.second.y <= screen.y)
        << "the notice is whole on the screen";
    client->Picture("quests-notice-of-a-quest-handed-in-beside-talk");
    EXPECT_FALSE(client->app.Get<Screen>().cursorVisible) << "the notice and its rewards free no cursor";
    ASSERT_TRUE(client->WaitUntil([&] { return !shown(); }, 5));
    EXPECT_EQ(buttons(), talk) << "the buttons stand where they stood beside the notice";
}

// The notice of a quest handed in, with one reward or four, reads as a reward, its title and rewards of a fair size,
// and stands clear of the pinned quests, a full party's rows, the first hint, the player, the name of the one who took
// the quest, and every button of the display, the buttons for what is near among them, on each screen that the
// display is laid out for.
TEST_F(QuestInterface, TheNoticeOfAQuestHandedInReadsAsARewardAndCoversNoQuestNoPartyNoHintNoButtonNoNameNorThePlayer) {
    Give("SQ1");
    Visit("NPCCV6");
    client->Expect("Talk");
    client->Run([] {
        // Pinned quests to the height of their box, and a row for each member that a party can have.
        for (int pinned = 0; pinned < 3; ++pinned)
            Instantiate("Quests/Pooled/questBox")
                ->SetParent(QuestManager::Instance()->UI()->questBoxContent, KeepPose::Local);
        for (const Ref<PartyMemberUI>& row : PartyMainUI::Instance()->partyMemberList) {
            row->textMesh->text = "Wilhelmina Ashdown";
            row->kickButton->GetObject().SetActive(true);
            row->GetObject().SetActive(true);
        }
    });
    const auto shown = [&] {
        return client->Run([] { return QuestManager::Instance()->UI()->questDisplay->IsActive(); });
    };
    const ItemStruct tusk{"M0005", 4};
    for (const auto& [tiles, reward] :
         {std::pair{1, QuestRewardData{.exp = 150}},
          {4, QuestRewardData{.exp = 150, .gold = 70, .fame = 5, .itemReward = {tusk}}}}) {
        client->Run([&] {
            const QuestPtr quest = client->Player()->CharacterQuest->GetQuestPlayer("SQ1");
            quest->questData = std::make_shared<QuestScriptable>(*quest->questData);
            quest->questData->questReward = reward;
        });
        // After the notice of the quest taken.
        ASSERT_TRUE(client->WaitUntil([&] { return !shown(); }, 5));
        client->Run([] { QuestManager::Instance()->AddQuestPopUP("SQ1", false); });
        for (const auto& [width, height, notch] :
             {std::tuple{1280, 720, 0}, {1024, 768, 0}, {1600, 720, 0}, {2400, 1080, 110}}) {
            SCOPED_TRACE(fmt::format("{} tiles at {}x{}", tiles, width, height));
            client->Run([&] {
                Service<Screen>().SetSize(width, height);
                Service<Screen>().SetSafeArea({{notch, 0}, {width, height}});
            });
            Wait(0.3f);
            const Vec3 feet = client->Position();
            const auto [card, shownTiles, pinned, party, buttons, hint, figure, name, title, tile] = client->Run([&] {
                const UI_Quest_PopUp& ui = *QuestManager::Instance()->UI();
                std::vector<std::pair<Vec2, Vec2>> rows;
                for (const Ref<PartyMemberUI>& row : PartyMainUI::Instance()->partyMemberList)
                    rows.push_back(Corners(row->GetObject()));
                // The player as drawn: from the feet to over the head, a shoulder's width to each side.
                const Camera& camera = *Camera::Main();
                const Vec3 side = camera.GetObject().Right() * 0.4f;
                const Vec2 low(camera.WorldToScreen(feet - side)),
                    high(camera.WorldToScreen(feet + Vec3(0, 1.9f, 0) + side));
                const auto [titleLow, titleHigh] = Corners(ui.questText->GetObject());
                const auto [tileLow, tileHigh] = Corners(*ui.questRewardContent->Children().front());
                return std::tuple{Corners(*ui.questDisplay->Find("Card")),
                                  ui.questRewardContent->ChildCount(),
                                  Corners(*ui.questBoxScrollView->GetObject().Parent()),
                                  rows,
                                  ButtonsShown(&*ui.questDisplay),
                                  Corners(*ui.tutorialMovement),
                                  std::pair{glm::min(low, high), glm::max(low, high)},
                                  NameShownOnScreen(*Service<World>().FindObject("Bram")),
                                  titleHigh.y - titleLow.y,
                                  tileHigh.x - tileLow.x};
            });
            ASSERT_EQ(shownTiles, tiles);
            EXPECT_FALSE(Overlap(card, pinned)) << "the pinned quests";
            for (const auto& row : party)
                EXPECT_FALSE(Overlap(card, row)) << "the party";
            for (const auto& button : buttons)
                EXPECT_FALSE(Overlap(card, button)) << "a button at " << button.first.x << ", " << button.first.y;
            EXPECT_FALSE(Overlap(card, hint)) << "the first hint";
            EXPECT_FALSE(Overlap(card, figure)) << "the player";
            EXPECT_FALSE(Overlap(card, name)) << "the name of the one who took the quest";
            // A fair size: on a screen of 1280 by 720, a title 20 pixels high and rewards 52 wide, and as much less
            // as the display is laid out smaller.
            const float scale = std::min(width / 1280.0f, height / 720.0f);
            EXPECT_GE(title, 20 * scale) << "the title's height in pixels";
            EXPECT_GE(tile, 52 * scale) << "a reward's width in pixels";
            EXPECT_TRUE(card.first.x >= notch && card.first.y >= 0 && card.second.x <= width && card.second.y <= height)
                << "the notice is whole on the screen";
            client->Picture(fmt::format("quests-notice-with-{}-rewards-{}x{}", tiles, width, height));
        }
    }
}

// The notice of a quest handed in keeps off the one it was handed in to, from the feet up to the name, as it keeps off
// the name itself: one who stands where it rests, left of the player, is not hidden under it.
TEST_F(QuestInterface, TheNoticeOfAQuestHandedInStandsOnNoOneWhoseNameShows) {
    Give("SQ1");
    Visit("NPCCV6");
    const auto shown = [&] {
        return client->Run([] { return QuestManager::Instance()->UI()->questDisplay->IsActive(); });
    };
    ASSERT_TRUE(client->WaitUntil([&] { return !shown(); }, 5)) << "the notice of the quest taken";
    const auto card = [] { return Corners(*QuestManager::Instance()->UI()->questDisplay->Find("Card")); };
    const auto handIn = [&] {
        client->Run([] { QuestManager::Instance()->AddQuestPopUP("SQ1", false); });
        Wait(0.3f);
        EXPECT_TRUE(shown());
    };
    // Where it rests with nobody about.
    const Ref<Object> cook =
        client->Run([] { return Ref<Object>(NPCManager::Instance()->GetNPCMainByID("NPCCV6")->GetObject()); });
    client->Run([&] { cook->SetPosition(cook->Position() + Vec3(0, 0, 60)); });
    Wait(0.2f);
    handIn();
    const auto resting = client->Run(card);
    ASSERT_TRUE(client->WaitUntil([&] { return !shown(); }, 5));
    // Bram, his feet on the card's lower edge and his name above its top, in the open, right of the pinned quest.
    client->Run([&] {
        HiddenByNothingButTheDisplay(cook);
        const Vec2 feet(glm::mix(resting.first.x, resting.second.x, 0.7f), resting.first.y + 4);
        cook->SetPosition(Camera::Main()->ScreenToWorld({feet, 7}));
    });
    Wait(0.2f);
    const auto [name, seen] = client->Run(
        [&] { return std::pair{NameOnScreen(*cook), WidgetTree::AppearanceOf(*cook->Find("Caption")).alpha > 0}; });
    ASSERT_TRUE(seen) << name.first.x << ", " << name.first.y << " to " << name.second.x << ", " << name.second.y
                      << "; the card " << resting.first.x << ", " << resting.first.y << " to " << resting.second.x
                      << ", " << resting.second.y;
    ASSERT_GT(name.first.y, resting.second.y) << "the name stands above where the card rests";
    handIn();
    const auto [placed, body] = client->Run([&] {
        const Camera& camera = *Camera::Main();
        const Vec3 side = camera.GetObject().Right() * 0.4f;
        const Vec2 feet(camera.WorldToScreen(cook->Position() - side)),
            head(camera.WorldToScreen(cook->Find("Caption")->Position() + side));
        return std::pair{card(), std::pair{glm::min(feet, head), glm::max(feet, head)}};
    });
    EXPECT_FALSE(Overlap(placed, body)) << "the card at " << placed.first.x << ", " << placed.first.y << " to "
                                        << placed.second.x << ", " << placed.second.y << " over Bram";
    client->Picture("quests-notice-of-a-quest-handed-in-beside-the-one-it-names");
}

// The card of a new level, which often comes as a quest is handed in, hides the name of no townsperson beside the
// player, from whichever side the player stands by them and whichever way they face, nor any button of the display.
TEST_F(QuestInterface, TheCardOfANewLevelHidesTheNameOfNoOneBesideThePlayer) {
    // Shows a new level, and checks that its card covers neither the name, where the rest of the display leaves it
    // to be seen, nor a button.
    const auto look = [&](const char* name) -> bool {
        Wait(0.5f);
        const bool seen = client->Run(
            [&] { return WidgetTree::AppearanceOf(*Service<World>().FindObject(name)->Find("Caption")).alpha > 0; });
        client->Run([] { PopUP_Manager::Instance()->DisplayLevelUpPopUp(2); });
        Wait(0.5f);
        const auto [card, plate, drawn, buttons] = client->Run([&] {
            Object& character = *Service<World>().FindObject(name);
            // Touching counts: the name keeps a few pixels off.
            auto [low, high] = NameOnScreen(character);
            return std::tuple{
                Corners(*PopUP_Manager::Instance()->UI->LevelUp_Popup->GetObject().FindDescendant("Card")),
                std::pair{low - Vec2(6), high + Vec2(6)}, NameDrawn(character), ButtonsShown()};
        });
        EXPECT_TRUE(drawn);
        EXPECT_FALSE(seen && Overlap(card, plate)) << "the name, at " << plate.first.x << ", " << plate.first.y
                                                   << " to " << plate.second.x << ", " << plate.second.y;
        for (const auto& button : buttons)
            EXPECT_FALSE(Overlap(card, button)) << "a button at " << button.first.x << ", " << button.first.y;
        return seen;
    };
    for (const char* name : {"Maud", "Bram"}) {
        BesideFromEverySide(name, [&](float yaw, bool facing) {
            look(name);
            if (yaw == 0 && !facing)
                client->Picture(fmt::format("quests-new-level-beside-{}", name));
            client->Run([] { PopUP_Manager::Instance()->CloseFullLevelUpDescriptionDisplay(); });
        });
    }
    // A townsperson well to the player's right and ahead, whose name stands where the card rests, under the buttons
    // at the top: the card goes elsewhere, and the name stays to be seen.
    const Vec2 resting = client->Run([] {
        PopUP_Manager::Instance()->DisplayLevelUpPopUp(2);
        const auto [low, high] =
            Corners(*PopUP_Manager::Instance()->UI->LevelUp_Popup->GetObject().FindDescendant("Card"));
        PopUP_Manager::Instance()->CloseFullLevelUpDescriptionDisplay();
        return (low + high) / 2.0f;
    });
    Wait(0.5f);
    client->Run([&] {
        const Ref<Object> cook = NPCManager::Instance()->GetNPCMainByID("NPCCV6")->GetObject();
        HiddenByNothingButTheDisplay(cook);
        const Vec3 above = cook->Find("Caption")->LocalPosition();
        // A little left of the card's middle, clear of the minimap, which would hide the name itself.
        cook->SetPosition(Camera::Main()->ScreenToWorld({resting - Vec2(90, 0), 9}) - above);
    });
    EXPECT_TRUE(look("Bram")) << "the name at the right is hidden by something else";
    // Nor does it stand on him, under his name.
    const auto [card, body] = client->Run([] {
        Object& cook = NPCManager::Instance()->GetNPCMainByID("NPCCV6")->GetObject();
        const Camera& camera = *Camera::Main();
        const Vec3 side = camera.GetObject().Right() * 0.4f;
        const Vec2 feet(camera.WorldToScreen(cook.Position() - side)),
            head(camera.WorldToScreen(cook.Find("Caption")->Position() + side));
        return std::pair{Corners(*PopUP_Manager::Instance()->UI->LevelUp_Popup->GetObject().FindDescendant("Card")),
                         std::pair{glm::min(feet, head), glm::max(feet, head)}};
    });
    EXPECT_FALSE(Overlap(card, body)) << "the card on the one whose name it keeps off";
    client->Picture("quests-new-level-beside-a-name-at-the-right");
}

// A new level that comes during a talk, as a quest handed in brings it, is placed while the talk hides the display:
// once the talk ends and the display is back, the card lies on none of its buttons and panels, the minimap among them.
TEST_F(QuestInterface, ACardOfANewLevelShownInATalkKeepsOffTheDisplayOnceTheTalkEnds) {
    TalkFromEverySide("Maud", [&](float yaw, int width, int height) {
        client->Run([] { PopUP_Manager::Instance()->DisplayLevelUpPopUp(2); });
        Wait(0.3f);
        Ash().SayFarewell();
        Wait(0.3f);
        const auto [card, blocks] = client->Run([] {
            Object& popup = PopUP_Manager::Instance()->UI->LevelUp_Popup->GetObject();
            return std::pair{Corners(*popup.FindDescendant("Card")), ButtonsShown(&popup)};
        });
        ASSERT_FALSE(blocks.empty()) << "the display is back";
        for (const auto& block : blocks)
            EXPECT_FALSE(Overlap(card, block)) << "the card at " << At(card) << " on " << At(block);
        if (yaw == 0)
            client->Picture(fmt::format("quests-new-level-after-a-talk-{}x{}", width, height));
        client->Run([] { PopUP_Manager::Instance()->CloseFullLevelUpDescriptionDisplay(); });
    });
}

// A first new level opens its tutorial with it, a card over a backdrop in the middle of the picture: the level's card
// is read beside it, clear of it and drawn over the backdrop, in every frame that it shows.
TEST_F(QuestInterface, ANewLevelThatOpensItsTutorialIsReadBesideItsCard) {
    for (const auto& [width, height] : {std::pair{1280, 720}, {1024, 768}}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        client->app.Get<Screen>().SetSize(width, height);
        Wait(0.5f);
        // As the level comes from the server: its card, then the tutorial that it opens the first time.
        client->Run([&] {
            client->app.Get<Preferences>().SetInt("PTL", 0);
            PopUP_Manager::Instance()->DisplayLevelUpPopUp(2);
            QuestManager::Instance()->DisplayPopupByID("PTL");
        });
        ASSERT_TRUE(client->Sees("A New Level"));
        int frames = 0;
        for (; frames < 200 &&
               client->Run([] { return PopUP_Manager::Instance()->UI->LevelUp_Popup->GetObject().IsActive(); });
             ++frames) {
            const auto [card, window, over, whole] = client->Run([] {
                Object& shown = *PopUP_Manager::Instance()->UI->LevelUp_Popup->GetObject().FindDescendant("Card");
                Object& tutorial = *QuestManager::Instance()->UI()->popupTutorial;
                // Drawn later than the backdrop, from back to front.
                const std::vector<Interface::Visible> drawn = Service<Interface>().VisibleWidgets();
                const auto at = [&](const Object& object) {
                    return std::ranges::find_if(drawn,
                                                [&](const auto& widget) { return widget.object.Get() == &object; });
                };
                const auto card = Corners(shown);
                return std::tuple{
                    card, Corners(*tutorial.Find("Window")),
                    at(shown) > at(*tutorial.Find("popupTutorialScreenButton")) && at(shown) != drawn.end(),
                    glm::all(glm::greaterThanEqual(card.first, Vec2(0))) &&
                        glm::all(glm::lessThanEqual(card.second, Vec2(Service<Screen>().Size())))};
            });
            ASSERT_FALSE(Overlap(card, window)) << "frame " << frames << ": the card at " << card.first.x << ", "
                                                << card.first.y << " to " << card.second.x << ", " << card.second.y;
            ASSERT_TRUE(over) << "frame " << frames << ": under the backdrop";
            ASSERT_TRUE(whole) << "frame " << frames;
            if (frames == 20)
                client->Picture(fmt::format("quests-new-level-beside-its-tutorial-{}x{}", width, height));
            Step();
        }
        EXPECT_GT(frames, 20) << "the card shows for its time";
        client->Run([] {
            PopUP_Manager::Instance()->CloseFullLevelUpDescriptionDisplay();
            QuestManager::Instance()->DisplayPopupTutorial(false);
        });
        Wait(0.5f);
    }
}

// The choices of a talk cover neither the one spoken to, nor their name, nor the mark of a quest over their head, nor
// the player, in every frame that they show; and they stand beside the one spoken to, level with their name or lower,
// so that they read as that one's list, rather than over their head in the sky.
TEST_F(QuestInterface, TheChoicesOfATalkStandBesideTheOneSpokenToClearOfThemTheirNameTheirMarkAndThePlayer) {
    // Faced from a step off, and from a couple of strides off with them to one side or the other, as a player walking
    // up stops.
    const struct {
        float metres, aside;
    } stances[] = {{1.2f, 0}, {2.2f, 25}, {2.2f, -25}, {2.2f, -12}};
    for (const auto& [width, height] : {std::pair{1280, 720}, {1024, 768}})
        for (const char* name : {"Wren", "Maud", "Bram"})
            for (float yaw = 0; yaw < 360; yaw += 90)
                for (const auto& [metres, aside] : stances) {
                    SCOPED_TRACE(fmt::format("{}x{}, {} from {}, {} m, {} degrees aside", width, height, name, yaw,
                                             metres, aside));
                    client->app.Get<Screen>().SetSize(width, height);
                    // A quest on offer shows its mark before the talk, as in play: a name keeps room for it.
                    client->Run([&] {
                        for (const char* offering : {name, "Tilda"})
                            ShowAQuestsMark(*Service<World>().FindObject(offering));
                    });
                    StandFacingAside(
                        client->Run([&] { return Service<World>().FindObject(name)->Find("Body")->Position(); }),
                        metres, yaw, aside);
                    Ash().Choose("Talk");
                    ASSERT_TRUE(client->Sees("General"));
                    // Beside Bram, on Tilda's side, she is the nearer and the talk is hers: the choices keep clear of
                    // whoever is spoken to.
                    const std::string spoken = client->Run(
                        [] { return std::string(DialogueManager::Instance()->npcCurrent->GetObject().Name()); });
                    const Ref<QuestIcon> icon =
                        client->Run([&] { return ShowAQuestsMark(*Service<World>().FindObject(spoken)); });
                    for (int frame = 0; frame < 20; ++frame) {
                        const auto [choices, body, plate, mark, player] = client->Run([&] {
                            Object& character = *Service<World>().FindObject(spoken);
                            const Camera& camera = *Camera::Main();
                            const auto figure = [&](Vec3 feet, Vec3 head) {
                                return FigureOnScreen(camera, feet, head);
                            };
                            const Vec3 feet = client->Player()->GetObject().Position();
                            EXPECT_TRUE(icon->questIconNPC->IsActive());
                            return std::tuple{Corners(*DialogueManager::Instance()->UI()->choiceContent),
                                              figure(character.Position(), character.Find("Caption")->Position()),
                                              NameOnScreen(character), InWorldOnScreen(*icon->questIconTranform),
                                              figure(feet, feet + Vec3(0, 1.9f, 0))};
                        });
                        // The first fault of each talk, and only that, so that each side and screen counts once.
                        const std::string fault = Overlap(choices, body)     ? "on " + At(body)
                                                  : Overlap(choices, plate)  ? "on the name at " + At(plate)
                                                  : Overlap(choices, mark)   ? "on the mark at " + At(mark)
                                                  : Overlap(choices, player) ? "on the player at " + At(player)
                                                  : choices.first.y >= plate.second.y
                                                      ? "over the head, the name at " + At(plate)
                                                      : "";
                        if (!fault.empty()) {
                            ADD_FAILURE() << "frame " << frame << ": " << At(choices) << " " << fault;
                            client->Picture(
                                fmt::format("quests-choices-fault-{}-{}-{}-{}x{}", name, yaw, aside, width, height));
                            break;
                        }
                        Step();
                    }
                    if (yaw == 90)
                        client->Picture(fmt::format("quests-choices-beside-{}-{}-{}x{}", name, aside, width, height));
                    client->Run([&] { icon->questIconNPC->SetActive(false); });
                    Ash().SayFarewell();
                }
}

// As a talk opens, the view swings round to show the one spoken to beside the player; the choices that come up while
// it swings are placed for the view of the frame that shows them, and lie over neither of the two in any frame, on a
// wide screen and in a phone's shape, at a low frame rate and a high one. Pushed on by the two, they go along beside
// them, and leap no more than once, back to where they rest, so that a choice pressed meanwhile stays under the
// pointer.
TEST_F(QuestInterface, TheChoicesOfATalkCoverNeitherTheOneSpokenToNorThePlayerInAnyFrameOfTheViewsSwing) {
    // Walked up with the one to talk to off to the side, so that the view has far to swing.
    const struct {
        float metres, aside;
    } stances[] = {{2.2f, 25}, {2.2f, -25}, {1.8f, 0}, {1.8f, 15}, {1.8f, -15}, {1.2f, 60}, {1.2f, -60}};
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        for (const auto& [width, height] : {std::pair{1280, 720}, {2400, 1080}})
            for (const char* name : {"Maud", "Bram", "Gorm"})
                for (float yaw = 0; yaw < 360; yaw += 90)
                    for (const auto& [metres, aside] : stances) {
                        // The smith offers his talk only close by, at his anvil.
                        if (name == std::string_view("Gorm") && metres > 2)
                            continue;
                        SCOPED_TRACE(fmt::format("{} frames a second, {}x{}, {} from {}, {} m, {} degrees aside", rate,
                                                 width, height, name, yaw, metres, aside));
                        client->app.Get<Screen>().SetSize(width, height);
                        StandFacingAside(
                            client->Run([&] { return Service<World>().FindObject(name)->Find("Body")->Position(); }),
                            metres, yaw, aside);
                        TapWhenReady(*client, "Talk");
                        int shown = 0, leaps = 0;
                        std::optional<Vec2> before;
                        for (int frame = 0; frame < 2 * rate; ++frame) {
                            Step();
                            const auto seen = client->Run([&]() -> std::optional<std::array<std::pair<Vec2, Vec2>, 3>> {
                                const DialogueManager& talk = *DialogueManager::Instance();
                                const Ref<Object> content = talk.UI()->choiceContent;
                                if (!talk.IsOpen() || !content->IsActive() || content->Children().empty())
                                    return std::nullopt;
                                const Camera& camera = *Camera::Main();
                                const auto figure = [&](Vec3 feet, Vec3 head) {
                                    return FigureOnScreen(camera, feet, head);
                                };
                                const Object& spoken = talk.npcCurrent->GetObject();
                                const Vec3 feet = client->Player()->GetObject().Position();
                                return std::array{Corners(*content),
                                                  figure(spoken.Position(), spoken.Find("Caption")->Position()),
                                                  figure(feet, feet + Vec3(0, 1.9f, 0))};
                            });
                            if (!seen)
                                continue;
                            ++shown;
                            const auto& [choices, speaker, player] = *seen;
                            leaps += before && Length(choices.first - *before) > 0.08f * static_cast<float>(height);
                            before = choices.first;
                            const std::string fault = Overlap(choices, speaker)
                                                          ? "on the one spoken to at " + At(speaker)
                                                      : Overlap(choices, player) ? "on the player at " + At(player)
                                                                                 : "";
                            if (!fault.empty()) {
                                ADD_FAILURE() << "frame " << frame << ": " << At(choices) << " " << fault;
                                client->Picture(fmt::format("quests-choices-swing-fault-{}-{}-{}-{}x{}", name, yaw,
                                                            aside, width, height));
                                break;
                            }
                        }
                        EXPECT_GT(shown, 0) << "the choices never came up";
                        EXPECT_LE(leaps, 1) << "the choices leapt to and fro";
                        if (yaw == 90 && aside == 25 && rate == 15)
                            client->Picture(
                                fmt::format("quests-choices-after-the-swing-{}-{}x{}", name, width, height));
                        Ash().SayFarewell();
                    }
    }
}

// From one line of a talk to the next the choices keep their side: a list that stood aside from its rest, beside the
// one spoken to, comes back there after a topic is read, rather than leap across them to the rest, which a list of
// fewer choices may clear. Kept there or moved, the list stands whole on the screen: one that comes back with more
// rows than it left with, as Elder Maud's topics after her quests, grows no row off its top.
TEST_F(QuestInterface, TheChoicesOfATalkKeepTheirSideFromOneLineToTheNext) {
    const struct {
        float metres, aside;
    } stances[] = {{1.2f, 0}, {2.2f, 25}, {2.2f, -25}};
    int aside = 0;
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        for (const char* name : {"Bram", "Maud"})
            for (float yaw = 0; yaw < 360; yaw += 90)
                for (const auto& stance : stances) {
                    SCOPED_TRACE(fmt::format("{} frames a second, {} from {}, {} m, {} degrees aside", rate, name, yaw,
                                             stance.metres, stance.aside));
                    StandFacingAside(
                        client->Run([&] { return Service<World>().FindObject(name)->Find("Body")->Position(); }),
                        stance.metres, yaw, stance.aside);
                    Ash().Choose("Talk");
                    ASSERT_TRUE(client->Sees("General"));
                    const auto where = [&] {
                        const auto [moved, middle, low, high, screen] = client->Run([] {
                            const Object& list = DialogueManager::Instance()->UI()->choiceScroll->GetObject();
                            const auto [low, high] = Corners(*DialogueManager::Instance()->UI()->choiceContent);
                            return std::tuple(list.LocalPosition() != Vec3(0), (low.x + high.x) / 2, low, high,
                                              Vec2(Service<Screen>().Size()));
                        });
                        EXPECT_TRUE(glm::all(glm::greaterThanEqual(low, Vec2(0))) &&
                                    glm::all(glm::lessThanEqual(high, screen)))
                            << "the list from " << At({low, high}) << " runs off the screen";
                        return std::pair(moved, middle);
                    };
                    Ash().Choose("General");
                    Wait(1);
                    const auto [moved, middle] = where();
                    const bool pictured = yaw == 180 && stance.aside < 0 && rate == 15;
                    if (pictured)
                        client->Picture(fmt::format("quests-choices-side-{}-first", name));
                    // The first topic that they will speak of yet.
                    std::string topic;
                    for (const std::string& title : client->Run([] {
                             std::vector<std::string> titles;
                             for (const auto& each : DialogueManager::Instance()->npcCurrent->npcData->nomalDialogue)
                                 titles.emplace_back(each.title);
                             return titles;
                         }))
                        if (topic.empty() && client->Sees(title))
                            topic = title;
                    ASSERT_FALSE(topic.empty());
                    Ash().Choose(topic);
                    ASSERT_TRUE(client->Sees("General") || client->Sees("Back"));
                    Wait(1);
                    if (pictured)
                        client->Picture(fmt::format("quests-choices-side-{}-again", name));
                    const float half = client->Run([] { return Vec2(Service<Screen>().Size()).x / 2; });
                    if (const auto [_, after] = where(); moved) {
                        ++aside;
                        EXPECT_EQ(after < half, middle < half)
                            << "the list stood at " << middle << " px, now " << after;
                    }
                    Ash().SayFarewell();
                }
    }
    EXPECT_GT(aside, 0) << "no list stood aside from its rest";
}

// A talk's choices read from their first row down. A list that stood aside from its rest, beside the one spoken to,
// and comes back after a choice is taken with fewer rows, begins again at its first row: Elder Maud's "General", the
// one choice left once her quest is accepted, stands where "Accept Quest" stood, not a row lower with the first row
// empty over it.
TEST_F(QuestInterface, ChoicesThatComeBackFewerToAListAsideBeginAtItsFirstRow) {
    Book().ReturnQuestServer("MQT");
    Book().completedQuest.push_back("MQT");
    OnServer(*client)->RPC->TargetLoadQuestComplete(Conn(), Book().completedQuest);
    const struct {
        float metres, aside;
    } stances[] = {{1.2f, 0}, {1.8f, 15}, {1.8f, -15}, {2.2f, 25}, {2.2f, -25}};
    struct Rows {
        bool aside = false;
        std::string first;
        /// The top and bottom of the first row, and the top of her name.
        float top = 0, bottom = 0, name = 0;
    };
    const auto rows = [&] {
        return client->Run([] {
            const UI_Dialogue_PopUp& ui = *DialogueManager::Instance()->UI();
            Rows seen{.aside = ui.choiceScroll->GetObject().LocalPosition() != Vec3(0),
                      .name = NameOnScreen(*Service<World>().FindObject("Maud")).second.y};
            for (const Ref<Object>& row : ui.choiceContent->Children())
                if (row->IsActive() && seen.first.empty()) {
                    seen.first = row->GetComponentInChildren<Label>()->text;
                    std::tie(seen.bottom, seen.top) = std::pair(Corners(*row).first.y, Corners(*row).second.y);
                }
            return seen;
        });
    };
    int kept = 0;
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        for (float yaw = 0; yaw < 360; yaw += 90)
            for (const auto& stance : stances) {
                const std::string where = fmt::format("{} frames a second, from {}, {} m, {} degrees aside", rate, yaw,
                                                      stance.metres, stance.aside);
                StandFacingAside(
                    client->Run([] { return Service<World>().FindObject("Maud")->Find("Body")->Position(); }),
                    stance.metres, yaw, stance.aside);
                Ash().Choose("Talk");
                Ash().Choose("Trouble in the Meadow");
                ASSERT_TRUE(client->Sees("Back")) << where;
                Wait(0.5f);
                const Rows offer = rows();
                ASSERT_EQ(offer.first, "Accept Quest") << where;
                client->Tap("Accept Quest");
                ASSERT_TRUE(client->WaitUntil([&] { return client->Sees("General"); }, 3)) << where;
                Wait(0.5f);
                const Rows left = rows();
                EXPECT_EQ(left.first, "General") << where;
                // A list of one row where the first stood high beside her would stand over her name; it comes down
                // to be level with it, as every list beside the one spoken to does.
                const bool levelWithHerName = offer.top - (left.top - left.bottom) + 12 <= left.name;
                if (offer.aside && left.aside && levelWithHerName) {
                    ++kept;
                    EXPECT_NEAR(left.top, offer.top, 1) << where << ": the first row stood " << offer.top << " px up";
                }
                if (yaw == 0 && stance.aside == 0)
                    client->Picture(fmt::format("quests-choices-after-an-accepted-quest-{}", rate));
                Ash().SayFarewell();
                Book().ReturnQuestServer("MQ1");
                OnServer(*client)->RPC->TargetLoadQuestComplete(Conn(), Book().completedQuest);
                Wait(0.5f);
            }
    }
    EXPECT_GT(kept, 8) << "lists that stood aside from their rest";
}

// In a talk the view frames the one spoken to close by: Elder Maud's name and the "!" of the quest she offers are
// drawn whole on the screen, the mark just over the name and no taller than a twelfth of the screen, the name just
// over her head, or neither, in every frame from the press of Talk on.
TEST_F(QuestInterface, InATalkTheNameAndQuestMarkOfTheOneSpokenToAreDrawnWholeAndTheMarkSmallOrNotAtAll) {
    const struct {
        float metres, aside;
    } stances[] = {{3, 0}, {2.6f, -20}, {2.2f, 25}, {2.2f, -12}, {1.8f, 0}, {1.8f, -15}, {1.2f, 60}, {1.2f, -60}};
    const Ref<Object> maud = client->Run([] { return Service<World>().FindObject("Maud"); });
    const Ref<QuestIcon> icon = client->Run([] { return NPCManager::Instance()->GetNPCMainByID("NPCCV4")->questIcon; });
    const auto offerAQuest = [&] { client->Run([&] { ShowAQuestsMark(*maud); }); };
    std::vector<std::string> faults;
    int talks = 0, bothShown = 0;
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        for (const auto& [width, height] : {std::pair{1280, 720}, {1024, 768}})
            for (float yaw = 0; yaw < 360; yaw += 90)
                for (const auto& [metres, aside] : stances) {
                    const std::string where = fmt::format("{} frames a second, {}x{}, from {}, {} m, {} degrees aside",
                                                          rate, width, height, yaw, metres, aside);
                    client->app.Get<Screen>().SetSize(width, height);
                    offerAQuest();
                    StandFacingAside(client->Run([&] { return maud->Find("Body")->Position(); }), metres, yaw, aside);
                    TapWhenReady(*client, "Talk");
                    ++talks;
                    bool faulty = false, talked = false;
                    for (int frame = 0; frame < 2 * rate && !faulty; ++frame) {
                        Step();
                        const auto fault = client->Run([&]() -> std::optional<std::string> {
                            if (!DialogueManager::Instance()->IsOpen())
                                return std::nullopt;
                            talked = true;
                            Object& caption = *maud->Find("Caption");
                            Object& mark = *icon->questIconTranform;
                            const bool name = WidgetTree::AppearanceOf(caption).alpha > 0;
                            const bool quest =
                                icon->questIconNPC->IsActive() && WidgetTree::AppearanceOf(mark).alpha > 0;
                            if (name != quest)
                                return name ? "her name shows without its mark" : "the mark shows without her name";
                            if (!name)
                                return std::string();
                            const Vec2 screen(Service<Screen>().Size());
                            const auto [nameLow, nameHigh] = InWorldOnScreen(caption);
                            const auto [markLow, markHigh] = DrawnOnScreen(mark);
                            for (const auto& [what, low, high] :
                                 {std::tuple{"her name", nameLow, nameHigh}, std::tuple{"the mark", markLow, markHigh}})
                                if (glm::any(glm::lessThan(low, Vec2(0))) || glm::any(glm::greaterThan(high, screen)))
                                    return fmt::format("{} from {:.0f}, {:.0f} to {:.0f}, {:.0f} is cut by the edge",
                                                       what, low.x, low.y, high.x, high.y);
                            if (!MarkReadsWithTheName(markLow, markHigh, nameLow, nameHigh))
                                return fmt::format("the mark at {:.0f}, {:.0f} is not over her name at {:.0f}, {:.0f}",
                                                   markLow.x, markLow.y, nameLow.x, nameHigh.y);
                            // Once the view has framed the two, just over it, as in play, not apart from it at
                            // its height in the world.
                            if (frame >= rate && markLow.y - nameHigh.y > screen.y / 18)
                                return fmt::format("the mark stands {:.0f} px over her name", markLow.y - nameHigh.y);
                            // Framed close, it is still a mark over a name, not a glyph taller than the face.
                            if (markHigh.y - markLow.y > screen.y / 12)
                                return fmt::format("the mark is {:.0f} px tall", markHigh.y - markLow.y);
                            // And her name reads as hers, just over her hood, not a hand above it.
                            float crown = std::numeric_limits<float>::lowest();
                            for (const Vec2& point : HeadDrawnOnScreen(*maud))
                                crown = std::max(crown, point.y);
                            if (frame >= rate && nameLow.y - crown > screen.y / 24)
                                return fmt::format("her name stands {:.0f} px over her head", nameLow.y - crown);
                            ++bothShown;
                            return std::string();
                        });
                        if (fault && !fault->empty()) {
                            faults.push_back(fmt::format("{}, frame {}: {}", where, frame, *fault));
                            client->Picture(
                                fmt::format("quests-talk-mark-fault-{}-{}-{}-{}x{}", rate, yaw, aside, width, height));
                            faulty = true;
                        }
                    }
                    EXPECT_TRUE(talked) << where << ": the talk never opened";
                    if (rate == 15 && width == 1280 && ((yaw == 90 && metres < 1.5f) || (yaw == 180 && aside == 25)))
                        client->Picture(fmt::format("quests-talk-mark-{}-{}x{}", aside, width, height));
                    Ash().SayFarewell();
                }
    }
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " of " << talks << " talks";
    // Whole or not at all is no answer if it is never drawn.
    EXPECT_GT(bothShown, talks) << "her name and mark showed in " << bothShown << " frames";
}

// The buttons for what is near cover neither the townsperson who offers them, nor their name, nor the player, from
// whichever side the player comes up to them and whichever way they face; the open menu hides them all rather than
// leave some showing below it, and they come back as it closes.
TEST_F(QuestInterface, TheButtonsForWhatIsNearCoverNeitherItNorItsNameNorThePlayerAndTheMenuHidesThem) {
    const struct {
        const char* name;
        std::vector<const char*> offers;
    } characters[] = {{"Gorm", {"Blacksmith", "Shop", "Talk"}}, {"Maud", {"Talk"}}, {"Bram", {"Merchant", "Talk"}}};
    for (const auto& [name, offers] : characters) {
        const Vec3 body = client->Run([&] { return Service<World>().FindObject(name)->Find("Body")->Position(); });
        BesideFromEverySide(name, [&](float, bool) {
            Wait(1);
            for (const char* offer : offers)
                ASSERT_TRUE(client->CanTap(offer)) << offer;
            const Vec3 feet = client->Position();
            const auto [buttons, character, player, plate] = client->Run([&] {
                std::vector<std::pair<Vec2, Vec2>> shown;
                for (const Ref<Object>& button : HudView().interactedContents->Children())
                    if (button->IsActive())
                        shown.push_back(Corners(*button));
                // A figure as drawn: from the feet to over the head, a shoulder's width to each side.
                const Camera& camera = *Camera::Main();
                const auto figure = [&](Vec3 at) {
                    const Vec3 side = camera.GetObject().Right() * 0.4f;
                    const Vec2 low(camera.WorldToScreen(at - side)),
                        high(camera.WorldToScreen(at + Vec3(0, 1.9f, 0) + side));
                    return std::pair{glm::min(low, high), glm::max(low, high)};
                };
                // Touching counts: the name keeps a few pixels off.
                auto [low, high] = NameOnScreen(*Service<World>().FindObject(name));
                return std::tuple{shown, figure(body), figure(feet), std::pair{low - Vec2(6), high + Vec2(6)}};
            });
            // Another's may show beside them.
            ASSERT_GE(buttons.size(), offers.size());
            for (const auto& button : buttons) {
                EXPECT_FALSE(Overlap(button, character)) << "over the one who offers them";
                EXPECT_FALSE(Overlap(button, plate)) << "touching their name";
                EXPECT_FALSE(Overlap(button, player)) << "over the player";
            }
        });
        client->Picture(fmt::format("buttons-beside-{}", name));
        // A notice of something obtained, which comes to the same edge, stands beside them, and under the banner of
        // the area that the player walks into meanwhile.
        client->Run([] {
            HUD_Managers::Instance()->DisplayObtainedCoinPanel(7);
            Map_Manager::Instance()->GenAreaName("Tavrel Town");
        });
        Wait(1);
        client->Run([] {
            const UI_GameHUD_Popup& hud = HudView();
            const auto notice = Corners(*hud.obtainedContents->Children().front());
            for (const Ref<Object>& button : hud.interactedContents->Children())
                if (button->IsActive())
                    EXPECT_FALSE(Overlap(notice, Corners(*button))) << "a notice of something obtained";
            const Ref<CanvasGroup> banner = UI_Manager::Instance()->PopUp_PopUp->Attention_Content;
            ASSERT_TRUE(banner->GetObject().IsActive());
            EXPECT_FALSE(Overlap(notice, Corners(banner->GetObject()))) << "the area's banner over the notice";
        });
        client->Tap("#TRH_menuButton");
        Wait(0.5f);
        for (const char* offer : offers)
            EXPECT_FALSE(client->CanTap(offer)) << offer << " shows with the menu open";
        client->Picture(fmt::format("menu-over-the-buttons-of-{}", name));
        client->Tap("#TRH_menuButton");
        Wait(0.5f);
        for (const char* offer : offers)
            EXPECT_TRUE(client->CanTap(offer)) << offer << " once the menu has closed";
    }
}

// Wren beside the player and a little behind, with the view looking up, stands with her face at the height of the
// buttons by the edge, and so does Bram by his fire close at the player's right; wherever the player stands within
// reach of them, the buttons stay there, at the right, where a player looks for it, clear of the player and of the face
// and chest of the one beside them.
TEST_F(QuestInterface, TheButtonsForWhatIsNearStayAtTheEdgeClearOfThePlayerBesideOneWhoOffersThem) {
    const auto figure = [](Vec3 feet) {
        // Out of the picture, a figure takes no place on the screen.
        const auto box =
            ClearPlace::Figure(feet, feet + Vec3(0, 1.9f, 0)).value_or(ClearPlace::Box{Vec2(-1), Vec2(-1)});
        return std::pair{box.min, box.max};
    };
    const struct {
        const char* name;
        std::vector<float> metres, yaws, asides;
    } beside[] = {
        {"Wren",
         {2.0f, 2.4f},
         {0.0f, 135.0f, 270.0f},
         {-120.0f, -105.0f, -90.0f, -75.0f, -60.0f, 0.0f, 60.0f, 75.0f, 90.0f, 105.0f, 120.0f}},
        {"Bram", {1.2f, 1.6f}, {0.0f, 90.0f, 180.0f, 270.0f}, {45.0f, 60.0f, 75.0f, 90.0f, 105.0f}},
    };
    std::vector<std::string> faults;
    int spots = 0;
    for (const auto& [name, distances, yaws, asides] : beside) {
        const Ref<Object> offerer = client->Run([&] { return Service<World>().FindObject(name); });
        const Vec3 body = client->Run([&] { return offerer->Find("Body")->Position(); });
        for (const float rate : {15.0f, 60.0f}) {
            RunClientsAt(rate);
            for (const float metres : distances)
                for (const float yaw : yaws)
                    for (const float aside : asides)
                        for (const float tilt : {0.2f, 0.5f}) {
                            if (!StandTiltedAside(body, metres, yaw, aside, tilt))
                                continue;
                            // As long as a player stands before reaching for a button.
                            Wait(0.5f);
                            const std::string where =
                                fmt::format("{}, {} frames a second, {} m off, heading {}, {} degrees aside, tilted {}",
                                            name, rate, metres, yaw, aside, tilt);
                            SCOPED_TRACE(where);
                            const auto [buttons, player, face, drawn] = client->Run([&] {
                                std::vector<std::pair<Vec2, Vec2>> shown;
                                for (const Ref<Object>& button : HudView().interactedContents->Children())
                                    if (button->IsActive())
                                        shown.push_back(Corners(*button));
                                return std::tuple{shown, figure(client->Position()),
                                                  FaceAndChestOnScreen(*Camera::Main(), body),
                                                  !NamesOneSeenPast(*Camera::Main(), *offerer->Find("Caption"))};
                            });
                            // Looked past, between the view and the player, they are not drawn, nor is their name.
                            if (rate == 15 && metres == 2.0f && yaw == 0 && aside == 120 && tilt == 0.2f)
                                client->Picture("buttons-by-wren-looked-past");
                            if (!drawn)
                                continue;
                            ++spots;
                            for (const auto& button : buttons) {
                                EXPECT_FALSE(Overlap(button, player)) << At(button) << " over the player";
                                if (Overlap(button, face))
                                    faults.push_back(
                                        fmt::format("{}: {} over the face at {}", where, At(button), At(face)));
                            }
                            EXPECT_EQ(client->Run([] { return HudView().interactpanel->GetObject().LocalPosition(); }),
                                      Vec3(0))
                                << "the buttons off the edge";
                            if (rate == 15 && tilt == 0.2f &&
                                ((metres == 2.0f && yaw == 0 && aside == 105) || (metres == 1.6f && aside == 90)))
                                client->Picture(fmt::format("buttons-at-the-edge-by-{}-beside-{}", name, yaw));
                        }
        }
    }
    EXPECT_GT(spots, 100) << "the two offer their talk in most places";
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " buttons over a face in " << spots << " places";
}

// Where Bram's face would come under the buttons beside the player, the view slides clear of it once, without turning,
// so the keys carry the player as before and the picture does not go to and fro under the pointer.
TEST_F(QuestInterface, TheViewSlidesOnceWithoutTurningToKeepAFaceClearOfTheButtons) {
    const Vec3 body = client->Run([] { return Service<World>().FindObject("Bram")->Find("Body")->Position(); });
    for (const float rate : {15.0f, 60.0f}) {
        SCOPED_TRACE(fmt::format("{} frames a second", rate));
        RunClientsAt(rate);
        // On the middle orbit his face stands clear of them; looking up, it comes under them.
        client->Run([&] { client->Player()->PlayerCamera->currentCamera->yAxis.value = 0.55f; });
        StandFacingAside(body, 1.6f, 90, 90);
        client->Run([&] { client->Player()->PlayerCamera->currentCamera->yAxis.value = 0.2f; });
        const auto look = [&] {
            return client->Run([] {
                const Object& eye = Camera::Main()->GetObject();
                // The heading alone: the tilt settles meanwhile.
                return std::pair{Normalized(Flattened(eye.Forward())), glm::dot(eye.Position(), eye.Right())};
            });
        };
        const auto [forward, start] = look();
        float last = start, reversed = 0;
        for (int frame = 0; frame < 2 * rate; ++frame) {
            Step();
            const auto [now, along] = look();
            EXPECT_GT(glm::dot(now, forward), std::cos(0.5f * DegreesToRadians)) << "turned in frame " << frame;
            reversed = std::max(reversed, last - along);
            last = along;
        }
        ASSERT_TRUE(client->CanTap("Talk"));
        EXPECT_GT(last - start, 0.2f) << "slid no further along its right";
        EXPECT_LT(reversed, 0.01f) << "slid back on the way";
    }
}

// After a talk with Wren beside the player the buttons come back as the view returns to the heading the player had
// chosen, where they stood, and stay there while the player reaches for them, whoever comes under them. The glade's
// young boars roam it; they are led off to the meadow, out of sight, for the length of the test.
TEST_F(QuestInterface, TheButtonsForWhatIsNearStayPutAfterATalk) {
    const Ref<Object> wren = client->Run([] { return Service<World>().FindObject("Wren"); });
    const Vec3 body = client->Run([&] { return wren->Find("Body")->Position(); });
    int led = 0;
    for (const Ref<Monster_Base>& monster : Service<World>().FindComponents<Monster_Base>())
        if (monster->base_data->ID == "MS001" && Distance(Flattened(monster->Position()), Flattened(body)) < 60) {
            monster->Monster()->BehaviorTree->SetEnabled(false);
            monster->Agent().maxSpeed = 0;
            monster->Agent().Teleport(Vec3(695, 29.1f, 660) + Vec3(3.0f * float(led++), 0, 0));
        }
    ASSERT_GT(led, 0) << "the glade's young boars";
    Wait(1);
    std::vector<std::string> faults;
    int talks = 0;
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        for (const float metres : {2.0f, 2.4f})
            for (const float yaw : {0.0f, 135.0f, 270.0f})
                for (const float aside : {-105.0f, -90.0f, -60.0f, 60.0f, 90.0f, 105.0f})
                    for (const float tilt : {0.2f, 0.5f}) {
                        if (!StandTiltedAside(body, metres, yaw, aside, tilt))
                            continue;
                        ++talks;
                        const std::string at =
                            fmt::format("{} frames a second, {} m off, heading {}, {} degrees aside, tilted {}", rate,
                                        metres, yaw, aside, tilt);
                        const bool pictured = rate == 15 && metres == 2.0f && yaw == 0 && aside == 105 && tilt == 0.2f;
                        client->Tap("Talk");
                        Wait(1);
                        Ash().ReadOn();
                        client->Tap("#closeDialogueButton");
                        // From the frame that the buttons are back, for as long as a hand takes to reach them.
                        std::optional<Vec3> last;
                        std::vector<float> moves;
                        for (int frame = 0; frame < 3 * rate; ++frame) {
                            Step();
                            const Vec3 standing =
                                client->Run([] { return HudView().interactpanel->GetObject().LocalPosition(); });
                            if (pictured && frame == 1)
                                client->Picture("buttons-after-a-talk-beside-wren-at-once");
                            if (last && standing != *last)
                                moves.push_back(float(frame) / rate);
                            last = standing;
                        }
                        if (!moves.empty())
                            faults.push_back(fmt::format("{}: moved {} times, first {:.2f} s after the close", at,
                                                         moves.size(), moves.front()));
                        if (pictured)
                            client->Picture("buttons-after-a-talk-beside-wren-later");
                    }
    }
    EXPECT_GT(talks, 20) << "Talk offered in most places";
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " of " << talks << " talks";
}

}  // namespace

// Close by, from every side and whichever way the view looks past her, the name of the one whom the marker points at
// shows wherever its place is whole on the screen and no panel of the display lies over it: neither the marker on it
// nor nearness to the eye hides it.
TEST_F(QuestInterface, ANameCloseByShowsWhereverTheDisplayLeavesItsPlaceOpen) {
    Wait(5);
    const Ref<Object> wren = PointAtWren(Marker());
    const Vec3 body = client->Run([&] { return wren->Position(); });
    int tried = 0;
    for (const float metres : {2.0f, 2.5f, 3.0f})
        for (float yaw = 0; yaw < 360; yaw += 45)
            for (const float aside : {-30.0f, -15.0f, 15.0f, 30.0f}) {
                SCOPED_TRACE(fmt::format("{} m, facing {}, she {} degrees aside", metres, yaw, aside));
                StandFacingAside(body, metres, yaw, aside);
                const auto [open, shown, place] = client->Run([&] { return NameOpenAndShown(*wren); });
                if (!open)
                    continue;
                ++tried;
                EXPECT_TRUE(shown) << "hidden at " << place.x << ", " << place.y;
            }
    EXPECT_GT(tried, 60) << "most places leave the name open";
    client->Picture("quests-a-name-close-by");
}

// The banner of an area that the player walks into stands over the top middle of the picture, above where the names
// of those a few strides ahead stand: coming up the street to the guard at the town gate, from 3 to 5 m off and
// facing him or turned a little past him, his name shows while the banner is up, wherever no other panel of the
// display lies over it.
TEST_F(QuestInterface, AnAreasBannerLeavesTheNameOfSomeoneAFewStridesAheadShown) {
    client->app.Get<Screen>().SetSize(1280, 720);
    Wait(5);
    const Ref<Object> osric = client->Run([] { return Service<World>().FindObject("Osric"); });
    client->Run([&] { HiddenByNothingButTheDisplay(osric); });
    const Vec3 body = client->Run([&] { return osric->Find("Body")->Position(); });
    int tried = 0;
    for (const float metres : {3.0f, 4.0f, 5.0f})
        for (const float yaw : {20.0f, 35.0f, 50.0f})
            for (const float aside : {-20.0f, 0.0f, 20.0f}) {
                SCOPED_TRACE(fmt::format("{} m, facing {}, he {} degrees aside", metres, yaw, aside));
                StandFacingAside(body, metres, yaw, aside);
                client->Run([] { Map_Manager::Instance()->GenAreaName("Tavrel Town"); });
                Wait(1.5f);
                const auto [open, shown, underTheBanner] = client->Run([&] {
                    Object& banner = UI_Manager::Instance()->PopUp_PopUp->Attention_Content->GetObject();
                    EXPECT_TRUE(banner.IsActive());
                    const auto [open, shown, place] = NameOpenAndShown(*osric);
                    return std::tuple{open, shown, Overlap(NameOnScreen(*osric), Corners(banner))};
                });
                EXPECT_FALSE(underTheBanner);
                if (metres == 5 && yaw == 35 && aside == 0)
                    client->Picture("quests-a-name-under-the-areas-banner");
                if (open) {
                    ++tried;
                    EXPECT_TRUE(shown);
                }
                // Until the banner has gone, so that the next entry shows it afresh.
                Wait(3);
            }
    EXPECT_GT(tried, 20);
}

// The smith's name shows over him at his anvil, a step off and a few steps off, from whichever side the player comes
// up and with the mark of a quest on offer over him or not, wherever its place is whole on the screen and no panel of
// the display lies over it: where the view looks through the smithy or a stall behind the player, what it leaves out
// of the picture hides no name.
TEST_F(QuestInterface, TheSmithsNameShowsCloseByAtHisAnvil) {
    client->app.Get<Screen>().SetSize(1280, 720);
    Wait(5);
    const Ref<Object> gorm = client->Run([] { return Service<World>().FindObject("Gorm"); });
    const Vec3 body = client->Run([&] { return gorm->Find("Body")->Position(); });
    int tried = 0;
    for (const bool marked : {false, true}) {
        client->Run([&] {
            const Ref<QuestIcon> icon = NPCManager::Instance()->GetNPCMainByID("NPCBlacksmith")->questIcon;
            icon->npcTransform = gorm;
            icon->questIconNPCImage->picture = QuestManager::Instance()->GetQuestUI(StoryType::mainQuest)->minimap;
            icon->questIconNPC->SetActive(marked);
        });
        for (const float metres : {1.0f, 2.0f, 3.0f, 4.0f})
            for (float yaw = 0; yaw < 360; yaw += 15)
                for (const float aside : {-15.0f, 15.0f}) {
                    SCOPED_TRACE(fmt::format("{}{} m, facing {}, he {} degrees aside", marked ? "marked, " : "", metres,
                                             yaw, aside));
                    StandFacingAside(body, metres, yaw, aside);
                    const auto [open, shown, place, past, room] = client->Run([&] {
                        const auto [named, drawn, middle] = NameOpenAndShown(*gorm);
                        const Camera& camera = *Camera::Main();
                        const bool seenPast = camera.seenPast == gorm ||
                                              std::ranges::find(camera.alsoSeenPast, gorm) != camera.alsoSeenPast.end();
                        Object& mark =
                            *NPCManager::Instance()->GetNPCMainByID("NPCBlacksmith")->questIcon->questIconTranform;
                        return std::tuple{named, drawn, middle, seenPast,
                                          RoomForTheName(*gorm, marked ? &mark : nullptr)};
                    });
                    if (!open || past)
                        continue;
                    ++tried;
                    // Open, the name may still have its quest's mark under a panel; where the two have no room over
                    // his head, they go rather than lie across it.
                    EXPECT_TRUE(shown || !room) << "hidden at " << place.x << ", " << place.y;
                }
    }
    EXPECT_GT(tried, 32) << "most places leave the name open";
    client->Picture("quests-the-smiths-name-close-by");
}

// Gorm with a quest on offer, close by where his name rests just under a button or a panel of the display or at an end
// of it: the "!" over him goes with his name where it slides, or is not drawn at all, and is never cut, nor drawn
// while his name is not.
TEST_F(QuestInterface, TheSmithsQuestMarkGoesWithHisNameAndIsNeverCutByTheDisplay) {
    const Ref<Object> gorm = client->Run([] { return Service<World>().FindObject("Gorm"); });
    const Ref<QuestIcon> icon =
        client->Run([] { return NPCManager::Instance()->GetNPCMainByID("NPCBlacksmith")->questIcon; });
    client->Run([&] {
        ShowAQuestsMark(*gorm);
        HiddenByNothingButTheDisplay(gorm);
    });
    const Vec3 above = client->Run([&] { return gorm->Find("Caption")->LocalPosition(); });
    // In the town, a few strides from his anvil.
    StandFacingAside(client->Run([&] { return gorm->Find("Body")->Position(); }), 6, 0, 0);
    int shown = 0;
    for (const auto& [width, height] : {std::pair{1280, 720}, {2400, 1080}}) {
        client->app.Get<Screen>().SetSize(width, height);
        Wait(5);
        const auto covers = client->Run([] {
            WidgetLooks looks;
            return CoversWorldLabels::ShownCovers(looks);
        });
        ASSERT_GT(covers.size(), 10);
        // The minimap, the highest and farthest right of them.
        const CoversWorldLabels::Shown& minimap =
            *std::ranges::max_element(covers, {}, [](const auto& cover) { return cover.max.x + cover.max.y; });
        for (const CoversWorldLabels::Shown& cover : covers) {
            const Vec2 middle = (cover.min + cover.max) / 2.0f;
            for (const auto& [where, pixel] : {std::pair{"under", Vec2(middle.x, cover.min.y - 15)},
                                               {"at-its-left", Vec2(cover.min.x, middle.y)},
                                               {"at-its-lower-left", Vec2(cover.min.x + 20, cover.min.y + 10)}}) {
                SCOPED_TRACE(fmt::format("{}x{}: his name at {}, {} by the cover from {}, {} to {}, {}", width, height,
                                         pixel.x, pixel.y, cover.min.x, cover.min.y, cover.max.x, cover.max.y));
                for (int frame = 0; frame < 2; ++frame) {
                    client->Run([&] { gorm->SetPosition(Camera::Main()->ScreenToWorld({pixel, 8}) - above); });
                    Step();
                }
                bool besideTheName = false;
                const auto faults = client->Run([&] {
                    std::vector<std::string> found;
                    Object& mark = *icon->questIconTranform;
                    if (WidgetTree::AppearanceOf(mark).alpha <= 0)
                        return found;
                    ++shown;
                    // Where it is drawn: it turns to face the view only about the upright.
                    WidgetTree tree;
                    tree.Add(mark, nullptr, Camera::Main().Get());
                    if (tree.Entries().empty())
                        return std::vector<std::string>{"the mark has no widget"};
                    const Appearance& look = tree.Entries().front().appearance;
                    Vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
                    for (const Vec2& corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(-1, 1), Vec2(1, 1)}) {
                        const Vec2 at(
                            Camera::Main()->WorldToScreen(Vec3(look.frame * Vec4(corner * look.size / 2.0f, 0, 1))));
                        low = glm::min(low, at);
                        high = glm::max(high, at);
                    }
                    // The buttons of what is on offer come and go as he moves by the player.
                    WidgetLooks looks;
                    for (const CoversWorldLabels::Shown& over : CoversWorldLabels::ShownCovers(looks))
                        if (over.Meets(low, high))
                            found.push_back(fmt::format("the mark at {}, {} to {}, {} is cut by the cover at {}, {}",
                                                        low.x, low.y, high.x, high.y, over.min.x, over.min.y));
                    Object& caption = *gorm->Find("Caption");
                    if (WidgetTree::AppearanceOf(caption).alpha <= 0) {
                        found.push_back(fmt::format("the mark at {}, {} to {}, {} shows without his name", low.x, low.y,
                                                    high.x, high.y));
                    } else {
                        const auto [nameLow, nameHigh] = InWorldOnScreen(caption);
                        besideTheName = (low.y + high.y) / 2 < nameHigh.y;
                        if (!MarkReadsWithTheName(low, high, nameLow, nameHigh))
                            found.push_back(fmt::format("the mark at {}, {} is not over the name at {}, {} to {}, {}",
                                                        low.x, low.y, nameLow.x, nameLow.y, nameHigh.x, nameHigh.y));
                        // Slid with its mark, the name keeps clear over his head, or level beside it: stepped down
                        // to make room for the mark under a panel, it lay across it.
                        const Vec3 crown = gorm->Position() + Axis::Up * caption.GetComponent<CanvasSpacing>()->Crown();
                        const Vec2 head(Camera::Main()->WorldToScreen(crown)),
                            side(Camera::Main()->WorldToScreen(crown + Camera::Main()->GetObject().Right() * 0.12f));
                        if (nameLow.y < head.y - 1 && nameLow.x < side.x && nameHigh.x > 2 * head.x - side.x)
                            found.push_back(fmt::format("the name at {}, {} to {}, {} lies {:.0f} px across his head",
                                                        nameLow.x, nameLow.y, nameHigh.x, nameHigh.y,
                                                        head.y - nameLow.y));
                    }
                    return found;
                });
                EXPECT_THAT(faults, testing::IsEmpty());
                if (besideTheName)
                    client->Picture(fmt::format("quests-a-mark-beside-the-name-{}x{}-{}-{}", width, height,
                                                RoundToInt(pixel.x), RoundToInt(pixel.y)));
                if (&cover == &minimap)
                    client->Picture(fmt::format("quests-a-mark-{}-the-minimap-{}x{}", where, width, height));
            }
        }
    }
    // Most placements stand the name and its mark under a panel with no room over his head for both, and both go.
    // Few of these places leave room for his name and its mark over his head: most of the marks go with the name.
    EXPECT_GE(shown, 2) << "some marks show";
}

/// What the picture of `camera` leaves out where a line from its eye meets it at `hit`, if it leaves it out: what
/// it looks past or leaves out with all that it holds (a bonfire whole), or a copy of a prop that it leaves out
/// whole beside the eye (a banner).
std::optional<std::string> LeftOutOfThePicture(const Camera& camera, const RaycastHit& hit) {
    Object& met = hit.collider->GetObject();
    const auto within = [&](const Ref<Object>& left) { return left && met.IsWithin(*left); };
    if (within(camera.hidden) || within(camera.seenPast))
        return met.Root()->Name();
    for (const Ref<Object>& left : camera.sceneryLeftOut)
        if (within(left))
            return left->Name();
    const TerrainData::Prop* kind = TerrainCollider::PropOf(*hit.collider);
    if (!kind || kind->hiddenWithin <= 0 || kind->closeMesh.Get() || !kind->mesh.Get())
        return std::nullopt;
    const Mesh& mesh = *kind->mesh.Get();
    const Vec3 eye = camera.Position();
    for (const TerrainData::Instance& copy : kind->instances) {
        const float turn = copy.yaw * DegreesToRadians;
        const RenderQueue::Instance placed{copy.position, copy.scale, std::cos(turn), std::sin(turn), 1};
        if (Distance(copy.position, hit.point) < 10 &&
            PropField::Crossing(mesh, placed, eye, hit.point + Normalized(hit.point - eye) * 0.5f) &&
            PropField::BesideTheEye(mesh, placed, eye, kind->hiddenWithin))
            return kind->mesh.Name();
    }
    return std::nullopt;
}

// Whatever the picture leaves out hides no name beyond it: the town's bonfire, left out whole where the player backs
// up to it, and a banner left out beside the eye. Along lines across the picture, a name stands a metre beyond the
// first things met, where all of those are left out and nothing else stands for two metres on.
TEST_F(QuestInterface, ANameBeyondWhatThePictureLeavesOutShows) {
    client->app.Get<Screen>().SetSize(1280, 720);
    Wait(5);
    const Ref<Object> stranger = client->Run([] {
        const Ref<Object> owner = WithAPlate("Stranger", "Stranger", 1);
        owner->SetPosition({0, -500, 0});
        return owner;
    });
    Step();
    const Vec3 above = client->Run([&] { return stranger->Find("Caption")->LocalPosition(); });
    constexpr Vec3 townBonfire{633, 29.5f, 767};
    // Backed up to the town's bonfire at its rim, and with the back to each banner in the town, facing away.
    std::vector<std::pair<Vec3, float>> places;
    for (float bearing = 0; bearing < 360; bearing += 45)
        places.emplace_back(townBonfire + AngleAxis(bearing, Axis::Up) * Axis::Forward * 1.9f + Axis::Up * 0.2f,
                            bearing);
    client->Run([&] {
        for (const TerrainData::Prop& kind : Service<World>().FindComponent<TerrainCollider>()->Terrain()->props)
            if (kind.hiddenWithin > 0 && !kind.closeMesh.Get())
                for (const TerrainData::Instance& copy : kind.instances)
                    if (Distance(copy.position, townBonfire) < 80)
                        for (float heading = 0; heading < 360; heading += 90)
                            places.emplace_back(
                                copy.position + AngleAxis(heading, Axis::Up) * Axis::Forward * 2.5f + Axis::Up * 0.2f,
                                heading);
    });
    std::map<std::string, int> tried;
    for (const auto& [at, facing] : places) {
        Place(*client, at, facing);
        // Turned round by the mouse, as a player looks about, so that the view leaves out what comes in its way.
        for (int turn = 0; turn < 16; ++turn) {
            client->Run([] { Service<Input>().MoveMouse({600, 400}, {45, 0}); });
            Wait(0.3f);
            // The first place across the picture beyond each thing left out.
            const auto beyond = client->Run([&] {
                const Camera& camera = *Camera::Main();
                const Vec3 eye = camera.Position();
                const LayerMask layers = stranger->Find("Caption")->GetComponent<CanvasSpacing>()->hiddenBy;
                const Vec2 screen(Service<Screen>().Size());
                std::map<std::string, Vec3> found;
                for (float x = 0.1f; x < 0.95f; x += 0.05f)
                    for (float y = 0.3f; y < 0.85f; y += 0.05f) {
                        const Vec3 way = Normalized(camera.ScreenToWorld({screen.x * x, screen.y * y, 10}) - eye);
                        std::vector<RaycastHit> hits = Physics::RaycastAll(eye, way, 30, layers, Triggers::Ignore);
                        std::ranges::sort(hits, {}, &RaycastHit::distance);
                        std::size_t left = 0;
                        std::optional<std::string> what;
                        for (; left < hits.size(); ++left)
                            if (const auto one = LeftOutOfThePicture(camera, hits[left]))
                                what = one;
                            else
                                break;
                        if (left == 0 || (left < hits.size() && hits[left].distance < hits[left - 1].distance + 2))
                            continue;
                        found.try_emplace(*what, eye + way * (hits[left - 1].distance + 1));
                    }
                return found;
            });
            for (const auto& [what, place] : beyond) {
                SCOPED_TRACE(fmt::format("beyond {}, from {} {} {}, turned {} times", what, at.x, at.y, at.z, turn));
                client->Run([&] { stranger->SetPosition(place - above); });
                Step();
                Step();
                const auto [open, shown, middle, still] = client->Run([&] {
                    const auto [named, drawn, centre] = NameOpenAndShown(*stranger);
                    // Still left out, as the eye may have moved.
                    const Camera& camera = *Camera::Main();
                    const Vec3 eye = camera.Position();
                    const float far = Distance(eye, place);
                    const auto hit = Physics::Raycast(
                        eye, (place - eye) / far, far,
                        stranger->Find("Caption")->GetComponent<CanvasSpacing>()->hiddenBy, Triggers::Ignore);
                    return std::tuple{named, drawn, centre, hit && LeftOutOfThePicture(camera, *hit) == what};
                });
                if (open && still) {
                    const bool bonfire = what.find("Bonfire") != std::string::npos;
                    if (++tried[bonfire ? "a bonfire" : "a prop beside the eye"] == 1)
                        client->Picture(bonfire ? "quests-a-name-beyond-a-bonfire-left-out"
                                                : "quests-a-name-beyond-a-banner-beside-the-eye");
                    EXPECT_TRUE(shown) << "hidden at " << middle.x << ", " << middle.y;
                }
                client->Run([&] { stranger->SetPosition({0, -500, 0}); });
            }
        }
    }
    // At its rim the bonfire offers itself, and the view looks over it rather than leave it out, so a turn of the
    // mouse there may leave nothing out: the names beyond the banners beside the eye are what this asks for.
    EXPECT_GT(tried["a prop beside the eye"], 0);
}

// Names kept to the top of the picture over wearers who stand in it, alone or several together and so spread beside
// one another, read whole: none lies under the round buttons at the top right, beside the minimap.
TEST_F(QuestInterface, NamesAtTheTopOfThePictureKeepClearOfTheButtonsThere) {
    client->app.Get<Screen>().SetSize(1280, 720);
    Wait(5);
    std::vector<Ref<Object>> strangers;
    for (const char* name : {"Osric Oakenshield", "Tilda", "Hob"})
        strangers.push_back(client->Run([&] {
            const Ref<Object> owner = WithAPlate("Stranger", name, 3);
            HiddenByNothingButTheDisplay(owner);
            owner->SetPosition({0, -500, 0});
            return owner;
        }));
    Step();
    const Vec3 above = client->Run([&] { return strangers[0]->Find("Caption")->LocalPosition(); });
    const Ref<Object> buttons =
        client->Run([] { return Service<World>().FindObject("TRH_menuButton")->Parent()->Parent(); });
    // Where each shown button's round lies: its middle and its radius.
    const auto rounds = [&] {
        WidgetLooks looks;
        std::vector<std::pair<Vec2, float>> shown;
        for (const Ref<Object>& button : buttons->Children()) {
            if (!button->IsActive())
                continue;
            const Appearance look = looks.Of(*button);
            const Vec2 a = look.ToScreen(-look.size / 2.0f), b = look.ToScreen(look.size / 2.0f);
            shown.emplace_back((a + b) / 2.0f, std::abs(b.x - a.x) / 2);
        }
        return shown;
    };
    int tried = 0;
    bool pictured = false;
    for (const float across : {0.45f, 0.55f, 0.65f, 0.72f, 0.78f})
        for (std::size_t crowd = 1; crowd <= strangers.size(); ++crowd) {
            SCOPED_TRACE(fmt::format("{} across, {} together", across, crowd));
            // Their feet high in the picture, their names' places over its top; each half a metre farther.
            for (int frame = 0; frame < 2; ++frame) {
                client->Run([&] {
                    const Vec2 screen(Service<Screen>().Size());
                    for (std::size_t one = 0; one < strangers.size(); ++one)
                        strangers[one]->SetPosition(
                            one < crowd ? Camera::Main()->ScreenToWorld(
                                              {across * screen.x, 0.8f * screen.y, 3 + 0.5f * static_cast<float>(one)})
                                        : Vec3(0, -500, 0));
                });
                Step();
            }
            const auto faults = client->Run([&] {
                std::vector<std::string> found;
                const auto shownRounds = rounds();
                for (std::size_t one = 0; one < crowd; ++one) {
                    Object& caption = *strangers[one]->Find("Caption");
                    const Vec2 rests(Camera::Main()->WorldToScreen(strangers[one]->Position() + above));
                    if (rests.y < Service<Screen>().Size().y)
                        found.push_back(fmt::format("{}'s name rests in the picture", one));
                    if (WidgetTree::AppearanceOf(caption).alpha <= 0)
                        continue;
                    ++tried;
                    const auto [low, high] = InWorldOnScreen(caption);
                    for (const auto& [middle, radius] : shownRounds)
                        if (glm::distance(glm::clamp(middle, low, high), middle) < radius)
                            found.push_back(fmt::format("{}'s name at {}, {} to {}, {} under the button at {}, {}", one,
                                                        low.x, low.y, high.x, high.y, middle.x, middle.y));
                }
                return found;
            });
            EXPECT_THAT(faults, testing::IsEmpty());
            if (!faults.empty() && !std::exchange(pictured, true))
                client->Picture("quests-a-name-under-the-top-right-buttons");
        }
    EXPECT_GT(tried, 10) << "most names show";
    client->Picture("quests-names-at-the-top-clear-of-the-buttons");
}

// A name keeps over its wearer wherever the picture shows them: close by, where its place is above the picture or cut
// by its top, it keeps to the top of the picture under the display's panels along that edge. Behind the pinned quest's
// box, which the world shows through, it goes, as under any other panel, rather than read cut by the box's edge.
TEST_F(QuestInterface, ANameShowsOverItsWearerAtThePicturesTopAndGoesUnderThePinnedQuestsBox) {
    // Once the name of the place entered has faded.
    Wait(5);
    const Ref<Object> boar = client->Run([] {
        const Ref<Object> owner = WithAPlate("Boar", "Boar", 2);
        HiddenByNothingButTheDisplay(owner);
        return owner;
    });
    // Where its plate rests over it, before it is ever moved aside.
    const Vec3 plateAbove = client->Run([&] { return boar->Find("Caption")->LocalPosition(); });
    const auto shownAt = [&](Object& caption) {
        return client->Run([&] {
            WidgetLooks looks;
            const auto covers = CoversWorldLabels::ShownCovers(looks);
            const auto [low, high] = InWorldOnScreen(caption);
            const bool hidingCover =
                std::ranges::any_of(covers, [&](const auto& cover) { return cover.Meets(low, high); });
            return std::tuple{WidgetTree::AppearanceOf(caption).alpha > 0, std::pair{low, high}, hidingCover};
        });
    };
    for (const auto& [width, height] : {std::pair{1280, 720}, {1024, 768}}) {
        client->app.Get<Screen>().SetSize(width, height);
        Wait(0.2f);
        const Vec2 screen(static_cast<float>(width), static_cast<float>(height));
        for (const char* who : {"Maud", "Bram", "Wren"}) {
            const Ref<Object> character = client->Run([&] {
                const Ref<Object> found = Service<World>().FindObject(who);
                HiddenByNothingButTheDisplay(found);
                // Out of reach wherever they are set down, a stride or two from the player as they often are: offered
                // their talk, the view would slide to keep their face clear of the buttons, and carry their name off
                // the place that each case sets it at.
                for (const Ref<Collider>& reach : found->GetComponents<Collider>())
                    if (reach->IsTrigger())
                        reach->SetEnabled(false);
                return found;
            });
            // Where their name rests over them, read once it is out of sight and so not moved aside.
            client->Run([&] { character->SetPosition(character->Position() + Vec3(0, -50, 0)); });
            Step();
            const auto [restsOver, crown, shrinksWithin] = client->Run([&] {
                Object& caption = *character->Find("Caption");
                return std::tuple{caption.LocalPosition(), caption.GetComponent<CanvasSpacing>()->crown,
                                  caption.GetComponent<Canvas>()->shrinkWithin};
            });
            for (const float heading : {0.0f, 90.0f, 180.0f, 270.0f})
                // Off the middle, where they would stand between the eye and the player, and at least a step and a
                // half off, nearer than which the view rises over them or looks through them.
                for (const float metres : {1.5f, 2.0f, 3.0f})
                    for (const float across : {0.1f, 0.2f, 0.8f, 0.9f})
                        for (const float over : {30.0f, -4.0f}) {
                            // Nearer than it shrinks within, its gap over the head shrinks with it.
                            Vec3 above = restsOver;
                            if (metres < shrinksWithin)
                                above.y = crown + (above.y - crown) * metres / shrinksWithin;
                            SCOPED_TRACE(fmt::format(
                                "{}x{}: {} at {} m, a heading of {}, {} across, its place {} pixels over the top",
                                width, height, who, metres, heading, across, over));
                            client->Run([&] { client->Player()->PlayerCamera->currentCamera->xAxis.value = heading; });
                            Wait(0.2f);
                            // Their name's place over the top of the picture or cut by it, their feet far under it;
                            // placed again in the next frame, as the view may still settle.
                            for (int frame = 0; frame < 2; ++frame) {
                                client->Run([&] {
                                    const Vec3 at = Camera::Main()->ScreenToWorld(
                                        {Vec2(across * screen.x, screen.y + over), metres});
                                    character->SetPosition(at - above);
                                });
                                Step();
                            }
                            const auto [rests, seenPast] = client->Run([&] {
                                const Camera& camera = *Camera::Main();
                                const Vec2 resting(camera.WorldToScreen(character->Position() + above));
                                const bool past =
                                    camera.seenPast == character ||
                                    std::ranges::find(camera.alsoSeenPast, character) != camera.alsoSeenPast.end();
                                return std::pair{resting, past};
                            });
                            // Where the view looked through them, or moved for them, the case would test nothing.
                            ASSERT_FALSE(seenPast) << "looked through";
                            ASSERT_LT(glm::distance(rests, Vec2(across * screen.x, screen.y + over)), 2.0f)
                                << "the view moved: their name rests at " << rests.x << ", " << rests.y;
                            const auto [shown, drawn, underAPanel] = shownAt(*character->Find("Caption"));
                            const auto [low, high] = drawn;
                            EXPECT_TRUE(shown) << "hidden, resting at " << rests.x << ", " << rests.y;
                            EXPECT_FALSE(underAPanel) << "under a panel at " << low.x << ", " << low.y;
                            EXPECT_TRUE(glm::all(glm::greaterThanEqual(low, Vec2(0))) &&
                                        glm::all(glm::lessThanEqual(high, screen)))
                                << "cut at " << low.x << ", " << low.y << " to " << high.x << ", " << high.y;
                            EXPECT_LE(std::abs((low.x + high.x) / 2 - rests.x), (high.x - low.x) / 2)
                                << "off its wearer";
                        }
            client->Run([&] { character->SetPosition(character->Position() + Vec3(0, -50, 0)); });
        }

        // A boar's plate behind the middle of the pinned quest's box, near and far, and behind the attack button.
        const auto [box, attack] = client->Run([] {
            const auto middle = [](Object& object) {
                const auto [low, high] = Corners(object);
                return (low + high) / 2.0f;
            };
            return std::pair{middle(QuestManager::Instance()->questBoxList.front()->GetObject()),
                             middle(*HudView().GetObject().Root()->FindDescendant("AttackButton"))};
        });
        for (const float metres : {3.0f, 8.0f, 15.0f})
            for (const auto& [where, pixel, shown] :
                 {std::tuple{"behind the pinned quest", box, false}, {"behind the attack button", attack, false}}) {
                SCOPED_TRACE(fmt::format("{}x{}: the boar {} m off, {} at {}, {}", width, height, metres, where,
                                         pixel.x, pixel.y));
                // Placed again in the next frame, as the view may still settle.
                for (int frame = 0; frame < 2; ++frame) {
                    client->Run(
                        [&] { boar->SetPosition(Camera::Main()->ScreenToWorld({pixel, metres}) - plateAbove); });
                    Step();
                }
                const auto [seen, drawn, underAPanel] = shownAt(*boar->Find("Caption"));
                EXPECT_EQ(seen, shown) << "at " << drawn.first.x << ", " << drawn.first.y << " to " << drawn.second.x
                                       << ", " << drawn.second.y << (underAPanel ? ", under a panel" : "");
            }
        client->Run([&] { boar->SetPosition(Camera::Main()->ScreenToWorld({box, 8}) - plateAbove); });
        Wait(0.1f);
        if (width == 1280)
            client->Picture("quests-a-plate-under-the-pinned-quest");
        client->Run([&] {
            const auto [low, high] = Corners(QuestManager::Instance()->questBoxList.front()->GetObject());
            boar->SetPosition(Camera::Main()->ScreenToWorld({Vec2(high.x, (low.y + high.y) / 2), 8}) - plateAbove);
        });
        Wait(0.1f);
        if (width == 1280)
            client->Picture("quests-a-plate-across-the-pinned-quests-edge");
    }
}

// The town's elder takes the tutorial in, and has the meadow's quest to give next: her "!" stands over her as soon as
// she has it to give, while the player still stands by her after the talk, not once they speak to her again. The
// glade's boars and herbs have brought the newcomer near a new level, which the hand-in brings with its lesson.
class AQuestGiversMark : public QuestTest, public testing::WithParamInterface<int> {
protected:
    AQuestGiversMark() { RunClientsAt(static_cast<float>(GetParam())); }

    /// Whether the elder's mark is up, and whether it is drawn.
    std::pair<bool, bool> Marked() {
        return client->Run([] {
            const Ref<QuestIcon> icon = NPCManager::Instance()->GetNPCMainByID("NPCCV4")->questIcon;
            const bool up = icon && icon->questIconNPC->IsActive();
            return std::pair{up, up && WidgetTree::AppearanceOf(*icon->questIconTranform).alpha > 0};
        });
    }
};

TEST_P(AQuestGiversMark, StandsOverTheElderOnceTheTutorialIsHandedIn) {
    ASSERT_NO_FATAL_FAILURE(HearWrensLastWord());
    Server().Quest->InvestigationProgressServer(Conn(), "MQT", "IA_Arch");
    Wait(2);
    Server().Quest->InvestigationProgressServer(Conn(), "MQT", "NPCCV2");
    Ash().SayFarewell();
    ASSERT_EQ(Ash().Step("MQT"), 12) << "on to the elder";
    EXPECT_FALSE(Marked().first) << "the meadow's quest is not hers to give yet";
    Server().Level->GainXpFlat(Conn(), 30);
    client->Run([] { Service<Preferences>().SetInt("PTL", 0); });

    Ash().WalkTo(Ash().Goal("NPCCV4"), 1.8f);
    Ash().Choose("Talk");
    Ash().SayFarewell();
    ASSERT_TRUE(client->WaitUntil([&] { return Ash().HasCompleted("MQT"); }, 3));
    EXPECT_TRUE(client->WaitUntil([&] { return Marked().first; }, 0.5f)) << "her mark after the hand-in";
    EXPECT_EQ(OnServer(*client)->CharacterData->PlayerBaseLevel->level, 2);
    Wait(1);
    EXPECT_TRUE(Marked().second) << "her mark drawn over her";
    EXPECT_FALSE(client->Run([] { return DialogueManager::Instance()->IsOpen(); })) << "no new talk has opened";
    client->Picture(fmt::format("quests-the-elders-mark-after-the-hand-in-{}", GetParam()));
}

INSTANTIATE_TEST_SUITE_P(FramesASecond, AQuestGiversMark, testing::Values(15, 60));

// A townsperson who stands in plain sight a good few strides before the player has their name over them, as far off
// as across the square: Wren in the glade, Bram and Tilda by their fire, Gorm at his forge and Elder Maud seen from
// the square, each straight ahead and off to a side. The view stands some 7 m behind the player, so a dozen strides
// before them is near 20 m from the eye; a quest's "!" is drawn from much further, and would stand over them alone.
// Every name drawn meanwhile stands over the upper half of its wearer: one at the top of the picture, stepped down
// under the buttons there, had stood at the feet of the one it named.
/// What the tests of names in plain sight share, whatever they run at.
class PlainSight : public QuestInterface {
protected:
    /// Points the marker at a bare goal and stands the player clear of Wren, with the glade before them, once the name
    /// of the place arrived at has gone. Gives the goal, Wren and a townsperson who wears no name, as the walkers in
    /// the streets and the guards do, put out of the way.
    std::tuple<Ref<Object>, Ref<Object>, Ref<Object>> AGoalWrenAndAWalker(Tavrin::Quests::Navigation& marker) {
        const Ref<Object> goal = client->Run([&] { return MarkedGoal(marker); });
        const Ref<Object> wren = client->Run([] { return Service<World>().FindObject("Wren"); });
        const Ref<Object> walker =
            client->Run([] { return Instantiate("Town/Person", {.position = Vec3(0, -500, 0)}); });
        StandFacingAside(client->Run([&] { return wren->Position(); }), 16, 0, 90);
        Wait(5);
        return {goal, wren, walker};
    }

    /// The share of the figure of one who wears a spaced name, at those heights of its middle and across its body,
    /// that the eye meets first among what stands in `solid`.
    static float ShareInSight(const Object& wearer, LayerMask solid, std::initializer_list<float> heights) {
        const Camera& camera = *Camera::Main();
        const CanvasSpacing& spacing = *wearer.GetComponentInChildren<CanvasSpacing>();
        const float scale = glm::length(Vec3(wearer.WorldMatrix()[1])), middle = spacing.bodyMiddle * scale,
                    radius = spacing.bodyRadius * scale;
        int points = 0, met = 0;
        for (const float height : heights)
            for (const float side : {-0.6f, 0.0f, 0.6f}) {
                const Vec3 point =
                    wearer.Position() + Axis::Up * (middle * height) + camera.GetObject().Right() * (radius * side);
                ++points;
                const std::optional<RaycastHit> hit =
                    Physics::Linecast(camera.Position(), point, solid, Triggers::Ignore);
                if (!hit || hit->collider->GetObject().IsWithin(wearer))
                    ++met;
            }
        return static_cast<float>(met) / static_cast<float>(points);
    }

    /// So many metres beyond the player from the eye, aside by so many of the player's half-widths as the eye sees
    /// there.
    Vec3 BeyondThePlayer(float metres, float aside) {
        return client->Run([&] {
            const Camera& camera = *Camera::Main();
            const Vec3 feet = client->Player()->GetObject().Position(), eye = camera.Position();
            const Vec3 ahead = Normalized(Vec3(feet.x - eye.x, 0, feet.z - eye.z));
            const float away = glm::length(Vec2(feet.x - eye.x, feet.z - eye.z));
            const Vec3 right = Normalized(Vec3(camera.GetObject().Right().x, 0, camera.GetObject().Right().z));
            return feet + ahead * metres + right * (aside * 0.3f * (away + metres) / away);
        });
    }

    /// Stills every monster of the server, and puts all but those `kept` out of the way, so that only the plates
    /// that a test looks at meet on the screen: the meadow's own beasts roam into the picture.
    static void PutTheOtherBeastsAway(std::initializer_list<Ref<Monster_Base>> kept) {
        for (const Ref<Monster_Base>& monster : Service<World>().FindComponents<Monster_Base>()) {
            monster->GetComponent<BehaviourTree>()->SetEnabled(false);
            monster->Agent().SetEnabled(false);
            if (std::ranges::find(kept, monster) == kept.end())
                monster->GetObject().SetPosition(Vec3(0, -500, 0));
        }
    }

    /// Where the ground lies `metres` before the eye and `across` of the way from the picture's middle to its right
    /// side (to its left, below 0), once the view behind the player has stood afresh looking down by `pitch`.
    Vec3 OnTheGroundAcrossThePicture(float metres, float across, float pitch) {
        client->Run([&] {
            FreeLookCamera& view = *client->Player()->PlayerCamera->currentCamera;
            view.StandAfresh(0);
            view.yAxis.value = pitch;
        });
        Wait(0.3f);
        return client->Run([&] {
            const Camera& camera = *Camera::Main();
            const Vec3 ahead = Normalized(Vec3(camera.GetObject().Forward().x, 0, camera.GetObject().Forward().z));
            const Vec3 right = Normalized(Vec3(camera.GetObject().Right().x, 0, camera.GetObject().Right().z));
            const Vec3 spot = camera.Position() + ahead * metres + right * (across * metres * camera.HalfSizeAt(1).x);
            const std::optional<RaycastHit> ground =
                Physics::Raycast(spot + Axis::Up * 20.0f, -Axis::Up, 40, Layers::Mask({"Ground"}), Triggers::Ignore);
            return ground ? ground->point : spot;
        });
    }

    /// The client's copy of the monster that stands at `at`, and its plate.
    static std::pair<Ref<Object>, const CanvasSpacing*> MonsterAt(Vec3 at) {
        Ref<Object> copy;
        for (const Ref<Monster_Base>& monster : Service<World>().FindComponents<Monster_Base>())
            if (Distance(monster->GetObject().Position(), at) < 0.3f)
                copy = monster->GetObject();
        return {copy, copy ? copy->GetComponentInChildren<CanvasSpacing>().Get() : nullptr};
    }

    /// Whether lines from the eye through a grid over the area on the screen meet the player's own body first.
    static bool AcrossThePlayer(TestClient& client, const std::pair<Vec2, Vec2>& area) {
        const Camera& camera = *Camera::Main();
        const Object& player = client.Player()->GetObject();
        for (int across = 0; across <= 4; ++across)
            for (int up = 0; up <= 2; ++up) {
                const Vec2 pixel = area.first + (area.second - area.first) * Vec2(across / 4.0f, up / 2.0f);
                const std::optional<RaycastHit> hit =
                    Physics::Linecast(camera.Position(), camera.ScreenToWorld(Vec3(pixel, 30)),
                                      Layers::Mask({"Default", "Ground", "Wall", "NPC", "Player"}), Triggers::Ignore);
                if (hit && hit->collider->GetObject().IsWithin(player))
                    return true;
            }
        return false;
    }

    /// The townspeople's names drawn where they name nobody: under the waist, or at the foot of the picture over
    /// someone whose head lies under it.
    static std::vector<std::string> NamesAwayFromTheirWearers() {
        const Camera& camera = *Camera::Main();
        std::vector<std::string> away;
        for (const Ref<NPCMain>& one : Service<World>().FindComponents<NPCMain>()) {
            Object& wearer = one->GetObject();
            if (!wearer.Find("Caption") || !std::get<1>(NameOpenAndShown(wearer)) || !NameDrawn(wearer))
                continue;
            const float name = std::get<2>(NameOpenAndShown(wearer)).y,
                        waist = camera.WorldToScreen(wearer.Position() + Axis::Up * 0.9f).y;
            const Vec3 head = TopOfTheHeadOnScreen(camera, wearer.Position());
            if (name < waist)
                away.push_back(
                    fmt::format("{}'s name {:.0f} px under the top of the head", wearer.Name(), head.y - name));
            else if (head.z > 0 && head.y < 0)
                away.push_back(fmt::format("{}'s name at the picture's foot, {:.0f} px over the head", wearer.Name(),
                                           name - head.y));
        }
        return away;
    }
};

class ANameInPlainSight : public PlainSight, public testing::WithParamInterface<int> {
protected:
    ANameInPlainSight() { RunClientsAt(static_cast<float>(GetParam())); }
};

TEST_P(ANameInPlainSight, ShowsOverATownspersonAcrossTheSquare) {
    const struct {
        const char* who;
        float yaw;
    } people[] = {{"Wren", 30}, {"Wren", 210}, {"Bram", 0}, {"Tilda", 10}, {"Gorm", 140}, {"Maud", 45}};
    // The name of the place arrived at goes first: a name under it is not shown.
    Wait(5);
    int named = 0;
    for (const auto& [who, yaw] : people)
        for (const float metres : {9.0f, 10.0f, 12.0f, 14.0f})
            for (const float aside : {-35.0f, 0.0f, 35.0f}) {
                SCOPED_TRACE(fmt::format("{} {} m off, {} degrees aside of a heading of {}", who, metres, aside, yaw));
                const Ref<Object> person = client->Run([&, who = who] { return Service<World>().FindObject(who); });
                StandFacingAside(client->Run([&] { return person->Find("Body")->Position(); }), metres, yaw, aside);
                const auto [seen, open, shown, low] = client->Run([&] {
                    const Camera& camera = *Camera::Main();
                    const Object& body = *person->Find("Body");
                    const Vec2 screen(Service<Screen>().Size());
                    // The share of their figure in the picture, from the knees to the head and across the trunk,
                    // that is the first thing met from the eye among what stands solid.
                    int points = 0, met = 0;
                    for (const float height : {0.3f, 0.6f, 0.9f, 1.2f, 1.4f, 1.6f})
                        for (const float side : {-0.2f, 0.0f, 0.2f}) {
                            const Vec3 point =
                                person->Position() + Axis::Up * height + camera.GetObject().Right() * side;
                            const Vec3 onScreen = camera.WorldToScreen(point);
                            if (onScreen.z <= 0 || onScreen.x < 0 || onScreen.y < 0 || onScreen.x > screen.x ||
                                onScreen.y > screen.y)
                                continue;
                            ++points;
                            const std::optional<RaycastHit> hit =
                                Physics::Linecast(camera.Position(), point,
                                                  Layers::Mask({"Default", "Ground", "Wall", "NPC"}), Triggers::Ignore);
                            if (!hit || &hit->collider->GetObject() == &body)
                                ++met;
                        }
                    const auto [whole, drawn, middle] = NameOpenAndShown(*person);
                    // Drawn at all, as it is only within its distance of the eye.
                    return std::tuple{points > 0 ? static_cast<float>(met) / static_cast<float>(points) : 0.0f, whole,
                                      drawn && NameDrawn(*person), NamesAwayFromTheirWearers()};
                });
                EXPECT_THAT(low, testing::IsEmpty());
                if (seen >= 0.5f && open) {
                    ++named;
                    EXPECT_TRUE(shown) << "no name over them, " << RoundToInt(seen * 100) << "% of them in sight";
                }
                if (aside == 0 && GetParam() == 15)
                    client->Picture(
                        fmt::format("quests-a-name-in-plain-sight-{}-{}-{}", who, RoundToInt(yaw), RoundToInt(metres)));
            }
    EXPECT_GE(named, 20) << "placements with them in plain sight";
}

// A townsperson's name is drawn as far off by the sides of the picture as in its middle: within its draw distance of
// depth before the eye, as the picture draws them, and past it nowhere. Measured straight from the eye, Bram and Tilda,
// 20 to 23 m deep and some 30 degrees to a side, stood nameless in plain sight, and were named once the player turned
// to face them.
TEST_P(ANameInPlainSight, IsDrawnAsFarOffBySidesOfThePictureAsInItsMiddle) {
    const Vec3 meadow{695, 29, 660};
    Place(*client, meadow + Vec3(0, 0.1f, 0), 0);
    // The view low, looking up, so that the names far off stand clear under the display's top row, and the pinned
    // quests put away, as their button does, so that they leave the picture's left side open.
    client->Run([&] {
        FreeLookCamera& view = *client->Player()->PlayerCamera->currentCamera;
        view.StandAfresh(0);
        view.yAxis.value = 0.2f;
        QuestManager::Instance()->QuestBoxSetActive(false);
    });
    // The name of the place arrived at goes first: a name under it is not shown.
    Wait(5);
    PutTheOtherBeastsAway({});
    const Ref<Object> bram = client->Run([] { return Service<World>().FindObject("Bram"); });
    const float reach = client->Run([&] { return bram->Find("Caption")->GetComponent<Canvas>()->drawDistance; });
    // Stands Bram on the ground with his name `depth` before the eye, `across` of the way from the picture's middle
    // to its right side (to its left, below 0).
    const auto standNameAt = [&](float depth, float across) {
        client->Run([&] {
            const Camera& camera = *Camera::Main();
            const Vec3 forward = camera.GetObject().Forward(), eye = camera.Position();
            const Vec3 ahead = Normalized(Vec3(forward.x, 0, forward.z)), right = camera.GetObject().Right();
            const Object& caption = *bram->Find("Caption");
            float metres = depth;
            for (int step = 0; step < 4; ++step) {
                const Vec3 spot = eye + ahead * metres + right * (across * depth * camera.HalfSizeAt(1).x);
                const std::optional<RaycastHit> ground = Physics::Raycast(spot + Axis::Up * 30.0f, -Axis::Up, 60,
                                                                          Layers::Mask({"Ground"}), Triggers::Ignore);
                bram->SetPosition(ground ? ground->point : spot);
                metres += (depth - glm::dot(caption.Position() - eye, forward)) / glm::dot(ahead, forward);
            }
            bram->SetRotation(AngleAxis(180, Axis::Up));
        });
        Wait(0.5f);
    };
    int named = 0, unnamed = 0;
    for (const float depth : {reach - 4, reach - 0.6f, reach + 0.6f, reach + 3})
        for (const float across : {-0.8f, -0.5f, -0.25f, 0.25f, 0.5f, 0.8f}) {
            SCOPED_TRACE(fmt::format("his name {} m before the eye, {} of the way to a side", depth, across));
            standNameAt(depth, across);
            const auto [deep, open, inSight, drawn] = client->Run([&] {
                const Camera& camera = *Camera::Main();
                Object& caption = *bram->Find("Caption");
                // What the player sees of it: its words among those drawn on the screen.
                const std::vector<Interface::Visible> visible = Service<Interface>().VisibleWidgets();
                const bool drawn = std::ranges::any_of(visible, [&](const Interface::Visible& shown) {
                    return shown.object->IsWithin(caption) && !shown.text.empty() && shown.alpha > 0;
                });
                // Its place whole on the screen, under no panel of the display and off the player's own figure.
                const bool open =
                    std::get<0>(NameOpenAndShown(*bram)) && !AcrossThePlayer(*client, InWorldOnScreen(caption));
                const LayerMask solid = Layers::Mask({"Default", "Ground", "Wall", "NPC", "Player"});
                return std::tuple{glm::dot(caption.Position() - camera.Position(), camera.GetObject().Forward()), open,
                                  ShareInSight(*bram, solid, {0.4f, 1.0f, 1.6f}), drawn};
            });
            if (deep > reach) {
                ++unnamed;
                EXPECT_FALSE(drawn) << "named " << deep << " m deep";
            } else if (open && inSight >= 0.5f) {
                ++named;
                EXPECT_TRUE(drawn) << "nameless " << deep << " m deep, " << RoundToInt(inSight * 100)
                                   << "% of him in sight";
            }
            if (GetParam() == 15 && std::abs(across) == 0.8f)
                client->Picture(fmt::format("quests-a-name-by-a-side-of-the-picture-{}-{}", RoundToInt(depth * 10),
                                            RoundToInt(across * 100)));
        }
    EXPECT_GE(named, 10) << "placements within the depth with the name's place open and him in sight";
    EXPECT_EQ(unnamed, 12) << "placements past the depth";
}

/// The tests of names in plain sight that go round one pair at a time, one just beyond the other, each at each rate.
class ANameInPlainSightOfTwo
    : public PlainSight,
      public testing::WithParamInterface<std::tuple<int, std::pair<std::string, std::string>>> {
protected:
    ANameInPlainSightOfTwo() { RunClientsAt(static_cast<float>(Rate())); }
    static int Rate() { return std::get<0>(GetParam()); }
    static std::pair<const char*, const char*> Pair() {
        const auto& [front, beyond] = std::get<1>(GetParam());
        return {front.c_str(), beyond.c_str()};
    }
};

// Someone standing just beyond another, as Tilda behind Bram by his fire, shows their name by their own head or not at
// all: lifted over the nearer one's name and the marker on it, it stood up by the eaves of the house behind and read as
// nobody's; and beside it, level and touching, the two read as one name of several words. From four close pairs
// (Elder Maud with Sir Aldous brought beside her, and another player's plate beyond Marla), one straight behind the
// other or the two side by side across the view, with the marker on the quest's own goal, the nearer or the farther,
// in two screen shapes, each drawn name stands within two of its heights of its place, and clear of the other's by a
// gap; side by side, where a step aside clears the nearer one, it is not lifted at all; and none stands lifted onto the
// other's name where that lies across the top of its own wearer's head, over it or just by its end, as Tilda's over
// Bram's with her head by the end of his, or a player's plate over a townsperson's name by his head; nor across the
// nearer one's face or chest, as another player's plate beyond Marla lay across hers.
TEST_P(ANameInPlainSightOfTwo, JustBeyondAnotherItIsDrawnByItsWearerOrNotAtAll) {
    const Ref<Tavrin::Quests::Navigation> marker = Marker();
    ASSERT_TRUE(marker);
    client->Run([] {
        const Vec3 maud = Service<World>().FindObject("Maud")->Position();
        Service<World>().FindObject("Aldous")->SetPosition(maud + Vec3(-1.6f, 0, 2));
        const Vec3 marla = Service<World>().FindObject("Marla")->Position();
        // Past the side boards of her stall, level with her, so that one who stands off beyond her at either side
        // stands in the open, with no heap of goods at their back for the view to meet.
        WithAPlate("Aldwin", "Aldwin", 2, true)->SetPosition(marla + Vec3(2, 0, -1.5f));
    });
    const Ref<Object> aldwin = client->Run([] { return Service<World>().FindObject("Aldwin"); });
    const auto [front, beyond] = Pair();
    bool first = true;
    int checked = 0, besideEachOther = 0;
    for (const auto& [width, height] : {std::pair{1280, 720}, {1024, 768}})
        for (const int marked : {0, 1, 2})
            for (const float metres : {2.5f, 4.0f, 5.5f, 8.0f})
                for (const float aside : {-55.0f, -16.0f, -8.0f, 0.0f, 8.0f, 16.0f, 55.0f}) {
                    SCOPED_TRACE(fmt::format("{}x{}, {} m before {} with {} beyond, {} degrees aside, marker on {}",
                                             width, height, metres, front, beyond, aside,
                                             marked == 0   ? "the quest's own goal"
                                             : marked == 1 ? front
                                                           : beyond));
                    client->app.Get<Screen>().SetSize(width, height);
                    const auto [near, far] = client->Run([&] {
                        // The other player is there only beside Marla, not among the townsfolk's pairs.
                        aldwin->SetActive(std::string_view(beyond) == aldwin->Name());
                        const Ref<Object> a = Service<World>().FindObject(front),
                                          b = Service<World>().FindObject(beyond);
                        marker->target = marked == 0 ? nullptr : marked == 1 ? a : b;
                        return std::pair{a, b};
                    });
                    StandBefore(near, far, metres, aside);
                    // The name of the place arrived at goes first: a name under it is not shown.
                    Wait(std::exchange(first, false) ? 4.5f : 0.5f);
                    const auto placed = client->Run([&] {
                        std::vector<std::tuple<std::string, bool, std::pair<Vec2, Vec2>, Vec2, Vec2>> names;
                        const Object& eye = Camera::Main()->GetObject();
                        for (const Ref<Object>& one : {near, far}) {
                            // Where the name rests, each at its own height over the head (a player's plate a
                            // little higher than a townsperson's name, one over a tall hat higher still): where
                            // it stands, less what it slid across the view.
                            Object& caption = *one->Find("Caption");
                            const Vec2 slid = caption.GetComponent<CanvasSpacing>()->Slid() *
                                              glm::dot(caption.Position() - eye.Position(), eye.Forward());
                            const Vec3 rests = caption.Position() - eye.Right() * slid.x - eye.Up() * slid.y;
                            names.emplace_back(std::string(one->Name()), WidgetTree::AppearanceOf(caption).alpha > 0,
                                               NameOnScreen(*one), Vec2(Camera::Main()->WorldToScreen(rests)),
                                               Vec2(TopOfTheHeadOnScreen(*Camera::Main(), one->Position())));
                        }
                        return std::pair{names, FaceAndChestOnScreen(*Camera::Main(), near->Position())};
                    });
                    const auto& [names, nearFace] = placed;
                    std::vector<std::pair<Vec2, Vec2>> drawnInTheOpen;
                    for (const auto& [name, drawn, box, overHead, head] : names) {
                        const Vec2 size = box.second - box.first, centre = (box.first + box.second) / 2.0f;
                        // One whose place is off the picture, or cut by its edge, keeps to that edge by its own
                        // rule.
                        const Vec2 screen(static_cast<float>(width), static_cast<float>(height));
                        if (!drawn || glm::any(glm::lessThan(overHead - size, Vec2(0))) ||
                            glm::any(glm::greaterThan(overHead + size, screen)))
                            continue;
                        ++checked;
                        drawnInTheOpen.push_back(box);
                        EXPECT_LE(std::abs(centre.y - overHead.y), 2 * size.y + 2)
                            << name << "'s name " << centre.y - overHead.y << " px above their head";
                        EXPECT_LE(std::abs(centre.x - overHead.x), size.x / 2 + 2)
                            << name << "'s name " << centre.x - overHead.x << " px aside of their head";
                        if (std::abs(aside) > 50) {
                            ++besideEachOther;
                            EXPECT_LE(centre.y - overHead.y, 2)
                                << name << "'s name lifted " << centre.y - overHead.y << " px over their head";
                        }
                    }
                    // Lifted over a nearer name that lies across the top of its own wearer's head, over it or
                    // by its end, a name is stacked on the other's and reads as its second line, not over its
                    // wearer.
                    const auto& [nearName, nearDrawn, nearBox, nearRests, nearHead] = names[0];
                    const auto& [farName, farDrawn, farBox, farRests, farHead] = names[1];
                    // Across the nearer one's face or chest it reads as a mark on them.
                    if (farDrawn && Overlap(farBox, nearFace))
                        ADD_FAILURE() << farName << "'s name at " << At(farBox) << " lies across " << nearName
                                      << "'s face and chest at " << At(nearFace);
                    const float farHigh = farBox.second.y - farBox.first.y,
                                gap = std::min(farHigh, nearBox.second.y - nearBox.first.y) / 2;
                    const float lifted = (farBox.first.y + farBox.second.y) / 2 - farRests.y;
                    if (nearDrawn && farDrawn && lifted > farHigh / 4 && nearBox.first.x - farHigh <= farHead.x &&
                        nearBox.second.x + farHigh >= farHead.x && nearBox.first.y <= farHead.y &&
                        nearBox.second.y >= farHead.y - 1 && farBox.first.y >= nearBox.second.y - 1 &&
                        farBox.first.x < nearBox.second.x + gap && farBox.second.x > nearBox.first.x - gap)
                        ADD_FAILURE() << farName << "'s name at " << At(farBox) << " stands lifted on " << nearName
                                      << "'s at " << At(nearBox) << ", which lies level with " << farName
                                      << "'s head at " << farHead.x << ", " << farHead.y;
                    if (drawnInTheOpen.size() == 2) {
                        const auto& [a, b] = std::pair{drawnInTheOpen[0], drawnInTheOpen[1]};
                        const float across = std::max(a.first.x - b.second.x, b.first.x - a.second.x),
                                    up = std::max(a.first.y - b.second.y, b.first.y - a.second.y);
                        EXPECT_GE(std::max(across, up), std::min(a.second.y - a.first.y, b.second.y - b.first.y) / 4)
                            << "the two names " << across << " px apart across and " << up << " px up";
                    }
                    if ((aside == 0 || aside == -16 || aside == -55 || (aside == 55 && metres == 10)) && Rate() == 15)
                        client->Picture(fmt::format("quests-name-beyond-{}-{}-{}-{}-{}-{}", width, front, beyond,
                                                    marked, RoundToInt(metres), RoundToInt(aside)));
                }
    EXPECT_GT(checked, 62) << "names drawn with their places in the open picture";
    EXPECT_GT(besideEachOther, 20) << "names drawn side by side";
}

INSTANTIATE_TEST_SUITE_P(FramesASecond, ANameInPlainSightOfTwo,
                         testing::Combine(testing::Values(15, 60),
                                          testing::Values(std::pair<std::string, std::string>{"Bram", "Tilda"},
                                                          std::pair<std::string, std::string>{"Marla", "Corin"},
                                                          std::pair<std::string, std::string>{"Maud", "Aldous"},
                                                          std::pair<std::string, std::string>{"Marla", "Aldwin"})),
                         [](const testing::TestParamInfo<std::tuple<int, std::pair<std::string, std::string>>>& info) {
                             return fmt::format("{}_{}_{}", std::get<1>(info.param).first,
                                                std::get<1>(info.param).second, std::get<0>(info.param));
                         });

// A townsperson beside or a few strides before the player, with the marker's goal far beyond them in line with their
// face, chest or legs, is not marked by it: "92m" drawn across the face of the man beside the player, right under his
// name, read as a mark on him. Wren in the glade, Bram by his fire, Gorm at his forge and Osric at the gate, each off
// to either side of the player at a few bearings and distances, with a goal 40 or 90 m beyond: the marker and its
// distance keep off their figure, from the feet to the top of the head, and stand close by, as the way to the goal.
TEST_P(ANameInPlainSight, ItsWearerIsNotMarkedByTheWaypointOfAGoalFarBeyond) {
    const Ref<Tavrin::Quests::Navigation> marker = Marker();
    ASSERT_TRUE(marker);
    const Ref<Object> goal = client->Run([&] { return MarkedGoal(*marker); });
    // The name of the place arrived at goes first: a name under it is not shown.
    Wait(5);
    int named = 0;
    for (const char* who : {"Wren", "Bram", "Gorm", "Osric"})
        for (const float metres : {2.5f, 4.0f, 7.0f})
            for (const float yaw : {-25.0f, 25.0f})
                for (const auto& [height, beyond] : {std::pair{1.5f, 90.0f}, {1.1f, 40.0f}, {0.5f, 90.0f}}) {
                    SCOPED_TRACE(fmt::format("{} {} m off, {} degrees aside, the goal {} m beyond in line {} m up", who,
                                             metres, yaw, beyond, height));
                    const Ref<Object> person = client->Run([&] { return Service<World>().FindObject(who); });
                    StandFacingAside(client->Run([&] { return person->Find("Body")->Position(); }), metres, 0, yaw);
                    // The goal far beyond, where its marker's own place, over it, lies in line with the figure.
                    client->Run([&] {
                        const Vec3 eye = Camera::Main()->Position();
                        const Vec3 way = Normalized(person->Position() + Axis::Up * height - eye);
                        goal->SetPosition(person->Position() + Axis::Up * height + way * beyond - marker->offset);
                    });
                    Wait(0.3f);
                    const auto [drawn, shown, words, text, figure, over] = client->Run([&] {
                        // Their face and chest, from the top of the head to the waist, and their legs, from there
                        // to the feet, as wide and as tall as the body that their name is spaced by, at the scale
                        // that they are drawn at.
                        const Camera& camera = *Camera::Main();
                        const Object& caption = *person->Find("Caption");
                        const CanvasSpacing& body = *caption.GetComponent<CanvasSpacing>();
                        const float scale = glm::length(Vec3(caption.Parent()->WorldMatrix()[1]));
                        const Vec3 feet = caption.Parent()->Position(),
                                   side = camera.GetObject().Right() * (body.bodyRadius * scale);
                        const auto span = [&](float from, float to) {
                            std::pair box{Vec2(std::numeric_limits<float>::max()),
                                          Vec2(std::numeric_limits<float>::lowest())};
                            for (const float up : {from, to})
                                for (const float across : {-1.0f, 1.0f}) {
                                    const Vec2 corner(
                                        camera.WorldToScreen(feet + Axis::Up * (up * scale) + side * across));
                                    box = {glm::min(box.first, corner), glm::max(box.second, corner)};
                                }
                            return box;
                        };
                        return std::tuple{
                            std::get<1>(NameOpenAndShown(*person)) && NameDrawn(*person),
                            marker->GetObject().IsActive(),
                            Corners(marker->navigationText->GetObject()),
                            std::string(marker->navigationText->text),
                            std::array{span(body.bodyMiddle, 2 * body.bodyMiddle), span(0, body.bodyMiddle)},
                            Vec2(camera.WorldToScreen(goal->Position() + marker->offset))};
                    });
                    if (!drawn || !shown)
                        continue;
                    ++named;
                    const auto [way, name] =
                        client->Run([&] { return std::pair{Corners(marker->GetObject()), NameOnScreen(*person)}; });
                    EXPECT_FALSE(text.empty()) << "with no distance";
                    for (const auto& [part, box] : {std::pair{"face and chest", figure[0]}, {"legs", figure[1]}}) {
                        EXPECT_FALSE(Overlap(way, box))
                            << "the marker at " << At(way) << " on " << who << "'s " << part << " at " << At(box);
                        EXPECT_FALSE(Overlap(words, box))
                            << "its distance at " << At(words) << " on " << who << "'s " << part << " at " << At(box);
                    }
                    // Stepped off the figure by the shortest way, beside it, over it with its name or under it, not
                    // across the screen.
                    const Vec2 whole =
                        glm::max(figure[0].second, figure[1].second) - glm::min(figure[0].first, figure[1].first);
                    const Vec2 apart = glm::abs((way.first + way.second) / 2.0f - over);
                    EXPECT_LE(apart.x, whole.x + (way.second.x - way.first.x))
                        << "the marker at " << At(way) << " strays across from its goal's place " << over.x;
                    EXPECT_LE(apart.y, whole.y + (name.second.y - name.first.y) + (way.second.y - words.first.y))
                        << "the marker at " << At(way) << " strays up or down from its goal's place " << over.y;
                    if (GetParam() == 15 && height == 1.5f)
                        client->Picture(
                            fmt::format("quests-waypoint-beyond-{}-{}-{}", who, RoundToInt(metres), RoundToInt(yaw)));
                }
    EXPECT_GE(named, 40) << "placements with the name of the one before the goal drawn";
}

// The marker for a goal far beyond someone near stands clear beside them, and keeps its side while the goal passes
// behind them: stepped off by the shortest way, it stood right by their head, and leapt across them as the goal passed
// their middle. Wren and a nameless townsperson 8 m from the eye, with the goal's place swept across them at the
// height of the head and of the chest and back, on two shapes of screen: the marker stands at least an eighth of its
// width off them, and while the goal's place lies behind them on the side where it stood as the place came to them,
// not over their head.
TEST_P(ANameInPlainSight, TheWaypointOfAGoalPassingBehindSomeoneNearKeepsClearBesideThemOnOneSide) {
    const Ref<Tavrin::Quests::Navigation> marker = Marker();
    ASSERT_TRUE(marker);
    const auto [goal, wren, walker] = AGoalWrenAndAWalker(*marker);
    for (const auto& [width, height] : {std::pair{1280, 720}, {2400, 1080}})
        for (const Ref<Object>& person : {wren, walker})
            for (const float up : {1.5f, 1.1f}) {
                SCOPED_TRACE(fmt::format("{}x{}, {}, the goal in line {} m up", width, height,
                                         person == wren ? "Wren" : "a walker", up));
                client->app.Get<Screen>().SetSize(width, height);
                client->Run([&] {
                    for (const Ref<Object>& one : {wren, walker})
                        one->SetPosition(Vec3(0, -500, 0));
                });
                // The picture takes its new shape in the next frame.
                Step();
                const auto [feet, from, to] = client->Run([&] {
                    const Camera& camera = *Camera::Main();
                    const Vec3 chest = camera.ScreenToWorld({Vec2(Service<Screen>().Size()) * Vec2(0.3f, 0.5f), 8});
                    const Vec3 side = camera.GetObject().Right() * 0.35f, feet = chest - Axis::Up * 1.3f;
                    return std::tuple{feet, Vec2(camera.WorldToScreen(feet - side)).x,
                                      Vec2(camera.WorldToScreen(feet + side)).x};
                });
                // Across them and back, from well clear of one side to well clear of the other.
                std::vector<float> sweep;
                for (int step = 0; step <= 12; ++step)
                    sweep.push_back(from - 60 + (to - from + 120) * static_cast<float>(step) / 12);
                for (int step = 11; step >= 0; --step)
                    sweep.push_back(sweep[static_cast<std::size_t>(step)]);
                std::optional<bool> cameFromTheLeft;
                std::string fault;
                for (const float across : sweep) {
                    for (int frame = 0; frame < 3; ++frame) {
                        client->Run([&, feet = feet, across = across, up = up] {
                            person->SetPosition(feet);
                            const Camera& camera = *Camera::Main();
                            const float level = camera.WorldToScreen(feet + Axis::Up * up).y;
                            const Vec3 near = camera.ScreenToWorld({across, level, 8});
                            goal->SetPosition(near + Normalized(near - camera.Position()) * 60.0f - marker->offset);
                        });
                        Step();
                    }
                    const auto [way, low, high, left, right] = client->Run([&, feet = feet] {
                        const Camera& camera = *Camera::Main();
                        const Vec3 side = camera.GetObject().Right() * 0.35f;
                        return std::tuple{Corners(marker->GetObject()), camera.WorldToScreen(feet).y,
                                          camera.WorldToScreen(feet + Axis::Up * 1.8f).y,
                                          camera.WorldToScreen(feet - side).x, camera.WorldToScreen(feet + side).x};
                    });
                    const float centre = (way.first.x + way.second.x) / 2, apart = (way.second.x - way.first.x) / 8;
                    const bool behind = across > left && across < right;
                    const bool level = way.first.y < high && way.second.y > low;
                    if (level && way.first.x < right + apart && way.second.x > left - apart)
                        fault = fmt::format(
                            "with the goal at {:.0f}, the marker at {} stands within an eighth of its "
                            "width of them, {:.0f} to {:.0f}",
                            across, At(way), left, right);
                    else if (behind && way.first.y >= high && way.first.x < right && way.second.x > left)
                        fault = fmt::format(
                            "with the goal at {:.0f} behind them, the marker at {} stands over their "
                            "head at {:.0f}",
                            across, At(way), high);
                    else if (behind && level && cameFromTheLeft && (centre < left) != *cameFromTheLeft)
                        fault = fmt::format(
                            "with the goal at {:.0f} behind them, {:.0f} to {:.0f}, the marker at {} "
                            "leapt across them",
                            across, left, right, At(way));
                    if (!fault.empty())
                        break;
                    if (!behind)
                        cameFromTheLeft = across <= left;
                }
                EXPECT_EQ(fault, "");
                if (GetParam() == 15 && up == 1.5f)
                    client->Picture(
                        fmt::format("quests-a-goal-passing-behind-{}-{}", width, person == wren ? "wren" : "walker"));
            }
    client->Run([&] { walker->Destroy(); });
}

// Someone whom the marker points at, with their head and name behind the pinned quests' box, is marked beside them, or
// beside the box level with them: under their feet, as Wren's and Hob's were, it read as a place on the ground
// before them. Wren on the open ground of the glade, 6 to 15 m from the eye and turned to under the box, on two shapes
// of screen: the marker keeps off her figure, no lower than her feet, and within its own width of her or just by the
// box's edge level with her.
TEST_P(ANameInPlainSight, TheWaypointOverSomeoneWithTheirHeadBehindThePinnedQuestsBoxStandsBesideThem) {
    const Ref<Tavrin::Quests::Navigation> marker = Marker();
    ASSERT_TRUE(marker);
    const Ref<Object> wren = PointAtWren(marker);
    const Vec3 body = client->Run([&] { return wren->Find("Body")->Position(); });
    // The name of the place arrived at goes first.
    Wait(5);
    int behind = 0;
    for (const auto& [width, height] : {std::pair{1280, 720}, {2400, 1080}})
        for (const float metres : {6.0f, 9.0f, 12.0f, 15.0f}) {
            const std::string at = fmt::format("{}x{}, Wren {} m before the player", width, height, metres);
            SCOPED_TRACE(at);
            client->app.Get<Screen>().SetSize(width, height);
            StandFacingAside(body, metres, 180, 0);
            // The view turned until her head is behind the middle of the box.
            const auto box =
                client->Run([] { return Corners(QuestManager::Instance()->questBoxList.front()->GetObject()); });
            const auto headAcross = [&] {
                return client->Run([&] { return TopOfTheHeadOnScreen(*Camera::Main(), wren->Position()).x; });
            };
            float right = 180, left = 240;
            for (int halving = 0; halving < 12; ++halving) {
                const float yaw = (left + right) / 2;
                client->Run([&] { client->Player()->PlayerCamera->currentCamera->xAxis.value = yaw; });
                Step();
                (headAcross() < (box.first.x + box.second.x) / 2 ? left : right) = yaw;
            }
            Wait(0.3f);
            std::string fault;
            for (int frame = 0; frame < 4 && fault.empty(); ++frame) {
                Step();
                fault = client->Run([&]() -> std::string {
                    const Camera& camera = *Camera::Main();
                    const Vec2 head(TopOfTheHeadOnScreen(camera, wren->Position()));
                    if (head.x < box.first.x || head.x > box.second.x || head.y < box.first.y ||
                        head.y > box.second.y || std::get<1>(NameOpenAndShown(*wren)))
                        return "";
                    if (frame == 0)
                        ++behind;
                    if (!marker->GetObject().IsActive())
                        return "no marker";
                    const auto way = Corners(marker->GetObject());
                    const Vec3 side = camera.GetObject().Right() * 0.35f;
                    const auto span = [&](float from, float to) {
                        const Vec2 a(camera.WorldToScreen(wren->Position() + Axis::Up * from - side)),
                            b(camera.WorldToScreen(wren->Position() + Axis::Up * to + side));
                        return std::pair{glm::min(a, b), glm::max(a, b)};
                    };
                    const auto figure = span(0, 1.8f);
                    if (Overlap(way, span(0.9f, 1.8f)) || Overlap(way, span(0, 0.9f)))
                        return fmt::format("the marker at {} on her figure at {}", At(way), At(figure));
                    if ((way.first.y + way.second.y) / 2 < figure.first.y)
                        return fmt::format("the marker at {} stands under her feet at {:.0f}", At(way), figure.first.y);
                    // Beside her, or beside the box level with her.
                    const Vec2 apart = glm::max(figure.first - way.second, way.first - figure.second);
                    const bool byTheBox = way.first.x >= box.second.x && way.first.x - box.second.x <= 20 &&
                                          way.first.y <= figure.second.y && way.second.y >= figure.first.y;
                    if (std::max(apart.x, apart.y) > way.second.x - way.first.x && !byTheBox)
                        return fmt::format("the marker at {} stands {:.0f} px off her figure at {}", At(way),
                                           std::max(apart.x, apart.y), At(figure));
                    return "";
                });
            }
            EXPECT_EQ(fault, "");
            if (GetParam() == 15)
                client->Picture(fmt::format("quests-a-head-behind-the-box-{}-{}", width, RoundToInt(metres)));
        }
    EXPECT_GE(behind, 5) << "placements with her head behind the box and her name unseen";
}

// Whoever stands under the marker, named or not, is not marked by it: the stones' marker held at the picture's left
// edge lay across Wren's body, and a marker for a goal far beyond a walker in the street, who wears no name, on the
// walker. Wren and a nameless townsperson, 8 and 12 m from the eye, where the marker is held at the left or the right
// edge for a goal off the picture, or in line with a goal 60 m beyond them, on two shapes of screen: the marker and its
// distance keep off their figure, the marker held at an edge stays by that edge, and one for a goal beyond stands close
// by.
TEST_P(ANameInPlainSight, NoOneUnderTheWaypointIsMarkedByIt) {
    const Ref<Tavrin::Quests::Navigation> marker = Marker();
    ASSERT_TRUE(marker);
    const auto [goal, wren, walker] = AGoalWrenAndAWalker(*marker);
    enum class Goal { OffToTheLeft, OffToTheRight, Beyond };
    for (const auto& [width, height] : {std::pair{1280, 720}, {2400, 1080}})
        for (const auto& [where, file, lies] : {std::tuple{"off to the left", "left", Goal::OffToTheLeft},
                                                {"off to the right", "right", Goal::OffToTheRight},
                                                {"beyond", "beyond", Goal::Beyond}})
            for (const Ref<Object>& person : {wren, walker})
                for (const float metres : {8.0f, 12.0f}) {
                    const std::string at = fmt::format("{}x{}, the goal {}, {} {} m from the eye", width, height, where,
                                                       person == wren ? "Wren" : "a walker", metres);
                    SCOPED_TRACE(at);
                    client->app.Get<Screen>().SetSize(width, height);
                    // Where the marker stands with nobody there, and so where the one tried is put.
                    client->Run([&, lies = lies] {
                        for (const Ref<Object>& one : {wren, walker})
                            one->SetPosition(Vec3(0, -500, 0));
                        const Object& eye = Camera::Main()->GetObject();
                        const Vec3 side = Flattened(eye.Right()) * (lies == Goal::OffToTheLeft ? -40.0f : 40.0f);
                        goal->SetPosition(client->Player()->GetObject().Position() + side);
                    });
                    Wait(0.3f);
                    const auto [feet, place] = client->Run([&, lies = lies, metres = metres] {
                        const Camera& camera = *Camera::Main();
                        const auto [low, high] = Corners(marker->GetObject());
                        const Vec2 screen(Service<Screen>().Size());
                        const Vec2 pixel = lies == Goal::Beyond ? screen * Vec2(0.35f, 0.5f) : (low + high) / 2.0f;
                        // The marker on the chest.
                        const Vec3 chest = camera.ScreenToWorld({pixel, metres});
                        if (lies == Goal::Beyond)
                            goal->SetPosition(chest + Normalized(chest - camera.Position()) * 60.0f - marker->offset);
                        return std::pair{chest - Axis::Up * 1.3f, pixel};
                    });
                    std::string fault;
                    for (int frame = 0; frame < 8 && fault.empty(); ++frame) {
                        // The server would walk Wren back to her place: she is put there again each frame.
                        client->Run([&, feet = feet] { person->SetPosition(feet); });
                        Step();
                        if (frame < 3)
                            continue;
                        fault = client->Run([&, lies = lies, feet = feet, place = place]() -> std::string {
                            const Camera& camera = *Camera::Main();
                            if (!marker->GetObject().IsActive())
                                return "no marker";
                            if (marker->navigationText->text.empty())
                                return "no distance";
                            const Vec3 side = camera.GetObject().Right() * 0.35f;
                            const auto span = [&](float from, float to) {
                                const Vec2 a(camera.WorldToScreen(feet + Axis::Up * from - side)),
                                    b(camera.WorldToScreen(feet + Axis::Up * to + side));
                                return std::pair{glm::min(a, b), glm::max(a, b)};
                            };
                            const auto way = Corners(marker->GetObject()),
                                       words = Corners(marker->navigationText->GetObject());
                            for (const auto& [part, box] :
                                 {std::pair{"face and chest", span(0.9f, 1.8f)}, {"legs", span(0, 0.9f)}})
                                for (const auto& [what, drawn] :
                                     {std::pair{"the marker", way}, {"its distance", words}})
                                    if (Overlap(drawn, box))
                                        return fmt::format("{} at {} on the {} at {}", what, At(drawn), part, At(box));
                            const float across = (way.first.x + way.second.x) / 2;
                            const float screen = static_cast<float>(Service<Screen>().Size().x);
                            if (lies == Goal::OffToTheLeft && across > screen / 4)
                                return fmt::format("the marker at {} is not by the left edge", At(way));
                            if (lies == Goal::OffToTheRight && across < screen * 3 / 4)
                                return fmt::format("the marker at {} is not by the right edge", At(way));
                            const auto figure = span(0, 1.8f);
                            if (lies == Goal::Beyond && std::abs(across - place.x) > figure.second.x - figure.first.x +
                                                                                         (way.second.x - way.first.x))
                                return fmt::format("the marker at {} strays from the goal's place {}", At(way),
                                                   place.x);
                            return "";
                        });
                    }
                    EXPECT_EQ(fault, "");
                    if (GetParam() == 15 && metres == 8)
                        client->Picture(fmt::format("quests-no-one-under-the-waypoint-{}-{}-{}", width, file,
                                                    person == wren ? "wren" : "walker"));
                }
    client->Run([&] { walker->Destroy(); });
}

/// The share of the body that a figure draws, in the pose that it holds, that the eye sees past what stands in `solid`,
/// and past the figure drawn `before` it where one is given.
float DrawnShareInSight(const Object& figure, LayerMask solid, const DrawnTriangles* before = nullptr) {
    const Camera& camera = *Camera::Main();
    int vertices = 0, seen = 0;
    VisitDrawnVertices(figure, [&](Vec3 drawn) {
        ++vertices;
        seen += !Physics::Linecast(camera.Position(), drawn, solid, Triggers::Ignore) &&
                !(before && before->Cross(camera.Position(), drawn));
    });
    return vertices > 0 ? static_cast<float>(seen) / static_cast<float>(vertices) : 0;
}

// Someone whom the player's own body hides wholly from the eye, straight behind them as the view looks, has no name or
// plate, as behind a wall: drawn over the player's legs or head, it named nobody in the picture. Half behind them, or
// beside them, they are seen, and it shows, though not across the player's body, where it read as a mark on the
// player (Maud's name on his shoulder, a dummy's plate on his belt); but the plate of a wounded monster, whose bar a
// fight is read by, and another player's name show wherever they are seen. So too straight behind a player whom the
// picture leaves out, closed in on. A townsperson, a monster unhurt and wounded and another player, 2 to 5 m beyond
// the player, with the view level, low and a little higher. Wholly behind means as drawn: a head that shows over his
// shoulders, all lower points of its body hidden, is seen.
TEST_P(ANameInPlainSight, GoesWithItsWearerWhollyBehindThePlayersOwnBody) {
    const Vec3 stand = Vec3(640, 29.6f, 730);
    const auto dummy = Instantiate<Monster_Base>("Training dummy", {.position = stand + Vec3(8, 0, 0)});
    Service<NetworkServer>().Spawn(dummy->GetObject());
    client->Run([] { WithAPlate("Aldwin", "Aldwin", 2, true); });
    Place(*client, stand + Vec3(0, 0.1f, 0), 0);
    client->Run([&] { client->Player()->PlayerCamera->currentCamera->StandAfresh(0); });
    // The name of the place arrived at goes first: a name under it is not shown.
    Wait(5);
    const auto wearers = client->Run([&] {
        // The dummy's copy is the monster that stands where it was put.
        Ref<Object> copy;
        for (const Ref<Monster_Base>& monster : Service<World>().FindComponents<Monster_Base>())
            if (Distance(monster->GetObject().Position(), stand + Vec3(8, 0, 0)) < 1)
                copy = monster->GetObject();
        return std::vector<Ref<Object>>{Service<World>().FindObject("Maud"), copy,
                                        Service<World>().FindObject("Aldwin")};
    });
    ASSERT_TRUE(wearers[0] && wearers[1] && wearers[2]);
    const auto parked = client->Run([&] {
        std::vector<Vec3> at;
        for (const Ref<Object>& one : wearers)
            at.push_back(one->Position());
        return at;
    });
    // None straight behind the player, one with the wearer's middle at their edge, three beside.
    const auto beyond = [&](float metres, float aside) { return BeyondThePlayer(metres, aside); };
    // One wearer put there, the others parked out of the way; the dummy is moved on the server, whose copy follows.
    const auto putAlone = [&](std::size_t who, Vec3 to) {
        if (who == 1) {
            dummy->GetObject().SetPosition(to);
            Wait(0.5f);
        }
        client->Run([&] {
            for (std::size_t other = 0; other < wearers.size(); ++other)
                wearers[other]->SetPosition(other == who ? to : parked[other]);
        });
        Wait(0.5f);
    };
    // The last row is the dummy again, wounded.
    constexpr std::size_t Wounded = 3;
    const auto woundTheDummy = [&] {
        dummy->TakeDamage(50, Conn(), 0, false, false);
        Wait(0.5f);
        return client->Run([&] { return wearers[1]->GetComponentInChildren<MonsterUI>()->Health->fill; });
    };
    int hidden = 0, seen = 0, acrossCount = 0;
    // The dummy is wounded last, for its health stays down.
    for (std::size_t who = 0; who <= wearers.size(); ++who)
        for (const float tilt : {0.0f, 0.1f, 0.3f})
            for (const float metres : {2.0f, 3.5f, 5.0f})
                for (const float aside : {0.0f, 1.0f, 3.0f}) {
                    const Ref<Object> wearer = wearers[who == Wounded ? 1 : who];
                    const bool readAcross = who == Wounded || who == 2;
                    SCOPED_TRACE(
                        fmt::format("{}{} {} m beyond the player, {} of the body's widths aside, the view tilted to {}",
                                    who == Wounded ? "wounded " : "", wearer->Name(), metres, aside, tilt));
                    if (who == Wounded) {
                        const float fill = woundTheDummy();
                        ASSERT_GT(fill, 0);
                        ASSERT_LT(fill, 1);
                    }
                    client->Run([&] { client->Player()->PlayerCamera->currentCamera->yAxis.value = tilt; });
                    Wait(0.5f);
                    putAlone(who == Wounded ? 1 : who, beyond(metres, aside));
                    const auto [share, drawn, shown, across] = client->Run([&] {
                        const CanvasSpacing& spacing = *wearer->GetComponentInChildren<CanvasSpacing>();
                        // The share of its figure that the eye meets first among what stands solid, the player's own
                        // body with it; and of what it draws that shows past what the player draws, for a head over
                        // his shoulders shows where every point of its body lower down is hidden.
                        const float share =
                            ShareInSight(*wearer, Layers::Mask({"Default", "Ground", "Wall", "NPC", "Player"}),
                                         {0.35f, 0.7f, 1.0f, 1.3f, 1.6f});
                        const DrawnTriangles figure(client->Player()->GetObject());
                        const float drawn =
                            DrawnShareInSight(*wearer, Layers::Mask({"Default", "Ground", "Wall"}), &figure);
                        return std::tuple{share, drawn, !spacing.OutOfSight(),
                                          AcrossThePlayer(*client, InWorldOnScreen(spacing.GetObject()))};
                    });
                    // A twentieth of what it draws, a rim of hair, is not enough to make out who it is.
                    if (share == 0 && drawn < 0.05f) {
                        ++hidden;
                        EXPECT_FALSE(shown) << "a name over someone whom the player's body hides";
                    } else if (share >= 0.3f) {
                        ++seen;
                        acrossCount += across ? 1 : 0;
                        if (readAcross || !across)
                            EXPECT_TRUE(shown) << "no name over someone " << RoundToInt(share * 100) << "% in sight";
                    }
                    if (shown && across && !readAcross)
                        ADD_FAILURE() << "a name across the player's body";
                    if (GetParam() == 15 && aside < 3)
                        client->Picture(fmt::format("quests-a-name-behind-the-player-{}-{}-{}-{}",
                                                    std::array{"townsperson", "monster", "player", "wounded"}[who],
                                                    RoundToInt(tilt * 10), RoundToInt(metres), RoundToInt(aside)));
                }
    EXPECT_GE(hidden, 8) << "placements with the wearer wholly behind the player";
    EXPECT_GE(acrossCount, 8) << "placements with the wearer in sight and the name across the player's body";
    EXPECT_GE(seen, 16) << "placements with the wearer in sight";

    // A view that leaves the player out of its picture, closed in on them, sees whoever stands beyond.
    const float hideWithin = client->Run([&] {
        FreeLookCamera& view = *client->Player()->PlayerCamera->currentCamera;
        return std::exchange(view.hideParentWithin, 100.0f);
    });
    Wait(0.5f);
    for (std::size_t who = 0; who < wearers.size(); ++who) {
        SCOPED_TRACE(fmt::format("{} straight beyond the player left out of the picture", wearers[who]->Name()));
        putAlone(who, beyond(3, 0));
        const auto [leftOut, shown] = client->Run([&] {
            const Ref<Object> player = client->Player()->GetObject();
            return std::pair{Camera::Main()->hidden == player,
                             !wearers[who]->GetComponentInChildren<CanvasSpacing>()->OutOfSight()};
        });
        ASSERT_TRUE(leftOut) << "the view closed in on the player";
        EXPECT_TRUE(shown) << "no name over someone beyond a player whom the picture leaves out";
    }
    client->Run([&] {
        client->Player()->PlayerCamera->currentCamera->hideParentWithin = hideWithin;
        wearers[0]->SetPosition(parked[0]);
        wearers[2]->SetActive(false);
    });
}

// A name stands clear over its wearer's hat, not on its crown, where Hob's read as a badge on his straw hat. Hob's
// and Nessa's brimmed hats, Corin's beret with its feather, Bram's toque, Wren's hair, Osric's helmet, and the hair,
// hoods and helmets of the rest of the town who wear names, 2.5 and 5 m off, seen from low and from higher up.
TEST_P(ANameInPlainSight, StandsClearOverItsWearersHat) {
    // The top of each hat: its crown's rim, height and radius, and the height of its tip, as the hats are made; for
    // Corin's beret, the rim is where its feather rises to.
    const struct {
        const char* who;
        float rim, radius, tip;
    } hats[] = {{"Hob", 1.93f, 0.14f, 1.945f}, {"Nessa", 1.93f, 0.14f, 1.945f}, {"Corin", 1.97f, 0.3f, 1.925f},
                {"Bram", 2.02f, 0.2f, 2.05f},  {"Wren", 1.8f, 0.1f, 1.8f},      {"Osric", 1.8f, 0.1f, 1.8f},
                {"Marla", 1.8f, 0.1f, 1.8f},   {"Maud", 1.8f, 0.1f, 1.8f},      {"Aldous", 1.8f, 0.1f, 1.8f},
                {"Tilda", 1.8f, 0.1f, 1.8f},   {"Gorm", 1.8f, 0.1f, 1.8f}};
    // The name of the place arrived at goes first: a name under it is not shown.
    Wait(5);
    int measured = 0;
    for (const auto& hat : hats)
        for (const float metres : {2.5f, 5.0f})
            for (const float tilt : {0.15f, 0.4f}) {
                SCOPED_TRACE(fmt::format("{} {} m off, the view tilted to {}", hat.who, metres, tilt));
                const Ref<Object> person = client->Run([&] { return Service<World>().FindObject(hat.who); });
                StandFacingAside(client->Run([&] { return person->Find("Body")->Position(); }), metres, 20, 20);
                client->Run([&] { client->Player()->PlayerCamera->currentCamera->yAxis.value = tilt; });
                Wait(0.5f);
                const auto [shown, gap] = client->Run([&] {
                    const Camera& camera = *Camera::Main();
                    const Vec3 feet = person->Find("Body")->Position();
                    float crown = std::numeric_limits<float>::lowest();
                    for (int step = 0; step < 16; ++step) {
                        const float turn = static_cast<float>(step) * 2 * Pi / 16;
                        const Vec3 rim = feet + Vec3(std::sin(turn) * hat.radius, hat.rim, std::cos(turn) * hat.radius);
                        crown = std::max(crown, camera.WorldToScreen(rim).y);
                    }
                    crown = std::max(crown, camera.WorldToScreen(feet + Axis::Up * hat.tip).y);
                    // And the head as the figure draws it, hair and helmet too.
                    for (const Vec2& point : HeadDrawnOnScreen(*person))
                        crown = std::max(crown, point.y);
                    Object& caption = *person->Find("Caption");
                    // Where it rests: one kept to an edge of the picture, or stepped off a panel, has its own rules.
                    const CanvasSpacing& spacing = *caption.GetComponent<CanvasSpacing>();
                    const bool drawn = std::get<1>(NameOpenAndShown(*person)) && NameDrawn(*person) &&
                                       !spacing.OutOfSight() && spacing.Slid() == Vec2(0);
                    return std::pair{drawn, DrawnOnScreen(caption).first.y - crown};
                });
                if (shown) {
                    ++measured;
                    EXPECT_GE(gap, 0) << "the name's foot stands so many pixels over the hat's crown";
                }
                if (GetParam() == 15)
                    client->Picture(fmt::format("quests-a-name-over-a-hat-{}-{}-{}", hat.who, RoundToInt(metres),
                                                RoundToInt(tilt * 10)));
            }
    EXPECT_GE(measured, 10) << "placements with the name shown where it rests";
}

/// The wild bush nearest `near` with no tree, stone or other bush within `room` of it.
Vec3 LoneBushNear(TestClient& client, Vec3 near, float room) {
    return client.Run([&] {
        const auto island = Service<Resources>().Require<TerrainData>("World/MMO_Tavrel/Terrain");
        const auto standsInTheWay = [](const TerrainData::Prop& prop) {
            for (const std::string_view low :
                 {"#Grass", "#Daisies", "#Buttercups", "#Poppies", "#Pebbles", "#Fern", "#Toadstools"})
                if (prop.mesh.Name().ends_with(low))
                    return false;
            return true;
        };
        std::optional<Vec3> chosen;
        for (const TerrainData::Prop& prop : island->props)
            if (prop.mesh.Name().ends_with("#Bush"))
                for (const TerrainData::Instance& bush : prop.instances) {
                    const bool alone = std::ranges::none_of(island->props, [&](const TerrainData::Prop& other) {
                        return standsInTheWay(other) &&
                               std::ranges::any_of(other.instances, [&](const TerrainData::Instance& them) {
                                   const float apart = Distance(Flattened(them.position), Flattened(bush.position));
                                   return apart > 0.01f && apart < room;
                               });
                    });
                    if (alone && (!chosen || Distance(bush.position, near) < Distance(*chosen, near)))
                        chosen = bush.position;
                }
        EXPECT_TRUE(chosen) << "no wild bush stands alone";
        return chosen.value_or(near);
    });
}

/// The copy of a prop of the island nearest `near`, of those whose mesh's name ends with `kind`.
Vec3 PropNear(TestClient& client, std::string_view kind, Vec3 near) {
    return client.Run([&] {
        const auto island = Service<Resources>().Require<TerrainData>("World/MMO_Tavrel/Terrain");
        std::optional<Vec3> chosen;
        for (const TerrainData::Prop& prop : island->props)
            if (prop.mesh.Name().ends_with(kind))
                for (const TerrainData::Instance& one : prop.instances)
                    if (!chosen || Distance(one.position, near) < Distance(*chosen, near))
                        chosen = one.position;
        EXPECT_TRUE(chosen) << "no " << kind;
        return chosen.value_or(near);
    });
}

// A beast wholly behind a bush, the glade's chest, one of its standing stones, a tree's trunk, a log or the goods by
// Wren's tent has no plate, as behind a wall: over the leaves, the lid or the stone it named nothing that could be
// seen; nor with no more than a rim of it showing past the edge, where a line past the stone reached its side, or its
// back, where a line over the top reached the air above it. Beside them, or half in sight, it shows. A wild bush that
// stands alone outside the town, from two sides, the beast straight behind it as the eye sees it and beside it; and
// the glade's and the meadow's props from further off, the beast just behind each and by its edges, and the chest
// from higher too, the beast a stride behind it, where a line over the lid came down behind it. A rabbit, and a
// young and a grown boar, end on and side on, each the further beyond by as much as its body reaches.
TEST_P(ANameInPlainSight, AMonstersPlateGoesWithItsWearerBehindABush) {
    const Vec3 chest{580, 31, 572};
    const Vec3 bush = LoneBushNear(*client, {647, 29.5f, 690}, 7);
    const Vec3 stone = PropNear(*client, "#Menhir", chest), goods = PropNear(*client, "#Goods", chest);
    const Vec3 trunk = PropNear(*client, "#Oak", chest), log = PropNear(*client, "#Log", {695, 29, 660});
    const struct {
        const char *what, *tag;
        Vec3 at;
        std::vector<float> headings, beyond, aside;
        Vec3 from;
        // How far the view looks down.
        float pitch = 0.2f;
    } props[] = {
        {"a bush", "bush", bush, {0, 200}, {0.4f, 1.2f}, {0, -1.5f}, {-2.2f, 0, -4.5f}},
        {"the bush from further off", "far-bush", bush, {0, 200}, {0.4f, 0.8f}, {0, -0.8f}, {-1.5f, 0, -9}},
        {"the glade's chest", "chest", chest, {120, 300}, {0.3f, 0.6f}, {-0.4f, 0, 0.4f}, {-1.5f, 0, -8}},
        {"the glade's chest seen from higher",
         "chest-high",
         chest,
         {120, 230},
         {1.5f},
         {0.3f, 0.6f},
         {-1.5f, 0, -8},
         0.7f},
        {"a standing stone", "stone", stone, {120, 300}, {0.3f, 0.6f, 1}, {-0.4f, 0.4f}, {-1.5f, 0, -8}},
        {"the goods by the tent", "goods", goods, {60, 300}, {0.3f, 1}, {-0.4f, 0.4f}, {-1.5f, 0, -8}},
        {"a tree's trunk", "trunk", trunk, {90, 270}, {0.4f, 0.8f}, {-0.3f, 0, 0.3f}, {-1.5f, 0, -8}},
        {"the meadow's log", "log", log, {0, 145}, {0.5f, 1}, {-1, 0, 1}, {-1.5f, 0, -7}},
    };
    // How far beyond the props each kind stands the more, so that its body comes no nearer them than a rabbit's.
    const struct {
        const char* kind;
        float further;
        std::vector<float> turns;
    } kinds[] = {{"Rabbit", 0, {0}}, {"YoungBoar", 0.5f, {0, 90}}, {"Boar", 0.7f, {0, 90}}};
    const LayerMask solid = Layers::Mask({"Default", "Ground", "Wall", "NPC", "Player", "IgnoreRaycast"});
    for (const auto& [kind, further, turns] : kinds) {
        const auto beast =
            Instantiate<Monster_Base>(fmt::format("Monster/Kinds/{}", kind), {.position = props[0].at + Vec3(0, 0, 6)});
        Service<NetworkServer>().Spawn(beast->GetObject());
        Wait(0.2f);
        beast->GetComponent<BehaviourTree>()->SetEnabled(false);
        beast->Agent().SetEnabled(false);
        int hidden = 0, seen = 0;
        for (const auto& prop : props)
            for (const float heading : prop.headings)
                for (const float beyond : prop.beyond)
                    for (const float aside : prop.aside)
                        for (const float turn : turns) {
                            SCOPED_TRACE(
                                fmt::format("a {} {} m beyond {}, {} m aside, turned {}, seen from {} degrees "
                                            "round",
                                            kind, beyond + further, prop.what, aside, turn, heading));
                            // Brought along first, so that the client knows it by the time it is put in its place.
                            beast->GetObject().SetPosition(prop.at + Axis::Up * 3.0f);
                            // The player to one side of the prop, facing past it, so that their body stands clear of
                            // the line to it.
                            const float facing = Yaw(AngleAxis(heading, Axis::Up) * Vec3(0, 0, 1));
                            Place(*client, prop.at + AngleAxis(heading, Axis::Up) * prop.from + Vec3(0, 0.1f, 0),
                                  facing);
                            client->Run([&] {
                                FreeLookCamera& view = *client->Player()->PlayerCamera->currentCamera;
                                view.StandAfresh(facing);
                                view.yAxis.value = prop.pitch;
                            });
                            Wait(0.5f);
                            const auto [to, yaw] = client->Run([&] {
                                const Vec3 eye = Camera::Main()->Position();
                                const Vec3 way = Normalized(Flattened(prop.at - eye));
                                const Vec3 at = prop.at + way * (beyond + further) + Vec3(-way.z, 0, way.x) * aside +
                                                Axis::Up * 10.0f;
                                const std::optional<RaycastHit> ground =
                                    Physics::Raycast(at, -Axis::Up, 20, Layers::Mask({"Ground"}), Triggers::Ignore);
                                return std::pair{ground ? ground->point : at - Axis::Up * 10.0f, Yaw(way) + turn};
                            });
                            beast->GetObject().SetPosition(to);
                            beast->GetObject().SetRotation(AngleAxis(yaw, Axis::Up));
                            PutTheOtherBeastsAway({beast});
                            Wait(0.5f);
                            const auto [share, shown, across] = client->Run([&] {
                                Ref<Object> copy;
                                for (const Ref<Monster_Base>& monster : Service<World>().FindComponents<Monster_Base>())
                                    if (Distance(monster->GetObject().Position(), to) < 0.3f)
                                        copy = monster->GetObject();
                                const CanvasSpacing& spacing = *copy->GetComponentInChildren<CanvasSpacing>();
                                return std::tuple{DrawnShareInSight(*copy, solid), !spacing.OutOfSight(),
                                                  AcrossThePlayer(*client, InWorldOnScreen(spacing.GetObject()))};
                            });
                            // A rim of it, a twentieth of what it draws, is not enough to make out what it is.
                            if (share < 0.05f) {
                                ++hidden;
                                EXPECT_FALSE(shown)
                                    << "a plate over a beast " << RoundToInt(share * 100) << "% in sight";
                            } else if (share >= 0.3f && !across) {
                                ++seen;
                                EXPECT_TRUE(shown)
                                    << "no plate over a beast " << RoundToInt(share * 100) << "% in sight";
                            }
                            if (GetParam() == 15)
                                client->Picture(fmt::format("quests-a-{}-behind-{}-{}-{}-{}-{}", kind, prop.tag,
                                                            RoundToInt(heading), RoundToInt(beyond * 10),
                                                            RoundToInt(aside * 10), RoundToInt(turn)));
                        }
        EXPECT_GE(hidden, 12) << "placements with the " << kind << " behind what stands before it";
        EXPECT_GE(seen, 2) << "placements with the " << kind << " in sight";
        Service<NetworkServer>().Despawn(beast->GetObject());
    }
}

/// The tests of names in plain sight that go round one wearer at a time, each at each rate: the placements round
/// every one are many.
class ANameInPlainSightOfOne : public PlainSight, public testing::WithParamInterface<std::tuple<int, std::string>> {
protected:
    ANameInPlainSightOfOne() { RunClientsAt(static_cast<float>(Rate())); }
    static int Rate() { return std::get<0>(GetParam()); }
    static const char* Who() { return std::get<1>(GetParam()).c_str(); }
};

// A townsperson wholly behind the player's figure has no name, and one that shows is not drawn across his figure, his
// hair included: over his head it read as his. Half in sight beside him, it shows. Elder Maud, Bram in his toque and
// Hob under his hat, from a few strides to across the square beyond the player, from straight behind him to beside
// him, with his back to the view, side on and facing it, the view from about his head's height and from higher.
TEST_P(ANameInPlainSightOfOne, GoesWithATownspersonWhollyBehindThePlayersDrawnFigure) {
    const Vec3 stand = Vec3(640, 29.6f, 730);
    // The name of the place arrived at goes first: a name under it is not shown.
    Wait(5);
    // Townspeople's rooms are left out, the wearer's own among them: its figure is drawn inside it.
    const LayerMask solid = Layers::Mask({"Default", "Ground", "Wall"});
    const char* const who = Who();
    const Ref<Object> wearer = client->Run([&] { return Service<World>().FindObject(who); });
    ASSERT_TRUE(wearer);
    const auto [home, turned] = client->Run([&] { return std::pair{wearer->Position(), wearer->Rotation()}; });
    int hidden = 0, seen = 0;
    for (const float facing : {0.0f, 120.0f, 180.0f})
        for (const float tilt : {0.28f, 0.31f, 0.35f})
            for (const float metres : {4.0f, 9.0f, 15.0f})
                for (const float aside : {0.0f, 0.4f, 1.0f, 2.0f}) {
                    SCOPED_TRACE(
                        fmt::format("{} {} m beyond the player, {} of his half-widths aside, he faces {} "
                                    "degrees from the view, the view tilted to {}",
                                    who, metres, aside, facing, tilt));
                    Place(*client, stand + Vec3(0, 0.1f, 0), facing);
                    client->Run([&] {
                        FreeLookCamera& view = *client->Player()->PlayerCamera->currentCamera;
                        view.StandAfresh(0);
                        view.yAxis.value = tilt;
                    });
                    Wait(0.5f);
                    const Vec3 to = BeyondThePlayer(metres, aside);
                    client->Run([&] {
                        wearer->SetPosition(to);
                        // Facing the player, as one who waits to be spoken to.
                        wearer->SetRotation(AngleAxis(180, Axis::Up));
                    });
                    Wait(0.5f);
                    const auto [share, drawn, open, shown, into, acrossHim] = client->Run([&] {
                        const Camera& camera = *Camera::Main();
                        const Object& player = client->Player()->GetObject();
                        const DrawnTriangles figure(player);
                        Object& caption = *wearer->Find("Caption");
                        const auto [low, high] = DrawnOnScreen(caption);
                        // How far the player's drawn figure reaches into the name as drawn, in pixels, and
                        // whether the name's resting place meets his outline on the screen.
                        float reach = 0;
                        Vec2 outlineLow(std::numeric_limits<float>::max()),
                            outlineHigh(std::numeric_limits<float>::lowest());
                        VisitDrawnVertices(player, [&](Vec3 vertex) {
                            const Vec2 at(camera.WorldToScreen(vertex));
                            outlineLow = glm::min(outlineLow, at);
                            outlineHigh = glm::max(outlineHigh, at);
                            if (at.x > low.x && at.x < high.x && at.y > low.y && at.y < high.y)
                                reach = std::max(reach,
                                                 std::min({at.y - low.y, high.y - at.y, at.x - low.x, high.x - at.x}));
                        });
                        const auto [whole, appears, middle] = NameOpenAndShown(*wearer);
                        return std::tuple{DrawnShareInSight(*wearer, solid, &figure),
                                          NameDrawn(*wearer),
                                          whole,
                                          appears,
                                          reach,
                                          Overlap(InWorldOnScreen(caption), {outlineLow, outlineHigh})};
                    });
                    if (!drawn || !open)
                        continue;
                    if (share < 0.05f) {
                        ++hidden;
                        EXPECT_FALSE(shown) << "a name over someone " << RoundToInt(share * 100) << "% in sight";
                    } else if (share >= 0.3f && !acrossHim) {
                        // Where it rests across the player it steps aside off him or goes, as its rule gives.
                        EXPECT_TRUE(shown) << "no name over someone " << RoundToInt(share * 100) << "% in sight";
                    }
                    seen += share >= 0.3f && shown ? 1 : 0;
                    if (shown && into > 0) {
                        ADD_FAILURE() << "a name drawn " << into << " px into the player's figure, its wearer "
                                      << RoundToInt(share * 100) << "% in sight";
                    }
                    if (Rate() == 15 && aside < 0.5f && metres > 5 && tilt < 0.33f)
                        client->Picture(fmt::format("quests-a-name-behind-the-players-figure-{}-{}-{}-{}", who,
                                                    RoundToInt(facing), RoundToInt(tilt * 100),
                                                    RoundToInt(aside * 10)));
                }
    EXPECT_GE(hidden, 3) << "placements with " << who << " wholly behind the player";
    EXPECT_GE(seen, 20) << "placements with " << who << " in sight and named";
    client->Run([&] {
        wearer->SetPosition(home);
        wearer->SetRotation(turned);
    });
}

INSTANTIATE_TEST_SUITE_P(FramesASecond, ANameInPlainSightOfOne,
                         testing::Combine(testing::Values(15, 60), testing::Values(std::string("Maud"), "Bram", "Hob")),
                         [](const testing::TestParamInfo<std::tuple<int, std::string>>& info) {
                             return fmt::format("{}_{}", std::get<1>(info.param), std::get<0>(info.param));
                         });

// Two young boars side by side, one a little beyond the other and to its side, so that the further one's plate would
// lie across the nearer one's: lifted over it, it still reads as its own boar's, near over its back, or it goes under
// the nearer one. From a few strides to the plates' draw distance, the view low and higher.
TEST_P(ANameInPlainSight, APlateLiftedOverANearerOneStaysNearItsWearer) {
    const Vec3 meadow{695, 29, 660};
    std::vector<Ref<Monster_Base>> boars;
    for (const float x : {0.0f, 3.0f}) {
        boars.push_back(Instantiate<Monster_Base>("Monster/Kinds/YoungBoar", {.position = meadow + Vec3(x, 3, 30)}));
        Service<NetworkServer>().Spawn(boars.back()->GetObject());
    }
    Place(*client, meadow + Vec3(0, 0.1f, 0), 0);
    Wait(1);
    const auto onTheGround = [&](Vec3 at) {
        return client->Run([&] {
            const std::optional<RaycastHit> ground =
                Physics::Raycast(at + Axis::Up * 10.0f, -Axis::Up, 20, Layers::Mask({"Ground"}), Triggers::Ignore);
            return ground ? ground->point : at;
        });
    };
    // What the client shows of a boar: its plate's corners on the screen, the top and foot of its body as drawn, and
    // whether its plate shows.
    const auto seen = [&](const Ref<Monster_Base>& boar) {
        const Vec3 at = boar->GetObject().Position();
        return client->Run([&] {
            Ref<Object> copy;
            for (const Ref<Monster_Base>& monster : Service<World>().FindComponents<Monster_Base>())
                if (Distance(monster->GetObject().Position(), at) < 0.3f)
                    copy = monster->GetObject();
            const CanvasSpacing& spacing = *copy->GetComponentInChildren<CanvasSpacing>();
            const auto [low, high] = InWorldOnScreen(spacing.GetObject());
            float top = std::numeric_limits<float>::lowest(), bottom = std::numeric_limits<float>::max();
            VisitDrawnVertices(*copy, [&](Vec3 drawn) {
                const float y = Camera::Main()->WorldToScreen(drawn).y;
                top = std::max(top, y);
                bottom = std::min(bottom, y);
            });
            return std::tuple{low, high, top, bottom, !spacing.OutOfSight()};
        });
    };
    int met = 0;
    for (const float pitch : {0.2f, 0.5f})
        for (const float metres : {5.0f, 9.0f, 14.0f, 20.0f})
            for (const float beyond : {1.0f, 2.5f})
                for (const float aside : {-0.8f, 0.6f, 1.4f}) {
                    SCOPED_TRACE(
                        fmt::format("the nearer boar {} m before the player, the other {} m beyond it and "
                                    "{} m aside, the view at {}",
                                    metres, beyond, aside, pitch));
                    client->Run([&] {
                        FreeLookCamera& view = *client->Player()->PlayerCamera->currentCamera;
                        view.StandAfresh(0);
                        view.yAxis.value = pitch;
                    });
                    const Vec3 nearer = onTheGround(meadow + Vec3(2.5f, 0, metres)),
                               further = onTheGround(meadow + Vec3(2.5f + aside, 0, metres + beyond));
                    PutTheOtherBeastsAway({boars[0], boars[1]});
                    for (const Ref<Monster_Base>& boar : boars)
                        boar->GetObject().SetRotation(AngleAxis(90, Axis::Up));
                    // The further one alone first, where its plate rests.
                    boars[0]->GetObject().SetPosition(nearer + Vec3(30, 0, 0));
                    boars[1]->GetObject().SetPosition(further);
                    Wait(0.5f);
                    const auto [restLow, restHigh, restTop, restBottom, restShown] = seen(boars[1]);
                    boars[0]->GetObject().SetPosition(nearer);
                    Wait(0.5f);
                    const auto [nearLow, nearHigh, nearTop, nearBottom, nearShown] = seen(boars[0]);
                    const auto [low, high, top, bottom, shown] = seen(boars[1]);
                    // Where it rests it would lie across the nearer plate: lifted over that, it stands over its
                    // boar by no more than half as much again as the boar is tall, or it goes.
                    if (nearShown && restShown && glm::all(glm::lessThan(restLow, nearHigh)) &&
                        glm::all(glm::lessThan(nearLow, restHigh))) {
                        ++met;
                        if (shown)
                            EXPECT_LE(low.y - top, 1.5f * (top - bottom))
                                << "a plate lifted " << RoundToInt(low.y - restLow.y) << " px over a boar";
                    }
                    if (GetParam() == 15)
                        client->Picture(fmt::format("quests-two-young-boars-{}-{}-{}-{}", RoundToInt(pitch * 10),
                                                    RoundToInt(metres), RoundToInt(beyond * 10),
                                                    RoundToInt(aside * 10)));
                }
    EXPECT_GE(met, 12) << "placements where the further plate rests across the nearer one";
    for (const Ref<Monster_Base>& boar : boars)
        Service<NetworkServer>().Despawn(boar->GetObject());
}

// A monster's plate keeps one size on the screen beyond the distance where it stops shrinking with it, and another
// nearer than where it starts keeping its size, wherever it stands across the picture: grown by the distance from the
// eye rather than the depth before it, one at the side of the picture was drawn larger than one in the middle, a far
// boar's plate larger than a near one's.
TEST_P(ANameInPlainSight, AMonstersPlateIsOneSizeAcrossThePicture) {
    const Vec3 meadow{695, 29, 660};
    const auto boar = Instantiate<Monster_Base>("Monster/Kinds/Boar", {.position = meadow + Vec3(0, 3, 10)});
    Service<NetworkServer>().Spawn(boar->GetObject());
    Place(*client, meadow + Vec3(0, 0.1f, 0), 0);
    Wait(1);
    PutTheOtherBeastsAway({boar});
    // The widths drawn near the eye and far from it, each group one size.
    std::vector<float> near, far;
    for (const float pitch : {0.2f, 0.5f})
        for (const float metres : {4.0f, 5.0f, 10.0f, 18.0f})
            for (const float across : {0.0f, -0.45f, 0.45f, 0.8f}) {
                SCOPED_TRACE(
                    fmt::format("the boar {} m before the eye, {} of the way to the picture's side, the "
                                "view at {}",
                                metres, across, pitch));
                const Vec3 at = OnTheGroundAcrossThePicture(metres, across, pitch);
                boar->GetObject().SetPosition(at);
                boar->GetObject().SetRotation(AngleAxis(90, Axis::Up));
                Wait(0.5f);
                const auto [shown, low, high] = client->Run([&] {
                    const CanvasSpacing& plate = *MonsterAt(at).second;
                    const auto [low, high] = DrawnOnScreen(plate.GetObject());
                    return std::tuple{!plate.OutOfSight(), low, high};
                });
                if (!shown)
                    continue;
                std::vector<float>& widths = metres < 6 ? near : far;
                widths.push_back(high.x - low.x);
                EXPECT_NEAR(widths.back(), widths.front(), 1.0f)
                    << "a plate drawn " << RoundToInt(widths.back()) << " px wide, the first " << widths.front();
                if (GetParam() == 15 && metres == 10)
                    client->Picture(fmt::format("quests-a-boars-plate-across-the-picture-{}-{}", RoundToInt(pitch * 10),
                                                RoundToInt(across * 100)));
            }
    // Of the sixteen in each group, the plate goes where it would lie across the player (straight before the eye),
    // under the pinned quests' box (a little left) or under the buttons and the minimap (far right, the view
    // higher), and nowhere else.
    EXPECT_GE(near.size(), 8u) << "placements near the eye with the plate shown";
    EXPECT_GE(far.size(), 9u) << "placements far from it with the plate shown";
    Service<NetworkServer>().Despawn(boar->GetObject());
}

// A plate whose wearer stands by a side of the picture, or half beyond it, stays over its wearer or goes: slid in
// until whole, a training dummy's plate stood some 100 px off it, over the tree beside it.
TEST_P(ANameInPlainSight, APlateByASideOfThePictureStaysOverItsWearerOrGoes) {
    const Vec3 meadow{695, 29, 660};
    Place(*client, meadow + Vec3(0, 0.1f, 0), 0);
    Wait(1);
    const float screen = client->Run([] { return static_cast<float>(Service<Screen>().Size().x); });
    int shown = 0, gone = 0;
    for (const char* kind : {"Training dummy", "Monster/Kinds/Boar"}) {
        const auto beast = Instantiate<Monster_Base>(kind, {.position = meadow + Vec3(0, 3, 10)});
        Service<NetworkServer>().Spawn(beast->GetObject());
        Wait(0.5f);
        PutTheOtherBeastsAway({beast});
        for (const float metres : {8.0f, 14.0f})
            for (const float side : {-1.0f, 1.0f})
                for (const float across : {0.8f, 0.9f, 0.97f, 1.03f}) {
                    SCOPED_TRACE(fmt::format("a {} {} m before the eye, {} of the way to the picture's {} side", kind,
                                             metres, across, side < 0 ? "left" : "right"));
                    const Vec3 at = OnTheGroundAcrossThePicture(metres, side * across, 0.2f);
                    beast->GetObject().SetPosition(at);
                    beast->GetObject().SetRotation(AngleAxis(side * 90, Axis::Up));
                    Wait(0.5f);
                    const auto [visible, middle, body, drawn] = client->Run([&] {
                        const auto [copy, found] = MonsterAt(at);
                        const CanvasSpacing& plate = *found;
                        const auto [low, high] = DrawnOnScreen(plate.GetObject());
                        const float bodyAt =
                            Camera::Main()->WorldToScreen(copy->Position() + Axis::Up * plate.bodyMiddle).x;
                        Vec2 across(std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest());
                        VisitDrawnVertices(*copy, [&](Vec3 vertex) {
                            const float x = Camera::Main()->WorldToScreen(vertex).x;
                            across = Vec2(std::min(across.x, x), std::max(across.y, x));
                        });
                        return std::tuple{!plate.OutOfSight(), (low.x + high.x) / 2, std::pair{bodyAt, high.x - low.x},
                                          across};
                    });
                    if (!visible) {
                        ++gone;
                        continue;
                    }
                    ++shown;
                    // A boar, side on, lies long across the picture: its plate stands over it wherever some of it as
                    // drawn there lies under the plate's middle half.
                    const float quarter = body.second / 4;
                    if (kind == std::string("Training dummy"))
                        EXPECT_LE(std::abs(middle - body.first), quarter + 1)
                            << "the plate's middle " << RoundToInt(middle - body.first) << " px off its wearer's";
                    else
                        EXPECT_TRUE(std::min(drawn.y, screen) > middle - quarter - 1 &&
                                    std::max(drawn.x, 0.0f) < middle + quarter + 1)
                            << "the plate's middle at " << RoundToInt(middle) << " px, the boar drawn from "
                            << RoundToInt(drawn.x) << " to " << RoundToInt(drawn.y);
                    if (GetParam() == 15 && metres == 8)
                        client->Picture(fmt::format("quests-a-plate-by-a-side-{}-{}-{}",
                                                    kind == std::string("Training dummy") ? "dummy" : "boar",
                                                    RoundToInt(side), RoundToInt(across * 100)));
                }
        Service<NetworkServer>().Despawn(beast->GetObject());
    }
    EXPECT_GE(shown, 8) << "placements with the plate shown";
    EXPECT_GE(gone, 4) << "placements with it gone";
}

/// Walked away from, a townsperson beside the view passes under the picture's foot, and their name with them: slid in
/// along that edge, it read as a name over the grass by the buttons. Asked of every name in the picture, as a bystander
/// beside the one walked away from passes there too.
TEST_P(ANameInPlainSight, GoesUnderThePicturesFootWithItsWearer) {
    Wait(5);
    int under = 0;
    for (const char* who : {"Wren", "Bram", "Maud"})
        for (const float metres : {4.6f, 4.7f, 4.8f, 4.9f, 5.0f, 5.1f})
            for (const float aside : {150.0f, 160.0f, 200.0f, 210.0f}) {
                SCOPED_TRACE(fmt::format("{} {} m behind the player, {} degrees aside", who, metres, aside - 180));
                const Ref<Object> person = client->Run([&] { return Service<World>().FindObject(who); });
                StandFacingAside(client->Run([&] { return person->Find("Body")->Position(); }), metres, 0, aside);
                const auto [headUnder, away] = client->Run([&] {
                    const Vec3 head = TopOfTheHeadOnScreen(*Camera::Main(), person->Position());
                    return std::pair{head.z > 0 && head.y < 0, NamesAwayFromTheirWearers()};
                });
                under += headUnder;
                EXPECT_THAT(away, testing::IsEmpty());
            }
    EXPECT_GE(under, 4) << "placements with the head under the picture's foot";
}

// Another player who stands a few strides off, straight ahead or to a side, has their name over them on every other
// client while any good part of them is in sight, from two metres to eight, in the glade and in the town, the view low
// and higher. Close before the eye, the player's body hid the
// middle of the other's and the line up to their neck, while their head and shoulder showed beside the player's.
// Ash is held to the glade by the lesson that he is on, so two more players meet in the town.
TEST_P(ANameInPlainSight, ShowsOverAnotherPlayerInSightAFewStridesOff) {
    TestClient& bo = JoinAsVeteran("Bo");
    TestClient& cy = JoinAsVeteran("Cy");
    TestClient& ash = *client;
    Wait(5);
    const struct {
        const char* where;
        TestClient& looking;
        TestClient& seen;
        Vec3 at;
        float yaw;
    } places[] = {
        {"glade", ash, bo, ash.Run([] { return Service<World>().FindObject("Wren")->Position() + Vec3(6, 0, 6); }), 0},
        {"town", bo, cy, ash.Run([] { return Service<World>().FindObject("Maud")->Position() + Vec3(5, 0, -6); }),
         180}};
    int inSight = 0;
    for (const auto& [where, looking, other, at, yaw] : places) {
        client = &looking;
        for (const float tilt : {0.15f, 0.4f})
            for (const float metres : {2.0f, 3.0f, 5.0f, 8.0f})
                for (const float aside : {0.0f, 6.0f, 8.0f, 10.0f, 12.0f, 25.0f}) {
                    SCOPED_TRACE(fmt::format("in the {}, {} {} m off, {} degrees aside, the view tilted to {}", where,
                                             other.name, metres, aside, tilt));
                    StandFacingAside(at, metres, yaw, aside);
                    looking.Run([&] { looking.Player()->PlayerCamera->currentCamera->yAxis.value = tilt; });
                    Place(other, at, yaw + 180);
                    const auto [share, shown, why] = looking.Run([&] {
                        const Camera& camera = *Camera::Main();
                        Ref<Object> them;
                        // The other player put there: the one nearest to it that this client does not steer.
                        for (const Ref<PlayerComponents>& one : Service<World>().FindComponents<PlayerComponents>())
                            if (&one->GetObject() != &looking.Player()->GetObject() &&
                                (!them || Distance(one->GetObject().Position(), at) < Distance(them->Position(), at)))
                                them = one->GetObject();
                        if (!them || !them->GetComponentInChildren<CanvasSpacing>())
                            return std::tuple{0.0f, false, std::string(them ? "no plate" : "not on this client")};
                        const CanvasSpacing& plate = *them->GetComponentInChildren<CanvasSpacing>();
                        // The share of their figure, from the knees to the head, that the eye meets first among what
                        // stands solid, the looking player's own body with it.
                        int points = 0, met = 0;
                        for (const float height : {0.5f, 0.9f, 1.2f, 1.45f, 1.65f})
                            for (const float side : {-0.2f, 0.0f, 0.2f}) {
                                const Vec3 point =
                                    them->Position() + Axis::Up * height + camera.GetObject().Right() * side;
                                ++points;
                                const std::optional<RaycastHit> hit = Physics::Linecast(
                                    camera.Position(), point,
                                    Layers::Mask({"Default", "Ground", "Wall", "NPC", "Player"}), Triggers::Ignore);
                                if (!hit || hit->collider->GetObject().IsWithin(*them))
                                    ++met;
                            }
                        const float alpha = WidgetTree::AppearanceOf(plate.GetObject()).alpha;
                        return std::tuple{static_cast<float>(met) / static_cast<float>(points),
                                          alpha > 0 && !plate.OutOfSight(),
                                          fmt::format("under a nearer {}, alpha {}, at {}", plate.UnderANearer(), alpha,
                                                      At(InWorldOnScreen(plate.GetObject())))};
                    });
                    if (share >= 0.3f) {
                        ++inSight;
                        EXPECT_TRUE(shown)
                            << "no name over them, " << RoundToInt(share * 100) << "% of them in sight; " << why;
                    }
                    if (metres <= 3 && aside <= 12)
                        looking.Picture(fmt::format("quests-another-player-{}-{}-{}-{}-{}", where,
                                                    RoundToInt(tilt * 100), RoundToInt(metres), RoundToInt(aside),
                                                    GetParam()));
                }
    }
    client = &ash;
    EXPECT_GE(inSight, 30) << "placements with them in sight";
}

// A beast that no blow has touched, standing between the view and the player, from right before the lens to a step
// before him, on the line to him and a little aside: its plate, where it shows, lies clear of his figure, which it
// would otherwise mark as his, as a grown boar's across his shins at the picture's foot.
TEST_P(ANameInPlainSight, APlateOfABeastBeforeThePlayerStaysOffHisFigure) {
    const Vec3 stand = Vec3(640, 29.6f, 730);
    constexpr float HandPastTheBody = 5;
    Wait(5);
    int shown = 0, placements = 0;
    std::vector<std::string> across;
    for (const char* kind : {"Boar", "YoungBoar"}) {
        const auto beast =
            Instantiate<Monster_Base>(fmt::format("Monster/Kinds/{}", kind), {.position = stand + Vec3(0, 0, 20)});
        Service<NetworkServer>().Spawn(beast->GetObject());
        Wait(0.2f);
        for (const float tilt : {0.3f, 0.5f})
            for (const float share : {0.25f, 0.45f, 0.65f, 0.8f})
                for (const float aside : {-0.5f, 0.0f, 0.5f})
                    for (const float turn : {0.0f, 90.0f}) {
                        Place(*client, stand, 0);
                        client->Run([&] {
                            FreeLookCamera& view = *client->Player()->PlayerCamera->currentCamera;
                            view.StandAfresh(0);
                            view.yAxis.value = tilt;
                        });
                        Wait(0.5f);
                        const Vec3 to = client->Run([&] {
                            const Vec3 eye = Flattened(Camera::Main()->Position()), feet = stand;
                            const Vec3 on = glm::mix(eye, Flattened(feet), share) + Vec3(aside, 0, 0);
                            const std::optional<RaycastHit> ground = Physics::Raycast(
                                on + Axis::Up * 40.0f, -Axis::Up, 80, Layers::Mask({"Ground"}), Triggers::Ignore);
                            return ground ? ground->point : Vec3(on.x, stand.y, on.z);
                        });
                        beast->GetObject().SetPosition(to);
                        beast->GetObject().SetRotation(AngleAxis(turn, Axis::Up));
                        PutTheOtherBeastsAway({beast});
                        Wait(0.5f);
                        ++placements;
                        const auto [plateShown, into] = client->Run([&] {
                            Ref<Object> copy;
                            for (const Ref<Monster_Base>& monster : Service<World>().FindComponents<Monster_Base>())
                                if (Distance(monster->GetObject().Position(), to) < 0.3f)
                                    copy = monster->GetObject();
                            const CanvasSpacing& spacing = *copy->GetComponentInChildren<CanvasSpacing>();
                            // How far the player's drawn figure reaches into the plate as drawn, in pixels.
                            const Camera& camera = *Camera::Main();
                            const auto [low, high] = DrawnOnScreen(spacing.GetObject());
                            float reach = 0;
                            VisitDrawnVertices(client->Player()->GetObject(), [&](Vec3 vertex) {
                                const Vec2 at(camera.WorldToScreen(vertex));
                                if (at.x > low.x && at.x < high.x && at.y > low.y && at.y < high.y)
                                    reach = std::max(
                                        reach, std::min({at.y - low.y, high.y - at.y, at.x - low.x, high.x - at.x}));
                            });
                            return std::pair{!spacing.OutOfSight(), reach};
                        });
                        shown += plateShown;
                        // A hand hanging at his side reaches a few pixels past his body, into the end of a plate
                        // over a beast just beside him: that reads with the beast.
                        if (plateShown && into > HandPastTheBody) {
                            across.push_back(
                                fmt::format("a {} {:.0f}% of the way from the eye to the player, {} m "
                                            "aside, turned {}, the view tilted to {}: {:.1f} px into him",
                                            kind, share * 100, aside, turn, tilt, into));
                            if (GetParam() == 15 && across.size() <= 3)
                                client->Picture(fmt::format("quests-a-plate-before-the-player-{}", across.size()));
                        }
                    }
        Service<NetworkServer>().Despawn(beast->GetObject());
    }
    EXPECT_EQ(placements, 96);
    EXPECT_GE(shown, 24) << "placements with the plate shown";
    EXPECT_THAT(across, testing::IsEmpty()) << across.size() << " plates across the player";
}

INSTANTIATE_TEST_SUITE_P(FramesASecond, ANameInPlainSight, testing::Values(15, 60));
