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
        EXPECT_LE(std::count_if(steps.begin() + 30, steps.end(), [](float step) { return step < stride / 2; }), 3);

        RunUntil([&] { return std::abs(watcher.CopyOf(player)->Position().x - x) < 0.004f; });
        EXPECT_NEAR(player->Position().x, x, 0.004f);
    }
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
