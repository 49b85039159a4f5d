#pragma once

/// The layers that creatures test by number; see "Project/Layers".
inline constexpr int SceneryLayer = 0;
/// Players and companions.
inline constexpr int PlayerLayer = 13;
