#pragma once

#include <array>

/// The seconds between the attempts at a write of the save on leave. Together they outlast a restart of the backend.
inline constexpr std::array<float, 4> SavePauses{1, 2, 4, 8};
