#pragma once

#include "game/account/AccountScriptable.h"
#include "game/account/CharacterScriptable.h"

/// Reads a character's six records from the backend at once. Null unless every one of them came: a character
/// that entered with start values would have them saved over its real ones.
Task<std::shared_ptr<CharacterScriptable>> ReadCharacter(std::string token, CharacterLobbyScriptable lobby);
