#pragma once

#include <deque>

#include "game/core/SystemElement.h"

/// A manager whose jobs run side by side. The queue holds none back: it only watches them end, in the order
/// they came, and logs those that fail.
class JobQueue : public AccountElements {
public:
    void EnqueueUpdate(Task<void> task);
    void ClearUpdateQueue();
    bool IsUpdateQueueEmpty() const { return _updateDataQueue.empty() && !_isUpdateProcressing; }

private:
    Task<void> ProcessUpdateQueue();

    std::deque<Task<void>> _updateDataQueue;
    bool _isUpdateProcressing = false;
};
