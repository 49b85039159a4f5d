/*
 * Draws the state of a tree node from three flags, with the line pictures taken from
 * `ProficiencyManager`, and looks up a tier's buttons among its children.
 */
#include "game/progression/client/ProficiencyNode.h"

#include "engine/content/Registry.h"
#include "game/progression/client/ProficiencyManager.h"

REGISTER_COMPONENT(ProficiencyNode);
REGISTER_COMPONENT(ProficiencyCombatTier);
REGISTER_COMPONENT(ProficiencyContents);

void ProficiencyNode::HandleDisplayNode(bool isUnlocked, bool isActived, bool isReachMaxLevel) const {
    const ProficiencyManager& screen = *ProficiencyManager::Instance();
    _LockedImage->SetActive(!isUnlocked);
    // Independent of the lock: a node can be unlocked and still gray until something in it is
    // bought.
    picture->color = isActived ? Color::White : Color::Gray;
    for (const Ref<Image>& line : _connectedLineImg)
        line->picture = isReachMaxLevel ? screen.activeedlineSprite : screen.normallineSprite;
}

void ProficiencyContents::OnStart() {
    normalNode = GetObject().Find("NormalNode")->GetComponent<Button>();
    const std::vector<Ref<Object>> specials = GetObject().Find("SpecialNode")->Children();
    if (specials.size() != specialnodes.size()) {
        LogWarning("special node is not match with data");
        return;
    }
    // Writes into the places that exist already, which is why the counts must be equal before this
    // point.
    std::ranges::transform(specials, specialnodes.begin(), &Object::GetComponent<Button>);
}
