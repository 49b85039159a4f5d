#pragma once

// What the chat and friends windows share.

#include "game/core/Engine.h"

/// Makes a button for each picture in `folder`; a click hands `onPick` its sprite tag.
void AddEmojiButtons(const std::string& folder, const TemplatePtr& button, Object& container,
                     const std::function<void(const std::string&)>& onPick);

/// While a field is being typed in, the local player neither moves nor fights.
void SetInputFieldActive(bool isFocused);
