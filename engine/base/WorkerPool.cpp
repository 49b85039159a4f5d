/*
 * Spreads the chunks of a loop over the worker threads and the caller. Run publishes the loop
 * under the mutex, wakes the workers, takes chunks itself through the same TakeChunks, and waits
 * until none is unfinished. The members describe a single loop, so one Run must end before another
 * begins.
 */
#include "engine/base/WorkerPool.h"

#include <algorithm>
#include <cstdint>

#include "engine/base/Application.h"

namespace engine {

WorkerPool::WorkerPool(int threads) {
    // The caller is one of the threads: 4 makes three workers, 1 or less makes none, and 100 makes
    // 63.
    const int extra = std::clamp(threads, 1, 64) - 1;
    workers.reserve(static_cast<std::size_t>(extra));
    for (int i = 0; i < extra; ++i)
        workers.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
    {
        // Without the lock, a worker that had just tested the condition but was not yet asleep
        // could miss the notification, and join would wait for ever.
        const std::scoped_lock lock(mutex);
        stopping = true;
    }
    started.notify_all();
    for (std::thread& worker : workers)
        worker.join();
}

void WorkerPool::RunOrLeave(std::size_t chunks, const std::function<bool(std::size_t, bool)>& chunk) {
    // What is run again on the caller finds no application either.
    const Application::Scope none(nullptr);
    if (workers.empty() || chunks <= 1) {
        for (std::size_t i = 0; i < chunks; ++i)
            chunk(i, false);
        return;
    }
    // Bytes and not bool, since std::vector<bool> packs its elements and neighbouring chunks would
    // then write to the same memory from different threads.
    std::vector<std::uint8_t> left(chunks, 0);
    // If a chunk throws, Run throws here and the second pass does not take place.
    Run(chunks, [&](std::size_t i) { left[i] = !chunk(i, true); });
    for (std::size_t i = 0; i < chunks; ++i)
        if (left[i])
            chunk(i, false);
}

void WorkerPool::Run(std::size_t chunks, const std::function<void(std::size_t)>& chunk) {
    if (chunks == 0)
        return;
    // The caller's chunks find no application either, so that one reaching for the game fails with one thread
    // as with many.
    const Application::Scope none(nullptr);
    if (workers.empty() || chunks == 1) {
        // As with threads: every chunk runs, and the first one's failure is thrown.
        std::exception_ptr first;
        for (std::size_t i = 0; i < chunks; ++i) {
            try {
                chunk(i);
            } catch (...) {
                if (!first)
                    first = std::current_exception();
            }
        }
        if (first)
            std::rethrow_exception(first);
        return;
    }

    {
        const std::scoped_lock lock(mutex);
        body = &chunk;
        count = chunks;
        next = 0;
        unfinished = chunks;
        failures.assign(chunks, nullptr);
        ++loop;
    }
    started.notify_all();
    TakeChunks();

    std::unique_lock lock(mutex);
    // The workers call `chunk` through a pointer, so it must stay alive until the last call has
    // ended. Clearing `body` then leaves nothing to do for a worker that wakes late.
    finished.wait(lock, [this] { return unfinished == 0; });
    body = nullptr;
    // Each chunk has its own slot, so the lowest index decides which failure is thrown, not which
    // came first in time.
    const auto failed = std::ranges::find_if(failures, [](const std::exception_ptr& e) { return e != nullptr; });
    if (failed != failures.end())
        std::rethrow_exception(*failed);
}

void WorkerPool::Work() {
    std::size_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex);
            // Comparing loop numbers means a notification sent while the worker was busy is not
            // lost.
            started.wait(lock, [&] { return stopping || loop != seen; });
            if (stopping)
                return;
            seen = loop;
        }
        TakeChunks();
    }
}

void WorkerPool::TakeChunks() {
    std::unique_lock lock(mutex);
    while (body && next < count) {
        const std::size_t i = next++;
        // Copied under the lock, because the chunk itself runs without it so that others can take
        // theirs.
        const auto* const run = body;
        lock.unlock();
        std::exception_ptr failure;
        try {
            (*run)(i);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        failures[i] = failure;
        if (--unfinished == 0)
            finished.notify_one();
    }
}

}  // namespace engine
