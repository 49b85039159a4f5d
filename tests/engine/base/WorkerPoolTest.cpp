/*
 * Runs numbered chunks on pools of different sizes and checks that the outcome does not depend on
 * the number of threads. Run returns once all chunks have ended and passes on a failure;
 * RunOrLeave also lets a chunk give up and be run again by the caller. While chunks run, no
 * application is current, and the caller's is back afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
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
            // Each chunk writes an element of its own, so plain ints need no lock. The pool is
            // used 200 times over, as leftovers of one run could disturb the next.
            pool.Run(runs.size(), [&](std::size_t i) { ++runs[i]; });
            ASSERT_EQ(runs, std::vector<int>(37, 1)) << "loop " << loop;
        }

        std::atomic<int> ran = 0;
        try {
            // Chunk 7 may fail before chunk 3 does, but the lowest number decides which failure
            // comes back. A failure does not stop the others, so all nine are counted.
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
        // The -1 tells a chunk that never ran from one that found no application. Ints are used
        // because neighbouring elements of a vector of bools may share a byte, which threads must
        // not write at once.
        std::vector<int> found(8, -1);
        pool.Run(found.size(), [&](std::size_t i) { found[i] = Application::Current() != nullptr; });
        EXPECT_EQ(found, std::vector<int>(8, 0));
        EXPECT_EQ(Application::Current(), &app);
    }
}

// A chunk that meets what only the caller may do gives it up beside other threads, and is run again on the caller
// once every chunk has ended, in the chunks' order; with one thread each chunk runs once, as on the caller.
TEST(WorkerPool, AChunkGivenUpBesideOthersRunsAgainOnTheCallerInOrderOnceAllHaveEnded) {
    Application app;
    const Application::Scope scope(app);
    for (const int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        WorkerPool pool(threads);
        std::mutex mutex;
        std::vector<std::pair<std::size_t, bool>> calls;
        std::vector<std::size_t> againOnCaller;
        std::atomic<int> besideOthers = 0;
        bool appFound = false;
        const std::thread::id caller = std::this_thread::get_id();
        pool.RunOrLeave(8, [&](std::size_t i, bool alone) {
            // The chunks share these records, so each holds the lock for its whole call.
            const std::scoped_lock lock(mutex);
            calls.emplace_back(i, alone);
            appFound |= Application::Current() != nullptr;
            // The flag is true in the pass beside other threads, where returning false gives the
            // chunk up. Chunks 2 and 5 do so; in the caller's pass it is false and they finish.
            if (alone) {
                ++besideOthers;
                return i != 2 && i != 5;
            }
            if (threads > 1) {
                EXPECT_EQ(besideOthers, 8) << "chunk " << i << " ran again before all had ended";
                EXPECT_EQ(std::this_thread::get_id(), caller);
                againOnCaller.push_back(i);
            }
            return true;
        });
        EXPECT_FALSE(appFound);
        EXPECT_EQ(Application::Current(), &app);
        if (threads == 1) {
            // A single thread has nothing beside it, so the flag is false from the start and no
            // chunk is given up.
            EXPECT_EQ(calls.size(), 8u);
            EXPECT_TRUE(std::ranges::none_of(calls, [](const auto& call) { return call.second; }));
        } else {
            // Eight calls in the first pass and two repeats make ten.
            EXPECT_EQ(calls.size(), 10u);
            EXPECT_EQ(againOnCaller, (std::vector<std::size_t>{2, 5}));
        }
    }
}
