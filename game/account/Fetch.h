#pragma once

#include "game/core/Engine.h"

/// Starts one of the backend's reads that answer by callback, and gives its reply as a task.
template <class Reply, class Read, class... Args>
Task<std::optional<Reply>> Fetch(Read read, const Args&... arguments) {
    const CompletionSource<std::optional<Reply>> source;
    read(arguments..., [source](std::optional<Reply> reply) { source.Complete(std::move(reply)); }).Forget();
    return source.GetTask();
}
