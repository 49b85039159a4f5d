#pragma once

#include "engine/widgets/Widgets.h"
#include "game/account/AppearanceParts.h"
#include "game/core/SystemElement.h"

class CharacterCreator;
class UIDetailCustomize;

/// The character creator's screen. The chosen look lives in its model alone until the creation is confirmed;
/// every opening starts from the default.
class UICustomize : public UIElements {
public:
    Ref<UIDetailCustomize> uiDetailCustomize;
    Ref<TextInput> nameInput;
    Ref<Button> backButton, randomButton, createButton;

    FIELDS(uiDetailCustomize, nameInput, backButton, randomButton, createButton)

    /// The scene gives it before `Initialize`.
    Ref<CharacterCreator> playerModel;

    /// The running lobby's creator model.
    static CharacterCreator& Model();
    /// The picture of one of a part's choices.
    static TexturePtr GetSprite(BodyParts part, int index, bool male);

    void Initialize();
    void OpenCharacterCreator(int slot);
    void CloseCharacterCreator();

private:
    void OnClickBackButton();
    void OnCreateCharacter();
    void OnNameChecked(const std::string& name, bool isFree);
    void SaveCharacterData(const std::string& name);
    void OnCreateReply(const std::string& name, const std::string& reply);

    int current_slot = 0;
};
