#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/Engine.h"

/// A button of the tier tree, with the lines that leave it.
class ProficiencyNode : public Component {
public:
    Ref<Button> _thisNode;
    /// What is tinted; a special node shows its skill here.
    Ref<Image> picture;
    Ref<Object> _LockedImage;
    std::vector<Ref<Image>> _connectedLineImg;
    FIELDS(_thisNode, picture, _LockedImage, _connectedLineImg)

    void HandleDisplayNode(bool isUnlocked, bool isActived, bool isReachMaxLevel) const;
    void HandleSpecialNodeDisplay(bool isUnlocked, bool isActived) const {
        HandleDisplayNode(isUnlocked, isActived, isActived);
    }
};

/// The nodes of one tier.
class ProficiencyCombatTier : public Component {
public:
    Ref<ProficiencyNode> normalnode;
    std::vector<Ref<ProficiencyNode>> specialnode;
    FIELDS(normalnode, specialnode)
};

/// Finds a tier's buttons among its children when it starts.
class ProficiencyContents : public Component {
public:
    std::string level;
    /// As many places as the tier is meant to have special nodes.
    std::vector<Ref<Button>> specialnodes;
    FIELDS(level, specialnodes)

    Ref<Button> normalNode;

private:
    void OnStart() override;
};
