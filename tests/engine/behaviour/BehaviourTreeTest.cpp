/*
 * Builds behaviour trees from YAML and follows them by the notes that their tasks leave. Make
 * writes a tree and an actor that uses it, and Run sets the flags, lets frames pass and returns
 * the notes of just those frames. The two task types talk to the tests through a shared Stage:
 * conditions read its flags and actions add their names. Expected texts therefore show both what
 * started and in which frames.
 */
#include "engine/base/Strings.h"
#include "engine/behaviour/BehaviourTask.h"
#include "engine/behaviour/BehaviourTree.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/Registry.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Fetched as a service, so it belongs to the current application and does not carry over to
// another.
struct Stage {
    std::set<std::string> flags;
    std::vector<std::string> notes;
};

/// Notes its start, runs for some ticks and ends with its result.
struct Act : ActionTask {
    void OnAwake() override { tree = GetComponent<BehaviourTree>(); }
    void OnStart() override {
        // The count is set anew at each start, as a repeater starts the same task again.
        left = ticks;
        // The note comes before the throw, so a task that fails while starting still shows up in
        // the results.
        Service<Stage>().notes.push_back(name);
        if (name == "throw")
            throw std::runtime_error("a faulty task");
        if (name == "off")
            tree->SetEnabled(false);
    }
    // With ticks 1 the first update gives Running and the second the result; with 0 the task ends
    // at its first update.
    TaskStatus OnUpdate() override { return left-- > 0 ? TaskStatus::Running : result; }
    void OnPause(bool paused) override { Service<Stage>().notes.push_back(name + (paused ? "-paused" : "-resumed")); }

    std::string name;
    int ticks = 0;
    TaskStatus result = TaskStatus::Success;
    int left = 0;
    Ref<BehaviourTree> tree;

    FIELDS(name, ticks, result)
};
REGISTER_BEHAVIOUR_TASK(Act);

struct Flag : ConditionalTask {
    TaskStatus OnUpdate() override { return SucceedIf(Service<Stage>().flags.contains(name)); }

    std::string name;

    FIELDS(name)
};
REGISTER_BEHAVIOUR_TASK(Flag);

class BehaviourTreeTest : public EngineTest {
protected:
    Ref<BehaviourTree> Make(const std::string& root) {
        WriteContent("Tree.yaml", "type: BehaviourTreeAsset\nroot: " + root);
        WriteContent("Actor.yaml", "BehaviourTree: {asset: Tree}");
        return Instantiate<BehaviourTree>(std::string("Actor"));
    }

    /// What happens in some frames during which exactly these flags are set.
    std::string Run(int frames, std::set<std::string> flags = {}) {
        // The flags replace the earlier ones, so leaving them out clears them all.
        Service<Stage>().flags = std::move(flags);
        RunFrames(frames);
        // Taking the notes out leaves none behind for the next call.
        return Join(std::exchange(Service<Stage>().notes, {}), " ");
    }
};

}  // namespace

TEST_F(BehaviourTreeTest, SequencesStopAtAFailureAndSelectorsAtASuccess) {
    // A list is a sequence. In the first frame the throw fails the first one, b fails, and c
    // begins; after c the wait runs until the seventh frame, where d starts. The selector has then
    // succeeded, so its last branch is never tried.
    Make(R"(
  Selector:
    - [Act: {name: a}, Act: {name: throw}, Act: {name: skipped}]
    - Act: {name: b, result: Failure}
    - [Act: {name: c, ticks: 1}, Wait: 0.09, Act: {name: d}]
    - Act: {name: skipped}
)");
    EXPECT_EQ(Run(6), "a throw b c");
    EXPECT_EQ(Run(1), "d");
    EXPECT_EQ(Run(10), "");
    EXPECT_EQ(log.Count("a faulty task"), 1);
}

TEST_F(BehaviourTreeTest, ARepeaterStartsOnceATickAndEachObjectHasItsOwnTasks) {
    Make("{Repeater: [Act: {name: a, ticks: 1}, Act: {name: b, result: Failure}]}");
    // The round ends in the second frame when b fails, and the repeater begins the next one only
    // in the third.
    EXPECT_EQ(Run(3), "a b a");
    Instantiate("Actor");
    // The first actor has reached b while the new one starts at a; shared tasks would mix up their
    // counts.
    EXPECT_EQ(Run(1), "b a");
    EXPECT_EQ(Run(1), "a b");
}

TEST_F(BehaviourTreeTest, AnEarlierBranchTakesOverWhenItsConditionComesTrue) {
    Make(R"(
  Repeater:
    Selector:
      - {while: {Flag: {name: stunned}}, do: {Act: {name: reel, ticks: 99}}}
      - {when: {Flag: {name: angry}}, do: {Act: {name: fight, ticks: 4, result: Failure}}}
      - [Act: {name: roam, ticks: 99}, Act: {name: rest}]
)");
    EXPECT_EQ(Run(3), "roam");
    EXPECT_EQ(Run(1, {"angry"}), "fight");
    EXPECT_EQ(Run(1), "") << "`when` lets its branch finish";
    EXPECT_EQ(Run(2, {"stunned", "angry"}), "reel");
    EXPECT_EQ(Run(1, {"angry"}), "fight") << "`while` does not";
    // Fight fails after its four ticks and roam takes over. The flag stays set for the rest of the
    // 20 frames without starting fight again; it must be cleared and set once more.
    EXPECT_EQ(Run(20, {"angry"}), "roam") << "a branch that failed waits for its condition to come true anew";
    EXPECT_EQ(Run(1), "");
    EXPECT_EQ(Run(1, {"angry"}), "fight");
}

TEST_F(BehaviourTreeTest, DisablingPausesTheRunningTaskAlsoFromWithin) {
    const auto tree = Make("[Act: {name: a, ticks: 2}, Act: {name: off}, Act: {name: b}]");
    EXPECT_EQ(Run(1), "a");
    tree->SetActive(false);
    // Nine frames would be ample for a's two ticks, so the lack of further notes shows that the
    // tree stands still.
    EXPECT_EQ(Run(9), "a-paused");
    tree->SetActive(true);
    // The task named off disables the tree from its own start. It notes no pause, and b begins
    // only once the tree is enabled again.
    EXPECT_EQ(Run(9), "a-resumed off");
    tree->SetEnabled(true);
    EXPECT_EQ(Run(9), "b");
}

TEST_F(BehaviourTreeTest, FaultyTreesAreReported) {
    // A names a class that does not exist, B misspells a field, and C puts an action where a
    // condition belongs. Each is found by the check alone, with no tree being run.
    WriteContent("Cases.yaml", R"(
defaults: {type: BehaviourTreeAsset}
bundle:
  A: {root: Dance}
  B: {root: {Act: {tikcs: 1}}}
  C: {root: {when: Act, do: Act}}
)");
    CheckContent("Cases");
    for (const char* fault : {"no class \"Dance\"", "tikcs", "an action cannot be a condition"})
        EXPECT_EQ(log.Count(fault), 1) << fault;
}
