#pragma once

#include "engine/render/Texture.h"
#include "game/core/Singleton.h"
#include "game/progression/ProficiencyCombatScriptable.h"

class CombatProficiency;
class BaseProficiency;
class ProficiencyNode;
class ProficiencyScriptable;
class ProficiencyTextContents;

namespace engine {
class Button;
class ParticleSystem;
}  // namespace engine

/// Drives the proficiency screen. It shows the local player's records beside the reward tables that it asks
/// the server for, and sends the requests for nodes; it keeps no game state of its own.
class ProficiencyManager : public Singleton<ProficiencyManager> {
public:
    /// The marks on the selected menu button, trade, special node and normal node.
    Ref<ParticleSystem> _menuParticle, _generalParticle, _combatParticle, _combatSmallParticle;
    TexturePtr _selectMenuIMG, _unselectMenuIMG, normallineSprite, activeedlineSprite, BG;
    /// A `ProficiencyTextContents`.
    TemplatePtr statusTextTemplate;
    FIELDS(_menuParticle, _generalParticle, _combatParticle, _combatSmallParticle, _selectMenuIMG, _unselectMenuIMG,
           normallineSprite, activeedlineSprite, BG, statusTextTemplate)

    void LocalInitialized();
    void OpenProficiency();
    void CloseProficiency();
    void CloseproficiencyDescription();

    void ReceiveGeneralProficiencyData(const ProficiencyScriptable& serverData);
    void ReceiveCombatProficiencyData(std::shared_ptr<ProficiencyCombatScriptable> profData);
    // These two follow a purchase, once the record has been replaced.
    void TargetUpgradeNormalNodeUI(const CombatProficiencyRewards& reward);
    void TargetUpgradeSpecialNodeUI(const SpecialReward& reward);

private:
    void OnClickedGeneralProficiencyMenu();
    void OnClickedCombatProficiency(Proficiency proficiency);
    void ShowTab(Proficiency proficiency);
    void ResetContents();
    void ResetandCloseDescription();
    void ShowDescription(bool shown);
    void ShowLevel(const BaseProficiency& record);

    void HandleProficiencyNodeDisply();
    void BindNodes(const CombatProficiencyRewards& tier);
    void ActiveCombatNormalNodeDescription(const CombatProficiencyRewards& tier);
    void ActiveCombatSpecialNodeDescription(const CombatProficiencyRewards& tier, const SpecialReward& reward);
    void HandleCombatDescriptionStatusText(const std::vector<StatStruct>& rewards, bool maximumReached);
    void ClientUpgradeNormalNode();
    void ClientUpgradeSpecialNode(const Text& nodeId);
    void RedrawAfterPurchase();

    const CombatProficiency& _currentDisplayCombatProfData() const;
    std::vector<Ref<ProficiencyTextContents>> ShownStatRows() const;

    Proficiency _currentDisplayProf = Proficiency::Hand;
    Ref<Object> _currentContents;
    Ref<Button> _currentMenubutton;
    /// The node whose detail is shown, and what draws that.
    Ref<ProficiencyNode> _currentNode;
    std::function<void()> describeCurrentNode;
    std::shared_ptr<ProficiencyCombatScriptable> _combatProfData;
    std::vector<Ref<ProficiencyTextContents>> statRows;
};
