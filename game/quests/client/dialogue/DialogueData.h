#pragma once

#include "engine/render/Texture.h"
#include "game/core/Engine.h"

/// Lines that code asks for by id.
class DialogueData : public Asset {
public:
    std::string dialogueID;
    List<Text> dialog;
    FIELDS(dialogueID, dialog)
};

/// A picture story: each sentence is shown with the picture of the same number.
class DialogCutsenceScriptable : public Asset {
public:
    List<Text> dialogue;
    std::vector<TexturePtr> sprite;
    FIELDS(dialogue, sprite)
};

/// What an object says when it is examined. The asset's name is the id reported once that has been read.
class InteractObjectScriptable : public Asset {
public:
    /// It can be examined only while a held quest asks for it.
    bool objectiveDefine = false;
    List<Text> info;
    FIELDS(objectiveDefine, info)
};
