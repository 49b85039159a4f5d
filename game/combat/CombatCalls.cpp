#include "engine/netcode/RemoteCallBody.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/combat/PlayerElemental.h"
#include "game/combat/server/ServerCombat.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/player/PlayerRate.h"
#include "game/ui/client/effects/DamagePopupManager.h"

/// Each change goes to everyone nearby, and the figure changes its state a few times in a fight: ten at once, then
/// five a second.
constexpr CallPace CombatStateChanges{
    10, 5, "[Server] Refused the changes of combat state of {} that came faster than any fight makes them."};

SERVER_BODY(PlayerRPCManager, ChangeCombatState, CombatState state) {
    if (IsDefined(state) &&
        PlayerCallRate<CombatStateChanges>::Allows(GetObject(), Player()->CharacterData->characterName))
        Player()->PlayerCombat()->CombatState = state;
}

SERVER_BODY(PlayerRPCManager, DoCombatDamage, const List<HitTargets>& target_data) {
    Server().Combat->ProcessCombatDamage(caller, target_data);
}

SERVER_BODY(PlayerRPCManager, DoSkillDamage, const HitTargets& target_data,
            const SkillDamageModifier& skillDamageModified) {
    Server().Combat->ProcessSkillDamaged(caller, target_data, skillDamageModified);
}

SERVER_BODY(PlayerRPCManager, Drown) {
    Server().Combat->DamagedPlayer(caller, 9999999);
}

TARGET_BODY(PlayerRPCManager, TargetShowPopUpDamage, float damageAmount, bool isCrit, Vec3 posHit, Color color) {
    DamagePopupManager::Instance()->ShowPopUpDamage(damageAmount, isCrit, posHit, color);
}

TARGET_BODY(PlayerRPCManager, TargetShowPopUpDamage, const List<DamagedStruct>& datas) {
    for (const DamagedStruct& hit : datas) {
        if (const Ref<Monster_Base> monster = Player()->PlayerCombat()->enemyNearby.Get(hit.targetId)) {
            const float dealt = hit.damage / (monster->Def() * monster->DefScalingfactor + 1);
            DamagePopupManager::Instance()->ShowPopUpDamage(dealt, hit.IsCrit, monster->Position());
        }
    }
}

/// Hiding goes to everyone nearby, and a person opens a talk, a story or a lesson's page only so often: ten at once,
/// then five a second. Coming out of hiding is always taken, so that a player is never left hidden.
constexpr CallPace Hidings{10, 5, "[Server] Refused the talks and stories of {} that came faster than any are opened."};

SERVER_BODY(PlayerRPCManager, RequestActiveInvisibleMode) {
    const Ref<PlayerCombatManagers> combat = Player()->PlayerCombat();
    if (PlayerCallRate<Hidings>::Allows(GetObject(), Player()->CharacterData->characterName) && combat->MayHide())
        combat->ToggleActiveInvisibleMode(true);
}

SERVER_BODY(PlayerRPCManager, RequestInactiveInvisibleMode) {
    Player()->PlayerCombat()->ToggleActiveInvisibleMode(false);
}

OBSERVERS_BODY(PlayerRPCManager, GetParticleEffect, Element element, float delay, const List<Vec3>& monsters) {
    Player()->Elemental()->ShowAreaEffect(element, delay, monsters);
}
