#include <numeric>
#include <set>

#include "engine/animation/Animator.h"
#include "engine/netcode/NetworkAnimator.h"
#include "engine/netcode/NetworkTransform.h"
#include "tests/engine/netcode/NetworkTest.h"
#include "tests/engine/netcode/Parcel.h"

namespace probe {
namespace {

using testing::Contains;

/// Two players who see each other, over real UDP and over a slow link that loses packets.
class Replication : public NetworkTest, public testing::WithParamInterface<bool> {
protected:
    Replication() : NetworkTest(GetParam() ? Link::Udp : Link::Memory) {
        network.SetConditions({.latency = 0.15, .jitter = 0.02, .loss = 0.05});
        lookout = Spawn("Walker", watcher.connection);
        RunUntil([&] { return mover.CopyOf(player) && watcher.CopyOf(player); });
    }

    void MoveTo(Vec3 position) {
        As(mover, [&] { mover.CopyOf(player)->GetObject().SetPosition(position); });
    }
    void Animate(const std::function<void(Animator&, NetworkAnimator&)>& action) {
        As(mover, [&] { action(*AnimatorOn(mover, player), *mover.CopyOf(player)->GetComponent<NetworkAnimator>()); });
    }
    static Ref<Animator> AnimatorOn(Host& client, const Ref<Probe>& original) {
        return client.CopyOf(original)->GetComponent<Animator>();
    }
    static bool Plays(Host& client, const Ref<Probe>& original, const char* state) {
        return As(client, [&] { return AnimatorOn(client, original)->TargetState().IsName(state); });
    }

    Host& mover = Join();
    Host& watcher = Join();
    Ref<Probe> player = Spawn("Walker", mover.connection);
    /// The watcher's own.
    Ref<Probe> lookout;
};

INSTANTIATE_TEST_SUITE_P(, Replication, testing::Bool(), [](const auto& udp) { return udp.param ? "Udp" : "Lossy"; });

// Watchers further away are sent fewer samples, and one so far that the samples cannot be told from where it
// stands is sent them whole.
TEST_P(Replication, RemoteMovementIsSmoothAndEndsWhereItShould) {
    constexpr float stride = 0.03f;
    constexpr int frames = 300;
    Service<NearCondition::Pen>().pal = watcher.connection;
    float x = 0;
    for (const float away : {0.0f, 25.0f, 50.0f, 200.0f}) {
        SCOPED_TRACE(away);
        As(watcher, [&] { watcher.CopyOf(lookout)->GetObject().SetPosition({x, 0, away}); });
        RunFor(2);
        std::vector<float> steps;
        for (int frame = 1; frame <= frames; ++frame) {
            const float before = watcher.CopyOf(player)->Position().x;
            MoveTo({x += stride, 0, 0});
            Step();
            steps.push_back(watcher.CopyOf(player)->Position().x - before);
        }
        EXPECT_THAT(steps, testing::Each(testing::AllOf(testing::Ge(0), testing::Lt(1.5f * stride))));
        // The furthest set off well over a second later, as they are shown a second behind.
        EXPECT_LE(std::count_if(steps.begin() + 45, steps.end(), [](float step) { return step < stride / 2; }), 3);

        RunUntil([&] { return std::abs(watcher.CopyOf(player)->Position().x - x) < 0.004f; });
        EXPECT_NEAR(player->Position().x, x, 0.004f);
    }
}

/// How a watcher's copy of a figure follows the figure: how long after it passes a place the copy passes
/// there, how far the copy strays from the figure's path, and its steps from frame to frame.
struct Following {
    double meanLag = 0, lagSpread = 0;
    float furthestOff = 0, longestStep = 0;
    int halts = 0;
};

/// Where a figure that runs round a square 5.25 m wide at 5 m/s stands after `seconds`: its sharp corners, which
/// come between the beats of its samples, are the hardest for a copy that draws straight lines between samples.
Vec3 RoundTheSquare(double seconds) {
    constexpr double side = 1.05;
    constexpr std::array<Vec3, 5> corners{Vec3(-2.625f, 0, -2.625f), Vec3(2.625f, 0, -2.625f), Vec3(2.625f, 0, 2.625f),
                                          Vec3(-2.625f, 0, 2.625f), Vec3(-2.625f, 0, -2.625f)};
    const double lap = std::fmod(seconds, 4 * side) / side;
    const auto edge = static_cast<size_t>(lap);
    return glm::mix(corners[edge], corners[edge + 1], static_cast<float>(lap - static_cast<double>(edge)));
}

// A figure further off is sent fewer samples, which its watchers play further behind. How far behind, how far
// from its path, and how evenly, is measured against the close figure's, as the figure runs round a square.
// What would show at any distance, a jump, a halt or an uneven lag, is held to what a close figure does. What
// only a far one may do is bounded by what goes unseen there: beyond 30 m a figure of a player's height stands
// under 90 pixels high on a full-height screen of the game's view, so that rounding a sharp corner by less than
// its own width (0.45 m; 1 m when the sample at the corner is lost) does not show, and nothing shows where it
// really is, so that coming 0.9 s after a close copy goes unseen until it comes nearer and catches up.
TEST_P(Replication, AFigureFarOffIsFollowedOnItsPathAndEvenlyBehindIt) {
    Service<NearCondition::Pen>().pal = watcher.connection;
    constexpr float stride = 5 * FrameLength;
    // The figure runs on from one watcher's place to the next, so that the copy changes its pace between them.
    std::vector<Vec3> path;
    const auto run = [&] {
        path.push_back(RoundTheSquare(static_cast<double>(path.size()) * FrameLength));
        MoveTo(path.back());
        Step();
    };
    run();
    RunUntil([&] { return watcher.CopyOf(player)->Position() == path.back(); });
    // Steps count from the watcher's move, and the rest once the copy has settled to its new pace.
    const auto follow = [&](float away) {
        As(watcher, [&] { watcher.CopyOf(lookout)->GetObject().SetPosition({0, 0, away}); });
        Following following;
        std::vector<double> lags;
        Vec3 before = watcher.CopyOf(player)->Position();
        for (int frame = 0; frame < 12 * 30; ++frame) {
            run();
            const Vec3 shown = watcher.CopyOf(player)->Position();
            const float step = glm::distance(shown, std::exchange(before, shown));
            following.longestStep = std::max(following.longestStep, step);
            if (frame < 4 * 30)
                continue;
            // The nearest place on the path in the last three seconds, and when the figure was there.
            const size_t now = path.size() - 1;
            float off = std::numeric_limits<float>::infinity();
            double passed = 0;
            for (size_t i = now - 90; i < now; ++i) {
                const Vec3 along = path[i + 1] - path[i];
                const float share = std::clamp(glm::dot(shown - path[i], along) / glm::dot(along, along), 0.0f, 1.0f);
                if (const float distance = glm::distance(shown, path[i] + share * along); distance < off)
                    std::tie(off, passed) = std::tuple(distance, (static_cast<double>(i) + share) * FrameLength);
            }
            lags.push_back(static_cast<double>(now) * FrameLength - passed);
            following.furthestOff = std::max(following.furthestOff, off);
            following.halts += step < stride / 2;
        }
        following.meanLag = std::accumulate(lags.begin(), lags.end(), 0.0) / static_cast<double>(lags.size());
        for (const double lag : lags)
            following.lagSpread = std::max(following.lagSpread, std::abs(lag - following.meanLag));
        return following;
    };

    const bool lossy = !GetParam();
    const Following close = follow(0);
    EXPECT_LT(close.furthestOff, 0.1f);
    EXPECT_LT(close.lagSpread, 0.1);
    // The watcher's distance, how much later than the close copy its copy may come, and how far off the path.
    for (const auto& [away, lag, off] : {std::tuple(20.0f, 0.2, 0.3f), std::tuple(35.0f, 0.9, lossy ? 1.0f : 0.45f),
                                         std::tuple(50.0f, 0.9, lossy ? 1.0f : 0.45f)}) {
        SCOPED_TRACE(away);
        const Following seen = follow(away);
        EXPECT_LT(seen.meanLag - close.meanLag, lag);
        EXPECT_LT(seen.lagSpread, lossy ? 0.25 : 0.2);
        EXPECT_LT(seen.furthestOff, off);
        EXPECT_LT(seen.longestStep, 1.5f * stride);
        EXPECT_LE(seen.halts, close.halts + 1);
    }
    // Come close from beyond 30 m, the copy catches up by hurrying, not by a leap.
    const Following nearer = follow(0);
    EXPECT_LT(nearer.longestStep, 1.5f * stride);
    EXPECT_NEAR(nearer.meanLag, close.meanLag, 0.05);
}

// The samples' clock wraps after a minute, so a longer rest must not make the next move look older.
TEST_P(Replication, AMoveAfterALongRestIsFollowed) {
    const auto watcherSees = [&](float x) {
        return [&, x] { return std::abs(watcher.CopyOf(player)->Position().x - x) < 0.004f; };
    };
    MoveTo({1, 0, 0});
    RunUntil(watcherSees(1));
    RunFor(100);
    MoveTo({2, 0, 0});
    RunUntil(watcherSees(2));
    EXPECT_NEAR(player->Position().x, 2, 0.004f);
}

TEST_P(Replication, TeleportsSnapAndDistanceHidesAndShows) {
    const Ref<Probe> monster = Spawn("Walker");
    RunUntil([&] { return static_cast<bool>(watcher.CopyOf(monster)); });
    monster->GetObject().SetPosition({2, 0, 0});
    monster->GetComponent<NetworkTransform>()->Teleport();
    MoveTo({9, 0, 0});
    RunUntil([&] {
        const float seen[] = {watcher.CopyOf(monster)->Position().x, watcher.CopyOf(player)->Position().x};
        EXPECT_THAT(seen, testing::ElementsAre(testing::AnyOf(0, 2), testing::AnyOf(0, 9)));
        return seen[0] == 2 && seen[1] == 9;
    });

    MoveTo({100, 0, 0});
    RunUntil([&] { return !watcher.CopyOf(player) && !mover.CopyOf(monster); });
    EXPECT_TRUE(mover.CopyOf(player));
    MoveTo({1, 0, 0});
    RunUntil([&] { return watcher.CopyOf(player) && mover.CopyOf(monster); });
    EXPECT_EQ(watcher.CopyOf(player)->Position().x, 1);
}

TEST_P(Replication, OnlyTheOwnerMovesAPlayer) {
    WireWriter body = player->GetNetworkObject()->BeginMessage();
    body.Write(MotionSample{.time = 1000, .pose = PackedPose::Of({5, 0, 0}, {})});
    As(watcher, [&] { watcher.Client().Post(MessageKind::Motion, body); });
    MoveTo({NAN, 0, 0});
    RunFor(2);
    EXPECT_EQ(player->Position(), Vec3(0));
}

TEST_P(Replication, AnimatorsFollowTheirDriver) {
    // The state is left at once unless the parameter arrives before the cross-fade.
    Animate([](Animator& animator, NetworkAnimator& networked) {
        animator.SetInteger("Skill", 2);
        networked.CrossFadeInFixedTime("Cast", 0.1f, 0, 1);
    });
    RunUntil([&] { return Plays(watcher, player, "Cast"); });
    EXPECT_NEAR(AnimatorOn(watcher, player)->TargetState().normalizedTime, 0.25f, 0.02f);

    Animate([](Animator&, NetworkAnimator& networked) { networked.SetTrigger("Hit"); });
    RunUntil([&] { return Plays(watcher, player, "Flinch"); });
    RunUntil([&] { return Plays(watcher, player, "Idle"); });

    Animate([](Animator& animator, NetworkAnimator&) { animator.CrossFade("Sneak", 0.1f); });
    RunUntil([&] { return Plays(watcher, player, "Sneak"); });

    const Ref<Probe> monster = Spawn("Walker");
    monster->GetComponent<Animator>()->SetBool("Crouch", true);
    RunUntil([&] { return watcher.CopyOf(monster) && Plays(watcher, monster, "Sneak"); });
    EXPECT_TRUE(AnimatorOn(watcher, monster)->GetBool("Crouch"));
    EXPECT_FALSE(AnimatorOn(watcher, monster)->applyRootMotion);
}

// Beyond 15 m an animator's settings arrive a few times a second, with the latest value of each; a trigger or a
// state arrives at once, after what was held back before it, and a watcher who comes nearer meanwhile still gets
// what was held back from it.
TEST_P(Replication, DistantWatchersGetTheLatestSettingsAndEveryStateStart) {
    Service<NearCondition::Pen>().pal = watcher.connection;
    const auto placeWatcher = [&](float away) {
        As(watcher, [&] { watcher.CopyOf(lookout)->GetObject().SetPosition({0, 0, away}); });
    };
    const auto paceSeen = [&] { return As(watcher, [&] { return AnimatorOn(watcher, player)->GetFloat("Pace"); }); };
    for (const auto& [away, fewest, most] : {std::tuple(0.0f, 15u, 45u), std::tuple(50.0f, 3u, 12u)}) {
        SCOPED_TRACE(away);
        placeWatcher(away);
        RunFor(1);
        std::set<float> seen;
        for (int frame = 1; frame <= 60; ++frame) {
            Animate([&](Animator& animator, NetworkAnimator&) { animator.SetFloat("Pace", away + frame / 100.0f); });
            Step();
            seen.insert(paceSeen());
        }
        EXPECT_GE(seen.size(), fewest);
        EXPECT_LE(seen.size(), most);
        RunFor(1);
        EXPECT_FLOAT_EQ(paceSeen(), away + 0.6f);
    }

    Animate([](Animator&, NetworkAnimator& networked) { networked.SetTrigger("Hit"); });
    RunUntil([&] { return Plays(watcher, player, "Flinch"); });
    // A setting held back, and then a state start that reaches the server in the same frame: the setting comes
    // first, or the watcher's "Cast" would end at once.
    Animate([](Animator& animator, NetworkAnimator&) { animator.SetInteger("Skill", 2); });
    mover.app.RunFrame(FrameLength);
    Animate([](Animator&, NetworkAnimator& networked) { networked.CrossFadeInFixedTime("Cast", 0.1f, 0); });
    mover.app.RunFrame(FrameLength);
    RunUntil([&] { return Plays(watcher, player, "Cast"); });
    EXPECT_EQ(As(watcher, [&] { return AnimatorOn(watcher, player)->GetInteger("Skill"); }), 2);

    Animate([](Animator& animator, NetworkAnimator&) { animator.SetFloat("Pace", 7); });
    RunUntil([&] { return player->GetComponent<Animator>()->GetFloat("Pace") == 7; });
    placeWatcher(0);
    RunFor(1);
    EXPECT_EQ(paceSeen(), 7);
}

TEST_P(Replication, ALateJoinerGetsTheSameState) {
    const std::string saga(200'000, 'a');
    player->carried = std::make_shared<Parcel>(Parcel{saga});
    player->worn.Set(1, "cap");
    player->health = 4;
    MoveTo({3, 1, 2});
    Animate([](Animator& animator, NetworkAnimator& networked) {
        animator.SetFloat("Pace", 0.75f);
        animator.SetInteger("Skill", 1);
        animator.speed = 0;
        networked.Play("Cast", 0, 0.5f);
    });
    RunUntil([&] { return Plays(watcher, player, "Cast") && watcher.CopyOf(player)->Position().x == 3; });

    Host& late = Join();
    Spawn("Walker", late.connection);
    RunUntil([&] { return static_cast<bool>(late.CopyOf(player)); });
    for (Host* client : {&watcher, &late}) {
        const Ref<Probe> copy = client->CopyOf(player);
        EXPECT_EQ(copy->health, 4);
        EXPECT_EQ(copy->worn.Get(1), "cap");
        EXPECT_TRUE(copy->carried->label == saga);
        EXPECT_EQ(copy->Position(), Vec3(3, 1, 2));
        EXPECT_TRUE(Plays(*client, player, "Cast"));
        const Animator& animator = *AnimatorOn(*client, player);
        EXPECT_EQ(animator.GetFloat("Pace"), 0.75f);
        EXPECT_EQ(animator.TargetState().normalizedTime, 0.5f);
    }
}

TEST_P(Replication, LastWordsArriveBeforeAConnectionEnds) {
    server.On<Greeting>().Add([](Connection, const Greeting&) { Journal::Note("farewell"); });
    watcher.Client().On<Greeting>().Add([](const Greeting&) { Journal::Note("farewell"); });

    As(mover, [&] {
        mover.Client().Send(Greeting{});
        mover.Client().Stop();
    });
    RunUntil([&] { return !player; });
    EXPECT_THAT(host.Notes(), Contains("farewell"));

    server.SendToAll(Greeting{});
    server.Stop();
    RunUntil([&] { return watcher.Client().State() == ConnectionState::Stopped; });
    EXPECT_THAT(watcher.Notes(), Contains("farewell"));
}

}  // namespace
}  // namespace probe
