#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "engine/base/Application.h"
#include "engine/base/WorkerPool.h"

using namespace engine;

TEST(WorkerPool, EveryChunkRunsOnceAndFailuresComeBackInChunkOrder) {
    for (const int threads : {1, 2, 5}) {
        SCOPED_TRACE(threads);
        WorkerPool pool(threads);
        EXPECT_EQ(pool.Threads(), threads);
        for (int loop = 0; loop < 200; ++loop) {
            std::vector<int> runs(37);
            pool.Run(runs.size(), [&](std::size_t i) { ++runs[i]; });
            ASSERT_EQ(runs, std::vector<int>(37, 1)) << "loop " << loop;
        }

        std::atomic<int> ran = 0;
        try {
            pool.Run(9, [&](std::size_t i) {
                ++ran;
                if (i == 3 || i == 7)
                    throw std::runtime_error("chunk " + std::to_string(i));
            });
            ADD_FAILURE() << "no failure came back";
        } catch (const std::runtime_error& failure) {
            EXPECT_STREQ(failure.what(), "chunk 3");
        }
        EXPECT_EQ(ran, 9);
    }
}

TEST(WorkerPool, AChunkFindsNoApplicationOnAnyThread) {
    Application app;
    const Application::Scope scope(app);
    for (const int threads : {1, 3}) {
        WorkerPool pool(threads);
        std::vector<int> found(8, -1);
        pool.Run(found.size(), [&](std::size_t i) { found[i] = Application::Current() != nullptr; });
        EXPECT_EQ(found, std::vector<int>(8, 0));
        EXPECT_EQ(Application::Current(), &app);
    }
}
