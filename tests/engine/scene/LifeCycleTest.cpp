/*
 * These tests drive objects, components, routines, tasks and named calls through simulated frames
 * and check what happened and in what order. Small helper components append words or numbers to
 * one shared string, and a test compares the whole string after moving time on with `RunFrames` or
 * `RunFor`. Since `Take` empties the string as it returns it, each comparison covers just what was
 * written since the last one, and both a missing and an extra hook call show up. Later tests
 * compare poses, counts of moves heard, component lookups and structure numbers directly instead.
 */
#include "engine/base/Random.h"
#include "engine/scene/World.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

/// Writes what happens to it into a shared diary.
class Probe : public Component {
public:
    // The string is held by bare pointer, so it has to outlive the component, including the hooks
    // that still write while it is being destroyed.
    Probe(std::string* into, std::function<void(Probe&)> atCreation = {}) : diary(into), onCreate(atCreation) {}

    // The space goes in front, and only when something is already there, so the text has no stray
    // blanks at either end and starts cleanly again after `Take`.
    void Note(std::string_view what) { diary->append(diary->empty() ? "" : " ").append(what); }

    // The first "tick" is written during the call itself, before any wait, and one more follows in
    // each later frame. The count starts at 0, so the default of -1 never matches, while `Tick(0)`
    // stops the component's routines from within its own first step.
    Routine Tick(int stopAt = -1) {
        for (int n = 0;; ++n) {
            Note("tick");
            if (n == stopAt)
                StopAllRoutines();
            co_await NextFrame();
        }
    }

    Task<int> Answer() {
        // A `shared_ptr` made with a deleter runs it even for a null pointer. This one therefore
        // writes "unwound" whenever the coroutine's locals are destroyed, be it after the answer
        // or because the task was stopped while it waited.
        const auto local = std::shared_ptr<void>(nullptr, [this](void*) { Note("unwound"); });
        co_await Delay(1);
        Note("answered");
        co_return 42;
    }

private:
    std::string* diary;
    std::function<void(Probe&)> onCreate;

    void OnCreate() override {
        // Calling an empty `std::function` throws, and most probes are made without one.
        if (onCreate)
            onCreate(*this);
    }
};

class Talker : public Probe {
public:
    using Probe::Probe;

private:
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void PhysicsUpdate() override { Note("physics"); }
    void Update() override { Note("update"); }
    void LateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
};

/// Answers the operation `Call` by writing its number down.
class Caller : public Component {
public:
    Caller(std::string* into, int number) : diary(into), number(number) {}

    // The number is written before `onCall` runs, so what the callback adds or writes comes after
    // this caller's own entry.
    void Call() {
        diary->append(diary->empty() ? "" : " ").append(std::to_string(number));
        if (onCall)
            onCall();
    }
    // Makes `Call` reachable by its name, which is how `Perform("Call", {})` gets to it.
    OPERATIONS(Call)

    std::function<void()> onCall;

private:
    std::string* diary;
    int number;
};

/// Writes its number down in each frame update, then does what it was given to do.
class Counter : public Component {
public:
    Counter(std::string* into, int number) : diary(into), number(number) {}

    // Set from outside and run at the end of each update. `StopUpdateCalls` is made public below
    // it so that such a function can call it on the counter it is given.
    std::function<void(Counter&)> then;
    using Component::StopUpdateCalls;

private:
    void Update() override {
        diary->append(diary->empty() ? "" : " ").append(std::to_string(number));
        if (then)
            then(*this);
    }

    std::string* diary;
    int number;
};

/// Before the application among the bases, so that it outlives the last hooks.
struct Diary {
    std::string Take() { return std::exchange(diary, {}); }
    std::string diary;
};

class LifeCycle : public Diary, public EngineTest {
protected:
    // Made anew for each test, after both bases are built, so the string and the application are
    // there before the first object.
    Ref<Object> object = Object::Create("Thing");
};

TEST_F(LifeCycle, HooksRunInOrderAndDestructionWaitsForTheEndOfTheFrame) {
    // With the parent inactive, the child's component is attached but not even its creation hook
    // runs. Its own flag stays true all the same, as `IsActiveSelf` shows below.
    object->SetActive(false);
    const auto talker =
        Object::Create("Child", object)->AddComponent<Talker>(&diary, [](Probe& p) { p.Note("create"); });
    RunFrames();
    EXPECT_EQ(Take(), "");
    EXPECT_TRUE(talker->IsActiveSelf());

    object->SetActive(true);
    // Creation and enabling happen inside `SetActive`, before any frame; the start hook waits for
    // the next frame.
    EXPECT_EQ(Take(), "create enable");
    talker->Tick();
    RunFrames();
    // The first "tick" comes from the call to `Tick`, before the frame. Within the frame the
    // routine is resumed between the update and the late update.
    EXPECT_EQ(Take(), "tick start physics update tick late");

    talker->SetEnabled(false);
    RunFrames();
    talker->SetEnabled(true);
    // Disabling a component stops its frame hooks but not its routines, hence the "tick" from the
    // frame in between. Enabling it again does not bring a second "start".
    EXPECT_EQ(Take(), "disable tick enable");

    object->Destroy();
    // Destruction is only noted here: the reference stays good, and the hooks run for one last
    // frame before "disable destroy".
    EXPECT_TRUE(talker);
    RunFrames();
    EXPECT_EQ(Take(), "physics update tick late disable destroy");
    EXPECT_THROW(talker->IsEnabled(), DeadReference);
    // New objects may now occupy the places of the dead ones, and the old references must still
    // read as empty instead of pointing at the newcomers.
    Object::Create("Takes the freed slots")->AddComponent<Probe>(&diary);
    EXPECT_FALSE(talker || object);
}

TEST_F(LifeCycle, FrameCallsComeInTheOrderOfEnablingWhateverStoppedAndStartedBetween) {
    std::vector<Ref<Counter>> counters;
    for (int number = 1; number <= 4; ++number)
        counters.push_back(Object::Create("Counter", object)->AddComponent<Counter>(&diary, number));
    RunFrames();
    EXPECT_EQ(Take(), "1 2 3 4");

    // Stopped after its call in one frame and started again before the next, it is called after those that ran on.
    counters[3]->then = [&](Counter&) { counters[0]->SetEnabled(false); };
    RunFrames();
    counters[3]->then = {};
    counters[0]->SetEnabled(true);
    RunFrames();
    // The fourth counter stops the first after "1 2 3 4" is already written. The first has then
    // missed no call, yet it was off at the end of that frame, so it rejoins at the back: "2 3 4
    // 1".
    EXPECT_EQ(Take(), "1 2 3 4 2 3 4 1");

    // Stopped and started again between two frames, it keeps its place; so does one whose object did the same.
    counters[2]->SetEnabled(false);
    counters[2]->SetEnabled(true);
    counters[3]->GetObject().SetActive(false);
    counters[3]->GetObject().SetActive(true);
    RunFrames();
    EXPECT_EQ(Take(), "2 3 4 1");

    // One that takes itself off the update for good is not called again, even after it has been stopped and started.
    counters[1]->then = [](Counter& self) { self.StopUpdateCalls(); };
    RunFrames(2);
    counters[1]->SetEnabled(false);
    counters[1]->SetEnabled(true);
    RunFrames();
    // Three frames: the second counter writes its number once more and takes itself off in that
    // same call, giving "2 3 4 1", then "3 4 1" twice, the last after it was disabled and enabled.
    EXPECT_EQ(Take(), "2 3 4 1 3 4 1 3 4 1");
}

TEST_F(LifeCycle, WhatIsDestroyedInItsCreationHookNeverStarts) {
    object->AddComponent<Talker>(&diary, [](Probe& self) { self.DestroyComponent(); });
    RunFrames(2);
    // It was never enabled, so there is no "disable" either. Only the component goes; the object
    // that held it stays.
    EXPECT_EQ(Take(), "destroy");
    EXPECT_TRUE(object);
}

TEST_F(LifeCycle, RoutinesStopByHandleFromInsideAndOnDeactivation) {
    const auto probe = object->AddComponent<Probe>(&diary);
    // Stopped from inside its first step, the routine is already over when the call returns its
    // handle.
    EXPECT_FALSE(probe->Tick(0).IsRunning());
    probe->Tick().Stop();
    probe->Tick();
    const Task<int> answer = probe->Answer();
    // Deactivation ends the one routine still running, and activation does not revive it. The task
    // from `Answer` goes on regardless.
    object->SetActive(false);
    object->SetActive(true);
    RunFor(1);
    // One "tick" from each of the three calls and none after them, then the task finishes and its
    // local is destroyed.
    EXPECT_EQ(Take(), "tick tick tick answered unwound");
    EXPECT_EQ(answer.Result(), 42);
}

TEST_F(LifeCycle, DestructionUnderAWaitingTaskStopsItAndThoseWaitingForIt) {
    const auto probe = object->AddComponent<Probe>(&diary);
    // Both lambdas take what they need as parameters, which the coroutine keeps for itself.
    // Captures would belong to the temporary lambda, which is gone by the end of this statement,
    // long before the coroutine resumes.
    const Task<int> outer = [](Task<int> inner) -> Task<int> { co_return co_await inner; }(probe->Answer());
    const Task<void> bystander = [](Ref<Probe> held) -> Task<void> {
        co_await Delay(1);
        held->Note("too late");
    }(probe);
    object->Destroy(0.5f);
    RunFor(2);
    // The object dies at 0.5 s, halfway through the wait of 1 s, so "answered" is never written.
    // The stop is passed on to `outer`, which was waiting for that task. `bystander` waits on time
    // alone, so it does resume, and fails when it uses the dead reference.
    EXPECT_EQ(Take(), "unwound");
    EXPECT_THROW(outer.Result(), TaskStopped);
    EXPECT_THROW(bystander.Result(), DeadReference);
}

TEST_F(LifeCycle, DelayedCallsNeverRunInlineAndCanBeCancelled) {
    const auto probe = object->AddComponent<Probe>(&diary);
    int rounds = 0;
    // A single call no longer counts as pending while it runs, so this writes "now".
    probe->CallAfter("now", 0, [&] { probe->Note(probe->IsCallPending("now") ? "pending" : "now"); });
    probe->CallAfter("never", 0.1f, [&] { probe->Note("never"); });
    probe->CallEvery("beat", 0, 0.1f, [&] {
        if (++rounds == 3)
            probe->CancelCall("beat");
    });
    probe->CancelCall("never");
    EXPECT_TRUE(probe->IsCallPending("now"));
    EXPECT_EQ(Take(), "");
    RunFor(1);
    EXPECT_EQ(Take(), "now");
    // A second has room for about ten rounds at 0.1 s; cancelling from inside the third leaves it
    // at three.
    EXPECT_EQ(rounds, 3);
}

TEST_F(LifeCycle, RepeatingCallsKeepTheirFramesAndOrderAmongOtherWaits) {
    const auto probe = object->AddComponent<Probe>(&diary);
    // Prefixes each entry with the frame number, so the expected text fixes both the frame and the
    // order within it.
    const auto at = [&](std::string_view what) { probe->Note(fmt::format("{}:{}", Time().frame, what)); };
    // Rounds that fall due between frames, rounds shorter than a frame, and other waits due in the same frames.
    probe->CallEvery("slow", 0.01f, 0.05f, [&] { at("slow"); });
    probe->CallEvery("fast", 0, 0.01f, [&] { at("fast"); });
    probe->CallAfter("once", 0.1f, [&] { at("once"); });
    probe->CallEvery("late", -0.02f, 0.07f, [&] { at("late"); });
    const auto waits = [](Probe&, std::function<void(std::string_view)> note) -> Task<void> {
        for (int n = 0; n < 4; ++n) {
            co_await Delay(0.05f);
            note("wait");
        }
    };
    waits(*probe, at).Forget();
    RunFrames(8, 0.03f);
    // Frames end at 0.03, 0.06, 0.09 and so on. A repeating call counts from when it was due:
    // "slow" is due at 0.01, 0.06, 0.11, 0.16 and 0.21, so it runs in frames 1, 2, 4, 6 and 7.
    // "late" is due at -0.02, then 0.05, hence frame 2. "fast" runs once a frame, however many of
    // its rounds fit in. The task's delay counts from the frame that resumed it: 0.05, then 0.06 +
    // 0.05 = 0.11, so frames 2, 4, 6 and 8.
    EXPECT_EQ(
        Take(),
        "1:fast 1:late 1:slow 2:fast 2:wait 2:late 2:slow 3:fast 4:fast 4:once 4:wait 4:slow 4:late 5:fast 6:fast "
        "6:slow 6:wait 7:fast 7:late 7:slow 8:fast 8:wait");
}

TEST_F(LifeCycle, RepeatingCallsEndByNameFromInsideOrOutsideAndOutliveTheirFailures) {
    const auto probe = object->AddComponent<Probe>(&diary);
    int beats = 0;
    probe->CallEvery("beat", 0, 0.05f, [&] {
        // Unlike a single call, a repeating one is still pending during its own round, until it is
        // cancelled. "last beat" would show a round that ran after the cancelling.
        probe->Note(probe->IsCallPending("beat") ? "beat" : "last beat");
        if (++beats == 2)
            probe->CancelCall("beat");
        // The function goes on after cancelling itself, so what it captured has to last until it
        // returns.
        probe->Note(probe->IsCallPending("beat") ? "pending" : "cancelled");
    });
    probe->CallEvery("fail", 0, 0.05f, [] { throw std::runtime_error("failed round"); });
    probe->CallEvery("outside", 0, 0.05f, [&] { probe->Note("outside"); });
    RunFrames(4, 0.03f);
    probe->CancelCall("outside");
    EXPECT_FALSE(probe->IsCallPending("outside"));
    EXPECT_TRUE(probe->IsCallPending("fail"));
    EXPECT_FALSE(probe->IsCallPending("beat"));
    RunFrames(4, 0.03f);
    EXPECT_EQ(Take(), "beat pending outside beat cancelled outside outside");
    // Rounds due at 0, 0.05, 0.1, 0.15 and 0.2 fall within the eight frames, which end at 0.24.
    // Each one throws and is logged, and the next still comes.
    EXPECT_EQ(log.Count("failed round"), 5);
    probe->CancelCall("fail");

    // A call that restarts itself under its own name runs on in its new rhythm.
    probe->CallAfter("again", 0, [&] {
        probe->Note("again");
        // Cancelling its own name while running must not take away the call made under that name
        // on the next line.
        probe->CancelCall("again");
        probe->CallAfter("again", 0.1f, [&] { probe->Note("restarted"); });
    });
    RunFrames(8, 0.03f);
    EXPECT_EQ(Take(), "again restarted");

    // Its component's end ends it, and destroys what it holds.
    const auto held = std::make_shared<int>(0);
    probe->CallEvery("held", 0, 0.05f, [&, held] { probe->Note("held"); });
    RunFrames(2, 0.03f);
    probe->DestroyComponent();
    RunFrames(4, 0.03f);
    // The callback held a copy of the pointer. A count of 1 shows that the callback itself was
    // destroyed with its component, not merely left uncalled.
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_EQ(Take(), "held held");
}

TEST_F(LifeCycle, PartsFollowTheirParentWhetherOrNotTheyWereReadBetweenMoves) {
    const Ref<Object> child = Object::Create("Child", object);
    const Ref<Object> grandchild = Object::Create("Grandchild", child);
    grandchild->SetLocalPosition({0, 1, 0});
    object->SetPosition({1, 0, 0});
    EXPECT_EQ(grandchild->Position(), Vec3(1, 1, 0));

    // Two moves with no read between them, then a read of the child only: the grandchild must
    // still pick up the next move although it was not read in the meantime.
    object->SetPosition({2, 0, 0});
    object->SetPosition({3, 0, 0});
    EXPECT_EQ(child->Position(), Vec3(3, 0, 0));
    object->SetPosition({4, 0, 0});
    EXPECT_EQ(grandchild->Position(), Vec3(4, 1, 0));
    child->SetLocalPosition({0, 0, 1});
    object->SetPosition({5, 0, 0});
    EXPECT_EQ(grandchild->Position(), Vec3(5, 1, 1));

    // Parts that were read and then put in another place among their siblings, under another parent, or destroyed.
    const Ref<Object> second = Object::Create("Second", object);
    const Ref<Object> other = Object::Create("Other");
    EXPECT_EQ(second->Position(), Vec3(5, 0, 0));
    second->SetSiblingIndex(0);
    object->SetPosition({6, 0, 0});
    EXPECT_EQ(second->Position(), Vec3(6, 0, 0));
    child->SetParent(other, KeepPose::Local);
    object->SetPosition({7, 0, 0});
    other->SetPosition({0, 0, 3});
    // The child keeps its local (0, 0, 1) under the new parent at (0, 0, 3), and the grandchild
    // adds (0, 1, 0). The old parent's move to 7 no longer counts.
    EXPECT_EQ(grandchild->Position(), Vec3(0, 1, 4));
    second->Destroy();
    RunFrames();
    object->SetPosition({8, 0, 0});
    EXPECT_EQ(grandchild->Position(), Vec3(0, 1, 4));
}

// Two trees of objects are moved, turned, scaled and hung elsewhere at random, and read now and then: every read
// must give the pose worked out afresh from the local poses, to the bit, by the same products in the same order.
TEST_F(LifeCycle, WorldPosesAreThoseOfTheLocalPosesWhateverWasReadBetweenChanges) {
    struct Pose {
        Mat4 matrix;
        Quat rotation;
        Vec3 scale;
    };
    // Climbs to the root and multiplies on the way back, the parent's matrix on the left. The
    // comparisons below are exact, so grouping the products differently could fail them through
    // rounding alone.
    const std::function<Pose(const Object&)> afresh = [&](const Object& node) {
        const Mat4 local = PoseMatrix(node.LocalPosition(), node.LocalRotation(), node.LocalScale());
        if (!node.Parent())
            return Pose{local, node.LocalRotation(), node.LocalScale()};
        const Pose above = afresh(*node.Parent());
        return Pose{above.matrix * local, above.rotation * node.LocalRotation(), node.LocalScale() * above.scale};
    };

    // A fixed seed makes the same changes in each run, so a round named in a failure can be
    // reached again.
    RandomSource random(5);
    std::vector<Ref<Object>> nodes{object, Object::Create("Other")};
    // Each part hangs under one of the nodes made before it, which gives trees of chance depth
    // under the two roots.
    for (int i = 0; i < 10; ++i)
        nodes.push_back(Object::Create(fmt::format("Part{}", i), nodes[random.Range(0, std::ssize(nodes))]));
    const auto anyNode = [&] { return nodes[random.Range(0, std::ssize(nodes))]; };
    const auto somewhere = [&] { return Vec3{random.Range(-3.0f, 3.0f), random.Range(-1.0f, 1.0f), 0.5f}; };
    const auto someTurn = [&] { return FromEuler(random.Range(-90.0f, 90.0f), random.Range(0.0f, 360.0f), 0); };

    int reads = 0;
    for (int round = 0; round < 3000; ++round) {
        const Ref<Object> node = anyNode();
        switch (random.Range(0, 9)) {
        case 0:
            node->SetLocalPosition(somewhere());
            break;
        case 1:
            node->SetLocalRotation(someTurn());
            break;
        case 2:
            node->SetLocalScale(Vec3{random.Range(0.5f, 2.0f), random.Range(0.5f, 2.0f), 1});
            break;
        case 3:
            node->SetPose(somewhere(), someTurn());
            break;
        case 4: {
            // One time in four there is no parent, and the node becomes a root. A parent from
            // within the node's own tree is passed over, since `SetParent` throws for that.
            const Ref<Object> above = random.Range(0, 4) == 0 ? Ref<Object>() : anyNode();
            if (!above || !above->IsWithin(*node))
                node->SetParent(above, random.Range(0, 2) == 0 ? KeepPose::World : KeepPose::Local);
            break;
        }
        case 5:
            node->SetSiblingIndex(0);
            break;
        default: {
            const Pose expected = afresh(*node);
            ASSERT_TRUE(node->WorldMatrix() == expected.matrix) << "round " << round << ", " << node->Path();
            ASSERT_TRUE(node->Rotation() == expected.rotation) << "round " << round << ", " << node->Path();
            ASSERT_TRUE(node->WorldScale() == expected.scale) << "round " << round << ", " << node->Path();
            ++reads;
        }
        }
    }
    // Three of the nine choices are reads, so about 1000 of the 3000 rounds. The bound makes sure
    // that the test did compare poses often enough.
    EXPECT_GT(reads, 900);
}

/// Counts the moves that it hears of, and reads its pose when asked to, as a collider does when it is placed.
class Follower : public Component {
public:
    int heard = 0;

    // Only the reading matters, not the value: it is what lets the next move be reported again.
    void Read() { (void)GetObject().Position(); }

private:
    void OnEnable() override { WatchTransform(); }
    void OnMoved() override { ++heard; }
};

TEST_F(LifeCycle, AMoveReachesTheWatchersBelowOnceUntilTheyReadTheirPoses) {
    const Ref<Object> child = Object::Create("Child", object);
    const Ref<Object> grandchild = Object::Create("Grandchild", child);
    const Ref<Object> other = Object::Create("Other");
    const Ref<Follower> below = grandchild->AddComponent<Follower>();
    const Ref<Follower> own = object->AddComponent<Follower>();
    // Returns the counts as (below, own) and sets both back to zero, so each check covers only the
    // moves since the last one.
    const auto heard = [&] { return std::pair(std::exchange(below->heard, 0), std::exchange(own->heard, 0)); };
    const auto readAll = [&] {
        below->Read();
        own->Read();
    };
    using Heard = std::pair<int, int>;

    readAll();
    object->SetPosition({1, 0, 0});
    object->SetPosition({2, 0, 0});
    EXPECT_EQ(heard(), Heard(1, 1)) << "told once, until they read";
    own->Read();
    object->SetPosition({2, 1, 0});
    EXPECT_EQ(heard(), Heard(0, 1)) << "nothing below has read since";
    readAll();
    child->SetLocalPosition({0, 1, 0});
    child->SetLocalRotation(FromEuler(0, 90, 0));
    // The child's two changes are told once to the watcher below it; the one on the parent hears
    // nothing.
    EXPECT_EQ(heard(), Heard(1, 0));
    readAll();

    // Hung on another tree, it hears of that tree's moves and no longer of the old one's.
    child->SetParent(other, KeepPose::Local);
    // Being hung elsewhere counts as a move in itself, even with the local pose kept.
    EXPECT_EQ(heard(), Heard(1, 0));
    readAll();
    object->SetPosition({3, 0, 0});
    other->SetPosition({0, 0, 3});
    EXPECT_EQ(heard(), Heard(1, 1));
    EXPECT_EQ(grandchild->Position(), Vec3(0, 1, 3));
    readAll();

    // A watcher destroyed below leaves the others listening.
    const Ref<Follower> doomed = Object::Create("Doomed", other)->AddComponent<Follower>();
    const Ref<Follower> stays = Object::Create("Stays", other)->AddComponent<Follower>();
    doomed->Read();
    stays->Read();
    other->SetPosition({0, 0, 6});
    EXPECT_EQ(std::exchange(doomed->heard, 0), 1);
    EXPECT_EQ(std::exchange(stays->heard, 0), 1);
    doomed->Read();
    stays->Read();
    doomed->GetObject().Destroy();
    RunFrames();
    other->SetPosition({0, 0, 7});
    EXPECT_EQ(stays->heard, 1);
}

TEST_F(LifeCycle, ComponentsAreFoundByAnyOfTheirClassesAsTheyComeAndGo) {
    const Ref<Object> child = Object::Create("Child", object);
    const auto probe = object->AddComponent<Probe>(&diary);
    // Asked for before there is one, so that the failed search must not hide the component added
    // later.
    EXPECT_FALSE(object->GetComponent<Talker>());
    EXPECT_FALSE(child->GetComponentInParents<Talker>());
    EXPECT_EQ(object->GetComponent<Probe>(), probe);

    const auto talker = object->AddComponent<Talker>(&diary);
    EXPECT_EQ(object->GetComponent<Talker>(), talker);
    EXPECT_EQ(child->GetComponentInParents<Talker>(), talker);
    // Asking for the base class finds the derived one too, in the order in which they were added.
    EXPECT_THAT(object->GetComponents<Probe>(), testing::ElementsAre(probe, talker));
    const auto nearer = child->AddComponent<Talker>(&diary);
    EXPECT_EQ(child->GetComponentInParents<Talker>(), nearer);

    probe->DestroyComponent();
    // A component marked for destruction is still found until the frame ends; after that the
    // search falls to the next one that fits.
    EXPECT_EQ(object->GetComponent<Probe>(), probe);
    RunFrames();
    EXPECT_EQ(object->GetComponent<Probe>(), talker);
    EXPECT_THAT(object->GetComponents<Probe>(), testing::ElementsAre(talker));
}

// Each number makes a class of its own, so twenty kinds need no twenty declarations.
template <int N>
class Kind : public Component {};

TEST_F(LifeCycle, EachKindOfComponentIsFoundAmongMoreKindsThanAnObjectRemembersPlacesFor) {
    // Asked for in turn, several times over, as each kind is added and then destroyed.
    [&]<int... N>(std::integer_sequence<int, N...>) {
        constexpr int Kinds = sizeof...(N);
        std::array<Component*, Kinds> attached{};
        const auto answers = [&] { return std::array<Component*, Kinds>{object->GetComponent<Kind<N>>().Get()...}; };
        for (int round = 0; round < 2 * Kinds; ++round) {
            // The check comes before the change, so round 3 expects kinds 0 to 2 to be there and
            // round 23 expects those same three to be gone. A kind that is not attached must
            // answer null.
            for (int again = 0; again < 3; ++again)
                ASSERT_EQ(answers(), attached) << "round " << round;
            const int kind = round % Kinds;
            // The kind is known only at run time but `AddComponent` needs it as a type, so the
            // fold goes through all the numbers and acts on the one that matches.
            if (round < Kinds) {
                ((N == kind ? void(attached[N] = object->AddComponent<Kind<N>>().Get()) : void()), ...);
            } else {
                attached[kind]->DestroyComponent();
                attached[kind] = nullptr;
                // Without a frame the destroyed component would still be found and the next
                // comparison would fail.
                RunFrames();
            }
        }
    }(std::make_integer_sequence<int, 20>());
}

TEST_F(LifeCycle, ReparentingKeepsThePoseAskedForAndRescuesFromDestruction) {
    object->SetPose({10, 0, 0}, FromEuler(0, 90, 0));
    object->SetLocalScale(Vec3(2));
    const Ref<Object> child = Object::Create("Child");
    child->SetPosition({0, 0, 1});
    child->SetParent(object, KeepPose::Local);
    // The local (0, 0, 1) is doubled by the parent's scale, turned by 90 degrees onto the x axis
    // and added to (10, 0, 0). The tolerance is for the rounding in the turn.
    EXPECT_LT(Distance(child->Position(), {12, 0, 0}), 1e-4);
    EXPECT_THROW(object->SetParent(child), std::logic_error);

    object->Destroy();
    // The child leaves before the frame ends, so it is not destroyed with its parent. Keeping its
    // world pose means taking over the parent's scale, hence the local scale of 2 below.
    child->SetParent({}, KeepPose::World);
    RunFrames();
    EXPECT_LT(Distance(child->Position(), {12, 0, 0}), 1e-4);
    EXPECT_EQ(child->LocalScale(), Vec3(2));
    EXPECT_FALSE(child->IsBeingDestroyed());
}

}  // namespace

TEST_F(LifeCycle, EveryChangeBelowAnObjectChangesItsStructure) {
    const Ref<Object> child = Object::Create("Child", object);
    const Ref<Object> stranger = Object::Create("Stranger");
    std::string diary;
    // The order matters, as later entries undo earlier ones: the component removed is the one just
    // added, the stranger moved out is the one moved in, and `Child(0)` is the grandchild from the
    // first entry.
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"a grandchild", [&] { Object::Create("Grandchild", child); }},
        {"a component below", [&] { child->AddComponent<Probe>(&diary); }},
        {"a component removed",
         [&] {
             child->GetComponent<Probe>()->DestroyComponent();
             RunFrames();
         }},
        {"an object moved in", [&] { stranger->SetParent(child); }},
        {"an object moved out", [&] { stranger->SetParent({}); }},
        {"an object destroyed",
         [&] {
             child->Child(0)->Destroy();
             RunFrames();
         }},
    };
    for (const auto& [what, change] : changes) {
        const std::uint32_t before = object->Structure();
        change();
        EXPECT_NE(object->Structure(), before) << what;
    }
    // The stranger is outside the tree again, so a component on it must not count, nor must a move
    // or a passing frame.
    const std::uint32_t settled = object->Structure();
    stranger->AddComponent<Probe>(&diary);
    object->SetPosition({1, 2, 3});
    RunFrames();
    EXPECT_EQ(object->Structure(), settled);
}

TEST_F(LifeCycle, AnOperationReachesThoseThatAnsweredWhenItWasAsked) {
    // More than a handful answer, and the first adds one more.
    std::vector<Ref<Caller>> callers;
    for (int number = 1; number <= 12; ++number) {
        callers.push_back(object->AddComponent<Caller>(&diary, number));
        // A component that does not answer the operation stands among those that do, and is passed
        // over.
        if (number == 3)
            object->AddComponent<Probe>(&diary);
    }
    // Adds a component to the very object whose components are being called. The thirteenth must
    // not be reached in this round, and the other eleven must still be.
    callers.front()->onCall = [&] { object->AddComponent<Caller>(&diary, 13); };
    EXPECT_TRUE(object->Perform("Call", {}));
    EXPECT_EQ(Take(), "1 2 3 4 5 6 7 8 9 10 11 12");
    // With nobody to answer, the result is false and nothing is written.
    EXPECT_FALSE(object->Perform("Unknown", {}));
    EXPECT_EQ(Take(), "");
}
