#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

/// A few threads of the engine's own that share out the chunks of a loop with the thread that asks, and return
/// when all are done. Only work that reads and writes plain data may go to it: a chunk finds no current
/// application, so nothing of the game can run there. Each chunk writes only what is its own, so that what comes
/// out is the same whatever the number of threads.
class WorkerPool {
public:
    /// `threads` counts the caller; 1 runs every chunk on the caller.
    explicit WorkerPool(int threads);
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    ~WorkerPool();

    int Threads() const { return static_cast<int>(workers.size()) + 1; }
    /// How many chunks to cut `items` into: four for each thread, or fewer, so that each has at least `least`.
    std::size_t ChunksOf(std::size_t items, std::size_t least) const {
        return std::clamp<std::size_t>(items / least, 1, static_cast<std::size_t>(Threads()) * 4);
    }

    /// Calls `chunk(i)` for every `i` below `count`, in no set order and on any of the threads. The first
    /// exception, by chunk, is thrown here once all chunks have ended.
    void Run(std::size_t count, const std::function<void(std::size_t)>& chunk);
    /// As `Run`, for chunks that may meet what only the calling thread may do. Beside other threads, `chunk(i, true)`
    /// gives its work up by returning false, and once all have ended each chunk given up runs again on the caller,
    /// in the order of the chunks, as `chunk(i, false)`, which must finish. With one thread every chunk runs so.
    void RunOrLeave(std::size_t count, const std::function<bool(std::size_t, bool)>& chunk);

private:
    void Work();
    /// Takes chunks of the present loop until none is left.
    void TakeChunks();

    std::vector<std::thread> workers;
    std::mutex mutex;
    std::condition_variable started;
    std::condition_variable finished;
    bool stopping = false;
    std::size_t loop = 0;  ///< Counts the loops begun, so that a worker takes part in each once.

    // The present loop; guarded by `mutex`.
    const std::function<void(std::size_t)>* body = nullptr;
    std::size_t count = 0;
    std::size_t next = 0;
    std::size_t unfinished = 0;
    std::vector<std::exception_ptr> failures;
};

}  // namespace engine
