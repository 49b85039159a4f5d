#pragma once

#include "engine/base/Settings.h"
#include "engine/scene/Object.h"
#include "game/backend/APIController.h"
#include "tests/support/RealNetwork.h"

/// Lets a test take the operations one at a time, whatever their style.
class APIControllerTest : public EngineTest {
protected:
    struct Runner : Component {};

    /// A game server's unless told otherwise, since most operations are only a game server's.
    explicit APIControllerTest(const Settings::Backend& backend, Side side = Side::Server)
        : EngineTest([&](ApplicationOptions& options) {
              options.settings = std::make_shared<Settings>(Settings{.backend = backend});
              options.side = side;
          }) {
        APIController::ChooseBaseUrls(0);
    }

    template <class T>
    T Await(const Task<T>& task) {
        RunUntil([&] { return task.IsFinished(); });
        return task.Result();
    }

    /// Runs an operation that calls back, and returns the callback's first argument.
    template <class Result, class Operation, class... Arguments>
    Result Call(Operation operation, const Arguments&... arguments) {
        std::vector<Result> results;
        const auto callback = [&](Result result, auto&&...) { results.push_back(result); };
        if constexpr (std::is_invocable_v<Operation, const Component&, Arguments..., decltype(callback)>) {
            const Routine routine = operation(*runner, arguments..., callback);
            RunUntil([&] { return !routine.IsRunning(); });
        } else {
            Await(operation(arguments..., callback));
        }
        EXPECT_EQ(results.size(), 1u);
        return results.at(0);
    }

    /// The same, for a record that must be there.
    template <class Reply>
    Reply Get(auto operation, const auto&... arguments) {
        return Call<std::optional<Reply>>(operation, arguments...).value();
    }

    Ref<Runner> runner = Object::Create("Runner")->AddComponent<Runner>();

private:
    void RunUntil(const std::function<bool()>& condition) {
        ASSERT_TRUE(PollUntil([&] { return RunFrames(), condition(); }));
    }
};
