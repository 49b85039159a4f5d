#include "engine/input/Control.h"
#include "engine/input/Input.h"
#include "engine/render/FreeLookCamera.h"
#include "game/player/client/PlayerCamera.h"
#include "game/progression/GeneralProficiency.h"
#include "game/quests/InteractObject.h"
#include "game/quests/client/interaction/PlayerInteractedManagers.h"
#include "tests/game/quests/QuestTest.h"

namespace {

class Gathering : public QuestTest {
protected:
    /// The current side's node of that item that is nearest to the diggings.
    static Ref<InteractObject> Node(const std::string& itemID) {
        auto nodes = Service<World>().FindComponents<InteractObject>();
        std::erase_if(nodes, [&](const auto& node) { return node->ItemID() != itemID; });
        return *std::ranges::min_element(
            nodes, {}, [](const auto& node) { return Distance(node->Position(), Vec3(632, 31.6f, 839)); });
    }

    /// Where the berry bush nearest to `place` stands.
    static Vec3 BushNear(Vec3 place) {
        auto bushes = Service<World>().FindComponents<InteractObject>();
        std::erase_if(bushes, [](const auto& node) { return node->ItemID() != "M0005"; });
        return (*std::ranges::min_element(bushes, {},
                                          [&](const auto& node) { return Distance(node->Position(), place); }))
            ->Position();
    }

    /// The names and places of the nodes of that item within `within` of `around`.
    static std::vector<std::pair<std::string, Vec3>> NodesOf(const std::string& itemID, Vec3 around, float within) {
        std::vector<std::pair<std::string, Vec3>> found;
        for (const Ref<InteractObject>& node : Service<World>().FindComponents<InteractObject>())
            if (node->ItemID() == itemID && Distance(node->Position(), around) < within)
                found.emplace_back(node->GetObject().Name(), node->Position());
        return found;
    }

    /// Whether the client's player is offered the node of that name.
    bool Offered(const std::string& name) {
        return client->Run([&] {
            for (const Ref<InteractObject>& node : Service<World>().FindComponents<InteractObject>())
                if (node->GetObject().Name() == name)
                    return PlayerInteractedManagers::Local()->IsOffered(node);
            return false;
        });
    }
};

TEST_F(Gathering, WalkingCancelsItAndTheFirstToFinishTakesTheNodeUntilItReturns) {
    TestClient& rival = JoinAsVeteran("Bo");
    const Ref<InteractObject> ore = Node("M0003");
    Place(*client, ore->Position() + Vec3(0, 0.3f, -1.4f));
    Place(rival, ore->Position() + Vec3(1.4f, 0.3f, 0));

    TapWhenReady(*client, "Mining Copper Ore");
    client->Expect("Gathering Copper Ore 2.");
    client->Picture("quests-mining");
    client->Key("w", 0.2f);
    Wait(4);
    EXPECT_FALSE(client->Sees("Gathering"));
    EXPECT_EQ(InBag("M0003"), 0);

    client->Key("f");
    Wait(1);
    rival.Tap("Mining Copper Ore");
    rival.Expect("Gathering Copper Ore");
    Wait(3.5f);
    EXPECT_EQ(InBag("M0003"), 1);
    EXPECT_FALSE(rival.Sees("Copper Ore"));
    EXPECT_EQ(OnServer(*client)->CharacterData->_characterProficiencies.at(Proficiency::Mining)->currentExp, 5);

    Wait(ore->RespawnTime() - 2);
    EXPECT_FALSE(rival.Sees("Copper Ore") || client->Sees("Copper Ore"));
    rival.Expect("Mining Copper Ore", 3);
    EXPECT_FALSE(ServerInventory::FindItem(*OnServer(rival)->CharacterData, "M0003"));
}

TEST_F(Gathering, TheServerWantsThePlayerThereForTheWholeOfTheirOwnTime) {
    const Vec3 tree = Node("M0002")->Position();
    const auto ask = [&] { Send([&](auto&) { Node("M0002")->RequestGatheringTime(client->Player()); }); };
    const auto claim = [&] {
        Send([&](auto&) { Node("M0002")->GiveItem(client->Player()); });
        Wait(0.3f);
        return InBag("M0002");
    };
    const auto& skills = OnServer(*client)->CharacterData->_characterProficiencies;
    dynamic_cast<CutProficiency&>(*skills.at(Proficiency::Cutting))._reduceCuttingRate = 25;
    EXPECT_EQ(Node("M0002")->GetInteractedTime(*OnServer(*client)), 3);

    Place(*client, tree + Vec3(0, 2, -10));
    ask();
    Wait(4);
    EXPECT_EQ(claim(), 0) << "from afar";
    Place(*client, tree + Vec3(0, 0.3f, -1.4f));
    EXPECT_EQ(claim(), 0) << "without having begun";
    ask();
    Wait(2);
    EXPECT_EQ(claim(), 0) << "too early";
    Wait(0.4f);
    EXPECT_EQ(claim(), 1);
    ask();
    Wait(4);
    EXPECT_EQ(claim(), 1) << "from a felled tree";
}

// Running up to a berry bush, on a slow machine or a quick one, a player is offered its berries before reaching its
// leaves, where they could already pick, rather than once inside them: a bush has no body to stop them.
TEST_F(Gathering, ABushIsOfferedBeforeThePlayerRunsIntoIt) {
    // The north end of the bushes by the farm, where nothing else is offered on the way in.
    const Vec3 bush = BushNear({705, 29.5f, 752});
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        for (const float yaw : {180.0f, 270.0f, 90.0f}) {
            SCOPED_TRACE(fmt::format("heading {} at {} frames a second", yaw, rate));
            const Vec3 towards = AngleAxis(yaw, Axis::Up) * Axis::Forward;
            client->Run([&] { client->Player()->PlayerCamera->currentCamera->xAxis.value = yaw; });
            Place(*client, bush - towards * 6.0f + Axis::Up * 0.3f, yaw);
            Wait(0.3f);
            ASSERT_FALSE(client->Sees("Pick Berries"));
            client->Run([] { Service<Input>().SetButton(*FindControl("<Keyboard>/w"), true); });
            float offeredAt = 0;
            for (int frame = 0; frame < rate * 2 && !offeredAt; ++frame) {
                Step();
                if (client->Sees("Pick Berries"))
                    offeredAt = Distance(Flattened(client->Position()), Flattened(bush));
            }
            client->Run([] { Service<Input>().SetButton(*FindControl("<Keyboard>/w"), false); });
            // The leaves reach some 0.65 m from the stem, and the body 0.35 m from its middle: a stride short of them.
            EXPECT_GT(offeredAt, 1.5f) << "offered this far from the stem";
        }
    }
}

// Seen from behind and above, a bush a couple of steps behind or beside the player looks within reach, as close as
// one they are pressed against: from each side, whether they face it or turn their back on it, it offers its berries
// there.
TEST_F(Gathering, ABushThatLooksWithinReachOffersItsBerries) {
    // The middle one of those just out of the east gate.
    const Vec3 bush = BushNear({704, 29.5f, 745});
    for (const float side : {0.0f, 90.0f, 180.0f, 270.0f}) {
        for (const float facing : {0.0f, 180.0f}) {
            SCOPED_TRACE(fmt::format("from {} degrees, turned {}", side, facing));
            const Vec3 away = AngleAxis(side, Axis::Up) * Axis::Forward;
            Place(*client, bush + away * 2.8f + Axis::Up * 0.3f, side + facing);
            Wait(0.5f);
            EXPECT_TRUE(client->Sees("Pick Berries")) << "2.8 m from the stem";
        }
    }
    client->Picture("quests-a-bush-within-reach");
}

// A herb is drawn about as wide as a bush's leaves, if lower: a couple of steps beside or behind the player, where
// the view shows it within reach, each of the glade's herbs offers itself, from every side, facing it or not.
TEST_F(Gathering, AHerbThatLooksWithinReachOffersItself) {
    const auto herbs = NodesOf("M0001", Vec3(592, 31, 564), 10);
    ASSERT_EQ(herbs.size(), 4U);
    std::vector<std::string> missed;
    for (const auto& [name, position] : herbs)
        for (const float side : {0.0f, 90.0f, 180.0f, 270.0f})
            for (const float facing : {0.0f, 180.0f}) {
                Place(*client, position + AngleAxis(side, Axis::Up) * Axis::Forward * 2.5f + Axis::Up * 0.3f,
                      side + facing);
                Wait(0.5f);
                if (!Offered(name))
                    missed.push_back(fmt::format("{} from {} degrees, turned {}", name, side, facing));
            }
    EXPECT_THAT(missed, testing::IsEmpty());
}

// Offered its berries, a player sees the bush: stood by each bush outside the east gate, within its reach, on every
// side, facing it or with their back to it, the view as the game turned it, once they stand still the picture draws
// the bush that offers them, rather than leave it out for standing between the eye and them.
TEST_F(Gathering, ABushThatOffersItsBerriesIsDrawn) {
    const auto bushes = NodesOf("M0005", Vec3(705, 29.5f, 745), 20);
    ASSERT_EQ(bushes.size(), 5U);
    int offered = 0;
    std::vector<std::string> leftOut;
    for (const auto& [name, position] : bushes)
        for (float side = 0; side < 360; side += 45)
            for (const float facing : {0.0f, 180.0f}) {
                Place(*client, position + AngleAxis(side, Axis::Up) * Axis::Forward * 1.6f + Axis::Up * 0.3f,
                      side + facing);
                client->Run([&] { client->Player()->PlayerCamera->currentCamera->xAxis.value = side + facing; });
                Wait(2.5f);
                const auto [offers, drawn] = client->Run([&] {
                    for (const Ref<InteractObject>& node : Service<World>().FindComponents<InteractObject>()) {
                        if (node->GetObject().Name() != name)
                            continue;
                        const Camera& camera = *Camera::Main();
                        Object& body = *node->GetObject().Find("Body");
                        const auto within = [&](const Ref<Object>& left) { return left && body.IsWithin(*left); };
                        return std::pair{PlayerInteractedManagers::Local()->IsOffered(node),
                                         !within(camera.hidden) && !within(camera.seenPast) &&
                                             std::ranges::none_of(camera.sceneryLeftOut, within)};
                    }
                    return std::pair{false, false};
                });
                if (!offers)
                    continue;
                ++offered;
                if (!drawn) {
                    leftOut.push_back(fmt::format("{} from {} degrees, turned {}", name, side, facing));
                    if (leftOut.size() == 1)
                        client->Picture("quests-berries-offered-the-bush-left-out");
                }
            }
    EXPECT_GT(offered, 70);
    EXPECT_THAT(leftOut, testing::IsEmpty());
    client->Picture("quests-berries-offered-the-bush-drawn");
}

// Whatever a player gathers, walking straight up to it from any side brings its button, whether they stop against a
// rock or a trunk or walk on into a plant, at a slow frame rate or a quick one.
TEST_F(Gathering, EveryNodeIsOfferedToAPlayerWhoWalksUpToItFromAnySide) {
    struct Node {
        std::string name;
        Vec3 position;
    };
    std::vector<Node> nodes;
    for (const Ref<InteractObject>& node : Service<World>().FindComponents<InteractObject>())
        nodes.push_back({node->GetObject().Name(), node->Position()});
    ASSERT_GT(nodes.size(), 70U);
    const auto hold = [&](bool down) {
        client->Run([down] { Service<Input>().SetButton(*FindControl("<Keyboard>/w"), down); });
    };
    std::vector<std::string> missed;
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        for (const Node& node : nodes) {
            for (const float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
                const Vec3 towards = AngleAxis(yaw, Axis::Up) * Axis::Forward;
                // Dropped from a little above the ground, wherever the slope puts it.
                Place(*client, node.position - towards * 3.0f + Axis::Up * 3.0f, yaw);
                hold(true);
                bool seen = false;
                for (int look = 0; look < 16 && !seen; ++look) {
                    // Kept on the node by the mouse, as a player steers, whatever the view does by itself.
                    client->Run([&] { client->Player()->PlayerCamera->currentCamera->xAxis.value = yaw; });
                    Wait(0.1f);
                    seen = Offered(node.name);
                }
                hold(false);
                if (!seen)
                    missed.push_back(
                        fmt::format("{} at ({:.0f}, {:.0f}) from heading {} at {} frames a second, {:.2f} m off",
                                    node.name, node.position.x, node.position.z, yaw, rate,
                                    Distance(Flattened(client->Position()), Flattened(node.position))));
            }
        }
    }
    EXPECT_TRUE(missed.empty()) << fmt::format("{}", fmt::join(missed, "\n"));
}

}  // namespace
