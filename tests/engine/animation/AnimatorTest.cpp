/*
 * Plays small state graphs, written as YAML text, on a model built in memory, and checks which
 * events, state changes, poses and movements come out. The fixture writes the model once per test;
 * `Make` then writes a graph and an actor that uses it and instantiates the actor. While frames
 * run, clip events call the `Listener` and state changes call the `Witness`, and both add lines to
 * one shared `Journal`. `TakeNotes` empties that journal, so each expectation covers only what
 * happened since the previous call. Poses are read directly from bone matrices and object
 * positions.
 */
#include "engine/animation/Animator.h"
#include "engine/animation/StateBehaviour.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/Registry.h"
#include "engine/content/Skeleton.h"
#include "engine/scene/Mover.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TestModel.h"

using namespace engine;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// One journal serves all animators of a test, and its lines do not tell which animator they came
// from.
struct Journal {
    std::vector<std::string> lines;
    /// What `Peek` reads.
    Ref<Animator> peeked;
};

void Note(std::string line) {
    Service<Journal>().lines.push_back(std::move(line));
}

std::vector<std::string> TakeNotes() {
    return std::exchange(Service<Journal>().lines, {});
}

// Events reach these methods by name, from the clips' own events or from a state's `call`. The
// parameter takes the event's text, int or float, so each kind of argument leaves a different
// note.
struct Listener : Component {
    void Begin() { Note("begin"); }
    void Hit(const std::string& side) { Note("hit " + side); }
    void End(int number) { Note(fmt::format("end {}", number)); }
    void Step(float weight) { Note(fmt::format("step {}", weight)); }
    // Disables the animator from inside its own round of events, so that events due later in the
    // same step can be seen to wait.
    void Freeze() { GetComponent<Animator>()->SetEnabled(false); }
    void Fail() { throw std::runtime_error("a faulty handler"); }
    // The state is read only for the effect of reading: it happens in the middle of the animators'
    // round, when the other one may not have had its turn in this frame.
    void Peek() {
        if (const Ref<Animator> other = Service<Journal>().peeked)
            other->CurrentState();
    }

    OPERATIONS(Begin, Hit, End, Step, Freeze, Fail, Peek)
};
REGISTER_COMPONENT(Listener);

// Notes the life of one state. `visits` counts on over all entries, which tells a re-entry from a
// first one, while `updates` starts again at each entry.
struct Witness : StateBehaviour {
    void OnStateEnter(Animator&, const StateInfo&, int) override {
        Note(fmt::format("enter {} {}", name, ++visits));
        updates = 0;
    }
    void OnStateUpdate(Animator&, const StateInfo&, int) override {
        // With the default of zero, updates are neither noted nor skipped, so tests about entering
        // and leaving need not list them.
        if (quietAfter == 0)
            return;
        Note("update " + name);
        if (++updates == quietAfter)
            SkipUpdates();
    }
    void OnStateExit(Animator& animator, const StateInfo&, int) override {
        Note("exit " + name);
        // Starting another state from within an exit is the hard case here: the exit is noted
        // first, so whatever `Play` causes at once stands after it in the journal.
        if (!then.empty())
            animator.Play(then);
    }

    std::string name;
    std::string then;
    /// Updates are noted, and after this many skipped.
    int quietAfter = 0;
    int visits = 0;
    int updates = 0;

    FIELDS(name, then, quietAfter)
};
REGISTER_STATE_BEHAVIOUR(Witness);

/// Lets the object go half as far as it wants to.
struct Brake : Component, Mover {
    // When enabled it takes the motion over and applies half of it. When disabled it returns false
    // and moves nothing, which leaves the full motion to the caller.
    bool TryMove(Vec3 motion) override {
        if (IsEnabled())
            GetObject().SetPosition(Position() + motion / 2.0f);
        return IsEnabled();
    }
};

// A position with a NaN in it fails as well, because comparing NaN with the tolerance gives false.
MATCHER_P(IsNear, expected, "") {
    return Distance(arg, expected) < 0.002f;
}

class AnimatorTest : public EngineTest {
protected:
    // The side is settable so that the server tests can run on the same model and clips.
    explicit AnimatorTest(Side side = Side::Client) : EngineTest([=](auto& options) { options.side = side; }) {
        // Both keys hold the same offset, so the bone stands still for the whole clip. The leg's z
        // is therefore a signature: 0 for Idle, 1 for Walk, 3 for Run and 9 for Attack, and a
        // blend's weights can be read from it.
        const auto shift = [](TestModel::Bone bone, float y, float z) {
            return TestModel::Channel{bone, "translation", {0, y, z, 0, y, z}};
        };
        // The quaternion (0, 0, half, half) is a quarter turn about z, since sin 45° and cos 45°
        // are both the root of 0.5.
        const float half = std::sqrt(0.5f);
        TestModel model;
        // Attack lists its events out of order, with End at 0.7, Begin at 0 and Hit at 0.33, so
        // the order in which they fire has to come from their times. End lies exactly on the end
        // of a clip that does not loop.
        model.Clip("Idle", 2, {shift(TestModel::Leg, 0, 0)}, R"({"loop":true})")
            .Clip("Walk", 1, {shift(TestModel::Leg, 0, 1)},
                  R"({"loop":true,"events":[{"time":0.5,"name":"Step","float":0.5}]})")
            .Clip("Run", 0.5f, {shift(TestModel::Leg, 0, 3)},
                  R"({"loop":true,"events":[{"time":0.25,"name":"Step","float":2}]})")
            .Clip("Attack", 0.7f, {shift(TestModel::Leg, 0, 9), shift(TestModel::Spine, 1, 2)},
                  R"({"events":[{"time":0.7,"name":"End","int":3},{"time":0,"name":"Begin"},
                                {"time":0.33,"name":"Hit","text":"left"}]})")
            .Clip("Climb", 1, {{TestModel::Root, "translation", {0, 0, 0, 0, 2, 1}}},
                  R"({"loop":true,"rootMotion":true})")
            .Clip("Lean", 1, {{TestModel::Spine, "rotation", {0, 0, 0, 1, 0, 0, half, half}}});
        WriteContent("Cases/Figure.glb", model.Bytes());
    }

    // Writes to the same two paths each time, so a test has one graph in use. `more` is appended
    // at the top level of the actor, for children or a starting position and rotation.
    void WriteFigure(const std::string& graph, const std::string& more = "") {
        WriteContent("Cases/Graph.yaml",
                     "type: AnimatorGraph\n"
                     "parameters: {x: float, y: float, Skill: int, Busy: bool, Go: trigger, Die: trigger}\n" +
                         graph);
        WriteContent("Cases/Actor.yaml", "Animator: {graph: Cases/Graph, model: Cases/Figure}\nListener: {}\n" + more);
    }
    Ref<Animator> Make(const std::string& graph, const std::string& more = "") {
        WriteFigure(graph, more);
        return Another();
    }
    // Makes one more actor from the files that `WriteFigure` wrote last, so these must exist by
    // then.
    static Ref<Animator> Another() { return Instantiate<Animator>(std::string("Cases/Actor")); }
    // The fourth column of the matrix is the bone's place relative to the animator's object, so it
    // does not change when the object itself moves.
    static Vec3 At(Ref<Animator> animator, const char* bone) {
        return animator->BoneMatrix(animator->Bones().Find(bone))[3];
    }
};

struct ServerAnimatorTest : AnimatorTest {
    ServerAnimatorTest() : AnimatorTest(Side::Server) {}
};

// The way back has neither a condition nor an `at`, and is taken only once Attack has played to
// its end, after the event at 0.7.
constexpr const char* attackGraph = R"(
states: {Idle: Idle, Attack: Attack}
transitions: [Idle -> Attack if Go over 0.1, Attack -> Idle over 0]
)";
constexpr const char* blendGraph = "states: {Move: {blend: x, clips: {Idle: 0, Walk: 0.2, Run: 1}}}";
constexpr const char* hat = "children: {Hat: {position: [0, 0.5, 0], BoneAttachment: {bone: Head}}}";

}  // namespace

// At one frame a second a single step passes the whole attack of 0.7 s, and at 120 it takes
// dozens; the notes must be the same. The hat's height is the head's resting 2 plus its own offset
// of 0.5.
TEST_F(ServerAnimatorTest, EventsFireOnceAndInOrderAtAnyFrameRateWithoutAPose) {
    const auto animator = Make(attackGraph, hat);
    for (const float rate : {1.0f, 5.0f, 7.0f, 30.0f, 120.0f}) {
        animator->SetTrigger("Go");
        RunFor(3, 1 / rate);
        EXPECT_THAT(TakeNotes(), ElementsAre("begin", "hit left", "end 3")) << rate;
        EXPECT_TRUE(animator->CurrentState().IsName("Idle"));
    }
    EXPECT_EQ(animator->PoseCount(), 0);
    EXPECT_THAT(animator->GetObject().Find("Hat")->Position(), IsNear(Vec3(0, 2.5f, 0)));
}

TEST_F(AnimatorTest, ALoopRaisesItsEventsOnEveryLapEvenWithinOneFrame) {
    const auto animator =
        Make("states: {Run: {clip: Run, events: [{at: 0, call: Begin}, {at: 1, call: End, argument: 7}]}}");
    // The one frame covers 4 × 0.21 = 0.84 s of a clip of 0.5 s: begin at 0, step at 0.25, end and
    // begin at 0.5, step at 0.75. A state's `at` counts in laps, a clip's `time` in seconds.
    animator->speed = 4;
    RunFrames(1, 0.21f);
    EXPECT_THAT(TakeNotes(), ElementsAre("begin", "step 2", "end 7", "begin", "step 2"));

    // 50 × 0.125 s at speed 4 make 25 s, exactly 50 laps, so each event is due 50 times wherever
    // in a lap the count starts.
    RunFrames(50, 0.125f);
    const auto notes = TakeNotes();
    for (const char* note : {"begin", "step 2", "end 7"})
        EXPECT_EQ(std::ranges::count(notes, note), 50) << note;
}

TEST_F(AnimatorTest, SpeedZeroAndDisablingStopTheClockAndLoseNothing) {
    const auto animator = Make(attackGraph);
    animator->SetEnabled(false);
    // Set while the animator is disabled: the trigger must wait and start the attack after
    // enabling, and the integer must keep its value.
    animator->SetTrigger("Go");
    animator->SetInteger("Skill", 4);
    RunFor(1);
    EXPECT_THAT(TakeNotes(), IsEmpty());

    animator->SetEnabled(true);
    // Stops the attack between Begin at 0 and Hit at 0.33, so the two seconds at speed zero would
    // show any time that leaked through.
    RunFor(0.2f);
    animator->speed = 0;
    RunFor(2);
    EXPECT_THAT(TakeNotes(), ElementsAre("begin"));
    EXPECT_EQ(animator->GetInteger(StringToHash("Skill")), 4);
    // The transition used the trigger up, so it reads as false even though nothing reset it.
    EXPECT_FALSE(animator->GetBool("Go"));

    animator->speed = 1;
    RunFor(1);
    EXPECT_THAT(TakeNotes(), ElementsAre("hit left", "end 3"));
}

TEST_F(AnimatorTest, AHandlerMayThrowOrDisableTheAnimator) {
    const auto animator =
        Make("states: {Wait: {events: [{at: 0.1, call: Fail}, {at: 0.11, call: Freeze}, {at: 0.12, call: Begin}]}}");
    // The first frame passes all three events. The throw is logged and does not keep Freeze from
    // being called; Freeze then holds back Begin, although the step had already passed 0.12.
    RunFrames(3, 0.2f);
    EXPECT_EQ(log.Count("a faulty handler"), 1);
    EXPECT_THAT(TakeNotes(), IsEmpty());

    animator->SetEnabled(true);
    // The event held back comes with the first frame after enabling, and the two before it are not
    // repeated.
    RunFrames();
    EXPECT_THAT(TakeNotes(), ElementsAre("begin"));
}

TEST_F(AnimatorTest, EveryEnteredStateExitsAlsoWhenInterruptedOrRestarted) {
    const auto animator = Make(R"(
states:
  A: {behaviours: [Witness: {name: A}]}
  B: {behaviours: [Witness: {name: B}]}
  C: {behaviours: [Witness: {name: C}]}
  Landing: {behaviours: [Witness: {name: Landing, then: C}]}
transitions: [A -> B if Go over 0.5, any -> C if Die over 0.1]
)");
    // After 0.1 s the fade of 0.5 s is still running, so A has been left by the graph but has not
    // had its exit yet.
    animator->SetTrigger("Go");
    RunFor(0.1f);
    EXPECT_THAT(TakeNotes(), ElementsAre("enter A 1", "enter B 1"));
    EXPECT_TRUE(animator->CurrentState().IsName("A") && animator->TargetState().IsName("B"));

    // Interrupting drops A at once, while B becomes the state that is faded from and exits only
    // when the new fade of 0.1 s is over.
    animator->SetTrigger("Die");
    RunFor(0.2f);
    EXPECT_THAT(TakeNotes(), ElementsAre("exit A", "enter C 1", "exit B"));

    // Fading from C to itself uses the same behaviour for both ends, so the exit has to come
    // before the new entry and not at the end of the fade.
    animator->CrossFadeInFixedTime("C", 0.1f);
    RunFor(0.2f);
    EXPECT_THAT(TakeNotes(), ElementsAre("exit C", "enter C 2"));

    // When the fade to B ends, Landing exits and its `then` plays C. That cuts B off in turn, so B
    // exits right after Landing and C is entered for the third time.
    animator->Play("Landing");
    animator->CrossFade("B", 0.1f);
    RunFor(0.2f);
    EXPECT_THAT(TakeNotes(),
                ElementsAre("exit C", "enter Landing 1", "enter B 2", "exit Landing", "exit B", "enter C 3"));

    // The first visit is counted from one again: each animator has its own behaviours, and the
    // counts of the first one do not carry over.
    Another();
    RunFrames();
    EXPECT_THAT(TakeNotes(), ElementsAre("enter A 1"));
}

TEST_F(AnimatorTest, UpdatesThatABehaviourSkipsComeBackWithTheNextEntry) {
    const auto animator = Make("states: {A: {behaviours: [Witness: {name: A, quietAfter: 2}]}, B: {}}");
    RunFrames(4);
    EXPECT_THAT(TakeNotes(), ElementsAre("enter A 1", "update A", "update A"));

    // Both calls take effect without a frame between them. B has no behaviour and leaves no note,
    // and the new entry to A ends the skipping that began after its second update.
    animator->Play("B");
    animator->Play("A");
    RunFrames(3);
    EXPECT_THAT(TakeNotes(), ElementsAre("exit A", "enter A 2", "update A", "update A"));
}

// What comes between frames may be taken up by the states' behaviours ahead of the frame's step; that is still the
// one update of the frame for each state playing then, also for one that the step then leaves. A state entered in the
// step has its own update after it.
TEST_F(AnimatorTest, AnUpdateAheadOfTheStepIsTheFramesOnlyOne) {
    const auto animator = Make(R"(
states:
  A: {length: 1, behaviours: [Witness: {name: A, quietAfter: 100}]}
  B: {length: 1, behaviours: [Witness: {name: B, quietAfter: 100}]}
transitions: [A -> B at 0.5 over 0]
)");
    RunFrames(2, 0.1f);
    TakeNotes();
    // The second call must add nothing, and neither must the next frame, because A has already had
    // its update for it.
    animator->UpdateStatesNow();
    animator->UpdateStatesNow();
    EXPECT_THAT(TakeNotes(), ElementsAre("update A"));
    RunFrames(1, 0.1f);
    EXPECT_THAT(TakeNotes(), IsEmpty());
    RunFrames(1, 0.1f);
    EXPECT_THAT(TakeNotes(), ElementsAre("update A"));
    // Guards what the next step relies on: four frames of 0.1 s put A at about 0.4, short of its
    // exit at 0.5, and a step of 0.3 s then passes it.
    ASSERT_LT(animator->CurrentState().normalizedTime, 0.45f);

    // The step passes the exit time, so A leaves in it.
    animator->UpdateStatesNow();
    RunFrames(1, 0.3f);
    EXPECT_THAT(TakeNotes(), ElementsAre("update A", "exit A", "enter B 1", "update B"));
    RunFrames(1, 0.1f);
    EXPECT_THAT(TakeNotes(), ElementsAre("update B"));
}

TEST_F(AnimatorTest, TransitionsFollowTheirLines) {
    // Lines are tried from the top, so their order is a priority: with both Skill and Die set,
    // Dead wins. `Skill *` matches both skill states, and states without a clip last one second.
    WriteFigure(R"(
states: {Idle: Idle, Skill 1: {}, Skill 2: {}, Dead: {}, Fast: {}}
transitions:
  - any -> Dead if Die over 0
  - any but Dead, Fast -> Skill 1 if Skill == 1 over 0
  - Skill * -> Skill 2 if Go and not Busy at 0.5 over 0
  - Idle, Dead -> Fast if x >= 0.5 over 0
)");
    // `time` is in laps, so 0.2 s of Idle, which is 2 s long, gives 0.1. A step that crosses an
    // exit hands its rest to the new state: 0.6 s against an exit at 0.5 leaves Skill 2 at 0.1.
    const struct {
        const char* from;
        std::map<std::string, float> values;
        float seconds;
        const char* reached;
        float time;
    } cases[] = {
        {"Idle", {{"Skill", 1}}, 0.4f, "Skill 1", 0.4f},
        {"Dead", {{"Skill", 1}}, 0.4f, "Dead", 0.4f},
        {"Skill 1", {{"Go", 1}}, 0.4f, "Skill 1", 0.4f},
        {"Skill 1", {{"Go", 1}}, 0.6f, "Skill 2", 0.1f},
        {"Skill 1", {{"Go", 1}, {"Busy", 1}}, 0.6f, "Skill 1", 0.6f},
        {"Idle", {{"x", 0.49f}}, 0.2f, "Idle", 0.1f},
        {"Idle", {{"x", 0.5f}}, 0.2f, "Fast", 0.2f},
        {"Idle", {{"Skill", 1}, {"Die", 1}}, 0.2f, "Dead", 0.2f},
    };
    for (const auto& test : cases) {
        const auto subject = Another();
        subject->Play(test.from);
        // `SetFloat` serves every parameter type here; 1 sets the bool and the triggers.
        for (const auto& [name, value] : test.values)
            subject->SetFloat(name, value);
        // Rounded, because 0.6f / 0.2f may fall just below 3 and would lose a frame if it were cut
        // off.
        RunFrames(RoundToInt(test.seconds / 0.2f), 0.2f);
        EXPECT_TRUE(subject->CurrentState().IsName(test.reached)) << "case " << &test - cases;
        EXPECT_NEAR(subject->CurrentState().normalizedTime, test.time, 0.001f) << "case " << &test - cases;
    }
}

TEST_F(AnimatorTest, UnknownNamesAndSenselessNumbersAreHarmless) {
    const auto animator = Make(blendGraph);
    // None of these writes may reach the pose: with x at 0 the blend is pure Idle, whose leg
    // stands at 0. Unknown parameters read as 0, and a layer that does not exist gives a state
    // with hash 0.
    animator->SetFloat("x", NAN);
    animator->SetFloat("z", 1);
    animator->SetValue(99, 1);
    animator->Play("Nothing");
    animator->Play("Move", 5);
    animator->CrossFade("Move", NAN, 0, INFINITY);
    animator->speed = INFINITY;
    RunFrames(2);
    EXPECT_EQ(animator->GetFloat("z"), 0);
    EXPECT_EQ(animator->CurrentState(5).hash, 0);
    EXPECT_THAT(At(animator, "Leg"), IsNear(Vec3(0)));
}

TEST_F(AnimatorTest, BlendsMixNeighboursAndOnlyTheStrongestClipSpeaks) {
    // The suffix in `Run~2` lets one clip stand at several points of a blend, where the keys must
    // differ.
    const auto animator = Make(R"(
states:
  Line: {blend: x, clips: {Idle: 0, Walk: 0.2, Run: 1}}
  Plane: {blend: [x, y], clips: {Idle: [0, 0], Walk: [1, 0], Run: [0, 1], Run~2: [1, 1]}}
  Wide: {blend: x, clips: {Idle: 0, Walk: 0.2, Run: 1, Idle~2: 2, Walk~2: 3}}
)");
    // Wide lines' weights are kept apart from the others', and their memory passes from one playback to the next.
    const std::tuple<const char*, float, float, float, float> cases[] = {
        {"Line", -1, 0, 0, 2},           {"Line", 0.1f, 0, 0.5f, 1.5f}, {"Line", 0.6f, 0, 2, 0.75f},
        {"Line", 7, 0, 3, 0.5f},         {"Plane", 1, 0, 1, 1},         {"Plane", 0.25f, 0, 0.25f, 1.75f},
        {"Plane", 0, 0.5f, 1.5f, 1.25f}, {"Wide", 0.6f, 0, 2, 0.75f},   {"Line", 0.6f, 0, 2, 0.75f},
        {"Wide", 2.5f, 0, 0.5f, 1.5f},   {"Wide", 3, 0, 1, 1}};
    // Pose and length are read straight after `Play`, without a frame. For x = 0.6 on Line, Walk
    // at 0.2 and Run at 1 weigh half each: leg (1 + 3) / 2 = 2, length (1 + 0.5) / 2 = 0.75.
    // Beyond the ends, the last clip counts alone.
    for (const auto& [state, x, y, leg, length] : cases) {
        animator->SetFloat("x", x);
        animator->SetFloat("y", y);
        animator->Play(state);
        EXPECT_NEAR(At(animator, "Leg").z, leg, 0.001f) << state << " " << x;
        EXPECT_FLOAT_EQ(animator->CurrentState().length, length) << state << " " << x;
    }

    // Walk weighs 0.75 and Run 0.25, so a lap lasts 0.75 × 1 + 0.25 × 0.5 = 0.875 s. In that lap
    // only Walk's step is heard; Run's "step 2" stays silent.
    animator->SetFloat("x", 0.4f);
    animator->Play("Line");
    RunFor(0.875f);
    EXPECT_FLOAT_EQ(animator->CurrentState().length, 0.875f);
    EXPECT_THAT(TakeNotes(), ElementsAre("step 0.5"));

    // A parameter that changes under a playing blend changes its mix and length.
    animator->SetFloat("x", 1);
    RunFrames();
    EXPECT_FLOAT_EQ(animator->CurrentState().length, 0.5f);
    EXPECT_NEAR(At(animator, "Leg").z, 3, 0.001f);
}

TEST_F(AnimatorTest, AMaskedLayerFadesOverTheOneBelowAndItsEmptyStateShowsThrough) {
    const auto animator = Make(R"(
states: {Walk: Walk}
layers:
  - {mask: [Spine], states: {Empty: ~, Attack: Attack}}
)");
    EXPECT_THAT(At(animator, "Head"), IsNear(Vec3(0, 2, 0)));
    // A quarter of the fade brings the head to a quarter of Attack's z of 2, which is 0.5. The leg
    // is outside the mask and keeps Walk's 1 instead of moving towards Attack's 9.
    animator->CrossFadeInFixedTime("Attack", 0.4f);
    RunFrames(1, 0.1f);
    EXPECT_THAT(At(animator, "Head"), IsNear(Vec3(0, 2, 0.5f)));
    EXPECT_THAT(At(animator, "Leg"), IsNear(Vec3(0, 0, 1)));

    // Cutting into a cross-fade starts from the pose that it had reached.
    animator->CrossFadeInFixedTime("Empty", 0.1f, 1);
    EXPECT_THAT(At(animator, "Head"), IsNear(Vec3(0, 2, 0.5f)));
    // The new fade takes 0.1 s, so this one frame completes it and the layer below shows alone
    // again.
    RunFrames(1, 0.1f);
    EXPECT_THAT(At(animator, "Head"), IsNear(Vec3(0, 2, 0)));
}

TEST_F(AnimatorTest, SkinAndAttachmentsFollowTheBonesInMirroredAxes) {
    const auto animator = Make("states: {Lean: Lean}", std::string("position: [10, 0, 0]\n") + hat);
    // Longer than the clip of one second, so the last pose has to hold: the spine, at height 1,
    // has turned a quarter to the right.
    RunFor(1.5f);
    const int head = animator->Bones().Find("Head");
    // A point at height 3 lies 2 above the spine and lands at x = 2, y = 1. The object's own x of
    // 10 is not part of skin matrices, but it is in the hat's position: 10 + 1 + 0.5.
    EXPECT_THAT(Vec3(animator->SkinMatrices(animator->Bones())[head] * Vec4(0, 3, 0, 1)), IsNear(Vec3(2, 1, 0)));
    const auto worn = animator->GetObject().Find("Hat");
    EXPECT_THAT(worn->Position(), IsNear(Vec3(11.5f, 1, 0)));
    EXPECT_THAT(worn->Up(), IsNear(Axis::Right));
}

// The pieces of an outfit come with copies of one skeleton: they share the matrices of the first, which are
// exactly the full products, and a skeleton that differs in a single bind gets its own.
TEST_F(AnimatorTest, CopiesOfASkeletonShareExactSkinMatrices) {
    const auto animator = Make("states: {Lean: Lean}", "rotation: [0, 30, 0]");
    RunFor(0.3f);
    const Skeleton& own = animator->Bones();
    const Skeleton copy = own;
    Skeleton moved = own;
    // Only the last bone differs, so comparing just the first bones or the number of bones would
    // wrongly take the two for equal.
    moved.bones.back().inverseBind[3] += Vec4(0, 0.25f, 0, 0);

    const std::span<const Mat4> first = animator->SkinMatrices(copy);
    const std::span<const Mat4> second = animator->SkinMatrices(own);
    const std::span<const Mat4> third = animator->SkinMatrices(moved);
    // Compared by address, to show sharing and not merely equal values. All three spans are read
    // after the last call, so a later request must not overwrite what an earlier one returned.
    EXPECT_EQ(first.data(), second.data());
    EXPECT_NE(third.data(), first.data());
    for (int bone = 0; bone < int(own.bones.size()); ++bone) {
        EXPECT_EQ(first[bone], animator->BoneMatrix(bone) * own.bones[bone].inverseBind) << own.bones[bone].name;
        EXPECT_EQ(third[bone], animator->BoneMatrix(bone) * moved.bones[bone].inverseBind) << own.bones[bone].name;
    }
}

TEST_F(AnimatorTest, TheHeadTurnsTowardsAPointByItsWeight) {
    const auto animator = Make("states: {Idle: Idle}", "rotation: [0, 90, 0]");
    // The point is level with the head, at height 2, so only yaw is needed. It lies at 135°, and
    // the object faces 90°, which leaves 45° in the object's own space at full weight.
    animator->SetLookAtPosition({5, 2, -5});
    for (const float weight : {0.0f, 0.5f, 1.0f}) {
        animator->SetLookAtWeight(weight);
        EXPECT_NEAR(Yaw(animator->BoneMatrix(animator->Bones().Find("Head"))[2]), 45 * weight, 0.01f);
    }
}

TEST_F(AnimatorTest, RootMotionAddsUpOverLapsAndGoesThroughAnEnabledMover) {
    const auto animator = Make("states: {Climb: Climb}", "rotation: [0, 90, 0]");
    // One and a half laps of (0, 2, 1) give 3 up and 1.5 forward, which the object's turn of 90°
    // makes x. The root bone stays at zero, since its motion goes to the object and must not count
    // twice.
    RunFrames(10, 0.15f);
    EXPECT_THAT(animator->Position(), IsNear(Vec3(1.5f, 3, 0)));
    EXPECT_THAT(At(animator, "Root"), IsNear(Vec3(0)));

    // Each block is one lap, worth 2 in height: the enabled brake lets 1 through (3 to 4), the
    // disabled one lets all through (4 to 6), and without root motion nothing is added.
    const auto brake = animator->AddComponent<Brake>();
    RunFrames(10, 0.1f);
    EXPECT_NEAR(animator->Position().y, 4, 0.002f);
    brake->SetEnabled(false);
    RunFrames(10, 0.1f);
    animator->applyRootMotion = false;
    RunFrames(10, 0.1f);
    EXPECT_NEAR(animator->Position().y, 6, 0.002f);
}

TEST_F(AnimatorTest, TracksMoveObjectsThatHaveNoSkeleton) {
    const auto animator = Make(R"(
states:
  On: {length: 0.2, tracks: {Knob: {position: {0: [0, 0, 0], 1: [8, 0, 0]}}, Light: {active: {0: false, 1: true}}}}
)",
                               "children: {Knob: {}, Light: {}}");
    // Keys are placed in fractions of the length: 0.05 of 0.2 s is a quarter of the way, so the
    // knob is at 2 of 8. `active` does not blend and stays false until its next key.
    RunFrames(1, 0.05f);
    EXPECT_THAT(animator->GetObject().Find("Knob")->LocalPosition(), IsNear(Vec3(2, 0, 0)));
    EXPECT_FALSE(animator->GetObject().Find("Light")->IsActive());
    RunFor(1);
    EXPECT_TRUE(animator->GetObject().Find("Light")->IsActive());
}

TEST_F(AnimatorTest, TheCheckerFindsWhatCannotPlay) {
    // Leaving at 0.6 of 0.7 s and fading for 0.1 s ends at 0.52 s, before End at 0.7 but after Hit
    // at 0.33. So only End may be reported.
    WriteFigure(R"(
states:
  Idle: Idel
  Attack: {clip: Attack, events: [{at: 0.1, call: Shout}], tracks: {Lid: {scale: 2}}}
transitions: [Attack -> Idle at 0.6 over 0.1]
layers: [{mask: [Tail], states: {Empty: ~}}]
)",
                "children: {Hat: {BoneAttachment: {bone: Horn}}}");
    WriteContent("Cases/Typo.yaml", "type: AnimatorGraph\nstates: {A: ~}\ntransitions:\n  - A -> A if Gone");
    WriteContent("Cases/Stray.yaml", "type: AnimatorGraph\nstates: {A: {behaviours: [Witness: {nmae: A}]}}");
    CheckContent("Cases");

    // Each fault must be reported exactly once. The unknown parameter `Gone` is recognised by its
    // place, the fourth line of its file.
    for (const char* fault : {"no clip \"Idel\"", "answers the clip event \"Shout\"", "left before its event \"End\"",
                              "no bone \"Tail\"", "no object \"Lid\"", "a bone \"Horn\"", "Typo.yaml:4", "nmae"})
        EXPECT_EQ(log.Count(fault), 1) << fault;
    EXPECT_EQ(log.Count("event \"Hit\""), 0);
}

// Rules write their parameters in every frame, mostly with the values they had; what a rule hangs on must still come
// at the frame it always came at: a swing's hit window, a skill's release, and an attack that a trigger starts.
TEST_F(ServerAnimatorTest, WhatRulesHangOnComesAtTheSameFrameWhileParametersAreRewrittenUnchanged) {
    const auto animator = Make(R"(
states:
  Idle: Idle
  Walk: Walk
  Run: Run
  Attack: {clip: Attack, behaviours: [Witness: {name: attack}]}
  Dead: {clip: Idle, behaviours: [Witness: {name: dead}]}
transitions:
  - any but Dead -> Dead if Die over 0.1
  - any but Dead -> Attack if Go over 0.1
  - Idle, Run -> Walk if Busy and x < 0.5
  - Idle, Walk -> Run if Busy and x >= 0.5
  - Walk, Run -> Idle if not Busy
  - Attack -> Idle at 0.9 over 0.05
  - Dead -> Idle if Skill == 9
layers:
  - states:
      NoSkill: ~
      Cast: {clip: Attack, behaviours: [Witness: {name: skill}], events: [{at: 0.6, call: End, argument: 5}]}
    transitions: [NoSkill -> Cast if Skill == 1 over 0.05, Cast -> NoSkill if Skill == 0, Cast -> NoSkill at 1]
)");
    std::vector<std::string> seen;
    for (int frame = 0; frame < 260; ++frame) {
        // Busy changes every 40 frames and x at frame 120, so Idle, Walk and Run take turns
        // underneath while the attacks and skills keep their frames.
        animator->SetBool("Busy", frame / 40 % 2 == 1);
        animator->SetFloat("x", frame < 120 ? 0.2f : 0.8f);
        animator->SetInteger("Skill", (frame >= 70 && frame < 100) || (frame >= 180 && frame < 215) ? 1
                                      : frame >= 240                                                ? 9
                                                                                                    : 0);
        // The trigger at 57 comes two frames into the attack begun at 55. "any but Dead" includes
        // Attack itself, so the attack restarts.
        if (frame == 10 || frame == 55 || frame == 57 || frame == 140)
            animator->SetTrigger("Go");
        if (frame == 200)
            animator->SetTrigger("Die");
        RunFrames(1);
        // Drops the "step" notes of Walk and Run, which depend on the gait and not on the rules
        // under test.
        for (const std::string& note : TakeNotes())
            if (note.starts_with("enter") || note.starts_with("exit") || note == "begin" || note.starts_with("hit") ||
                note.starts_with("end"))
                seen.push_back(fmt::format("{} {}", frame, note));
    }
    // The frames fit steps of 0.02 s: an attack begun at 10 hits at 26, as 17 steps pass 0.33 s.
    // It exits at 43, one frame before its End would come, so each "end 3" is from the skill. The
    // one at 104 shows that a state fading out still raises its events.
    EXPECT_THAT(seen, ElementsAre("10 enter attack 1", "10 begin", "26 hit left", "43 exit attack", "55 enter attack 2",
                                  "55 begin", "57 exit attack", "57 enter attack 3", "57 begin", "70 enter skill 1",
                                  "70 begin", "73 hit left", "86 hit left", "90 exit attack", "90 end 5", "104 end 3",
                                  "107 exit skill", "140 enter attack 4", "140 begin", "156 hit left",
                                  "173 exit attack", "180 enter skill 2", "180 begin", "196 hit left",
                                  "200 enter dead 1", "200 end 5", "214 end 3", "222 exit skill", "247 exit dead"));
}

// On the server an animator that can tell nothing until it is written to is not run in each frame; whenever it is read
// or written it must stand where one run in each frame stands, to the bit, over frames of many lengths and changes of
// speed, and raise what comes after a write at the same frame. The one watched is kept running by a travelling clip on
// a layer of its own, whose events read the one left alone in the round of animators before its turn.
TEST_F(ServerAnimatorTest, OneLeftAloneStandsWhereOneRunInEveryFrameStands) {
    // Both actors share the graph, but only `watched` is put into Climbing, so the Peek events
    // come from it alone.
    const auto watched = Make(R"(
states: {Idle: Idle, Lean: Lean, Attack: Attack}
transitions: [Idle -> Attack if Go over 0.1, Attack -> Lean at 1 over 0.2, Lean -> Idle if Busy]
layers: [{states: {Still: ~, Climbing: {clip: Climb, events: [{at: 0.3, call: Peek}, {at: 0.8, call: Peek}]}}}]
)");
    const auto alone = Another();
    watched->Play("Climbing", 1);
    const auto same = [&] {
        const StateInfo left = alone->CurrentState(), run = watched->CurrentState();
        return left.hash == run.hash && left.normalizedTime == run.normalizedTime && left.length == run.length;
    };
    for (int frame = 0; frame < 400; ++frame) {
        SCOPED_TRACE(frame);
        // For a while nothing reads it, for longer than the lengths of the frames are kept.
        Service<Journal>().peeked = frame >= 40 && frame < 130 ? Ref<Animator>() : alone;
        // Writes the value that is already there, which must not disturb the comparison.
        alone->SetFloat("x", 0);
        if (frame == 30 || frame == 250)
            alone->speed = watched->speed = frame == 30 ? 0.7f : 1.3f;
        if (frame == 150)
            for (const auto& animator : {watched, alone})
                animator->SetTrigger("Go");
        if (frame == 320)
            for (const auto& animator : {watched, alone})
                animator->SetBool("Busy", true);
        // The lengths run from 0.01 to 0.028 s in a cycle of seven, so catching up with one
        // average length would not give equal times.
        RunFrames(1, 0.01f + 0.003f * float(frame % 7));
        // The same notes come from each in turn.
        const std::vector<std::string> notes = TakeNotes();
        ASSERT_EQ(notes.size() % 2, 0u);
        for (std::size_t i = 0; i < notes.size(); i += 2)
            EXPECT_EQ(notes[i], notes[i + 1]);
        // Compared at only a few frames, because the comparison itself reads `alone`. Frame 120
        // lies 80 frames into the stretch in which Peek does not read it.
        if (frame == 120 || frame == 240 || frame == 310 || frame == 399)
            EXPECT_TRUE(same());
    }
    // Shows that the whole way through Attack and Lean back to Idle was taken, so the two did not
    // agree merely by standing still.
    EXPECT_EQ(alone->TargetState().hash, AnimatorName("Idle").hash);
}
