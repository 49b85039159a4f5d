/*
 * Fills an emoji picker with one button per listed picture, and switches the local player's combat
 * and movement input when a text field gains or loses focus.
 */
#include "game/social/client/ChatWidgets.h"

#include "engine/content/Resources.h"
#include "engine/widgets/Button.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/player/PlayerComponents.h"
#include "game/player/client/input/PlayerInputManager.h"

void AddEmojiButtons(const std::string& folder, const TemplatePtr& button, Object& container,
                     const std::function<void(const std::string&)>& onPick) {
    for (const std::string& path : Service<Resources>().List(folder)) {
        // The name is what follows the last slash: "a/b/smile" gives <sprite name="smile">.
        // Without a slash, rfind yields npos, npos + 1 wraps to 0, and the whole path is kept.
        const std::string tag = fmt::format("<sprite name=\"{}\">", path.substr(path.rfind('/') + 1));
        const auto emoji = Instantiate<Button>(button, {.parent = container});
        emoji->SetCaption(tag);
        // Captured by value, since clicks come after this call has returned.
        emoji->Clicked.Add([onPick, tag] { onPick(tag); });
    }
}

void SetInputFieldActive(bool isFocused) {
    const Ref<PlayerComponents> player = LocalPlayer();
    if (!player)
        return;
    PlayerInputManager& input = *player->PlayerInputManager;
    if (isFocused) {
        input.SetCombatDisable();
        input.SetMovementInputDisable();
    } else {
        input.SetCombatEnable();
        input.SetMovementInputEnable();
    }
}
