#pragma once

#include <array>
#include <functional>

#include "game/core/Engine.h"

/// The seconds between the attempts at a write of the save on leave. Together they outlast a restart of the backend.
inline constexpr std::array<float, 4> SavePauses{1, 2, 4, 8};

/// Sends a write again after each pause until it succeeds, and tells whether it did. Only for a write that may
/// arrive twice: one of absolute values, or one that the backend keeps once.
Task<bool> Insist(std::function<Task<bool>()> write);
