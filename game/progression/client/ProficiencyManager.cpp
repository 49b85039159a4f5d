/*
 * Runs the proficiency screen: a general tab for trades and a tree of tiers for each combat
 * proficiency. Clicks on a trade or a combat tab only ask the server; the Receive methods draw the
 * answer, pairing its reward table with the local player's record. Clicking a node of the tree
 * draws its detail and ties the upgrade button to that node, and the purchase goes out by RPC. The
 * Target methods then show the result popup and redraw from the record. `_currentContents` is null
 * while no tab is open, and late answers are checked against what is still open.
 */
#include "game/progression/client/ProficiencyManager.h"

#include "engine/base/NumberFormat.h"
#include "engine/base/Strings.h"
#include "engine/content/Registry.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/SkillScriptable.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/core/client/PopUP_Manager.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/progression/CombatProficiency.h"
#include "game/progression/GeneralProficiency.h"
#include "game/progression/client/ProficiencyNode.h"
#include "game/progression/client/ProficiencyTextContents.h"
#include "game/progression/client/UI_Proficiency.h"
#include "game/ui/client/UI_Manager.h"
#include "game/ui/sound/UISound.h"

REGISTER_COMPONENT(ProficiencyManager);

namespace {

constexpr std::size_t StatRowCount = 5;

UI_Proficiency& View() {
    return *UI_Manager::Instance()->Proficiency_popup;
}

// Looks the record up afresh by name. `Record` must be the type stored under that name, since a
// `dynamic_cast` to a reference throws `std::bad_cast` on a mismatch.
template <class Record>
const Record& LocalRecord(Proficiency name) {
    return dynamic_cast<const Record&>(*LocalPlayer()->CharacterData->_characterProficiencies.at(name));
}

void PlaySelect() {
    PlayUISound(UIEnums::UniversalUI::UI_Select);
}

void PlaceMark(ParticleSystem& mark, const Component& widget) {
    mark.GetObject().SetParent(widget.GetObject(), KeepPose::Local);
    mark.SetActive(true);
}

float ValueOf(const std::vector<StatStruct>& stats, Stat stat) {
    const auto found = std::ranges::find(stats, stat, &StatStruct::statName);
    return found == stats.end() ? 0 : found->value;
}

/// What has been gained so far, then what the node is the first to give. Where the rows do not suffice,
/// stats that the node leaves alone make way.
std::vector<Stat> StatsToList(const std::vector<StatStruct>& gained, const std::vector<StatStruct>& rewards) {
    std::vector<Stat> stats;
    for (const auto* list : {&gained, &rewards})
        for (const StatStruct& entry : *list)
            if (std::ranges::count(stats, entry.statName) == 0)
                stats.push_back(entry.statName);
    // Goes from the back, so erasing leaves the indices still to be visited valid, and stops once
    // the rest fits. With PATK, PDEF, LUK and ACC gained and EVA and CRIT_RATE rewarded there are
    // six; the two rewarded ones stay, ACC is dropped, and five remain.
    for (std::size_t i = stats.size(); i-- > 0 && stats.size() > StatRowCount;)
        if (ValueOf(rewards, stats[i]) == 0)
            stats.erase(stats.begin() + std::ptrdiff_t(i));
    // Still needed when the node itself rewards more than five stats, as the loop drops none of
    // those.
    stats.resize(std::min(stats.size(), StatRowCount));
    return stats;
}

}  // namespace

void ProficiencyManager::LocalInitialized() {
    UI_Proficiency& view = View();
    while (statRows.size() < StatRowCount) {
        statRows.push_back(
            Instantiate<ProficiencyTextContents>(statusTextTemplate, {.parent = view.Des_StatusText_contents}));
        statRows.back()->SetActive(false);
    }

    view.Leave_button->Clicked.Add(this, &ProficiencyManager::CloseProficiency);
    view.Des_Close_button->Clicked.Add(this, &ProficiencyManager::CloseproficiencyDescription);
    view.Prof_General_button->Clicked.Add(this, &ProficiencyManager::OnClickedGeneralProficiencyMenu);
    // Combat proficiencies open from a menu tab, the others from a button on the general tab.
    // `GetButtontranform` gives null where there is no such button, as for Hand, and that name
    // gets no handler. The handlers copy `name` because they outlive the loop.
    for (const Proficiency name : EnumValues<Proficiency>()) {
        if (IsCombatProficiency(name))
            view.GetMenuButtonTransform(name)->Clicked.Add(this, [this, name] { OnClickedCombatProficiency(name); });
        else if (const Ref<Button> button = view.GetButtontranform(name))
            button->Clicked.Add(this, [name] { LocalPlayer()->RPC->ClientRequestGeneralProficiencyData(name); });
    }
    view.CombatProf_viewport->AddComponent<PointerEvents>()->Down.Add(this, [this](const PointerEvent&) {
        if (View().Description_contents->IsActiveSelf())
            CloseproficiencyDescription();
    });
    ShowDescription(false);
}

// Resolved on each call instead of being kept, so a record replaced after a purchase is read at
// once. It works only while `_currentDisplayProf` names a combat proficiency; for another the cast
// in `LocalRecord` throws.
const CombatProficiency& ProficiencyManager::_currentDisplayCombatProfData() const {
    return LocalRecord<CombatProficiency>(_currentDisplayProf);
}

// The screen and its tabs

void ProficiencyManager::OpenProficiency() {
    UI_Manager::Instance()->OnActivePanel(true, BG);
    View().Proficiency_contents->SetActive(true);
    View().Level_Exp_text->SetActive(false);
    OnClickedGeneralProficiencyMenu();
}

void ProficiencyManager::CloseProficiency() {
    UI_Manager::Instance()->OnActivePanel(false);
    ResetContents();
    View().Proficiency_contents->SetActive(false);
    PlaySelect();
}

void ProficiencyManager::OnClickedGeneralProficiencyMenu() {
    PlaySelect();
    // Hand has no tab of its own; `GetMenuButtonTransform` falls back to the general tab for it.
    ShowTab(Proficiency::Hand);
}

void ProficiencyManager::OnClickedCombatProficiency(Proficiency proficiency) {
    PlaySelect();
    // The tab stays as it is until `ReceiveCombatProficiencyData` has the tiers, so a tree is not
    // shown without its data.
    LocalPlayer()->RPC->ClientRequestCombatProficiencyData(proficiency);
}

void ProficiencyManager::ShowTab(Proficiency proficiency) {
    // Must come first: it restores the picture of the old menu button, which `_currentMenubutton`
    // still names here.
    ResetContents();
    UI_Proficiency& view = View();
    const bool isCombat = IsCombatProficiency(proficiency);
    _currentDisplayProf = proficiency;
    _currentMenubutton = view.GetMenuButtonTransform(proficiency);
    _currentMenubutton->GetComponent<Image>()->picture = _selectMenuIMG;
    PlaceMark(*_menuParticle, *_currentMenubutton);
    _currentContents = isCombat ? view.CombatProf_contents : view.GeneralProf_contents;
    _currentContents->SetActive(true);

    view.Des_General_contents->SetActive(!isCombat);
    view.Des_Combat_contents->SetActive(isCombat);
    view.Upgrade_contents->SetActive(isCombat);
    view.Point_text->SetActive(isCombat);
    // Both kinds of tab share one detail box, so it is moved under the one being shown. Its local
    // pose is kept, which places it relative to the new parent.
    view.Description_contents->SetParent(isCombat ? view.DetailWell : _currentContents, KeepPose::Local);
}

void ProficiencyManager::ResetContents() {
    if (!_currentContents)
        return;
    _menuParticle->SetActive(false);
    _currentMenubutton->GetComponent<Image>()->picture = _unselectMenuIMG;
    // The null left behind makes a trade answer or a purchase result that arrives after closing go
    // unheeded.
    std::exchange(_currentContents, nullptr)->SetActive(false);
    ResetandCloseDescription();
    View().Level_contents->SetActive(false);
}

void ProficiencyManager::CloseproficiencyDescription() {
    PlaySelect();
    ResetandCloseDescription();
}

void ProficiencyManager::ResetandCloseDescription() {
    // Forgetting the node lets a click on it open the detail again, since the handler from
    // `BindNodes` ignores the current node.
    _currentNode = nullptr;
    for (const Ref<ParticleSystem>& mark : {_combatParticle, _generalParticle, _combatSmallParticle})
        mark->SetActive(false);
    ShowDescription(false);
    // A detail adds its own purchase handler to this button. The one from the node being left must
    // go, or a later click would also ask to buy that node.
    View().Des_Upgrade_button->Clicked.Clear();
}

void ProficiencyManager::ShowDescription(bool shown) {
    View().Description_contents->SetActive(shown);
}

void ProficiencyManager::ShowLevel(const BaseProficiency& record) {
    UI_Proficiency& view = View();
    view.Level_text->text = std::to_string(record.level);
    view.Level_ProfName_text->text = EnumName(record.profName);
    view.Level_Exp_image->fill = record.currentExp / record.requireExp;
    view.Level_Exp_text->text =
        fmt::format("Current Exp : {} /{}", FormatNumber(record.currentExp), FormatNumber(record.requireExp));
    view.Level_Exp_text->SetActive(true);
    view.Level_contents->SetActive(true);
}

// A general proficiency

void ProficiencyManager::ReceiveGeneralProficiencyData(const ProficiencyScriptable& serverData) {
    UI_Proficiency& view = View();
    if (_currentContents != view.GeneralProf_contents)
        return;  // The player has moved on since asking.
    const auto& record = LocalRecord<GeneralProficiency>(serverData.profName);
    PlaceMark(*_generalParticle, *view.GetButtontranform(record.profName));

    // Filled in pairs, so each line of the joined names stands beside its value. These rewards
    // come from the server's table at the record's level, the current buffs from the record
    // itself.
    std::vector<std::string> names, values;
    for (const ProficiencyRewardData& reward : serverData.GetCurrentReward(record.level)) {
        names.push_back(ReplaceAll(EnumName(reward.effectName), "_", " "));
        values.push_back(reward.value);
    }
    const GeneralProficiency::BuffTexts gained = record.GetActivedBuff();
    view.Des_HeaderProfName_text->text = EnumName(record.profName);
    view.Des_CurrentBuffName_text->text = gained.names;
    view.Des_CurrentBuffValue_text->text = gained.values;
    view.Des_NextBuffName_text->text = Join(names, "\n");
    view.Des_NextBuffValue_text->text = Join(values, "\n");
    ShowDescription(true);
    ShowLevel(record);
    PlaySelect();
}

// The tier tree

void ProficiencyManager::ReceiveCombatProficiencyData(std::shared_ptr<ProficiencyCombatScriptable> profData) {
    if (!View().Proficiency_contents->IsActiveSelf())
        return;
    _combatProfData = std::move(profData);
    // The order matters: `ShowTab` sets the proficiency whose record is read below and hides the
    // level box, `BindNodes` gives special nodes the names that `HandleProficiencyNodeDisply`
    // looks up, and `ShowLevel` shows the box again.
    ShowTab(_combatProfData->ProfName);
    for (const CombatProficiencyRewards& tier : _combatProfData->CombatProfRewardDatas)
        BindNodes(tier);
    HandleProficiencyNodeDisply();
    ShowLevel(_currentDisplayCombatProfData());
}

void ProficiencyManager::BindNodes(const CombatProficiencyRewards& tier) {
    const auto bind = [&](Ref<ProficiencyNode> node, Ref<ParticleSystem> mark, std::function<void()> describe) {
        // The combat proficiencies share these widgets, so the handler bound for the last tree has
        // to be removed.
        node->_thisNode->Clicked.Clear();
        node->_thisNode->Clicked.Add(this, [this, node, mark, describe] {
            if (node == _currentNode)
                return;
            // Has to precede the lines below, because it clears `_currentNode`, hides the node
            // marks and drops the old purchase handler.
            ResetandCloseDescription();
            _currentNode = node;
            describeCurrentNode = describe;
            describe();
            PlaySelect();
            PlaceMark(*mark, *node);
        });
    };

    const ProficiencyCombatTier& widgets = *View().Tiers.at(tier.nodeTier - 1);
    // The lambda holds a copy of the tier, so the detail can be redrawn even after
    // `_combatProfData` has been replaced.
    bind(widgets.normalnode, _combatSmallParticle, [this, tier] { ActiveCombatNormalNodeDescription(tier); });
    for (std::size_t i = 0; i < widgets.specialnode.size(); ++i) {
        const Ref<ProficiencyNode> node = widgets.specialnode[i];
        // With two rewards and three widgets the third is hidden and left unbound; rewards beyond
        // the number of widgets do not appear.
        node->SetActive(i < tier.specialRewards.size());
        if (!node->IsActiveSelf())
            continue;
        const SpecialReward& reward = tier.specialRewards[i];
        // The object's name carries the reward ID, which `HandleProficiencyNodeDisply` reads back
        // to see whether the node is owned.
        node->GetObject().SetName(reward.rewardID);
        node->picture->picture = TavrinsDataBase::Instance()->GetItemImageByID(reward.skillName);
        bind(node, _combatParticle, [this, tier, reward] { ActiveCombatSpecialNodeDescription(tier, reward); });
    }
}

void ProficiencyManager::HandleProficiencyNodeDisply() {
    const CombatProficiency& record = _currentDisplayCombatProfData();
    View().Point_text->text = fmt::format("Point : {}", record.currentPoint);
    for (const CombatProficiencyRewards& tier : _combatProfData->CombatProfRewardDatas) {
        const ProficiencyCombatTier& widgets = *View().Tiers.at(tier.nodeTier - 1);
        // A full tier stays lit even when `currentNodelevel` is 0. With `currentTier` 2 and level
        // 0, a tier 2 that is not full is unlocked but gray, and tier 3 is locked. Special nodes
        // unlock only once their tier is full.
        const bool full = record.IsTierOpen(tier);
        const bool reached = tier.nodeTier <= record.currentTier;
        widgets.normalnode->HandleDisplayNode(reached, full || (reached && record.currentNodelevel > 0), full);
        for (const Ref<ProficiencyNode>& node : widgets.specialnode)
            node->HandleSpecialNodeDisplay(full, record.HasSpecialNode(node->GetObject().Name()));
    }
}

// The detail of a node

void ProficiencyManager::ActiveCombatNormalNodeDescription(const CombatProficiencyRewards& tier) {
    UI_Proficiency& view = View();
    const CombatProficiency& record = _currentDisplayCombatProfData();
    const bool full = record.IsTierOpen(tier);
    view.Des_HeaderProfName_text->text = fmt::format("{}Tier {}", EnumName(record.profName), tier.nodeTier);
    view.Des_LevelHeader_text->text =
        fmt::format("Level {}/{}", full ? tier.maxNode : record.currentNodelevel, tier.maxNode);
    HandleCombatDescriptionStatusText(tier.statusRewards, full);
    view.Des_Title_contents->SetActive(false);
    view.Des_Skill_contents->SetActive(false);

    view.Des_RequirePoint_text->text = full ? "" : std::to_string(CombatProficiency::NormalNodeCost);
    view.Des_Upgrade_textbutton->text = full ? "Max" : "Upgrade";
    view.Des_Upgrade_button->interactable = record.CanBuyNormalNode(tier);
    view.Des_Upgrade_button->Clicked.Add(this, &ProficiencyManager::ClientUpgradeNormalNode);
    ShowDescription(true);
}

void ProficiencyManager::ActiveCombatSpecialNodeDescription(const CombatProficiencyRewards& tier,
                                                            const SpecialReward& reward) {
    UI_Proficiency& view = View();
    const CombatProficiency& record = _currentDisplayCombatProfData();
    const bool obtained = record.HasSpecialNode(reward.rewardID);
    const SkillPtr skill = TavrinsDataBase::Instance()->GetSkillDatabySkillID(reward.rewardID);
    view.Des_HeaderProfName_text->text = view.Des_Skill_text->text = skill ? skill->skillName : reward.rewardID;
    view.Des_LevelHeader_text->text = "Status Reward";
    HandleCombatDescriptionStatusText(reward.Status, obtained);
    view.Des_Title_text->text = reward.title;
    view.Des_Title_contents->SetActive(true);
    view.Des_Skill_contents->SetActive(true);

    view.Des_RequirePoint_text->text = obtained ? "" : std::to_string(CombatProficiency::SpecialNodeCost);
    view.Des_Upgrade_textbutton->text = obtained ? "Obtained" : "Upgrade";
    view.Des_Upgrade_button->interactable = record.CanBuySpecialNode(tier, reward.rewardID);
    // `RedrawAfterPurchase` can draw this detail again without passing through
    // `ResetandCloseDescription`, so the handler of the earlier drawing is removed here; otherwise
    // one click would send the request twice.
    view.Des_Upgrade_button->Clicked.Clear();
    view.Des_Upgrade_button->Clicked.Add(this, [this, nodeId = reward.rewardID] { ClientUpgradeSpecialNode(nodeId); });
    ShowDescription(true);
}

void ProficiencyManager::HandleCombatDescriptionStatusText(const std::vector<StatStruct>& rewards,
                                                           bool maximumReached) {
    for (const Ref<ProficiencyTextContents>& row : statRows)
        row->SetActive(false);
    if (maximumReached) {
        statRows.front()->DisplayMaxLevelContents();
        return;
    }
    const std::vector<StatStruct>& gained = _currentDisplayCombatProfData().currentStatus;
    // `StatsToList` returns at most `StatRowCount` stats, so the index stays within the rows that
    // `LocalInitialized` made.
    for (std::size_t row = 0; const Stat stat : StatsToList(gained, rewards))
        statRows[row++]->DisplayStatusText(stat, ValueOf(gained, stat), ValueOf(rewards, stat));
}

std::vector<Ref<ProficiencyTextContents>> ProficiencyManager::ShownStatRows() const {
    auto shown = statRows;
    std::erase_if(shown, [](const auto& row) { return !row->GetObject().IsActive(); });
    return shown;
}

// Buying

void ProficiencyManager::ClientUpgradeNormalNode() {
    View().Des_Upgrade_button->interactable = false;
    if (!PopUP_Manager::Instance()->Cooldown)
        LocalPlayer()->RPC->UpgradeNormalNode(_currentDisplayProf);
}

// During the cooldown nothing is sent and the button stays as it is. Otherwise it is disabled
// before the request goes out, so a second click cannot repeat it; redrawing the detail sets it
// anew.
void ProficiencyManager::ClientUpgradeSpecialNode(const Text& nodeId) {
    if (PopUP_Manager::Instance()->Cooldown)
        return;
    View().Des_Upgrade_button->interactable = false;
    LocalPlayer()->RPC->UpgradeSpecialNode(_currentDisplayProf, nodeId);
    PlaySelect();
}

void ProficiencyManager::TargetUpgradeNormalNodeUI(const CombatProficiencyRewards& reward) {
    if (_currentContents != View().CombatProf_contents)
        return;
    // The popup is given the rows before the redraw, while they still show the values drawn for
    // this purchase. The level comes from the record, which has already been replaced.
    PopUP_Manager::Instance()->DisplayProfNormalNodeUpgrade(_currentDisplayCombatProfData().currentNodelevel,
                                                            reward.nodeTier, _currentDisplayProf, ShownStatRows());
    RedrawAfterPurchase();
}

void ProficiencyManager::TargetUpgradeSpecialNodeUI(const SpecialReward& reward) {
    if (_currentContents != View().CombatProf_contents)
        return;
    PopUP_Manager::Instance()->DisplayProfSpecailNodeUpgrade(reward.rewardID, _currentDisplayProf, ShownStatRows());
    RedrawAfterPurchase();
}

// Calls the stored description directly, as the click handler would ignore the node that is
// already open. `_currentNode` guards the call because `describeCurrentNode` outlives a closed
// detail and is empty before the first one.
void ProficiencyManager::RedrawAfterPurchase() {
    HandleProficiencyNodeDisply();
    if (_currentNode)
        describeCurrentNode();
}
