/*
 * Carries proficiency requests from the client to the server, and the answers back. The server
 * bodies look up a reward table for the caller or hand an upgrade to the server's proficiency
 * system. The target bodies update the owner's character data, or pass tables and rewards to the
 * client's proficiency manager. Where both the record and the display change, the record comes
 * first.
 */
#include "engine/netcode/RemoteCallBody.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/progression/CombatProficiency.h"
#include "game/progression/ProficiencyScriptable.h"
#include "game/progression/client/ProficiencyManager.h"
#include "game/progression/server/ServerProficiency.h"

namespace {

// Files the copy under its own profName, replacing the whole earlier record. A null copy leaves
// the old record in place, and the result tells the caller to skip its display.
bool ReplaceRecord(PlayerComponents& player, const ProficiencyPtr& copy) {
    if (copy)
        player.CharacterData->_characterProficiencies[copy->profName] = copy;
    return copy != nullptr;
}

}  // namespace

SERVER_BODY(PlayerRPCManager, ClientRequestGeneralProficiencyData, Proficiency profName) {
    // A name without a reward table gets no answer.
    if (const auto table = MasterData().GetProficiencyReward(profName))
        NoticeTargetRequestGeneralProfData(caller, table);
}

SERVER_BODY(PlayerRPCManager, ClientRequestCombatProficiencyData, Proficiency profName) {
    if (const auto table = MasterData().GetCombatProficiencyReward(profName))
        NoticeTargetRequestCombatProfData(caller, table);
}

SERVER_BODY(PlayerRPCManager, UpgradeNormalNode, Proficiency profName) {
    Server().Proficiency->UpdateNormalNode(caller, profName);
}

SERVER_BODY(PlayerRPCManager, UpgradeSpecialNode, Proficiency profName, const Text& nodeId) {
    Server().Proficiency->UdateSpecialNode(caller, profName, nodeId);
}

TARGET_BODY(PlayerRPCManager, NoticeTargetRequestGeneralProfData,
            const std::shared_ptr<ProficiencyScriptable>& serverData) {
    if (serverData)
        ProficiencyManager::Instance()->ReceiveGeneralProficiencyData(*serverData);
}

TARGET_BODY(PlayerRPCManager, NoticeTargetRequestCombatProfData,
            const std::shared_ptr<ProficiencyCombatScriptable>& profData) {
    if (profData)
        ProficiencyManager::Instance()->ReceiveCombatProficiencyData(profData);
}

TARGET_BODY(PlayerRPCManager, NoticeTargetCopyProficiencyData, const ProficiencyPtr& data) {
    // The result is dropped because no display call follows here.
    ReplaceRecord(*Player(), data);
}

TARGET_BODY(PlayerRPCManager, NoticetargetEquipProficiency, Proficiency profName) {
    Player()->CharacterData->_currentCombatProficiency = profName;
}

TARGET_BODY(PlayerRPCManager, NoticetargetUnEquipProficiency) {
    // Bare hands stand for having no weapon proficiency equipped, so there is no separate empty
    // state.
    Player()->CharacterData->_currentCombatProficiency = Proficiency::Hand;
}

TARGET_BODY(PlayerRPCManager, NoticeTargetUpgradeNormalNode, const std::shared_ptr<CombatProficiency>& serverProf,
            const CombatProficiencyRewards& lastreward) {
    // Storing the record first means that whatever the manager reads from the character data is
    // already the upgraded state.
    if (ReplaceRecord(*Player(), serverProf))
        ProficiencyManager::Instance()->TargetUpgradeNormalNodeUI(lastreward);
}

TARGET_BODY(PlayerRPCManager, NoticeTargetUpgradeSpecialNode, const std::shared_ptr<CombatProficiency>& serverProf,
            const SpecialReward& rewards) {
    if (ReplaceRecord(*Player(), serverProf))
        ProficiencyManager::Instance()->TargetUpgradeSpecialNodeUI(rewards);
}
