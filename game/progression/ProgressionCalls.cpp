// The remote calls of stats, levels and buffs.

#include "engine/netcode/RemoteCallBody.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/client/PopUP_Manager.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/progression/BaseLevel.h"
#include "game/progression/PlayerStat.h"
#include "game/progression/client/PlayerStatusManager.h"
#include "game/progression/server/ServerBuff.h"
#include "game/progression/server/ServerStatus.h"
#include "game/quests/client/QuestManager.h"
#include "game/ui/client/HUD_Managers.h"
#include "game/ui/client/effects/DamagePopupManager.h"
#include "game/ui/sound/UISound.h"

namespace {

/// Takes the server's copies into the owner's table, and gives their final values.
std::vector<StatStruct> CopyStats(PlayerStat& table, const List<StatPtr>& copies) {
    std::vector<StatStruct> values;
    for (const StatPtr& copy : copies) {
        if (!copy)
            continue;
        // Copying into the existing object, instead of putting the received one in its place,
        // keeps the subscribers of a derived stat attached, and the copy notifies them.
        if (const StatPtr own = table._characterStats.Get(copy->_statName))
            own->ClientCopyStat(*copy);
        // The value is taken from the received copy, so it is reported even when the table has no
        // entry for that stat.
        values.push_back(copy->ToStruct());
    }
    return values;
}

}  // namespace

SERVER_BODY(PlayerRPCManager, RequestAttributePoint) {
    // The answer is what opens the status panel on the client, with the server's count of unspent
    // points.
    TargetNoticeAttributeRequest(caller, Player()->CharacterData->PlayerStat->_attributePoint);
}

TARGET_BODY(PlayerRPCManager, TargetNoticeAttributeRequest, int point) {
    PlayerStatusManager::Instance()->NoticeAttribuetRequest(point);
}

SERVER_BODY(PlayerRPCManager, UpdateAttribute, const List<StatStruct>& baseStat) {
    Server().Status->HandleUpdateAttribute(caller, baseStat);
}

// Copies that come before the character record are dropped: the record has their values too.

TARGET_BODY(PlayerRPCManager, NoticeTargetCopyStat, const List<StatPtr>& copyStat) {
    PlayerStat& table = *Player()->CharacterData->PlayerStat;
    // This form leaves the unspent points alone, and also the points that the player is still
    // placing in the panel. The form below, which carries a count, starts the placing afresh.
    if (!table._characterStats.empty())
        PlayerStatusManager::Instance()->NoticeUpdateStatusUI(CopyStats(table, copyStat));
}

TARGET_BODY(PlayerRPCManager, NoticeTargetCopyStat, const List<StatPtr>& changedStat, int point) {
    PlayerStat& table = *Player()->CharacterData->PlayerStat;
    if (table._characterStats.empty())
        return;
    table._attributePoint = point;
    // CopyStats runs while the arguments are evaluated, so the table is up to date before the
    // manager reads the attribute amounts from it.
    PlayerStatusManager::Instance()->NoticeBaseStatAttibute(CopyStats(table, changedStat), point);
}

TARGET_BODY(PlayerRPCManager, TargetUpdateLevelContents, int level, float leftexp, float requireXp) {
    *Player()->CharacterData->PlayerBaseLevel = {.level = level, .curXp = leftexp, .xpRequiredAmount = requireXp};
    // The bar is refreshed after the whole level record has been replaced, so that level,
    // experience and requirement belong together when it is drawn.
    HUD_Managers::Instance()->UpdateEXPbar();
    PopUP_Manager::Instance()->DisplayLevelUpPopUp(level);
    QuestManager::Instance()->DisplayPopupByID("PTL");
}

TARGET_BODY(PlayerRPCManager, TargetUpdateEXP, float expvalue) {
    // Only the current experience changes here; a new level and its requirement come through
    // TargetUpdateLevelContents.
    Player()->CharacterData->PlayerBaseLevel->curXp = expvalue;
    HUD_Managers::Instance()->UpdateEXPbar();
}

SERVER_BODY(PlayerRPCManager, CmdRestoreOnBonfire) {
    Server().Buff->RestoreOnBonfire(caller);
}

TARGET_BODY(PlayerRPCManager, TargetActiveBuff, const SkillPtr& skill) {
    // A null skill shows no icon.
    if (skill)
        HUD_Managers::Instance()->DisplayBuffIcon(*skill);
}

TARGET_BODY(PlayerRPCManager, TargetDisactiveBuff, const Text& key) {
    HUD_Managers::Instance()->DisactiveBuff(key);
}

TARGET_BODY(PlayerRPCManager, TargetActiveBonfireBuff, float hp, float mp) {
    // The effect is optional: without one the healing numbers and the sound still come.
    if (const Ref<ParticleSystem> effect = Player()->CharacterData->_healingVfx)
        effect->Play();
    DamagePopupManager& numbers = *DamagePopupManager::Instance();
    numbers.ShowPlayerhealingPopup(hp, Position(), Color::Green, 3);
    // The mana number starts 0.3 lower than the health number, so that the two do not cover each
    // other.
    numbers.ShowPlayerhealingPopup(mp, Position() - Axis::Up * 0.3f, Color::Cyan, 2);
    PlayUISound(UIEnums::HUD::UI_Heal);
}
