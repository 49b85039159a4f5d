#include <fmt/format.h>

#include <map>

#include "engine/content/Resources.h"
#include "engine/content/TerrainData.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/geometry/Solid.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/core/WidgetTree.h"
#include "game/combat/client/PlayerTavrinStateMachine.h"
#include "game/creatures/client/NPCMain.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/client/PlayerCamera.h"
#include "game/player/client/movement/PlayerMovementStateMachine.h"
#include "game/player/client/movement/Test_Mount.h"
#include "game/player/server/MovementBound.h"
#include "game/quests/Tutorial.h"
#include "game/quests/client/Navigation.h"
#include "game/quests/client/QuestBox.h"
#include "game/quests/client/QuestManager.h"
#include "game/quests/client/UI_Quest_PopUp.h"
#include "game/quests/client/dialogue/DialogueManager.h"
#include "game/quests/client/interaction/UIInteractButton.h"
#include "game/quests/client/map/Map_Manager.h"
#include "game/trade/client/cooking/Cooking_Manager.h"
#include "game/trade/client/cooking/UI_Cooking.h"
#include "game/trade/client/shop/ShopManager.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "game/ui/client/UI_Manager.h"
#include "tests/game/quests/OnFoot.h"
#include "tests/game/quests/QuestTest.h"
#include "tests/game/support/DrawnFigure.h"
#include "tests/game/support/PlacedProps.h"

namespace {

/// A newcomer who has heard Wren's last word, sent through the glade's arch to the town gate.
class Arch : public QuestTest {
protected:
    /// Stands the player `before` metres short of the point `across` metres off the arch's middle, heading through it
    /// at `heading`, and holds W for `seconds`.
    void WalkThrough(float across, float heading, float before, float seconds) {
        const Vec3 at = middle + OnFoot::Heading(facing + 90) * across;
        OnFoot::Stand(*this, *client, at - OnFoot::Heading(heading) * before, heading);
        Wait(0.3f);
        OnFoot::SetKey(*client, "w", true);
        for (float walked = 0; walked < seconds && StepOnServer("MQT") == 10; walked += 0.1f)
            Wait(0.1f);
        OnFoot::SetKey(*client, "w", false);
    }

    /// The arch's middle on the ground, and the way through it; its piers stand 2.8 m to either side.
    const Vec3 middle{599.3f, 0, 598};
    static constexpr float facing = 28;
};

// Through the opening, between the piers, from either side and slanting, the arch sends the player on; walked past
// beside a pier, it does not.
TEST_F(Arch, TakesABodyPassingUnderItAndNotOneBesideIt) {
    HearWrensLastWord();
    // Each crossing counts, and none sends the player to town, so that the whole table is walked in the glade.
    Objective& arch = Book().GetQuestPlayer("MQT")->currentSubQuest().objectiveList.front();
    arch.required = 1000;
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        for (const float back : {0.0f, 180.0f})
            for (const float slant : {0.0f, 30.0f, -30.0f})
                for (const float across : {-4.2f, -1.5f, -0.75f, 0.0f, 0.75f, 1.5f, 4.2f}) {
                    SCOPED_TRACE(fmt::format("{} frames a second, heading {}, {} m across", rate, facing + back + slant,
                                             across));
                    const int before = arch.progress;
                    WalkThrough(across, facing + back + slant, 3.5f, 2.5f);
                    Wait(0.5f);
                    EXPECT_EQ(arch.progress > before, std::abs(across) < 2.8f);
                    if (rate == 60 && slant == 30 && across == 0)
                        client->Picture(fmt::format("arch-crossed-{}", int(facing + back + slant)));
                }
    }
}

/// Through the arch at a heading.
class ArchArrival : public Arch, public testing::WithParamInterface<float> {};

// However the arch was walked through, the player is set down at the gate facing up the street, with the guard who
// speaks next ahead of them in the picture and the view behind them at its own distance, not pressed on a wall.
TEST_P(ArchArrival, FacesTheWayOnWithTheGuardAhead) {
    HearWrensLastWord();
    const float heading = GetParam();
    WalkThrough(0, heading, 3, 4);
    ASSERT_EQ(StepOnServer("MQT"), 11) << "through the arch";
    Wait(3);
    const Vec3 osric = Ash().Goal("NPCCV2");
    const auto [faced, eye, seen] = client->Run([&] {
        const Camera& camera = *Camera::Main();
        return std::tuple{Yaw(client->Player()->GetObject().Forward()), Distance(camera.Position(), client->Position()),
                          camera.WorldToViewport(osric + Axis::Up * 1.6f)};
    });
    const Vec3 at = client->Position();
    const float toOsric = Yaw(Flattened(osric - at));
    EXPECT_LT(std::abs(DeltaAngle(faced, toOsric)), 15) << "faces " << faced << ", the guard at " << toOsric;
    EXPECT_TRUE(seen.z > 0 && seen.x > 0.3f && seen.x < 0.7f && seen.y > 0.3f && seen.y < 0.9f)
        << "the guard's head at " << seen.x << ", " << seen.y << ", " << seen.z << " m ahead";
    EXPECT_GT(eye, 3) << "the view stands back from the player";
    client->Picture(fmt::format("arch-arrival-{}", int(heading)));
}

INSTANTIATE_TEST_SUITE_P(Headings, ArchArrival, testing::Values(28.0f, 0.0f, 208.0f, 240.0f));

/// Set down at the gate with the sword on the back, at a frame rate.
class AtTheGate : public Arch, public testing::WithParamInterface<float> {};

// Walked straight up to the guard from where the arch sets the player down, as the marker over him leads, and talked
// to him: from the view behind, his arms raised after the talk show on both sides of the player's head, but the two
// figures as drawn stand apart through the walk, the talk and the gesture, along the line between them.
TEST_P(AtTheGate, WalkedUpToTheGuardAndTalkedToHeAndThePlayerStandApart) {
    const float rate = GetParam();
    HearWrensLastWord();
    AddToBag("WB0101", 1);
    for (const auto& [guid, item] : OnServer(*client)->CharacterData->ItemInServerbBag)
        if (item->itemModelID == "WB0101")
            client->Run([&] { client->Player()->RPC->ClientEquipEquipments(item->itemGUID, 0); });
    WalkThrough(0, facing, 3, 4);
    ASSERT_EQ(StepOnServer("MQT"), 11) << "through the arch";
    Wait(3);
    RunClientsAt(rate);
    const Ref<Object> osric = client->Run([] { return Service<World>().FindObject("Osric")->Find("Body"); });
    // The space between the two drawn bodies along the line from one to the other: below 0 where they meet.
    const auto between = [&] {
        return client->Run([&] {
            const Object& player = client->Player()->GetObject();
            const Vec3 way = Normalized(Flattened(player.Position() - osric->Position()));
            return Distance(Flattened(player.Position()), Flattened(osric->Position())) -
                   DrawnReach(*osric, osric->Position(), way) - DrawnReach(player, player.Position(), -way);
        });
    };
    float least = Physics::Unlimited;
    OnFoot::SetKey(*client, "w", true);
    for (int frame = 0; frame < int(rate * 2.5f); ++frame) {
        client->Run([&] {
            const Vec3 way = osric->Position() - client->Position();
            client->Player()->PlayerCamera->currentCamera->xAxis.value = glm::degrees(std::atan2(way.x, way.z));
        });
        Step();
        least = std::min(least, between());
    }
    OnFoot::SetKey(*client, "w", false);
    EXPECT_LT(Distance(Flattened(client->Position()), Flattened(osric->Position())), 1) << "walked up to him";
    ASSERT_TRUE(client->CanTap("Talk"));
    client->Tap("Talk");
    for (int frame = 0; frame < int(rate * 14); ++frame) {
        // His lines, the lesson that follows them, and the gesture after.
        if (frame % 10 == 0 && client->CanTap("#popupTutorialCloseButton"))
            client->Tap("#popupTutorialCloseButton");
        if (frame % int(rate * 1.3f) == 0 && client->CanTap("#nextSentenceButton"))
            client->Tap("#nextSentenceButton");
        Step();
        least = std::min(least, between());
    }
    EXPECT_EQ(StepOnServer("MQT"), 12) << "his talk was heard";
    EXPECT_GT(least, 0.1f) << "at " << rate << " frames a second";
    client->Picture(fmt::format("arch-talked-to-the-guard-{}", int(rate)));

    // Then walked on into him at a slant, sliding round him: along the line between them the two figures' furthest
    // points may pass one another, as an arm swinging forward passes an elbow, but neither figure goes into the
    // other's body by more than a hand's swing past a capsule.
    const Vec3 him = client->Run([&] { return osric->Position(); });
    for (const float slant : {15.0f, 30.0f, -30.0f}) {
        SCOPED_TRACE(fmt::format("walked into him {} degrees off his middle", slant));
        const float toHim = Yaw(Flattened(him - client->Position()));
        OnFoot::Stand(*this, *client, him - OnFoot::Heading(toHim) * 2.5f, toHim);
        Wait(0.5f);
        float playerInHim = 1, himInPlayer = 1;
        OnFoot::SetKey(*client, "w", true);
        for (int frame = 0; frame < int(rate * 2.5f); ++frame) {
            client->Run([&] {
                const Vec3 way = osric->Position() - client->Position();
                client->Player()->PlayerCamera->currentCamera->xAxis.value =
                    glm::degrees(std::atan2(way.x, way.z)) + slant;
            });
            Step();
            client->Run([&] {
                std::vector<geometry::Solid> his, hers;
                osric->GetComponent<CapsuleCollider>()->AddSolids(his);
                client->Player()->CharacterController->AddSolids(hers);
                const Object& player = client->Player()->GetObject();
                playerInHim = std::min(playerInHim, DeepestInto(his.front(), player, player.Position()));
                himInPlayer = std::min(himInPlayer, DeepestInto(hers.front(), *osric, osric->Position()));
            });
        }
        OnFoot::SetKey(*client, "w", false);
        EXPECT_GT(playerInHim, -0.05f) << "the player was drawn inside him";
        EXPECT_GT(himInPlayer, -0.05f) << "he was drawn inside the player";
        client->Picture(fmt::format("arch-slid-round-the-guard-{}-{}", int(rate), int(slant)));
    }
}

INSTANTIATE_TEST_SUITE_P(FramesASecond, AtTheGate, testing::Values(15.0f, 60.0f));

/// Townspeople who stand in the open, walked up to from round them.
class TalkReach : public QuestTest {};

// A newcomer walking up to someone to speak stops a few strides short; the talk is offered there, about 3.5 m from
// them, and not from across the way.
TEST_F(TalkReach, TheTalkIsOfferedAFewStridesOff) {
    int walked = 0;
    for (const char* who : {"NPCCV2", "NPCCV4", "NPCCV5", "NPCCV8"}) {
        const Vec3 at = Flattened(Ash().Goal(who));
        for (float yaw = 0; yaw < 360; yaw += 45) {
            const Vec3 start = at - OnFoot::Heading(yaw) * 5.5f;
            if (!OnFoot::Free(*client, start) || !OnFoot::Free(*client, at - OnFoot::Heading(yaw) * 3.0f))
                continue;
            SCOPED_TRACE(fmt::format("{} from {}", who, yaw));
            ++walked;
            OnFoot::Stand(*this, *client, start, yaw);
            Wait(0.5f);
            EXPECT_FALSE(client->Sees("Talk")) << "5.5 m off";
            OnFoot::SetKey(*client, "w", true);
            float offered = 0;
            for (int step = 0; step < 60 && !offered; ++step) {
                Wait(0.05f);
                if (client->Sees("Talk"))
                    offered = Distance(Flattened(client->Position()), at);
            }
            OnFoot::SetKey(*client, "w", false);
            EXPECT_GT(offered, 3.2f) << "offered only so near";
            EXPECT_LT(offered, 3.8f);
            OnFoot::Stand(*this, *client, start, yaw);
            Wait(0.3f);
            EXPECT_FALSE(client->Sees("Talk")) << "withdrawn 5.5 m off";
        }
    }
    EXPECT_GE(walked, 16);
}

}  // namespace

namespace {

// Walked past the arch, or turned from it, the player has it a few strides behind, between them and the view: the
// marker there stands low on the screen, or at the side to turn to, as for any goal behind, and tells how far it is, as
// the quest box does.
TEST_F(Arch, WithTheArchJustBehindThePlayerTheMarkerTellsHowFarItIs) {
    HearWrensLastWord();
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        for (const float past : {3.0f, 4.0f, 5.5f})
            for (const float turned : {0.0f, 40.0f, -40.0f}) {
                SCOPED_TRACE(fmt::format("{} frames a second, {} m past, turned {}", rate, past, turned));
                OnFoot::Stand(*this, *client, middle + OnFoot::Heading(facing) * past, facing + turned);
                Wait(0.5f);
                const auto [metres, marker, box, at] = client->Run([&] {
                    const Ref<QuestBox> shown = QuestManager::Instance()->GetQuestBoxByID("MQT");
                    const auto& waypoint = *shown->navigationCurrent;
                    return std::tuple{waypoint.Distance(), std::string(waypoint.navigationText->text),
                                      shown->questDistanceText->GetObject().IsActive()
                                          ? std::string(shown->questDistanceText->text)
                                          : std::string(),
                                      WidgetOf(waypoint.GetObject()).ScreenPosition() / Service<Screen>().Size()};
                });
                ASSERT_EQ(StepOnServer("MQT"), 10) << "walked round the arch, not through it";
                EXPECT_EQ(marker, fmt::format("{}m", static_cast<int>(metres)));
                EXPECT_EQ(box, fmt::format("{} M", static_cast<int>(metres))) << "as the marker reads";
                // Straight behind, low in the middle; turned from it, on the side of the shorter turn back.
                const bool placed = turned == 0  ? at.x > 0.3f && at.x < 0.7f && at.y > 0 && at.y < 0.3f
                                    : turned > 0 ? at.x > 0.7f && at.x < 1
                                                 : at.x > 0 && at.x < 0.3f;
                EXPECT_TRUE(placed) << "stands at " << at.x << ", " << at.y << " of the screen";
                if (rate == 60 && turned == 0)
                    client->Picture(fmt::format("arch-behind-{}", static_cast<int>(past * 10)));
            }
    }
}

}  // namespace

namespace {

/// Townspeople, and a thing to examine, walked up to by the keys from round them and left again.
class OfferReach : public QuestTest {
protected:
    struct Offerer {
        const char* name;
        std::string id;  ///< The townsperson's, or the examined thing's.
        Vec3 at;
        std::vector<std::string> offers;
        /// How far a townsperson's body or a low thing's box stands out from `at`; a standing thing's face is found
        /// along the ground.
        float body = -1;
        /// How far from the body, the face or a stall's outline the offer comes to one walking up in the open.
        float nearest = 2.4f, farthest = 3.4f;
        /// Something stands before them that holds one who walks up off, whom they serve across it.
        bool heldOff = false;
        /// A stall's keeper is measured from the stall's outline: its half-width and half-depth round `at`, and the
        /// way its counter faces.
        float halfWidth = 0, halfDepth = 0, faces = 0;
    };

    /// Marla's or Corin's stall round its keeper, as its counter, boards and poles stand on the island.
    Offerer Stall(const char* name, const std::string& id) {
        const Vec3 keeper = Ash().Goal(id);
        const auto island =
            client->Run([] { return Service<Resources>().Require<TerrainData>("World/MMO_Tavrel/Terrain"); });
        const std::optional<TerrainData::Instance> stall = NearestPlaced(*island, "Stall", keeper);
        EXPECT_TRUE(stall && Distance(stall->position, keeper) < 3) << name << " keeps a stall";
        if (!stall)
            return {name, id, keeper, {"Merchant", "Talk"}};
        // The counter's front stands 1.18 m before the stall's own place, the back boards 1.14 m behind it, and the
        // ends 1.66 m to either side.
        Offerer offerer{name, id, stall->position + OnFoot::Heading(stall->yaw) * 0.02f, {"Merchant", "Talk"}};
        offerer.nearest = 1.2f;
        offerer.farthest = 2.2f;
        offerer.halfWidth = 1.66f;
        offerer.halfDepth = 1.16f;
        offerer.faces = stall->yaw;
        return offerer;
    }

    /// Whose talk or examination the panel offers, or nothing.
    std::string OfferedBy() {
        return client->Run([]() -> std::string {
            const Ref<Component> by = DialogueManager::Instance()->Offerer();
            if (const Ref<NPCMain> character = by.As<NPCMain>())
                return character->npcData->npcID;
            return by ? std::string(by->GetObject().Name()) : std::string();
        });
    }

    /// What is offered by a button of its own, as a chest is, has no id: its buttons alone tell.
    bool Offered(const Offerer& what) {
        return (what.id.empty() || OfferedBy() == what.id) &&
               std::ranges::all_of(what.offers, [&](const auto& c) { return client->CanTap(c); });
    }

    bool Withdrawn(const Offerer& what) {
        return what.id.empty() ? std::ranges::none_of(what.offers, [&](const auto& c) { return client->CanTap(c); })
                               : OfferedBy() != what.id;
    }

    /// A picture's name for it.
    static std::string Slug(const Offerer& what) {
        std::string slug = what.id.empty() ? std::string(what.name) : what.id;
        std::ranges::replace(slug, ' ', '-');
        return slug;
    }

    /// Waits, up to half a minute, until neither of the town's watchmen walks within 6 m of `spot`: one who walks
    /// past a player standing there shoulders them aside, out of where they were put.
    void LetTheWatchPass(Vec3 spot) {
        const auto near = [&] {
            return client->Run([&] {
                return std::ranges::any_of(std::array{"Watchman1", "Watchman2"}, [&](const char* name) {
                    const Ref<Object> watchman = Service<World>().FindObject(name);
                    return watchman && Distance(Flattened(watchman->Position()), Flattened(spot)) < 6;
                });
            });
        };
        for (int step = 0; step < 120 && near(); ++step)
            Wait(0.25f);
    }

    /// How far the player stands from the body or the face of what offers.
    float Apart(const Offerer& what) {
        const Vec3 at = Flattened(what.at);
        if (what.halfWidth > 0) {
            const Vec3 off = Flattened(client->Position()) - at;
            const Vec2 local{std::abs(glm::dot(off, OnFoot::Heading(what.faces + 90))),
                             std::abs(glm::dot(off, OnFoot::Heading(what.faces)))};
            return glm::length(glm::max(local - Vec2(what.halfWidth, what.halfDepth), Vec2(0)));
        }
        if (what.body >= 0)
            return Distance(Flattened(client->Position()), at) - what.body;
        return client->Run([&] {
            const Vec3 from = client->Position() + Axis::Up;
            const auto face = Physics::Raycast(from, Normalized(Flattened(at - from)), 10, LayerMask::Of(0));
            return face ? face->distance : Distance(Flattened(from), at);
        });
    }

    /// Walks up to each by the keys from round it, at 15 and 60 frames a second, where no other of the table stands
    /// near the way in: the offer comes a couple of strides short of it, and goes as the player sprints off or is
    /// carried away. Where something stands in the way and holds the player off a couple of strides short, as a fire
    /// before its cook, the offer has come by the time the player is stopped.
    void WalkUpAndAway(const std::vector<Offerer>& table) {
        const auto clear = [&](const Offerer& what, Vec3 spot) {
            return std::ranges::none_of(table, [&](const Offerer& other) {
                return &other != &what &&
                       Distance(Flattened(other.at), spot) < Distance(Flattened(what.at), spot) + 1.5f;
            });
        };
        // The view settles back from a talk just closed before the first walk.
        Wait(1);
        std::map<std::string, int> walked, held, shot;
        for (const float rate : {15.0f, 60.0f}) {
            RunClientsAt(rate);
            for (const Offerer& what : table)
                for (float yaw = 0; yaw < 360; yaw += what.heldOff ? 15 : 30) {
                    const Vec3 at = Flattened(what.at);
                    const auto out = [&](float metres) { return at - OnFoot::Heading(yaw) * metres; };
                    const Vec3 start = out(6.5f);
                    if (!OnFoot::Free(*client, start))
                        continue;
                    bool open = clear(what, out(3.3f));
                    for (float metres = 6.0f; metres > 3.4f && open; metres -= 0.5f)
                        open = OnFoot::Free(*client, out(metres));
                    SCOPED_TRACE(fmt::format("{} from {} at {} frames a second{}", what.name, yaw, rate,
                                             open ? "" : ", held off on the way"));
                    OnFoot::Stand(*this, *client, start, yaw);
                    Wait(0.5f);
                    ASSERT_FALSE(Offered(what)) << "6.5 m off";
                    // A move by the server can leave the view on the heading it had before.
                    client->Run([&] { client->Player()->PlayerCamera->currentCamera->xAxis.value = yaw; });
                    OnFoot::SetKey(*client, "w", true);
                    float offered = 0, stride = 0;
                    Vec3 where;
                    // In the open the walk goes on until the offer comes; where something stands in the way, until
                    // it holds the player, who stops there as a newcomer does rather than feel round it. How far the
                    // player goes is taken over 0.2 s, a few frames even on a slow machine.
                    std::vector<Vec3> trail{Flattened(client->Position())};
                    for (int step = 0; step < 80 && !(open && offered); ++step) {
                        Wait(0.05f);
                        if (!offered && Offered(what)) {
                            offered = Apart(what);
                            where = client->Position();
                        }
                        trail.push_back(Flattened(client->Position()));
                        if (open || trail.size() < 5)
                            continue;
                        const float forward = glm::dot(trail.back() - trail[trail.size() - 5], OnFoot::Heading(yaw));
                        stride = std::max(stride, forward);
                        if (forward < stride * 0.5f)
                            break;
                    }
                    if (!open) {
                        const float stopped = Apart(what);
                        const Vec3 spot = Flattened(client->Position());
                        OnFoot::SetKey(*client, "w", false);
                        // Shut off well short of them, or come round to where another of the table may hold the talk.
                        const bool alone = std::ranges::none_of(table, [&](const Offerer& other) {
                            return &other != &what && Distance(Flattened(other.at), spot) < 4;
                        });
                        if (stopped > what.farthest + 0.5f || !alone)
                            continue;
                        ++held[what.name];
                        if (rate == 60)
                            client->Picture(fmt::format("offered-held-{}-{}", Slug(what), yaw));
                        EXPECT_TRUE(Offered(what)) << "stopped " << stopped << " m off, not offered";
                        if (!Offered(what))
                            continue;
                        offered = std::max(offered, stopped);
                        where = spot;
                    } else {
                        OnFoot::SetKey(*client, "w", false);
                        ++walked[what.name];
                        EXPECT_GT(offered, what.nearest) << "offered only so near";
                        EXPECT_LT(offered, what.farthest) << "offered from so far";
                        if (rate == 60 && !shot[what.name]++)
                            client->Picture(fmt::format("offered-{}", Slug(what)));
                    }
                    // Turned round where the offer came, the player sprints off.
                    OnFoot::Stand(*this, *client, Flattened(client->Position()), yaw + 180);
                    Wait(0.3f);
                    OnFoot::SetKey(*client, "shift", true);
                    OnFoot::SetKey(*client, "w", true);
                    bool withdrawn = false;
                    for (int step = 0; step < 60 && !withdrawn; ++step) {
                        Wait(0.05f);
                        withdrawn = Withdrawn(what);
                        if (!withdrawn)
                            EXPECT_LT(Apart(what), std::max(what.farthest, offered) + 0.4f)
                                << "still offered so far off";
                    }
                    OnFoot::SetKey(*client, "w", false);
                    OnFoot::SetKey(*client, "shift", false);
                    EXPECT_TRUE(withdrawn) << "offered after the sprint";
                    // Walked up again, and carried off by the server.
                    const Vec3 again = Flattened(where) + OnFoot::Heading(yaw) * (open ? 0.3f : 0.0f);
                    LetTheWatchPass(again);
                    OnFoot::Stand(*this, *client, again, yaw);
                    Wait(0.5f);
                    EXPECT_TRUE(Offered(what)) << "a hand's breadth inside where it was offered, stood still";
                    OnFoot::Stand(*this, *client, at - OnFoot::Heading(yaw) * 30.0f, yaw);
                    Wait(0.3f);
                    EXPECT_TRUE(Withdrawn(what)) << "offered after a move of 30 m";
                }
        }
        for (const Offerer& what : table) {
            EXPECT_GE(walked[what.name], 2) << what.name << " walked up to from some side";
            if (what.heldOff)
                EXPECT_GE(held[what.name], 2) << what.name << " come up to from across what stands before them";
        }
    }
};

// A newcomer comes up to someone to speak and stops a couple of strides short of them; what that one has is offered
// there, from every side, and goes when the player runs off or is moved away.
TEST_F(OfferReach, EachTownspersonOffersWhatTheyHaveACoupleOfStridesFromTheirBody) {
    WalkUpAndAway({{"Elder Maud", "NPCCV4", Ash().Goal("NPCCV4"), {"Talk"}, 0.5f},
                   {"Osric", "NPCCV2", Ash().Goal("NPCCV2"), {"Talk"}, 0.35f},
                   // His reach leans out over his fire: walked up past its side, he is offered a little farther out.
                   {"Bram", "NPCCV6", Ash().Goal("NPCCV6"), {"Merchant", "Talk"}, 0.45f, 2.4f, 4.0f, true},
                   {"Tilda", "NPCCV7", Ash().Goal("NPCCV7"), {"Talk"}, 0.5f}});
}

// A stall's keeper is offered as one comes up to the stall from any side, a stride or two short of its counter, the
// end of its counter or the boards beside and behind them, and goes as the player runs off: from every side of it
// that a player can stand at and see them.
TEST_F(OfferReach, AStallsKeeperIsOfferedAStrideOrTwoFromTheStallOnEverySide) {
    WalkUpAndAway({Stall("Marla", "NPCCV3"), Stall("Corin", "NPCCV10")});
}

// A bonfire is offered a couple of strides from its stone and horns, whichever side one comes from, so that one whose
// body stops against it anywhere round it has its buttons, and they go as the player runs off.
TEST_F(OfferReach, ABonfireIsOfferedACoupleOfStridesFromItsStoneOnEverySide) {
    // The glade's first steps read, whose lines would open on the way to its bonfire.
    Visit("IA_FirstSteps");
    Ash().ReadOn();
    Server().Quest->InvestigationProgressServer(Conn(), "MQT", "NPCCV1");
    Ash().SayFarewell();
    std::vector<Offerer> table;
    for (const char* landmark : {"H0001", "H0002"}) {
        // Lit, so that the glade's lesson on a cold bonfire does not hold the player at its rim.
        const Vec3 at = client->Run([&] {
            Map_Manager::Instance()->LocalUnlockThisLocation(landmark);
            return Service<World>().FindObject(fmt::format("{}_Bonfire", landmark))->Position();
        });
        // Its body is one round capsule out to the foot of the stone and the horns' outer sides.
        table.push_back({landmark, "", at, {"Teleport", "Restore"}, 1.37f, 1.9f, 2.6f});
    }
    WalkUpAndAway(table);
}

// Stopped before a townsperson a stride or two from their body, set down there or walked up to it by the keys, the
// player is offered what that one has, the smith on every side; a few strides off, nothing of theirs.
// Where another townsperson stands about as near, as Bram does by Tilda, that spot is left to the tests of the two.
TEST_F(OfferReach, EachTownspersonIsOfferedToOneStoppedAStrideOrTwoBeforeThem) {
    struct Before {
        const char* name;
        std::string id;
        std::vector<std::string> offers;
        bool everySide = false;
    };
    const Before table[] = {{"Wren", "NPCCV1", {"Talk"}},
                            {"Osric", "NPCCV2", {"Talk"}},
                            {"Maud", "NPCCV4", {"Talk"}},
                            {"Aldous", "NPCCV5", {"Talk"}},
                            {"Bram", "NPCCV6", {"Merchant", "Talk"}},
                            {"Tilda", "NPCCV7", {"Talk"}},
                            {"Hob", "NPCCV8", {"Talk"}},
                            {"Nessa", "NPCCV9", {"Talk"}},
                            {"Gorm", "NPCBlacksmith", {"Blacksmith", "Shop", "Talk"}, true}};
    const auto where = [&](const char* name) {
        return client->Run([&] {
            const Object& them = *Service<World>().FindObject(name);
            return std::tuple{Flattened(them.Position()), Yaw(them.Forward()),
                              them.Find("Body")->GetComponent<CapsuleCollider>()->Radius()};
        });
    };
    // The smith's reach runs out over his anvil, where a customer is served from farther off.
    const Vec3 anvil = Flattened(client->Run([] { return Service<World>().FindObject("Anvil")->Position(); }));
    std::vector<std::string> wrong;
    int stops = 0;
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        for (const Before& who : table) {
            const auto [at, facing, body] = where(who.name);
            const Offerer offerer{who.name, who.id, at, who.offers};
            std::vector<float> sides{facing - 45, facing, facing + 45};
            if (who.everySide)
                sides = {0, 45, 90, 135, 180, 225, 270, 315};
            for (const float side : sides)
                for (const float apart : {1.0f, 1.5f, 2.0f, 4.0f})
                    for (const bool walked : {false, true}) {
                        const Vec3 spot = at + OnFoot::Heading(side) * (body + apart);
                        const Vec3 start = spot + OnFoot::Heading(side) * 4.0f;
                        const bool another = std::ranges::any_of(table, [&](const Before& other) {
                            return &other != &who && Distance(Flattened(std::get<0>(where(other.name))), spot) <
                                                         Distance(at, spot) + 0.5f;
                        });
                        const bool byTheAnvil = who.everySide && glm::dot(spot - at, anvil - at) > 0;
                        if (another || !OnFoot::Free(*client, spot) || (apart > 2 && (walked || byTheAnvil)) ||
                            (walked && !OnFoot::Free(*client, start)))
                            continue;
                        LetTheWatchPass(at);
                        // Away first, so that whatever is offered there is offered anew.
                        OnFoot::Stand(*this, *client, at + Vec3(0, 0, 40), side);
                        Wait(0.3f);
                        if (walked) {
                            if (!OnFoot::WalkedUpTo(*this, *client, start, side + 180, spot, rate,
                                                    [&](Vec3 here) { return Distance(here, at) <= body + apart; }))
                                continue;
                        } else {
                            OnFoot::Stand(*this, *client, spot, side + 180);
                        }
                        Wait(0.5f);
                        ++stops;
                        if (Offered(offerer) != (apart <= 2))
                            wrong.push_back(
                                fmt::format("{} m from {}'s body at {}{} at {} frames a second: [{}], the "
                                            "talk {}'s",
                                            apart, who.name, side, walked ? ", walked up" : "", rate,
                                            fmt::join(client->Offered(), ", "), OfferedBy()));
                    }
        }
    }
    EXPECT_GE(stops, 150) << "stops made";
    EXPECT_THAT(wrong, testing::IsEmpty()) << wrong.size() << " of " << stops << " stops";
}

// Pressed against someone within their reach, from any side, the player's body slides round theirs, and what they
// offer stays on offer in every frame: the player's reach meets the townsperson's reach alone, never their body nor
// a stroller's.
TEST_F(OfferReach, PressedAgainstATownspersonWhatTheyOfferStays) {
    const Offerer table[] = {{"Bram", "NPCCV6", Ash().Goal("NPCCV6"), {"Merchant", "Talk"}},
                             {"Elder Maud", "NPCCV4", Ash().Goal("NPCCV4"), {"Talk"}}};
    // Tilda, beside Bram, holds the talk where the player is nearer to her.
    const Vec3 tilda = Flattened(Ash().Goal("NPCCV7"));
    const auto nearerTilda = [&](const Offerer& what) {
        const Vec3 here = Flattened(client->Position());
        return Distance(here, tilda) < Distance(here, Flattened(what.at));
    };
    Wait(1);
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        for (const Offerer& what : table) {
            int pressed = 0;
            for (float yaw = 0; yaw < 360; yaw += 45) {
                const Vec3 start = Flattened(what.at) - OnFoot::Heading(yaw) * 1.4f;
                if (!OnFoot::Free(*client, start))
                    continue;
                SCOPED_TRACE(fmt::format("{} from {} at {} frames a second", what.name, yaw, rate));
                OnFoot::Stand(*this, *client, start, yaw);
                Wait(0.5f);
                if (nearerTilda(what))
                    continue;
                ++pressed;
                EXPECT_TRUE(Offered(what)) << "offered 1.4 m from their middle";
                client->Run([&] { client->Player()->PlayerCamera->currentCamera->xAxis.value = yaw; });
                OnFoot::SetKey(*client, "w", true);
                int lost = 0;
                for (int frame = 0; frame < int(1.5f * rate); ++frame) {
                    Step();
                    lost += !Offered(what) && !nearerTilda(what);
                }
                OnFoot::SetKey(*client, "w", false);
                EXPECT_EQ(lost, 0) << "frames without their buttons, pressed against them, ending "
                                   << Distance(Flattened(client->Position()), Flattened(what.at)) << " m off";
            }
            EXPECT_GE(pressed, 4) << what.name << " pressed against from so few sides";
        }
    }
}

// The chest by her tent that Wren sends a newcomer to is offered a stride or two from its box, and goes as they leave.
TEST_F(OfferReach, TheGladesChestIsOfferedAStrideOrTwoFromIt) {
    Visit("IA_FirstSteps");
    Ash().ReadOn();
    Server().Quest->InvestigationProgressServer(Conn(), "MQT", "NPCCV1");
    Ash().SayFarewell();
    ASSERT_EQ(Ash().Step("MQT"), 2) << "sent to the chest";
    WalkUpAndAway({{"the chest by the tent", "", {580, 31, 572}, {"Open Chest"}, 0.6f, 1.5f, 2.6f}});
}

// Stood still on any side of the glade's chest, against its box or a stride or so off, whether behind it, beside it
// or before it, the player is offered to open it.
TEST_F(OfferReach, TheGladesChestIsOfferedOnEverySideOfItsBox) {
    Visit("IA_FirstSteps");
    Ash().ReadOn();
    Server().Quest->InvestigationProgressServer(Conn(), "MQT", "NPCCV1");
    Ash().SayFarewell();
    ASSERT_EQ(Ash().Step("MQT"), 2) << "sent to the chest";
    const Offerer chest{"the chest by the tent", "", {580, 31, 572}, {"Open Chest"}};
    // The box's middle, its half-width and half-depth, and the way it faces.
    const auto [middle, half, facing] = client->Run([] {
        const Object& box = *Service<World>().FindObject("ChestMQT")->Find("Box");
        const BoxCollider& solid = *box.GetComponent<BoxCollider>();
        return std::tuple{Flattened(box.TransformPoint(solid.Center())), Vec2(solid.Size().x, solid.Size().z) / 2.0f,
                          Yaw(box.Forward())};
    });
    std::vector<std::string> wrong;
    int stops = 0;
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        // Its front, back and ends, and its corners, as the box turns.
        for (const Vec2& side :
             {Vec2(0, 1), Vec2(0, -1), Vec2(1, 0), Vec2(-1, 0), Vec2(1, 1), Vec2(1, -1), Vec2(-1, 1), Vec2(-1, -1)})
            for (const float apart : {0.5f, 1.0f, 1.5f})
                for (const bool walked : {false, true}) {
                    const auto at = [&](float off) {
                        const Vec2 out = glm::normalize(side) * off + side * half;
                        return middle + OnFoot::Heading(facing + 90) * out.x + OnFoot::Heading(facing) * out.y;
                    };
                    const Vec3 spot = at(apart), start = at(apart + 3);
                    if (!OnFoot::Free(*client, spot) || (walked && !OnFoot::Free(*client, start)))
                        continue;
                    OnFoot::Stand(*this, *client, middle + Vec3(0, 0, 30), 0);
                    Wait(0.3f);
                    if (walked) {
                        if (!OnFoot::WalkedUpTo(*this, *client, start, Yaw(spot - start), spot, rate,
                                                [&](Vec3 here) { return Distance(here, start) >= 3 - 0.05f; }))
                            continue;
                    } else {
                        OnFoot::Stand(*this, *client, spot, Yaw(middle - spot));
                    }
                    Wait(0.5f);
                    ++stops;
                    if (!Offered(chest))
                        wrong.push_back(fmt::format("{} m off its side ({}, {}){} at {} frames a second", apart, side.x,
                                                    side.y, walked ? ", walked up" : "", rate));
                }
    }
    EXPECT_GE(stops, 30) << "stops made";
    EXPECT_THAT(wrong, testing::IsEmpty()) << wrong.size() << " of " << stops << " stops";
}

// Stood anywhere round the cook's fire, against its stones or a stride off them, on the square's side of it too, where
// the fire holds the player off from him, the player is offered his wares and his talk; where Tilda stands nearer, the
// talk is hers.
TEST_F(OfferReach, BramIsOfferedFromEverySideOfHisFire) {
    const Offerer bram{"Bram", "NPCCV6", Ash().Goal("NPCCV6"), {"Merchant", "Talk"}};
    const Vec3 him = Flattened(bram.at), tilda = Flattened(Ash().Goal("NPCCV7"));
    const Vec3 fire = Flattened(client->Run([] { return Service<World>().FindObject("Cooking Fire")->Position(); }));
    std::vector<std::string> wrong;
    int stops = 0;
    Wait(1);
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        for (float round = 0; round < 360; round += 20)
            for (const float out : {1.5f, 2.1f}) {
                const Vec3 spot = fire + OnFoot::Heading(round) * out;
                if (Distance(spot, tilda) < Distance(spot, him) || !OnFoot::Free(*client, spot))
                    continue;
                LetTheWatchPass(spot);
                OnFoot::Stand(*this, *client, him + Vec3(0, 0, 40), 0);
                Wait(0.3f);
                OnFoot::Stand(*this, *client, spot, Yaw(him - spot));
                Wait(0.5f);
                ++stops;
                if (rate == 60 && out > 2)
                    client->Picture(fmt::format("bram-across-his-fire-{}", int(round)));
                if (!Offered(bram))
                    wrong.push_back(fmt::format(
                        "{} m from him, {} m from the fire at {} at {} frames a second: [{}], "
                        "the talk {}'s",
                        Distance(spot, him), out, round, rate, fmt::join(client->Offered(), ", "), OfferedBy()));
            }
    }
    EXPECT_GE(stops, 20) << "stops made";
    EXPECT_THAT(wrong, testing::IsEmpty()) << wrong.size() << " of " << stops << " stops";
}

// The stone that the tutorial sends the player to lay a hand on is offered as the people are.
TEST_F(OfferReach, TheWestStoneIsOfferedACoupleOfStridesFromIt) {
    ASSERT_NO_FATAL_FAILURE(ComeToTheWestStone());
    WalkUpAndAway({{"the west stone", "IH_Stone", {580, 31, 580}, {"Interact"}}});
}

}  // namespace

namespace {

// Pressed against a bonfire's stone, with a townsperson at its far side or a quarter round it, hidden by its stone
// and horns, the key does what the bonfire offers, not open the other's talk across it; walked on round the rim to
// the townsperson's side, it opens the talk.
TEST_F(OfferReach, AtABonfiresRimTheKeyDoesWhatIsBesideThePlayer) {
    const std::pair<const char*, const char*> rims[] = {{"H0001_Bonfire", "Aldous"}, {"H0002_Bonfire", "Wren"}};
    enum class Way { Straight, SetDown, PastThem };
    const auto press = [&] {
        client->Key("f", 0.1f);
        Wait(0.4f);
        const auto [talk, other] = client->Run([] {
            DialogueManager& dialogue = *DialogueManager::Instance();
            const bool open = dialogue.IsOpen();
            const bool talking = open && dialogue.enterDialogue == EnterDialogueType::npc;
            const bool map = Map_Manager::Instance()->IsAllowTool;
            if (open)
                dialogue.ClostDialogue();
            return std::pair{talking, (open && !talking) || map};
        });
        if (other)
            client->Tap("#Close_Map_BTN");
        Wait(0.6f);
        return talk ? "the talk" : other ? "the bonfire's" : "nothing";
    };
    // Lit, so that the key's press of a bonfire opens the map and leaves nothing behind.
    client->Run([] {
        for (const char* lit : {"H0001", "H0002"})
            Map_Manager::Instance()->LocalUnlockThisLocation(lit);
    });
    std::vector<std::string> wrong;
    int pressed = 0;
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        for (const auto& [bonfire, person] : rims)
            for (const float yaw : {0.0f, 90.0f, 180.0f, 270.0f})
                for (const float around : {60.0f, 180.0f, 300.0f})
                    for (const Way way : {Way::PastThem, Way::Straight, Way::SetDown}) {
                        if (way == Way::PastThem && around == 180)
                            continue;
                        const Vec3 centre = Flattened(client->Run(
                            [&, bonfire = bonfire] { return Service<World>().FindObject(bonfire)->Position(); }));
                        const Vec3 spot = centre - OnFoot::Heading(yaw + around) * 2.6f;
                        if (!OnFoot::Free(*client, spot) ||
                            !OnFoot::Free(*client, centre - OnFoot::Heading(yaw) * 4.0f))
                            continue;
                        client->Run([&, person = person] {
                            Object& them = *Service<World>().FindObject(person);
                            them.SetPosition(spot + Axis::Up * OnFoot::GroundAt(*client, spot));
                            them.SetRotation(AngleAxis(yaw + around + 180, Axis::Up));
                        });
                        // Walked up to the stone until it holds the player, or set down there, as a teleport does.
                        const Vec3 rim = centre - OnFoot::Heading(yaw) * 2.2f;
                        if (way == Way::SetDown) {
                            OnFoot::Stand(*this, *client, rim, yaw);
                        } else {
                            // Past the townsperson, who offers their talk first, or straight in.
                            const Vec3 start = way == Way::PastThem ? spot + Normalized(spot - centre) * 1.2f
                                                                    : centre - OnFoot::Heading(yaw) * 4.0f;
                            const Vec3 along = Normalized(rim - start);
                            const float heading = std::atan2(along.x, along.z) / DegreesToRadians;
                            OnFoot::Stand(*this, *client, start, heading);
                            Wait(0.4f);
                            if (way == Way::PastThem && !client->CanTap("Talk"))
                                continue;
                            OnFoot::WalkTillStopped(*this, *client, rim);
                            OnFoot::SetKey(*client, "w", false);
                        }
                        Wait(0.4f);
                        const float toBonfire = Distance(Flattened(client->Position()), centre);
                        const float toThem = Distance(Flattened(client->Position()), spot);
                        // Only the two on offer: the townsperson's talk and the bonfire's own buttons.
                        const std::string theirs = client->Run([&, person = person] {
                            return Service<World>().FindObject(person)->GetComponent<NPCMain>()->npcData->npcID;
                        });
                        if (OfferedBy() != theirs || !client->CanTap("Teleport") || client->CanTap("Merchant") ||
                            toThem < toBonfire)
                            continue;
                        if (++pressed == 1)
                            client->Picture("offered-at-a-bonfires-rim-with-a-townsperson-round-it");
                        const std::vector<std::string> marked = KeyMarked();
                        const std::string did = press();
                        if (did != "the bonfire's" || marked != std::vector<std::string>{"Teleport F"})
                            wrong.push_back(
                                fmt::format("{} from {}{} with {} {} round at {} frames a second: {}, marked [{}] "
                                            "({:.1f} m from its middle, {:.1f} m from them)",
                                            bonfire, yaw,
                                            way == Way::SetDown    ? ", set down"
                                            : way == Way::PastThem ? ", past them"
                                                                   : "",
                                            person, around, rate, did, fmt::join(marked, ", "), toBonfire, toThem));
                        // A step round the rim to their side, nearer them than the stone, the key opens their talk.
                        if (way != Way::Straight || around == 180)
                            continue;
                        const Vec3 beside = spot + Normalized(spot - centre) * 0.2f +
                                            OnFoot::Heading(yaw + around + (around < 180 ? -90.0f : 90.0f)) * 1.0f;
                        OnFoot::Stand(*this, *client, beside, yaw);
                        Wait(0.5f);
                        if (!client->CanTap("Teleport") || OfferedBy() != theirs)
                            continue;
                        ++pressed;
                        const std::vector<std::string> markedBeside = KeyMarked();
                        if (const std::string did = press();
                            did != "the talk" || markedBeside != std::vector<std::string>{"Talk F"})
                            wrong.push_back(
                                fmt::format("{} from {} a step from {} {} round at {} frames a second: {}, marked [{}]",
                                            bonfire, yaw, person, around, rate, did, fmt::join(markedBeside, ", ")));
                    }
    }
    EXPECT_GE(pressed, 24) << "both offered too seldom to tell";
    EXPECT_THAT(wrong, testing::IsEmpty()) << wrong.size() << " of " << pressed << " presses";
}

// Set down beside Bram's fire, or a bonfire with a townsperson a stride or two round it, from where only the other
// offer reached the player, the key does what stands nearest, whatever order the panel lists them in: the fire's
// cooking, the bonfire's own, or the first of the townsperson's buttons where they stand nearer; and it does the same
// after a talk with that townsperson, and at a bonfire after the key has lit it.
TEST_F(OfferReach, TheKeyDoesWhatIsNearestBeforeAndAfterATalkOrALighting) {
    // What the key opened, closed again at once; a picture's name keeps a picture of it first.
    const auto press = [&](const std::string& picture) {
        client->Key("f", 0.1f);
        Wait(0.4f);
        if (!picture.empty())
            client->Picture(picture);
        const std::string opened = client->Run([]() -> std::string {
            DialogueManager& dialogue = *DialogueManager::Instance();
            if (Map_Manager::Instance()->IsAllowTool)
                return "the map";
            if (UI_Manager::Instance()->Cooking_PopUp->Cooking_Panel->IsActive()) {
                Cooking_Manager::Instance()->LeaveCooking();
                return "the cooking";
            }
            if (ShopManager::Instance()->shopState != ShopManager::ShopState::none) {
                ShopManager::Instance()->OnClickCloseShop();
                return "the shop";
            }
            if (!dialogue.IsOpen())
                return "nothing";
            const bool talk = dialogue.enterDialogue == EnterDialogueType::npc;
            const std::string with = talk && dialogue.npcCurrent ? dialogue.npcCurrent->npcData->npcID : "";
            dialogue.ClostDialogue();
            return talk ? "the talk with " + with : "the bonfire's lesson";
        });
        if (opened == "the map")
            client->Tap("#Close_Map_BTN");
        Wait(0.6f);
        return opened;
    };
    const Vec3 townFire{633, 29.5f, 767}, gladeFire{595.7f, 31, 592};
    struct Row {
        std::string where;
        /// Where only the other offer reaches the player, and where the key is pressed.
        Vec3 from, at;
        std::string opens;
        /// The caption of a button of what is nearest, and of the other's, on offer at `at` and only the other's at
        /// `from`.
        std::string mine, theirs;
        /// Who is stood round a bonfire for the row, and where; Bram, Tilda and the fire stand at their own places.
        const char* moved = nullptr;
        Vec3 movedTo{};
        /// The landmark, unlit, so that the first press lights it and the next opens the map.
        const char* unlit = nullptr;
    };
    std::vector<Row> rows = {{"at the hearth, Bram behind it",
                              {625.5f, 29.5f, 766.8f},
                              {626, 29.5f, 763.6f},
                              "the cooking",
                              "Cook",
                              "Merchant"},
                             {"across the hearth from Bram",
                              {625.5f, 29.5f, 766.8f},
                              {627.2f, 29.5f, 761.7f},
                              "the cooking",
                              "Cook",
                              "Merchant"},
                             {"beside Bram, the hearth a stride off",
                              {627.8f, 29.5f, 760.6f},
                              {626.8f, 29.5f, 765.9f},
                              "the shop",
                              "Merchant",
                              "Cook"},
                             {"beside Tilda, the hearth a stride off",
                              {627.8f, 29.5f, 760.6f},
                              {624.2f, 29.5f, 763.6f},
                              "the talk with NPCCV7",
                              "Talk",
                              "Cook"}};
    // Round a bonfire, someone a quarter round it from the rim where the player stands, and a step from them.
    for (const auto& [fire, person, landmark] :
         {std::tuple{townFire, "Aldous", "H0001"}, std::tuple{gladeFire, "Wren", "H0002"}}) {
        const Vec3 centre = Flattened(fire), them = centre - OnFoot::Heading(60) * 2.6f;
        const Vec3 out = Normalized(them - centre), rim = centre - OnFoot::Heading(0) * 2.2f;
        const Vec3 beside = them + out * 0.2f + OnFoot::Heading(-30) * 1.0f;
        const std::string who = person == std::string("Aldous") ? "NPCCV5" : "NPCCV1";
        rows.push_back({fmt::format("at {}'s rim, {} round it", landmark, person), them + out * 1.2f, rim,
                        "the bonfire's lesson", "???", "Talk", person, them, landmark});
        rows.push_back({fmt::format("at {}'s rim, lit, {} round it", landmark, person), them + out * 1.2f, rim,
                        "the map", "Teleport", "Talk", person, them});
        rows.push_back({fmt::format("a step from {} round {}", person, landmark), centre + OnFoot::Heading(0) * 2.2f,
                        beside, "the talk with " + who, "Talk", "Teleport", person, them});
    }
    const auto stand = [&](Vec3 place) { OnFoot::Stand(*this, *client, place, 0); };
    std::vector<std::string> wrong;
    int pressed = 0;
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        for (const Row& row : rows) {
            SCOPED_TRACE(fmt::format("{} at {} frames a second", row.where, rate));
            ASSERT_TRUE(OnFoot::Free(*client, row.at) && OnFoot::Free(*client, row.from)) << "a place in the table";
            Vec3 post;
            if (row.moved)
                post = client->Run([&] {
                    Object& them = *Service<World>().FindObject(row.moved);
                    const Vec3 was = them.Position();
                    them.SetPosition(row.movedTo + Axis::Up * OnFoot::GroundAt(*client, row.movedTo));
                    return was;
                });
            client->Run([&] {
                Map_Manager& map = *Map_Manager::Instance();
                for (const std::string landmark : {"H0001", "H0002"})
                    if (row.unlit && landmark == row.unlit)
                        std::erase(map.LocationUnlocked_List, landmark);
                    else
                        map.LocalUnlockThisLocation(landmark);
            });
            // Away first, so that whatever this place offers is registered anew.
            stand(row.at + Vec3(0, 0, 40));
            Wait(0.3f);
            stand(row.from);
            Wait(0.4f);
            ASSERT_TRUE(client->CanTap(row.theirs) && !client->CanTap(row.mine)) << "only the other offered first";
            stand(row.at);
            Wait(0.5f);
            ASSERT_TRUE(client->CanTap(row.theirs) && client->CanTap(row.mine)) << "both offered";
            // As the panel lists them, for a press that goes wrong.
            const std::string order = client->Run([] {
                std::string listed;
                for (const Ref<Object>& child : HudView().interactedContents->Children())
                    if (child->IsActive())
                        listed +=
                            (listed.empty() ? "" : ", ") + child->GetComponent<UIInteractButton>()->description->text;
                return listed;
            });
            const bool shown = rate == 60 && row.where.starts_with("at the hearth");
            if (shown)
                client->Picture("offered-at-brams-hearth");
            const auto check = [&](const std::string& when, const std::string& opens) {
                ++pressed;
                const std::string picture = shown && when == "on coming" ? "pressed-at-brams-hearth" : "";
                if (const std::string did = press(picture); did != opens)
                    wrong.push_back(
                        fmt::format("{} at {} {}: {}, not {} (listed {})", row.where, rate, when, did, opens, order));
            };
            check("on coming", row.opens);
            const std::string then = row.unlit ? "the map" : row.opens;
            if (row.unlit)
                check("after the lighting", then);
            // A talk with whoever offers it there, left by its farewell.
            if (client->CanTap("Talk")) {
                Ash().Choose("Talk");
                Ash().SayFarewell();
                Wait(0.5f);
                check("after a talk", then);
            } else {
                wrong.push_back(fmt::format("{} at {}: no talk on offer", row.where, rate));
            }
            if (row.moved)
                client->Run([&] { Service<World>().FindObject(row.moved)->SetPosition(post); });
        }
    }
    EXPECT_THAT(wrong, testing::IsEmpty()) << wrong.size() << " of " << pressed << " presses";
}

// Walked in by the keys to Bram's fire from the south-west, the player passes Tilda, whose talk comes first, and is
// held off by the hearth within both their reaches, nearer Bram by less than the give that keeps a talk from hopping
// between two as one walks past them. Once the player stands there, the nearer holds the talk and his own buttons are
// listed: Bram's Merchant and Talk, where a newcomer stops to speak to the cook.
TEST_F(OfferReach, StoppedByBramsFireTheNearerOfTwoWithinReachIsOffered) {
    const Vec3 fire{627, 0, 763};
    const Vec3 bram = Flattened(Ash().Goal("NPCCV6")), tilda = Flattened(Ash().Goal("NPCCV7"));
    std::vector<std::string> wrong;
    int walks = 0, hersFirst = 0;
    Wait(1);
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        for (float yaw = 56; yaw <= 66; yaw += 2) {
            SCOPED_TRACE(fmt::format("from {} at {} frames a second", yaw, rate));
            // From this side of the street lamp that stands farther out on the way.
            const Vec3 start = fire - OnFoot::Heading(yaw) * 4.0f;
            ASSERT_TRUE(OnFoot::Free(*client, start));
            LetTheWatchPass(fire);
            OnFoot::Stand(*this, *client, start, yaw);
            Wait(0.5f);
            client->Run([&] { client->Player()->PlayerCamera->currentCamera->xAxis.value = yaw; });
            // Until the hearth holds the player, who comes no nearer its middle.
            bool tildaOffered = false;
            OnFoot::SetKey(*client, "w", true);
            Wait(0.2f);
            for (float was = Physics::Unlimited, now = was;
                 (now = Distance(Flattened(client->Position()), fire)) < was - 0.01f;) {
                was = now;
                Wait(0.05f);
                tildaOffered = tildaOffered || OfferedBy() == "NPCCV7";
            }
            OnFoot::SetKey(*client, "w", false);
            Wait(0.5f);
            ++walks;
            hersFirst += tildaOffered;
            const Vec3 here = Flattened(client->Position());
            const bool bramNearer = Distance(here, bram) < Distance(here, tilda);
            const std::string nearer = bramNearer ? "NPCCV6" : "NPCCV7";
            const std::string offered = fmt::format("{}", fmt::join(client->Offered(), ", "));
            const std::string by = OfferedBy();
            // And it stays there, frame by frame, while the player stands.
            int otherwise = 0;
            for (int frame = 0; frame < int(rate); ++frame) {
                Step();
                otherwise += OfferedBy() != nearer;
            }
            if (by != nearer || client->CanTap("Merchant") != bramNearer || !client->CanTap("Talk") || otherwise)
                wrong.push_back(
                    fmt::format("from {} at {}: stopped {:.2f} m from Bram, {:.2f} m from Tilda, the talk "
                                "{}'s, [{}] on offer, another's in {} frames after",
                                yaw, rate, Distance(here, bram), Distance(here, tilda), by, offered, otherwise));
            if (rate == 60 && yaw == 60)
                client->Picture("offered-stopped-by-brams-fire");
        }
    }
    EXPECT_GE(hersFirst, walks / 2) << "Tilda's talk came first on so few walks in of " << walks;
    EXPECT_THAT(wrong, testing::IsEmpty()) << wrong.size() << " of " << walks << " walks in";
}

// Talked with Bram from beside him, his quest taken in the talk or not, and the talk closed, the player walks round
// towards the spot a stride before Tilda, still within Bram's reach, and stops on the way just past the point
// halfway between the two, or there: the talk is the nearer one's, Tilda's, and opens her, and Bram's Merchant is not
// listed beside it.
TEST_F(OfferReach, AfterBramsTalkTheTalkOnTheWayToTildaIsTheNearerOnes) {
    const Vec3 bram = Flattened(Ash().Goal("NPCCV6")), tilda = Flattened(Ash().Goal("NPCCV7"));
    // A stride off his left shoulder, on the far side from Tilda, and a stride before her.
    const Vec3 beside = bram + OnFoot::Heading(-20) * 1.8f, before = tilda + OnFoot::Heading(120) * 1.0f;
    ASSERT_TRUE(OnFoot::Free(*client, beside));
    const auto hersBy = [&] {
        const Vec3 here = Flattened(client->Position());
        return Distance(here, bram) - Distance(here, tilda);
    };
    std::vector<std::string> wrong;
    int walks = 0;
    Wait(1);
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        for (const bool takesHisQuest : {false, true})
            for (const float stopPast : {0.05f, 0.15f, 0.25f, Physics::Unlimited}) {
                const bool held = StepOnServer("SQ1") >= 0;
                const std::string what = fmt::format(
                    "{}, stopped {}", takesHisQuest ? (held ? "his quest held" : "his quest taken") : "talked",
                    stopPast < 1 ? fmt::format("{} m nearer her", stopPast) : "before her");
                SCOPED_TRACE(fmt::format("{} at {} frames a second", what, rate));
                LetTheWatchPass(bram);
                OnFoot::Stand(*this, *client, beside, 160);
                Wait(0.5f);
                ASSERT_EQ(OfferedBy(), "NPCCV6") << "beside Bram";
                Ash().Choose("Talk");
                // Taken in the talk as its Accept Quest takes it: the server loads it into the book.
                if (takesHisQuest && !held)
                    Give("SQ1");
                Ash().SayFarewell();
                Wait(0.5f);
                // Round the fire's side, the view kept on the spot before her as the mouse would keep it.
                OnFoot::SetKey(*client, "w", true);
                for (int frame = 0; frame < 10 * int(rate) && hersBy() < stopPast &&
                                    Distance(Flattened(client->Position()), before) > 0.25f;
                     ++frame) {
                    const Vec3 way = before - Flattened(client->Position());
                    client->Run([&] {
                        client->Player()->PlayerCamera->currentCamera->xAxis.value =
                            std::atan2(way.x, way.z) / DegreesToRadians;
                    });
                    Step();
                }
                OnFoot::SetKey(*client, "w", false);
                Wait(0.5f);
                ++walks;
                const float nearerHer = hersBy();
                const std::string by = OfferedBy();
                const std::string offered = fmt::format("{}", fmt::join(client->Offered(), ", "));
                const bool merchant = client->CanTap("Merchant");
                if (rate == 60 && !takesHisQuest && stopPast > 1)
                    client->Picture("before-tilda-after-brams-talk");
                if (client->CanTap("Talk"))
                    client->Tap("Talk");
                Wait(0.5f);
                const std::string opened = client->Run([] {
                    const DialogueManager& dialogue = *DialogueManager::Instance();
                    return dialogue.IsOpen() && dialogue.npcCurrent ? dialogue.npcCurrent->npcData->npcID
                                                                    : std::string();
                });
                if (nearerHer <= 0 || by != "NPCCV7" || merchant || opened != "NPCCV7")
                    wrong.push_back(
                        fmt::format("{} at {}: {:.2f} m nearer Tilda than Bram, the talk {}'s, [{}] on "
                                    "offer, Talk opened '{}'",
                                    what, rate, nearerHer, by, offered, opened));
                Ash().SayFarewell();
            }
    }
    EXPECT_THAT(wrong, testing::IsEmpty()) << wrong.size() << " of " << walks << " walks";
}

// Ridden off from beside Elder Maud, on the horse brought up there, the player leaves her reach and her talk goes.
TEST_F(OfferReach, ATalkOnOfferGoesWhenThePlayerRidesOff) {
    const Vec3 maud = Flattened(Ash().Goal("NPCCV4"));
    const Ref<Object> horse = client->Run([] { return Service<World>().FindObject("Horse"); });
    ASSERT_TRUE(horse);
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        for (const float yaw : {135.0f, 200.0f}) {
            SCOPED_TRACE(fmt::format("riding off at {} at {} frames a second", yaw, rate));
            const Vec3 at = maud + OnFoot::Heading(yaw) * 2.5f;
            OnFoot::Stand(*this, *client, at, yaw);
            client->Run([&] {
                client->Player()->PlayerCamera->currentCamera->xAxis.value = yaw;
                horse->GetComponent<Test_Mount>()->Agent->Teleport(at + OnFoot::Heading(yaw + 90) * 1.5f +
                                                                   Axis::Up * OnFoot::GroundAt(*client, at));
                horse->SetRotation(AngleAxis(yaw, Axis::Up));
            });
            Wait(0.5f);
            ASSERT_EQ(OfferedBy(), "NPCCV4") << "offered beside her";
            client->Tap("#RideButton");
            Wait(2.5f);
            ASSERT_TRUE(client->Run([&] { return client->Player()->MovementStateMachine->isRiding; }));
            OnFoot::SetKey(*client, "w", true);
            Wait(3);
            OnFoot::SetKey(*client, "w", false);
            EXPECT_GT(Distance(Flattened(client->Position()), maud), 6) << "rode off";
            EXPECT_NE(OfferedBy(), "NPCCV4");
            EXPECT_FALSE(client->CanTap("Talk"));
            client->Tap("#RideButton");
            Wait(2.5f);
        }
    }
}

}  // namespace

namespace {

/// Set down at the gate at a frame rate, and walked up to the guard's side: with him on the left or on the right.
class BesideTheGuard : public Arch, public testing::WithParamInterface<std::tuple<float, float>> {};

// Sprinted up from where the arch sets the player down, to stand at the guard's side while the town's name still shows
// over the street: the marker marks the guard, over his name or, where the name under the town's name leaves no room
// there, level beside it, and never over the player's own head. It tells the distance as the view's depth gives it.
TEST_P(BesideTheGuard, TheMarkerStandsByHisNameNeverOverThePlayersHead) {
    const auto [rate, side] = GetParam();
    HearWrensLastWord();
    RunClientsAt(rate);
    OnFoot::SetKey(*client, "shift", true);
    WalkThrough(0, facing, 3, 4);
    ASSERT_EQ(StepOnServer("MQT"), 11) << "through the arch";
    Wait(0.5f);
    const Ref<Object> osric = client->Run([] { return Service<World>().FindObject("Osric"); });
    const Vec3 him = client->Run([&] { return osric->Position(); });
    const Vec3 way = Normalized(Flattened(him - client->Position()));
    // Side by side with him, a little short of his shoulder.
    const Vec3 goal = him + Vec3(way.z, 0, -way.x) * side - way * 0.3f;
    client->Run([&] {
        const Vec3 to = goal - client->Position();
        client->Player()->PlayerCamera->currentCamera->xAxis.value = glm::degrees(std::atan2(to.x, to.z));
    });
    std::vector<std::string> faults;
    int beside = 0, looked = 0;
    OnFoot::SetKey(*client, "w", true);
    for (int frame = 0; frame < int(rate * 3.5f); ++frame) {
        if (Distance(Flattened(client->Position()), Flattened(goal)) < 0.25f)
            OnFoot::SetKey(*client, "w", false);
        Step();
        if (Distance(Flattened(client->Position()), Flattened(him)) > 1.6f)
            continue;
        client->Run([&] {
            const auto& marker = *QuestManager::Instance()->GetQuestBoxByID("MQT")->navigationCurrent;
            const Camera& camera = *Camera::Main();
            const Appearance look = WidgetTree::AppearanceOf(marker.GetObject());
            const Vec2 low = look.ToScreen(-look.size / 2.0f), high = look.ToScreen(look.size / 2.0f);
            const auto [nameLow, nameHigh] = InWorldOnScreen(*osric->Find("Caption"));
            const float middle = (low.x + high.x) / 2, level = (low.y + high.y) / 2;
            const bool over = middle > nameLow.x && middle < nameHigh.x && low.y >= nameHigh.y - 2;
            const bool levelBeside = level > nameLow.y && level < nameHigh.y &&
                                     ((low.x >= nameHigh.x - 2 && low.x - nameHigh.x < 40) ||
                                      (high.x <= nameLow.x + 2 && nameLow.x - high.x < 40));
            const std::string at = fmt::format("frame {}: the marker at {:.0f} {:.0f} to {:.0f} {:.0f}", frame, low.x,
                                               low.y, high.x, high.y);
            ++looked;
            beside += levelBeside ? 1 : 0;
            if (!over && !levelBeside)
                faults.push_back(fmt::format("{}, his name at {:.0f} {:.0f} to {:.0f} {:.0f}", at, nameLow.x, nameLow.y,
                                             nameHigh.x, nameHigh.y));
            if (OverThePlayersHead(client->Player()->GetObject(), low, high))
                faults.push_back(at + ", over the player's head");
            // Its words: none for a goal 5 m or less before the camera, else the metres, cut.
            const float depth = glm::dot(marker.target->Position() - camera.Position(), camera.GetObject().Forward());
            const std::string metres = fmt::format("{}m", FloorToInt(marker.Distance()));
            if (depth > 5 && std::string(marker.navigationText->text) != metres)
                faults.push_back(fmt::format("{}: reads \"{}\" for {}", at, marker.navigationText->text, metres));
        });
        if (frame == int(rate * 1.5f))
            client->Picture(fmt::format("arch-beside-the-guard-{}-{}", int(rate), side > 0 ? "left" : "right"));
    }
    OnFoot::SetKey(*client, "w", false);
    OnFoot::SetKey(*client, "shift", false);
    EXPECT_GT(looked, rate) << "frames by his side";
    EXPECT_GT(beside, 0) << "never level beside his name: the case is not met";
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " faults in " << looked << " frames";
}

// He stands on the player's left, or on his right.
INSTANTIATE_TEST_SUITE_P(FramesASecondAndSides, BesideTheGuard,
                         testing::Combine(testing::Values(15.0f, 60.0f), testing::Values(0.9f, -0.9f)));

}  // namespace

namespace {

/// How the glade's bonfire is lit on the way to the arch: on a machine of that many frames a second, over a network
/// of that one-way latency, and walked on from that many seconds after its lines end.
struct Lighting {
    float rate;
    double latency;
    float pause;
    bool newcomer = false;  ///< Who has not read the lesson on bonfires.
    bool byKey = false;     ///< Lit by the interact key rather than its button.
};

class LitOnTheWay : public Arch, public testing::WithParamInterface<Lighting> {};

// Lit from where the arch stands a few strides ahead, and walked through at once or a little later, the arch sets the
// player down at the town gate.
TEST_P(LitOnTheWay, TheArchSetsThePlayerDownInTown) {
    const auto [rate, latency, pause, newcomer, byKey] = GetParam();
    HearWrensLastWord();
    RunClientsAt(rate);
    network.SetConditions({.latency = latency, .jitter = latency / 4});
    if (newcomer)
        client->Run([] { Service<Preferences>().SetInt("PTB", 0); });
    const Vec3 at = middle - OnFoot::Heading(facing) * 4.0f;
    OnFoot::Stand(*this, *client, at, facing);
    Wait(0.5f);
    if (newcomer) {
        EXPECT_TRUE(client->Sees("Bonfires"));
        Ash().ReadOn();
    }
    ASSERT_TRUE(client->CanTap("???")) << "the glade's bonfire offered on the way";
    if (byKey)
        client->Key("f");
    else
        client->Tap("???");
    // Read as fast as the lines allow; the keys are held once they end, or a pause later.
    for (int frame = 0; frame < int(rate * 20) && client->Run([] { return DialogueManager::Instance()->IsOpen(); });
         ++frame) {
        if (client->CanTap("#nextSentenceButton"))
            client->Tap("#nextSentenceButton");
        Step();
    }
    Wait(pause);
    OnFoot::SetKey(*client, "w", true);
    for (float walked = 0; walked < 4 && StepOnServer("MQT") == 10; walked += 0.05f)
        Wait(0.05f);
    Wait(0.3f);
    OnFoot::SetKey(*client, "w", false);
    ASSERT_EQ(StepOnServer("MQT"), 11) << "through the arch";
    Wait(3);
    EXPECT_LT(Distance(client->Position(), Tutorial::TeleportPlace), 3) << "set down in town";
    EXPECT_LT(Distance(OnServer(*client)->MovementBound->AcceptedPlace(), Tutorial::TeleportPlace), 3)
        << "the server has the player in town";
}

INSTANTIATE_TEST_SUITE_P(RatesLatenciesAndPauses, LitOnTheWay,
                         testing::Values(Lighting{15, 0, 0}, Lighting{60, 0.1, 0}, Lighting{15, 0.1, 1, true},
                                         Lighting{60, 0, 2, true, true}, Lighting{15, 0.15, 0.5, false, true}));

// One whom the arch's step found still in the glade, whether the teleport went astray or the character was saved
// there and signed in again, is set down in town when they walk into the arch again.
TEST_F(Arch, OneLeftInTheGladeAtTheGuardsStepIsSentOnByTheArchAgain) {
    HearWrensLastWord();
    WalkThrough(0, facing, 3, 4);
    ASSERT_EQ(StepOnServer("MQT"), 11) << "through the arch";
    Wait(3);
    for (const bool signedInAgain : {false, true}) {
        SCOPED_TRACE(signedInAgain ? "signed in again in the glade" : "left in the glade");
        OnFoot::Stand(*this, *client, middle - OnFoot::Heading(facing) * 6.0f, facing);
        Wait(0.5f);
        if (signedInAgain)
            client = &Rejoin(*client);
        ASSERT_EQ(Ash().Step("MQT"), 11);
        ASSERT_GT(Distance(client->Position(), Tutorial::TeleportPlace), 100) << "in the glade";
        OnFoot::SetKey(*client, "w", true);
        for (float walked = 0; walked < 3 && Distance(client->Position(), Tutorial::TeleportPlace) > 100;
             walked += 0.1f)
            Wait(0.1f);
        OnFoot::SetKey(*client, "w", false);
        Wait(2);
        EXPECT_LT(Distance(client->Position(), Tutorial::TeleportPlace), 3) << "set down in town";
        EXPECT_LT(Distance(OnServer(*client)->MovementBound->AcceptedPlace(), Tutorial::TeleportPlace), 3);
    }
}

}  // namespace
