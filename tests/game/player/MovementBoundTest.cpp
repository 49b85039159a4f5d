#include "engine/netcode/NetworkManager.h"
#include "engine/netcode/NetworkObject.h"
#include "engine/netcode/NetworkTransform.h"
#include "game/combat/HitTargets.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/combat/server/ServerCombat.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/items/server/ServerInventory.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/PlayerPace.h"
#include "game/player/server/MovementBound.h"
#include "game/quests/InteractObject.h"
#include "game/quests/Map_Scriptable.h"
#include "game/quests/Tutorial.h"
#include "tests/game/combat/CombatTest.h"

namespace {

// The arithmetic alone

using Pace = MovementAllowance::Pace;

struct Journey {
    const char* name;
    /// Where the owner says the player is, and when the server hears of it.
    std::function<Vec3(double)> at;
    /// By default at once.
    std::function<double(double)> heard;
    bool refused;
};

TEST(Allowance, TakesThePacesOfTheGameAndNoMore) {
    const Pace gallop{.fastest = PlayerPace::GallopSpeed, .fallAcceleration = PlayerPace::FallAcceleration()};
    const float acceleration = gallop.fallAcceleration;
    const auto fall = [=](double height) {
        return [=](double t) { return Vec3(0, -std::min<float>(acceleration * t * t / 2, height), 0); };
    };
    const Journey journeys[] = {
        {"at a gallop", [](double t) { return Vec3(PlayerPace::GallopSpeed * t, 0, 0); }, {}, false},
        {"at a gallop, with a second and a half of samples held up and then bunched",
         [](double t) { return Vec3(PlayerPace::GallopSpeed * t, 0, 0); },
         [](double t) { return t > 10 && t < 11.5 ? 11.5 : t; }, false},
        {"falling from 300 m", fall(300), {}, false},
        {"a leap of 50 m", [](double t) { return Vec3(t < 1 ? 0 : 50, 0, 0); }, {}, true},
        {"at twice the gallop", [](double t) { return Vec3(2 * PlayerPace::GallopSpeed * t, 0, 0); }, {}, true},
        {"rising as quickly as a fall", [=](double t) { return -fall(300)(t); }, {}, true},
    };
    for (const Journey& journey : journeys) {
        MovementAllowance allowance;
        allowance.Start(0, gallop);
        Vec3 accepted = journey.at(0);
        bool refused = false;
        for (double sent = 0.05; sent < 30; sent += 0.05) {
            const Vec3 claimed = journey.at(sent);
            if (allowance.Take(accepted, claimed, journey.heard ? journey.heard(sent) : sent, gallop))
                accepted = claimed;
            else
                refused = true;
        }
        EXPECT_EQ(refused, journey.refused) << journey.name;
    }
}

// The server and its players

struct Cheat {
    const char* name;
    float distance;
    float speed;
    /// How far along the way the bystander stands: where the server stops the player.
    float watched;
};

const Cheat Cheats[] = {
    {"a leap of 50 m", 50, std::numeric_limits<float>::infinity(), 0},
    {"twice the gallop", 200, 2 * PlayerPace::GallopSpeed, 110},
};

/// The hero's client is altered: it tells the server that the hero stands wherever it likes. A bystander watches.
class Bound : public CombatTest {
protected:
    Bound() { movesRefused = true; }

    /// The nearest tree of the woodcutters' on the current side.
    static Ref<InteractObject> Tree() {
        auto nodes = Service<World>().FindComponents<InteractObject>();
        std::erase_if(nodes, [](const auto& node) { return node->ItemID() != "M0002"; });
        return *std::ranges::min_element(
            nodes, {}, [](const auto& node) { return Distance(node->Position(), Vec3(632, 31.6f, 839)); });
    }

    /// Stands the hero the cheat's distance short of a place beside `goal`, with the bystander along the way, and then
    /// claims to go there at the cheat's speed. A client that `heeds` the server goes on from wherever the server puts
    /// it; the others claim to stand there regardless for `seconds`, and `there` runs as they arrive.
    void Claim(const Cheat& cheat, Vec3 goal, bool heeds, float seconds = 0, const std::function<void()>& there = {}) {
        const Vec3 end = goal + Vec3(0, 0.1f, -1.5f);
        const Vec3 start = end - Vec3(0, 0, cheat.distance);
        Place(bystander, start + Vec3(3, 0, cheat.watched));
        Place(*hero, start);
        const int id = Player()->ObjectId();
        // Only while the bystander sees the hero.
        const auto seen = [&] {
            return bystander.Run([&] {
                const Ref<NetworkObject> copy = Service<NetworkManager>().FindObject(id);
                return copy ? std::optional(copy->Position()) : std::nullopt;
            });
        };

        std::optional<Vec3> before = seen();
        const auto watch = [&] {
            Step();
            const std::optional<Vec3> now = seen();
            if (before && now)
                longestStep = std::max(longestStep, Distance(*before, *now));
            before = now;
        };
        const auto frame = [&](Vec3 claimed, bool leaps) {
            hero->Run([&] {
                hero->Player()->GetObject().SetPosition(claimed);
                if (leaps)
                    hero->Player()->GetComponent<NetworkTransform>()->Teleport();
            });
            watch();
        };
        const Vec3 step = Vec3(0, 0, std::min(cheat.speed * FrameLength, cheat.distance));
        for (float walked = 0; walked < cheat.distance; walked += step.z)
            frame(heeds ? hero->Position() + step : start + Vec3(0, 0, walked + step.z), std::isinf(cheat.speed));
        for (float stood = 0; stood < seconds; stood += FrameLength) {
            // A little unrest, so that the client keeps sending.
            frame(end + Vec3(0.01f * static_cast<float>(RoundToInt(stood / FrameLength) % 2), 0, 0), false);
            if (there && stood == 0)
                there();
        }
        // Left alone, the client goes back to where the server has it.
        for (float rest = 0; rest < MovementBound::ArrivalSeconds + 1; rest += FrameLength)
            watch();
    }

    int InBag(const std::string& itemID) {
        const ItemPtr item = ServerInventory::FindItem(Character(), itemID);
        return item ? item->itemQty : 0;
    }

    TestClient& bystander = Join("Bo");
    float longestStep = 0;
};

TEST_F(Bound, APlayerWhoGoesTooFarTooFastIsPutBackAndTheBystanderSeesNoJump) {
    for (const Cheat& cheat : Cheats) {
        SCOPED_TRACE(cheat.name);
        const double began = Time().now;
        const Vec3 goal = dummy->Position();
        Claim(cheat, goal, true);
        const Vec3 start = goal + Vec3(0, 0.1f, -1.5f - cheat.distance);
        const float allowed =
            static_cast<float>(Time().now - began) * PlayerPace::GallopSpeed * MovementAllowance::Margin;
        EXPECT_LT(Distance(Player()->Position(), start), std::min(allowed, cheat.distance - 10));
        EXPECT_LT(Distance(hero->Position(), Player()->Position()), 0.5f) << "put back";
        EXPECT_LT(longestStep, 2) << "the bystander saw a jump";
    }
    EXPECT_TRUE(server.log.Has("[Movement] Refused"));
}

// What the bound weighs by changes while the player moves: the first claim of each is made before the change, so
// that the server has weighed samples by what stood before.
TEST_F(Bound, TheBoundFollowsTheQuickWalkAndTheSpeedAsTheyChange) {
    struct Change {
        const char* name;
        /// Ten seconds of it, which the gallop's allowance would cut short by tens of metres.
        Cheat cheat;
        std::function<void()> make;
        bool widens;
    };
    const Cheat quick{"the quick walk", 200, PlayerPace::SpeedterSpeed, 100};
    const Cheat fast{"twice the gallop", 200, 2 * PlayerPace::GallopSpeed, 100};
    const auto speedter = [this](bool on) { return [this, on] { Player()->PlayerCombat()->SetSpeedter(on); }; };
    const std::vector<Change> changes = {
        {"as it was", quick, {}, false},
        {"the quick walk on", quick, speedter(true), true},
        {"the quick walk off", quick, speedter(false), false},
        {"at twice the gallop", fast, {}, false},
        {"with the speed doubled", fast, [this] { Raise(Stat::MOV_SPD, PlayerPace::DefaultSpeed); }, true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        if (change.make)
            change.make();
        const Vec3 goal = dummy->Position();
        Claim(change.cheat, goal, true);
        const float gone = Distance(Player()->Position(), goal + Vec3(0, 0.1f, -1.5f - change.cheat.distance));
        if (change.widens)
            EXPECT_GT(gone, change.cheat.distance - 10);
        else
            EXPECT_LT(gone, change.cheat.distance - 10);
        EXPECT_LT(Distance(hero->Position(), Player()->Position()), 0.5f);
    }
}

TEST_F(Bound, APlayerWhoIsNotThereReachesNothing) {
    for (const Cheat& cheat : Cheats) {
        SCOPED_TRACE(cheat.name);
        const Vec3 tree = Tree()->Position();
        Claim(cheat, tree, false, Tree()->GetInteractedTime(*Player()) + 1,
              [&] { hero->Run([&] { Tree()->RequestGatheringTime(hero->Player()); }); });
        hero->Run([&] { Tree()->GiveItem(hero->Player()); });
        Wait(0.3f);
        EXPECT_EQ(InBag("M0002"), 0);

        const List<HitTargets> swing{HitTargets{Element::PHYSICAL, {dummy->uniqueName()}}};
        const int hits = HitsOf([&] {
            Claim(cheat, dummy->Position(), false, 1,
                  [&] { hero->Run([&] { hero->Player()->RPC->DoCombatDamage(swing); }); });
        });
        EXPECT_EQ(hits, 0);
        EXPECT_LT(longestStep, 2) << "the bystander saw a jump";
    }
}

// The client claims to have heard of a move of the server's that it was never told of, or to have missed one that it
// heard of: what it sends is passed over for a while, and then weighed as any other sample, so that the leap reaches
// the dummy no sooner and is put back.
TEST_F(Bound, AClientThatMiscountsTheServersMovesReachesNoFurther) {
    const Cheat& leap = Cheats[0];
    const List<HitTargets> swing{HitTargets{Element::PHYSICAL, {dummy->uniqueName()}}};
    for (const auto& [name, lie] : {std::pair{"one ahead", 1}, {"one behind", 255}}) {
        SCOPED_TRACE(name);
        hero->Run([&] {
            for (int move = 0; move < lie; ++move)
                hero->Player()->GetComponent<NetworkTransform>()->HeardMove();
        });
        const Vec3 start = dummy->Position() + Vec3(0, 0.1f, -1.5f - leap.distance);
        const int hits = HitsOf([&] {
            Claim(leap, dummy->Position(), false, MovementBound::ArrivalSeconds + 1,
                  [&] { hero->Run([&] { hero->Player()->RPC->DoCombatDamage(swing); }); });
        });
        EXPECT_EQ(hits, 0);
        EXPECT_LT(Distance(Flattened(Player()->Position()), Flattened(start)), 0.5f);
        EXPECT_LT(Distance(hero->Position(), Player()->Position()), 0.5f) << "put back";
    }
}

TEST_F(Bound, ATeleportGoesOnlyToAPlaceThatTheGameSendsPlayersTo) {
    const Vec3 start = dummy->Position() + Vec3(0, 0.1f, -10);
    Place(bystander, start + Vec3(3, 0, 0));
    Place(*hero, start);
    const int id = Player()->ObjectId();
    const auto seen = [&] {
        return bystander.Run([&] { return Service<NetworkManager>().FindObject(id)->Position(); });
    };
    const auto ask = [&](Vec3 destination) {
        hero->Run([&] { hero->Player()->PlayerCombat()->ServerTeleportPlayer(destination); });
        Wait(1);
    };
    const auto landmark = [](const char* landmarkId) { return MasterData().GetLandMarkDatabyID(landmarkId)->Position; };

    const std::pair<const char*, Vec3> refused[] = {
        {"50 m away", start + Vec3(50, 0, 0)},
        {"a bonfire not found", landmark("H0003")},
        {"a townsperson by a bonfire not found", landmark("N0002")},
        {"the tutorial's teleport, at another step", Tutorial::TeleportPlace},
        {"3 m beside a bonfire found", landmark("H0002") + Vec3(0, 0, 3)},
    };
    Player()->RPC->ServerUnlockLandMark({"H0002"});
    for (const auto& [name, destination] : refused) {
        SCOPED_TRACE(name);
        ask(destination);
        EXPECT_LT(Distance(Player()->Position(), start), 0.5f);
        EXPECT_LT(Distance(hero->Position(), start), 0.5f);
        EXPECT_LT(Distance(seen(), start), 0.5f) << "the bystander saw a jump";
    }
    EXPECT_TRUE(server.log.Has("[Movement] Refused a teleport"));

    List<Text> bonfires;
    for (int number = 1; number <= 11; ++number)
        bonfires.push_back(BonfireId(number));
    Player()->RPC->ServerUnlockLandMark(bonfires);
    for (const auto& [landmarkId, found] : MasterData().MapDictionary) {
        SCOPED_TRACE(landmarkId);
        ask(found->Position);
        EXPECT_LT(Distance(Player()->Position(), found->Position), 0.1f);
        EXPECT_LT(Distance(hero->Position(), found->Position), 1);
    }
}

}  // namespace
