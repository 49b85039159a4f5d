/*
 * Awaits the queued tasks one after another in a single loop, which a push starts only when none
 * is running, and logs what a task throws so that the next is still awaited.
 */
#include "game/account/server/JobQueue.h"

void JobQueue::EnqueueUpdate(Task<void> task) {
    _updateDataQueue.push_back(std::move(task));
    if (!_isUpdateProcressing)
        ProcessUpdateQueue().Forget();
}

void JobQueue::ClearUpdateQueue() {
    _updateDataQueue.clear();
    _isUpdateProcressing = false;
}

Task<void> JobQueue::ProcessUpdateQueue() {
    _isUpdateProcressing = true;
    while (!_updateDataQueue.empty()) {
        const Task<void> job = _updateDataQueue.front();
        _updateDataQueue.pop_front();
        try {
            co_await job;
        } catch (...) {
            LogCurrentException("an account job");
        }
    }
    _isUpdateProcressing = false;
}
