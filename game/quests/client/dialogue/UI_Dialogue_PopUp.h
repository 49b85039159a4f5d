/*
 * Holds the references through which other code reaches the dialogue window's widgets and
 * pictures, and has no behaviour of its own. The button on offer is kept apart from the `FIELDS`
 * list. `PlayerInteractedManagers::OffererOf` compares a panel button with it to tell whether that
 * button belongs to whoever the dialogue has as its offerer.
 */
#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/Engine.h"

class UIInteractButton;

/// The widgets of the dialogue window.
class UI_Dialogue_PopUp : public Component {
public:
    Ref<Object> dialogue_UI, choiceContent;
    Ref<Label> dialogueNameText, dialogueText;
    Ref<Object> relationshipGO;
    Ref<Label> relationshipText;
    Ref<Object> dialogueCutsceneBG;
    Ref<Image> dialogueCutsceneImage, nextSentenceImage, npcEmotionImage;
    Ref<Button> nextSentenceButton, skipDialogueButton, closeDialogueButton;
    TexturePtr talkSprite, exitSprite, chestOpenSprite, chestEmptySprite;
    Ref<Object> dialgoueDirection;
    Ref<ScrollView> choiceScroll;
    Ref<Image> topImage, downImage;
    FIELDS(dialogue_UI, choiceContent, dialogueNameText, dialogueText, relationshipGO, relationshipText,
           dialogueCutsceneBG, dialogueCutsceneImage, nextSentenceImage, npcEmotionImage, nextSentenceButton,
           skipDialogueButton, closeDialogueButton, talkSprite, exitSprite, chestOpenSprite, chestEmptySprite,
           dialgoueDirection, choiceScroll, topImage, downImage)

    /// The button that is on offer, if any.
    Ref<UIInteractButton> interactDialogueButton;
};
