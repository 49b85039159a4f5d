/*
 * Runs a server and its clients in one process and checks how spawned objects, their values and
 * their remote calls travel between them. Tests act on the server's objects directly or on a
 * client's copies inside `As`, advance the clock with `Step` or `RunFor`, and then compare
 * journals, logs or the copies themselves. Reading a journal empties it, so a comparison covers
 * only what was noted since the last reading. The fixture's clients join in a fixed order, which
 * gives `owner` the id 0 and `other` the id 1 that the expected lines name.
 */
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/netcode/NetworkTransform.h"
#include "engine/scene/World.h"
#include "tests/engine/netcode/NetworkTest.h"
#include "tests/engine/netcode/Parcel.h"

namespace probe {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Lets the owner's samples move its object no further than x = 5, and counts those that it weighs.
class Fence final : public Component, public MotionJudge {
public:
    explicit Fence(int& counter) : weighed(counter) {}
    // The count rises before the verdict, so refused samples are counted too.
    bool Admits(const MotionSample& sample) override {
        ++weighed;
        return sample.pose.Position().x <= 5;
    }

private:
    // Refers to the test's own variable, so the count can still be read once the component is
    // destroyed.
    int& weighed;
};

class Objects : public NetworkTest {
protected:
    // Runs after the members below are initialised, so the notes of both joins and of the spawn
    // are dropped before a test begins.
    Objects() { Settle(); }

    /// Lets everything arrive, and forgets what was noted.
    void Settle() {
        RunFor(0.1f);
        host.Notes(), owner.Notes(), other.Notes();
    }

    // The order of these members matters: `owner` must join first to get id 0, and `player` needs
    // its connection.
    Host& owner = Join();
    Host& other = Join();
    Ref<Probe> player = Spawn("Thing", owner.connection);
};

TEST_F(Objects, StartThenOwnershipThenValuesThenCallbacksThenCalls) {
    const Ref<Probe> thing = Instantiate<Probe>("Netcode/Thing");
    thing->health = 7;
    thing->title = "Sir";
    thing->worn.Set(2, "hat");
    // A reference to itself, which on a client must resolve to that client's own copy.
    thing->friendOf = thing;
    server.Spawn(thing->GetObject(), owner.connection);
    thing->Whisper(owner.connection, "psst");
    Step();

    // The health callback already reads "Sir", so every value is in place before the first
    // callback runs. The whisper was called before any client had the object, yet is heard last.
    EXPECT_THAT(owner.Notes(),
                ElementsAre("start with 10", "own", "health 10>7 of Sir", "title Sir", "worn 0 2 hat", "whisper psst"));
    EXPECT_THAT(other.Notes(), ElementsAre("start with 10", "health 10>7 of Sir", "title Sir", "worn 0 2 hat"));
    EXPECT_EQ(other.CopyOf(thing)->friendOf.Get(), other.CopyOf(thing));
    EXPECT_EQ(other.CopyOf(thing)->Owner().Id(), owner.connection.Id());
}

TEST_F(Objects, ValuesCallsAndBroadcastsKeepOneOrderOnABadLink) {
    network.SetConditions({.latency = 0.15, .jitter = 0.1, .loss = 0.3});
    other.Client().On<Greeting>().Add([](const Greeting&) { Journal::Note("greeting"); });

    player->health = 9;
    // The title is empty, hence the two spaces before "here".
    EXPECT_THAT(host.Notes(), ElementsAre("health 10>9 of  here"));
    // Writing the value it already has sends nothing: the client below notes 10>9 only once.
    player->health = 9;
    player->Shout(1);
    Step();
    player->worn.Set(1, "cap");
    server.SendToAll(Greeting{});
    Step();
    player->worn.Remove(1);
    // Written in the same frame as the despawn, the 5 must still arrive ahead of "stop".
    player->health -= 4;
    server.Despawn(player->GetObject());
    // Leaves time for what the link loses to be sent again.
    RunFor(4);
    EXPECT_THAT(other.Notes(), ElementsAre("health 10>9 of ", "shout 1", "worn 0 1 cap", "greeting", "worn 1 1 ",
                                           "health 9>5 of ", "stop"));
}

TEST_F(Objects, AClientsWriteStaysLocal) {
    As(owner, [&] { owner.CopyOf(player)->health = 99; });
    RunFor(0.2f);
    EXPECT_EQ(player->health, 10);
    EXPECT_EQ(owner.CopyOf(player)->health, 99);
    player->health = 3;
    Step();
    // The old value is the copy's own 99, and the local write itself noted nothing.
    EXPECT_THAT(owner.Notes(), ElementsAre("health 99>3 of "));
}

TEST_F(Objects, CallsReachTheirOverloadAndKnowTheirCaller) {
    const auto parcel = std::make_shared<Parcel>(Parcel{"tea"});
    As(owner, [&] {
        owner.CopyOf(player)->Deliver(parcel, "abc");
        // The body throws on the server, which must log it and still run the call after it.
        owner.CopyOf(player)->Explode();
        // The braces make a list, which selects the other overload.
        owner.CopyOf(player)->Deliver({parcel, parcel});
    });
    As(other, [&] { other.CopyOf(player)->Poke(other.CopyOf(player), other.CopyOf(player)->Owner(), {2, 0, 0}); });
    RunFor(0.1f);
    EXPECT_THAT(host.Notes(),
                ElementsAre("parcel tea 3 from 0", "listed tea", "listed tea", "poked by 1 with 0 as 0 at 2"));
    EXPECT_TRUE(host.log.Has("boom"));
}

TEST_F(Objects, ACallThatStopsTheServerStillKnowsItsCallerAndEndsThePacket) {
    As(owner, [&] {
        owner.CopyOf(player)->StopServer();
        owner.CopyOf(player)->Deliver(std::make_shared<Parcel>(Parcel{"late"}), "");
    });
    RunFor(0.1f);
    // Stopping the server makes the probe note "stop" while the call's body is still running, so
    // that line precedes the body's own. The parcel sent after it is never heard.
    EXPECT_THAT(host.Notes(), ElementsAre("stop", "stopped by 0 from 127.0.0.1"));
    EXPECT_EQ(server.State(), ConnectionState::Stopped);
}

// The judge's life is read only once its object's components have changed: one that is destroyed alone must never
// be asked again, and one that stays must go on being asked.
TEST_F(Objects, AJudgeWeighsTheOwnersSamplesUntilItIsDestroyed) {
    const Ref<Probe> walker = Spawn("Walker", owner.connection);
    int weighed = 0;
    const Ref<Fence> fence = walker->AddComponent<Fence>(weighed);
    walker->GetComponent<NetworkTransform>()->SetJudge(Ref<MotionJudge>(fence.Get()));
    Settle();
    const auto moveTo = [&](float x) {
        As(owner, [&] { owner.CopyOf(walker)->GetObject().SetPosition({x, 0, 0}); });
        RunFor(0.3f);
        return walker->Position().x;
    };

    EXPECT_EQ(moveTo(3), 3);
    // 8 lies past the fence's limit of 5, so the server keeps the last admitted place, 3.
    EXPECT_EQ(moveTo(8), 3);
    walker->AddComponent<Extra>()->DestroyComponent();
    Step();
    // Not 8 again, because the owner's copy already stands there and would not move.
    EXPECT_EQ(moveTo(8.5f), 3);
    const int weighedWhileItLived = weighed;
    // At least one sample for each of the three moves.
    EXPECT_GE(weighedWhileItLived, 3);

    fence->DestroyComponent();
    Step();
    EXPECT_EQ(moveTo(9), 9);
    EXPECT_EQ(weighed, weighedWhileItLived);
}

TEST_F(Objects, CallsFromTheWrongPlaceWarnAndAreNotSent) {
    // Called on the server, where no client is active.
    player->Smite();
    // This client is connected but has entered no scene, so it does not observe the player.
    player->Whisper(Join("").connection, "outside");
    player->Whisper(nullptr, "nobody");
    As(other, [&] {
        other.CopyOf(player)->Explode();
        other.CopyOf(player)->Shout(1);
    });
    RunFor(0.1f);
    EXPECT_EQ(host.log.Count("Smite was not sent: the client is not active"), 1);
    EXPECT_EQ(host.log.Count("Whisper was not sent: the target does not observe"), 2);
    EXPECT_EQ(other.log.Count("Explode was not sent: the caller is not the owner"), 1);
    EXPECT_EQ(other.log.Count("Shout was not sent: the server is not active"), 1);
    EXPECT_THAT(owner.Notes(), IsEmpty());
}

TEST_F(Objects, TheServerChecksRightsAndArgumentsItself) {
    // Writes a call by hand and posts it directly, past the checks that the calling side makes in
    // the test above. The key is derived from the type's name plus the number in the call's
    // declaration, so 3 is `Smite` and 4 is `Explode`.
    const auto forge = [&](Host& sender, uint32_t call, std::vector<uint8_t> arguments = {}) {
        WireWriter body = player->GetNetworkObject()->BeginMessage();
        body.WriteUInt32(NameKey(typeid(Probe).name()) + call);
        body.WriteBytes(arguments);
        As(sender, [&] { sender.Client().Post(MessageKind::Call, body); });
    };
    server.isAdmin = [&](const Connection& connection) { return connection == other.connection; };
    forge(other, 4);          // Not the owner.
    forge(other, 3);          // An administrator, but not the owner.
    forge(owner, 3);          // The owner, but no administrator.
    forge(owner, 6, {2});     // A call that only the server sends.
    forge(owner, 99);         // No such call.
    forge(owner, 0, {0, 6});  // Cut short.
    forge(owner, 0, {1, 0});  // A null record.
    forge(owner, 1, {2, 1});  // A null element.
    // Anyone may call `Poke` and its null references are allowed, so the NaN alone causes the
    // refusal.
    As(owner, [&] { owner.CopyOf(player)->Poke({}, {}, {NAN, 0, 0}); });
    RunFor(0.1f);
    EXPECT_THAT(host.Notes(), IsEmpty());
    EXPECT_EQ(host.log.Count("Connection 0 is not an administrator: Smite"), 1);
    // The six are calls 6 and 99, the two to 0, the one to 1, and the poke.
    EXPECT_EQ(host.log.Count("from connection 0 was dropped"), 6);
    // A caller who is merely not the owner is refused without a log line. The first letter is left
    // out to match either case.
    EXPECT_EQ(host.log.Count("onnection 1"), 0);

    server.isAdmin = [](const Connection&) { return true; };
    // 500 unknown calls and 500 that throw: the log must stay short, and the valid call after them
    // must still be heard.
    for (int i = 0; i < 1000; ++i)
        forge(owner, i % 2 ? 99 : 4);
    forge(owner, 3);
    RunFor(0.1f);
    EXPECT_THAT(host.Notes(), ElementsAre("smitten"));
    EXPECT_LT(host.log.Count("was dropped") + host.log.Count("boom"), 110);
}

// A frame that takes the packets of many clients at once checks each as it would be checked alone, with the same
// refusals and the same calls heard as when the frame takes one client's packet.
TEST_F(Objects, EachOfManyPacketsTakenAtOnceIsCheckedAsItWouldBeAlone) {
    std::vector<Host*> senders{&owner, &other};
    for (int i = 0; i < 10; ++i)
        senders.push_back(&Join());
    Settle();
    const uint16_t id = static_cast<uint16_t>(player->ObjectId());
    const auto send = [&](Host& sender) {
        const auto forge = [&](MessageKind kind, std::vector<uint8_t> bytes) {
            WireWriter body;
            body.WriteBytes(bytes);
            As(sender, [&] { sender.Client().Post(kind, body); });
        };
        forge(MessageKind::Motion, {0xFE, 0xFF, 1, 2});                         // No such object.
        forge(MessageKind::Call, {7});                                          // Cut short.
        forge(MessageKind::Animation, {static_cast<uint8_t>(id), 0, 9, 9, 9});  // Not its own, or not sound.
        forge(MessageKind::Spawn, {1, 2});                                      // No client sends that kind.
        // The sender's id serves as the position, so each sender's line differs and their order
        // can be compared.
        As(sender, [&] { sender.CopyOf(player)->Poke({}, {}, {static_cast<float>(sender.connection.Id()), 0, 0}); });
    };
    // The log's count is a running total, while the notes start afresh at each reading.
    const auto outcome = [&] { return std::pair{host.log.Count("was dropped"), host.Notes()}; };

    for (Host* sender : senders)
        send(*sender);
    RunFor(0.1f);
    const auto together = outcome();
    for (Host* sender : senders) {
        send(*sender);
        RunFor(0.1f);
    }
    const auto [dropped, notes] = outcome();
    // The call cut short and the kind that no client sends; the rest are passed over without a word.
    EXPECT_EQ(together.first, 2 * std::ssize(senders));
    // Twelve senders give 24 dropped messages in each round, so the second round's share is the
    // total less the first.
    EXPECT_EQ(dropped - together.first, together.first);
    EXPECT_EQ(notes, together.second);
    EXPECT_EQ(std::ssize(notes), std::ssize(senders));
}

TEST_F(Objects, ComponentsAreFoundWhateverEachSideAddsOrDestroys) {
    const Ref<Extra> extra = player->AddComponent<Extra>();
    As(owner, [&] {
        const Ref<Probe> copy = owner.CopyOf(player);
        // Added before the `Extra`, so that the copy's components stand in another order than the
        // server's.
        copy->AddComponent<NetworkTransform>();
        copy->AddComponent<Extra>();
        copy->DestroyComponent();
    });
    Step();
    player->health = 1;
    extra->count = 5;
    extra->Ring(extra);
    Step();
    // The owner destroyed its `Probe`, so the health goes unnoticed, and the count of 5 is in
    // place before the ring. The other client never added an `Extra` and passes over both.
    EXPECT_THAT(owner.Notes(), ElementsAre("ring 5 true"));
    EXPECT_THAT(other.Notes(), ElementsAre("health 10>1 of "));
}

TEST_F(Objects, PlacedObjectsAreKeptAndCanBeCopied) {
    Enter(other, Yard);
    // The current application is the server's, so these are the server's own placed objects.
    const Ref<Probe> well = Service<World>().FindObject("Well")->GetComponent<Probe>();
    const Ref<Probe> sleeper = Service<World>().FindObject("Den")->GetComponentInChildren<Probe>(Inactive::Include);
    World& world = other.app.Get<World>();
    EXPECT_EQ(other.CopyOf(well)->GetObject().Name(), "Well");
    EXPECT_FALSE(world.FindObject("Sleeper"));

    sleeper->GetObject().SetName("Renamed");
    sleeper->GetObject().SetPosition({4, 0, 0});
    server.Spawn(sleeper->GetObject());
    Step();
    const Ref<Probe> copy = other.CopyOf(sleeper);
    // The client shows the object from its own scene, which keeps its name; only the position has
    // followed the server.
    EXPECT_EQ(copy->GetObject().Path(), "Den/Sleeper");
    EXPECT_EQ(copy->Position().x, 4);

    server.Despawn(sleeper->GetObject());
    Step();
    // A placed object is switched off rather than destroyed, so the same copy can return below.
    EXPECT_FALSE(copy->IsActiveSelf());
    server.Spawn(sleeper->GetObject());
    const Ref<Probe> twin = Instantiate<Probe>(sleeper->GetObject());
    server.Spawn(twin->GetObject());
    Step();
    EXPECT_EQ(other.CopyOf(sleeper), copy);
    EXPECT_EQ(world.FindObjectsWithTag("Asleep").size(), 2);

    twin->GetObject().Destroy();
    RunFor(0.1f);
    EXPECT_EQ(world.FindObjectsWithTag("Asleep").size(), 1);
}

TEST_F(Objects, PooledInstancesComeBackUnderANewId) {
    const TemplatePtr original = Service<Resources>().Require<Template>("Netcode/Thing");
    const Ref<Probe> first = server.TakePooled(original, {})->GetComponent<Probe>();
    server.Spawn(first->GetObject());
    const int firstId = first->ObjectId();
    server.Despawn(first->GetObject(), DespawnMode::Pool);
    // The second despawn must not pool the object twice, or both takes below would return it.
    server.Despawn(first->GetObject(), DespawnMode::Pool);
    Settle();

    EXPECT_EQ(server.TakePooled(original, {5, 0, 0}), &first->GetObject());
    EXPECT_NE(server.TakePooled(original, {}), &first->GetObject());
    EXPECT_TRUE(server.Spawn(first->GetObject()));
    // Already spawned, so it is refused.
    EXPECT_FALSE(server.Spawn(first->GetObject()));
    Step();
    EXPECT_NE(first->ObjectId(), firstId);
    EXPECT_EQ(other.CopyOf(first)->Position().x, 5);
}

TEST_F(Objects, ConditionsAreAskedOnlyAboutLikelyObservers) {
    const Ref<Probe> walker = Spawn("Walker", {}, {500, 0, 0});
    RunFor(2);
    // Nobody is within reach and no distant candidate is named, so two seconds pass without one
    // question.
    EXPECT_EQ(Service<NearCondition::Pen>().timesAsked, 0);

    Service<NearCondition::Pen>().pal = other.connection;
    RunFor(0.6f);
    EXPECT_TRUE(other.CopyOf(walker));
    EXPECT_FALSE(owner.CopyOf(walker));

    // The owner's player is at the origin, just across a border of the grid from these.
    for (const auto& [distance, seen] : {std::pair{10.5f, false}, {10.0f, true}, {10.5f, true}, {11.1f, false}}) {
        // The order of the distances matters: 10.5 is too far to begin observing, but once 10 has
        // let the owner in, 10.5 is within the wider limit of 11.
        walker->GetObject().SetPosition({-distance, 0, 0});
        RunFor(0.6f);
        EXPECT_EQ(static_cast<bool>(owner.CopyOf(walker)), seen) << distance;
    }
}

}  // namespace
}  // namespace probe
