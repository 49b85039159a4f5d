/*
 * Runs coroutines, events and whole applications frame by frame and checks when work resumes and
 * where failures go. Tasks start running when called and wait on game time, so a test starts them,
 * advances frames and then reads the results. The event and application tests cover changes made
 * in the midst of a dispatch, separation between applications, and quitting.
 */
#include <thread>

#include "engine/base/Event.h"
#include "engine/base/Random.h"
#include "engine/base/Task.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing::ElementsAre;

namespace {

using Tasks = EngineTest;

// A negative value fails only after the delay, so the failure reaches whoever awaits the task and
// not the caller that starts it.
Task<int> ValueAfter(float seconds, int value) {
    co_await Delay(seconds);
    if (value < 0)
        throw std::runtime_error("negative");
    co_return value;
}

// Finishes without waiting, so awaiting it needs no frame to pass.
Task<int> Ready(int value) {
    co_return value;
}

Task<int> PlusOne(Task<int> inner) {
    co_return co_await inner + 1;
}

TEST_F(Tasks, WaitForGameTimeAndNeverResumeInTheFrameThatTheyBeganIn) {
    std::optional<Task<int>> immediate;
    // The task begins inside the first frame, and even a delay of zero must hold it until a later
    // one. The other began before that frame, and its 0.1 s are over in the fifth.
    app.Post([&] { immediate = ValueAfter(0, 1); });
    const Task<int> later = ValueAfter(0.1f, 2);
    RunFrames(1);
    ASSERT_TRUE(immediate);
    EXPECT_FALSE(immediate->IsFinished());
    RunFrames(3);
    EXPECT_EQ(immediate->Result(), 1);
    EXPECT_FALSE(later.IsFinished());
    RunFrames(1);
    EXPECT_EQ(later.Result(), 2);
}

TEST_F(Tasks, WhenAllWaitsForEveryTaskBeforeItFails) {
    // The second task ends first, yet the results keep the order in which the tasks were given.
    const auto good = WhenAll(std::vector{ValueAfter(0.2f, 1), ValueAfter(0.1f, 2)});
    // The first task fails at 0.1 s, but the whole stays unfinished until the other ends at 0.3 s.
    const auto bad = WhenAll(std::vector{ValueAfter(0.1f, -1), ValueAfter(0.3f, 2)});
    RunFor(0.2f);
    EXPECT_THAT(good.Result(), ElementsAre(1, 2));
    EXPECT_FALSE(bad.IsFinished());
    RunFor(0.1f);
    EXPECT_THROW(bad.Result(), std::runtime_error);
}

TEST_F(Tasks, AFailureThatNobodySeesIsLoggedOnce) {
    // The failure passes through two tasks, but is logged only where the outermost one was let go.
    PlusOne(ValueAfter(0, -1)).Forget();
    RunFrames(2);
    EXPECT_EQ(log.Count("negative"), 1);
}

TEST_F(Tasks, LongChainsDoNotGrowTheStack) {
    constexpr int Length = 100'000;
    // Each await finds a finished task, so the loop must go on without nesting a call for every
    // round.
    const Task<int> loop = []() -> Task<int> {
        int sum = 0;
        for (int i = 0; i < Length; ++i)
            sum += co_await Ready(1);
        co_return sum;
    }();
    EXPECT_EQ(loop.Result(), Length);

    const CompletionSource<int> source;
    Task<int> chain = source.GetTask();
    // Each task waits on the one before, so completing the source releases all 100,000 in turn.
    // The second completion has no effect: the result is 0 plus one for each link.
    for (int i = 0; i < Length; ++i)
        chain = PlusOne(chain);
    source.Complete(0);
    source.Complete(5);
    EXPECT_EQ(chain.Result(), Length);
}

TEST_F(Tasks, WorkPostedFromAnotherThreadRunsInTheNextFrame) {
    std::thread::id ranOn;
    // The poster is fetched on this thread and handed over. Joining first makes sure that the work
    // is queued before the frame that runs it.
    std::thread([post = app.GetPoster(), &ranOn] { post([&] { ranOn = std::this_thread::get_id(); }); }).join();
    RunFrames();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

using Events = EngineTest;

TEST_F(Events, SurviveWhatHandlersDoDuringDispatch) {
    Event<int> event;
    std::string calls;
    auto owner = std::make_unique<Referent>();
    HandlerId removed{};
    event.Add([&](int) {
        calls += 'a';
        event.Remove(removed);
        owner.reset();
        event.Add([&](int) { calls += 'n'; });
    });
    removed = event.Add([&](int) { calls += 'r'; });
    event.Add(owner.get(), [&](int) { calls += 'o'; });
    event.Add([](int) { throw std::runtime_error("broken handler"); });
    event.Add([&](int) {
        calls += 'z';
        event.Clear();
    });
    event.Add([&](int) { calls += 'c'; });

    // The first handler removes 'r', destroys the owner of 'o' and adds 'n', which is not called
    // in the dispatch under way. The failing handler is logged and passed over; 'z' then clears
    // the rest, 'c' included. The second raise finds no handlers, so "az" is all that is noted.
    event.Raise(1);
    event.Raise(2);
    EXPECT_EQ(calls, "az");
    EXPECT_EQ(log.Count("broken handler"), 1);
}

using Applications = EngineTest;

TEST_F(Applications, ShareNothing) {
    struct Counter {
        int value = 0;
    };
    Application other(TestOptions(folder, log));
    Service<Counter>().value = 7;
    const auto roll = Random().Next();
    const Task<int> mine = ValueAfter(0.1f, 1);
    // A whole second passes in the other application, yet neither this one's clock nor its waiting
    // task moves.
    other.RunFrame(1);
    EXPECT_FALSE(mine.IsFinished());
    EXPECT_EQ(Time().now, 0);

    const Application::Scope inOther(other);
    EXPECT_EQ(Service<Counter>().value, 0);
    // Both applications draw the same first number, so a draw in one does not advance the other.
    EXPECT_EQ(Random().Next(), roll);
}

// A benchmark's probe is told of every system as it ends, a failing one too, by the name that it was added with.
TEST_F(Applications, AProbeIsToldOfEachSystemAsItEnds) {
    app.AddSystem(Phase::Update, [] { throw std::runtime_error("broken system"); }, "breaks");
    app.AddSystem(Phase::Send, [] {}, "sends");
    app.AddSystem(Phase::Send, [] {});
    std::vector<std::string> told;
    app.systemProbe = [&](const char* name) { told.emplace_back(name ? name : "unnamed"); };
    app.RunFrame(0.1f);
    // A name that was not told gives the length of the list, so the assertion below must hold
    // before the entry after "sends" is read.
    const auto at = [&](std::string_view name) { return std::ranges::find(told, name) - told.begin(); };
    ASSERT_LT(at("sends") + 1, std::ssize(told));
    EXPECT_LT(at("breaks"), at("routines"));
    EXPECT_LT(at("routines"), at("sends"));
    EXPECT_EQ(told[static_cast<size_t>(at("sends") + 1)], "unnamed");
    EXPECT_EQ(log.Count("broken system"), 1);
}

TEST_F(Applications, QuitWaitsForWhatHoldsIt) {
    std::shared_ptr<void> hold;
    // Quitting is put off for as long as the handler's shared pointer lives; letting go of it is
    // enough to allow it.
    app.QuitRequested.Add([&] { hold = app.HoldQuit(); });
    app.RequestQuit();
    EXPECT_FALSE(app.ShouldQuit());
    hold.reset();
    EXPECT_TRUE(app.ShouldQuit());
}

}  // namespace
