#include "engine/content/Resources.h"
#include "engine/content/TerrainData.h"
#include "game/quests/client/QuestManager.h"
#include "game/quests/client/UI_Quest_PopUp.h"
#include "game/quests/client/map/Map_Manager.h"
#include "tests/game/quests/OnFoot.h"
#include "tests/game/quests/QuestTest.h"
#include "tests/game/support/PlacedProps.h"

namespace {

/// A newcomer, who has not read the lesson on bonfires, on a machine of that many frames a second.
class BonfireLesson : public GameTest, public testing::WithParamInterface<float> {
protected:
    BonfireLesson() : GameTest([](GameTest& test) { test.RunClientsAt(GetParam()); }) {}

    bool LessonOpen() {
        return ada.Run([] { return QuestManager::Instance()->UI()->popupTutorial->IsActiveSelf(); });
    }

    TestClient& ada = Join("Ada");
};

// The lesson stops the player where it opens. A player who reads it and looks up at the cold bonfire before them
// expects to touch it there, without another step.
TEST_P(BonfireLesson, OpensWhereTheColdBonfireIsOfferedSoThatNextLeavesItsButton) {
    const Vec3 bonfire = ada.Run([] { return Service<World>().FindObject("H0002_Bonfire")->Position(); });
    // From two sides open between the glade's standing stones.
    for (const float yaw : {150.0f, 40.0f}) {
        SCOPED_TRACE(fmt::format("from {}", yaw));
        ada.Run([] { Service<Preferences>().SetInt("PTB", 0); });
        OnFoot::Stand(*this, ada, Flattened(bonfire) - OnFoot::Heading(yaw) * 8.0f, yaw);
        Wait(0.5f);
        OnFoot::SetKey(ada, "w", true);
        for (float walked = 0; walked < 4 && !LessonOpen(); walked += 0.1f)
            Wait(0.1f);
        OnFoot::SetKey(ada, "w", false);
        ASSERT_TRUE(ada.Sees("Bonfires"));
        Wait(0.5f);
        ada.Picture(fmt::format("bonfire-lesson-{}-{}", int(GetParam()), int(yaw)));
        ada.Tap("Next");
        Wait(0.5f);
        EXPECT_TRUE(ada.CanTap("???")) << Distance(Flattened(ada.Position()), Flattened(bonfire))
                                       << " m from the bonfire's middle";
        ada.Picture(fmt::format("bonfire-after-its-lesson-{}-{}", int(GetParam()), int(yaw)));
        OnFoot::Stand(*this, ada, Flattened(bonfire) - OnFoot::Heading(yaw) * 12.0f, yaw);
        Wait(0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(FramesASecond, BonfireLesson, testing::Values(10.0f, 15.0f, 60.0f));

/// A player who has just heard Wren's last word in the glade, with the glade's bonfire and the town's still cold.
class ColdBonfire : public QuestTest {
protected:
    Vec3 Middle(const std::string& bonfire) {
        return client->Run([&] { return Service<World>().FindObject(bonfire)->Position(); });
    }
    float FlatDistanceTo(Vec3 middle) { return Distance(Flattened(client->Position()), Flattened(middle)); }

    /// Walks at the bonfire from `yaw`, from out of its reach, till the body stops; false where nobody can start on
    /// that side.
    bool PressAgainst(Vec3 middle, float yaw) {
        const Vec3 start = Flattened(middle) - OnFoot::Heading(yaw) * 4.4f;
        if (!OnFoot::Free(*client, start))
            return false;
        OnFoot::Stand(*this, *client, start, yaw);
        Wait(0.3f);
        EXPECT_FALSE(client->Sees("???")) << "out of its reach at the start";
        OnFoot::WalkTillStopped(*this, *client, middle);
        OnFoot::SetKey(*client, "w", false);
        Wait(0.3f);
        return true;
    }
};

// Wherever a body walking at a cold bonfire stops against it, on a slow machine or a quick one, it is offered: the
// glade's right after Wren's last word, and the town's once through the arch.
TEST_F(ColdBonfire, IsOfferedWhereverABodyWalkingAtItStops) {
    HearWrensLastWord();
    for (const char* bonfire : {"H0002_Bonfire", "H0001_Bonfire"}) {
        if (bonfire == std::string("H0001_Bonfire")) {
            OnFoot::Stand(*this, *client, Ash().Goal("IA_Arch") - Vec3(0, 0, 4.5f), 0);
            for (int stride = 0; stride < 20 && Ash().Step("MQT") == 10; ++stride)
                Ash().StrideTowards(Ash().Goal("IA_Arch"));
            Wait(2);
            ASSERT_EQ(Ash().Step("MQT"), 11) << "in the town";
        }
        const Vec3 middle = Middle(bonfire);
        int sides = 0;
        for (const float rate : {15.0f, 60.0f}) {
            RunClientsAt(rate);
            for (float yaw = 0; yaw < 360; yaw += 30) {
                SCOPED_TRACE(fmt::format("{} from {} at {} frames a second", bonfire, yaw, rate));
                if (!PressAgainst(middle, yaw))
                    continue;
                ++sides;
                EXPECT_LT(FlatDistanceTo(middle), 2) << "stopped by its body";
                EXPECT_TRUE(client->Sees("???")) << "stopped " << FlatDistanceTo(middle) << " m from its middle";
                if (yaw == 90 && rate == 60)
                    client->Picture(fmt::format("cold-bonfire-{}", bonfire));
                OnFoot::Stand(*this, *client, Flattened(middle) - OnFoot::Heading(yaw) * 12.0f, yaw);
                EXPECT_FALSE(client->Sees("???")) << "withdrawn on leaving";
            }
        }
        EXPECT_GE(sides, 16) << bonfire << ": most sides leave room to come up to it";
    }
}

}  // namespace

namespace {

/// The glade's first steps read, so that nothing opens on the way to its bonfire.
class BonfireReach : public QuestTest {
protected:
    void ReadTheFirstSteps() {
        Visit("IA_FirstSteps");
        Ash().ReadOn();
        Server().Quest->InvestigationProgressServer(Conn(), "MQT", "NPCCV1");
        Ash().SayFarewell();
    }

    Vec3 Middle(const std::string& landmark) {
        return Flattened(client->Run([&] { return Service<World>().FindObject(landmark + "_Bonfire")->Position(); }));
    }

    /// Cold, the bonfire offers "???"; lit, its Teleport and Restore.
    void Light(const std::string& landmark, bool lit) {
        client->Run([&] {
            Map_Manager& map = *Map_Manager::Instance();
            std::erase(map.LocationUnlocked_List, landmark);
            if (lit)
                map.LocalUnlockThisLocation(landmark);
        });
    }

    bool BonfireOffered(bool lit) {
        return lit ? client->CanTap("Teleport") && client->CanTap("Restore") : client->CanTap("???");
    }
    bool AnyBonfireButton() {
        return std::ranges::any_of(std::array{"???", "Teleport", "Restore"},
                                   [&](const char* caption) { return client->Sees(caption); });
    }
    float FromTheMiddle(Vec3 middle) { return Distance(Flattened(client->Position()), middle); }
};

// Round the town's bonfire and the glade's, cold and lit, on a slow machine and a quick one, the player set down
// against its stone, a stride off it or as far off as the glade's reaches past its drawn stone is offered it, and so
// is one walked up to it by the keys from out of every reach, stopped at the farthest of those or held by the stone,
// without losing it on the way in.
TEST_F(BonfireReach, IsOfferedAgainstItsStoneAndAStrideOffOnEverySide) {
    ReadTheFirstSteps();
    // Its body is one round capsule out to the foot of the stone and the horns' outer sides.
    constexpr float Stone = 1.37f, Body = 0.35f, Against = Stone + Body + 0.1f, AStrideOff = Against + 0.7f;
    // Its stone and horns are drawn out to 1.33 m from its middle; the glade's is offered a good 2 m past them on
    // every side, and the town's as far.
    constexpr float Drawn = 1.33f, PastTheDrawnStone = Drawn + 2.05f;
    constexpr float Beyond = 7;
    std::vector<std::string> wrong;
    int checks = 0;
    const auto check = [&](bool held, const std::string& what) {
        ++checks;
        if (!held)
            wrong.push_back(what);
    };
    for (const std::string landmark : {"H0001", "H0002"}) {
        const Vec3 middle = Middle(landmark);
        for (const bool lit : {false, true}) {
            Light(landmark, lit);
            for (const float rate : {15.0f, 60.0f}) {
                RunClientsAt(rate);
                for (float bearing = 0; bearing < 360; bearing += 30) {
                    const std::string where = fmt::format("{} {} at {} degrees round at {} frames a second",
                                                          lit ? "lit" : "cold", landmark, bearing, rate);
                    const auto at = [&](float metres) { return middle + OnFoot::Heading(bearing) * metres; };
                    const float heading = bearing + 180;
                    std::vector<std::pair<const char*, float>> spots = {
                        {"against its stone", Against},
                        {"a stride off", AStrideOff},
                        {"as far past its drawn stone as the glade's reaches", PastTheDrawnStone}};
                    for (const auto& [name, metres] : spots) {
                        if (!OnFoot::Free(*client, at(metres)))
                            continue;
                        // Away first, so that the offer there is made anew.
                        OnFoot::Stand(*this, *client, at(20), heading);
                        Wait(0.3f);
                        OnFoot::Stand(*this, *client, at(metres), heading);
                        Wait(0.4f);
                        check(BonfireOffered(lit),
                              fmt::format("{}, set down {}: [{}]", where, name, fmt::join(client->Offered(), ", ")));
                    }
                    // Walked up by the keys, stopped at the farthest of those places, and walked on until the stone
                    // holds the player.
                    const float stop = spots.back().second;
                    bool open = true;
                    for (float metres = Beyond; metres >= stop && open; metres -= 0.5f)
                        open = OnFoot::Free(*client, at(metres));
                    if (!open)
                        continue;
                    OnFoot::Stand(*this, *client, at(Beyond), heading);
                    Wait(0.4f);
                    if (!client->Offered().empty())
                        continue;
                    bool offered = false, lost = false;
                    const auto walk = [&](float until) {
                        OnFoot::SetKey(*client, "w", true);
                        float was = Physics::Unlimited;
                        for (int frame = 0, still = 0; frame < 10 * int(rate) && still < int(rate / 5); ++frame) {
                            Step();
                            const float now = FromTheMiddle(middle);
                            still = now < was - 0.005f ? 0 : still + 1;
                            was = std::min(was, now);
                            lost = lost || (offered && !BonfireOffered(lit));
                            offered = offered || BonfireOffered(lit);
                            if (now <= until)
                                break;
                        }
                        OnFoot::SetKey(*client, "w", false);
                        Wait(0.4f);
                        return FromTheMiddle(middle);
                    };
                    const float stopped = walk(stop);
                    check(BonfireOffered(lit), fmt::format("{}, walked up and stopped {:.2f} m from its middle: [{}]",
                                                           where, stopped, fmt::join(client->Offered(), ", ")));
                    const float held = walk(0);
                    check(BonfireOffered(lit) && !lost,
                          fmt::format("{}, walked on till held {:.2f} m from its middle{}: [{}]", where, held,
                                      lost ? ", lost on the way" : "", fmt::join(client->Offered(), ", ")));
                }
            }
        }
        Light(landmark, false);
    }
    EXPECT_GE(checks, 300) << "places round the bonfires";
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << checks << " checks:\n"
                               << fmt::format("{}", fmt::join(wrong, "\n"));
}

// The town's bonfire is offered neither to one who cooks at Bram's fire, against its stones or a stride off them, nor
// to one by the bench that stands nearest it, nor to one behind the heap of goods beyond it.
TEST_F(BonfireReach, IsNotOfferedAtBramsFireByTheBenchOrBehindTheGoods) {
    const Vec3 middle = Middle("H0001");
    const auto island =
        client->Run([] { return Service<Resources>().Require<TerrainData>("World/MMO_Tavrel/Terrain"); });
    const std::optional<TerrainData::Instance> bench = NearestPlaced(*island, "Bench", middle);
    const std::optional<TerrainData::Instance> goods = NearestPlaced(*island, "Goods", middle);
    ASSERT_TRUE(bench && goods);
    struct Spot {
        std::string where;
        Vec3 at;
        /// What is offered there instead, if anything.
        const char* theirs = nullptr;
    };
    std::vector<Spot> spots;
    const Vec3 fire = Flattened(client->Run([] { return Service<World>().FindObject("Cooking Fire")->Position(); }));
    for (float round = 0; round < 360; round += 30)
        for (const float out : {1.45f, 2.2f})
            spots.push_back(
                {fmt::format("{} m from Bram's fire at {}", out, round), fire + OnFoot::Heading(round) * out, "Cook"});
    const Vec3 seat = Flattened(bench->position);
    for (const float side : {0.0f, 90.0f, 180.0f, 270.0f})
        spots.push_back({fmt::format("by the bench at {}", side),
                         seat + OnFoot::Heading(bench->yaw + side) * (int(side) % 180 == 0 ? 0.75f : 1.4f)});
    // The first place clear of the heap on the far side of it from the bonfire.
    const Vec3 away = Normalized(Flattened(goods->position) - middle);
    for (float beyond = 0.5f; beyond < 4; beyond += 0.25f)
        if (const Vec3 at = Flattened(goods->position) + away * beyond; OnFoot::Free(*client, at)) {
            spots.push_back({"behind the goods", at});
            break;
        }
    ASSERT_EQ(spots.back().where, "behind the goods");

    std::vector<std::string> wrong;
    int stood = 0;
    for (const bool lit : {false, true}) {
        Light("H0001", lit);
        for (const float rate : {15.0f, 60.0f}) {
            RunClientsAt(rate);
            for (const Spot& spot : spots) {
                if (!OnFoot::Free(*client, spot.at))
                    continue;
                OnFoot::Stand(*this, *client, spot.at + Vec3(0, 0, 30), 0);
                Wait(0.3f);
                OnFoot::Stand(*this, *client, spot.at, Yaw(middle - spot.at));
                Wait(0.4f);
                ++stood;
                if (AnyBonfireButton() || (spot.theirs && !client->CanTap(spot.theirs)))
                    wrong.push_back(fmt::format(
                        "{} {}, {:.2f} m from the bonfire's middle, at {} frames a second: [{}]", lit ? "lit" : "cold",
                        spot.where, Distance(spot.at, middle), rate, fmt::join(client->Offered(), ", ")));
            }
        }
    }
    Light("H0001", false);
    EXPECT_GE(stood, 60) << "places stood at";
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << stood << " places:\n"
                               << fmt::format("{}", fmt::join(wrong, "\n"));
}

}  // namespace
