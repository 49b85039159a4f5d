/*
 * Gives the scenes' names in one place and tells which of them count as a world.
 */
#pragma once

#include <string_view>

namespace SceneNames {

inline constexpr const char* MainMenu = "MainMenuScene";
inline constexpr const char* Lobby = "LobbyScene";
inline constexpr const char* World = "MMO_Tavrel";
inline constexpr const char* Test = "Test";

inline bool IsWorld(std::string_view name) {
    return name == World || name == Test;
}

}  // namespace SceneNames
