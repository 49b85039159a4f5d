#pragma once

#include "engine/widgets/Widgets.h"
#include "game/account/AccountScriptable.h"
#include "game/core/SystemElement.h"

namespace engine {
class Camera;
}

/// The character selection: a slot with a portrait for each character, and the selected one's model on the
/// stage. From here a character is created, deleted or taken into the world.
class UILobby : public UIElements {
public:
    Ref<Button> startButton, deleteButton, signOutButton;
    /// Its children are the slots' entries.
    Ref<Object> characterList;

    FIELDS(startButton, deleteButton, signOutButton, characterList)

    /// The scene gives these three before `Initialize`.
    Vec3 centerPosition;
    Ref<Object> lobbyCamera, customCamera;

    void Initialize();
    /// Fills the slots that hold a character, and selects the first.
    Task<void> OnSetMultiPlayerSlot(std::shared_ptr<AccountScriptable> account);
    Task<void> OnSetSinglePlayerSlot(int index, std::string name, int level);
    /// Switches between this screen with its models, and the creator's view.
    void SetShown(bool shown);

    /// These two act on the selected slot, once the PIN has been accepted.
    void OnEnterGame();
    void DeleteSelectedCharacter();

private:
    struct PlayerSlot {
        Ref<Object> emptyUI, validUI, highlight;
        Ref<Image> photo;
        Ref<Label> name, level;
        /// Where its model hangs.
        Ref<Object> slotPosition;
        /// Empty while the slot is.
        Ref<Object> player;
    };

    void BuildSlot(int index);
    void OnInitPlayerSlot(int index);
    void SelectFirstCharacter();
    Task<void> RenderProcess(int index);
    void OnSelectPlayerSlot(int index);
    void ShowSlotButtons(bool shown);

    void OnCreatePlayerSlot(int index);
    void OnRemovePlayerSlot();
    void OnDeleteReply(int index, const std::string& reply);
    void OnPlayerStart();
    void SignOutAccount();

    std::vector<PlayerSlot> characterButton;
    /// The models' anchors, and the portrait camera.
    Ref<Object> characterSlot;
    Ref<Camera> renderCamera;
};
