// How a monster is hurt and dies, and what its death is worth.

#include "engine/animation/Animator.h"
#include "engine/base/Random.h"
#include "engine/navigation/DestinationFollower.h"
#include "engine/navigation/NavAgent.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/creatures/AnimationHash.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/items/server/ServerInventory.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/player/PlayerSyncVar.h"
#include "game/progression/BaseLevel.h"
#include "game/progression/server/ServerLevel.h"
#include "game/progression/server/ServerProficiency.h"
#include "game/quests/CharacterQuest.h"
#include "game/social/PlayerPartyController.h"

namespace {

// How long a monster without a deadFX is given for its death animation.
constexpr float DeathAnimationTime = 5;
constexpr float ExperiencePerLevel = 0.8f;
constexpr int LevelGap = 5;
constexpr float HuntingExperience = 5;
constexpr int MainWeaponSlot = 0;

// For a monster of level 20, players up to level 15 get 1.2, levels 16 to 24 get 1, and level 25
// or more gets 0.2.
float LevelGapFactor(int playerLevel, int monsterLevel) {
    if (playerLevel <= monsterLevel - LevelGap)
        return 1.2f;
    return playerLevel < monsterLevel + LevelGap ? 1 : 0.2f;
}

int LevelOf(const PlayerComponents& player) {
    return player.CharacterData->PlayerBaseLevel->level;
}

}  // namespace

// The hit sound goes out before the checks, so a blow on a dead monster is heard too. Without a
// known attacker the hit has no other effect.
void Monster_Base::TakeDamage(float damageAmount, const Connection& attackerconn, float poise_damage, bool IsDot,
                              bool isElement) {
    if (IsClient())
        return;
    PlaySound(Sounds::Hit);
    const std::string& name = GetObject().Name();
    if (state == Monster_State::Dead)
        return LogInfo("[Server Monster] {} cannot process damage cause it's already dead", name);
    const auto attacker = Server().FindPlayer(attackerconn);
    if (!attacker)
        return LogInfo("[Server Monster] {} cannot process cause it's can't find attacker", name);
    // An exception from anything that the hit sets off is logged and stops here. The steps after
    // the point where it was thrown are skipped.
    try {
        ProcessHit(attacker->GetObject(), attackerconn, damageAmount, poise_damage, IsDot, isElement);
    } catch (const std::exception& error) {
        LogError("[Server Monster] {} error on process damage with message {}", name, error.what());
    }
}

void Monster_Base::ProcessHit(Object& attacker, const Connection& conn, float amount, float poiseDamage, bool isDot,
                              bool isElement) {
    // Bosses, damage over time and monsters without health leave poise untouched. With a poise of
    // 10, hits of 4 leave 6, 2 and then -2, so the third one staggers. Poise then returns to its
    // full value, and the overshoot is not carried over.
    if (!IsBossKind() && !isDot && HPHolder()->Health() > 0) {
        poise -= poiseDamage;
        if (poise <= 0) {
            ApplyAbnormalStatus(MonsterStatusEffect::HitStun, StaggerTime, false, false, 0, attacker);
            poise = base_data->poise;
        }
    }
    SetInBattle(true);
    // A monster that already has a target keeps it, whoever hits it next.
    if (!target_GO) {
        SetTarget(attacker, false);
        InvokeOnChangeTarget();
    }
    DetectlastHit(conn);
    // This only queues the reduced damage. The OnDamage event raised afterwards makes MonsterHP
    // work through the queue, which may end in Dead, so the hitter has to be noted before.
    HPHolder()->TakeDamage(amount, isElement);
    InvokeOnDamage();
}

void Monster_Base::Dead() {
    // IsDead lets a life end only once, so respawn and OnDead are not set off twice.
    if (IsClient() || IsDead)
        return;
    isReady = false;
    IsDead = true;
    // Else it would go on healing, or finish its charge, as a corpse.
    is_exhausted = false;
    FinishSkill();
    SetState(Monster_State::Dead);
    // Clears the effects of every element from the observers' view without delay.
    ReturnParticleCC(Element::NONE, 0);
    Agent().isStopped = true;
    SetInBattle(false);
    if (deadFX) {
        PlayDeadFx();
    } else {
        AnimSetTrigger(AnimationHash::Dead);
        PlaySound(Sounds::Dead);
    }
    // A monster with a deadFX has no animation to wait for, so its first wait is 0.
    Respawn(deadFX ? 0 : DeathAnimationTime, base_data->respawn_time).Forget();
    // Raised last, so listeners find the monster already dead and out of battle.
    InvokeOnDead();
}

// Picks the entry with the largest second value. With no entries it returns a default Connection.
Connection Monster_Base::LastHitter() const {
    const auto last = std::ranges::max_element(lastHitPlayers, {}, [](const auto& hit) { return hit.second; });
    return last == lastHitPlayers.end() ? Connection() : last->first;
}

void Monster_Base::GiveItem() {
    if (IsClient())
        return;
    const auto killer = Server().FindPlayer(LastHitter());
    // The killer's check decides for the whole party: if it fails, no member receives anything.
    if (!killer || !killer->PlayerSyncVar->CheckFPEnough())
        return;
    RewardKiller(*killer);
    ShareWithParty(*killer);
}

// The level factor applies to exp_drop alone. A level 10 monster with an exp_drop of 100, killed
// at level 3, pays 10 * 0.8 + 100 * 1.2 = 128.
void Monster_Base::RewardKiller(PlayerComponents& killer) {
    const Connection conn = killer.Owner();
    CharacterData& character = *killer.CharacterData;
    const float gapValue = base_data->exp_drop * LevelGapFactor(LevelOf(killer), level);
    Server().Level->GainXpFlat(conn, float(level) * ExperiencePerLevel + gapValue);
    // The roll sets coinDrop only when coins come up, so without this reset the previous amount
    // would be paid again. GiveLoot must therefore stay between the reset and the payout.
    coinDrop = 0;
    Server().Proficiency->GainProficiencyExp(conn, Proficiency::Hunting, HuntingExperience);
    killer.PlayerSyncVar->DrainPoint(base_data->type);
    GiveLoot(killer);
    if (coinDrop >= 1) {
        ServerInventory::ChangeCoins(character, coinDrop);
        killer.RPC->TargetUpdateCoin(conn, character.coin);
        TargetOndisplayCoinObtainedPanel(conn, coinDrop);
    }
    Server().Inventory->DecreaseEquipmentDurability(character, MainWeaponSlot);
}

// Shares experience by level. If a kill is worth 108 and the members are of levels 10 and 20, the
// second gets 108 / 30 * 20 = 72. The killer counts in the sum but was paid in RewardKiller, and
// so do members beyond the leash, whose share goes to no one.
void Monster_Base::ShareWithParty(PlayerComponents& killer) {
    std::vector<Ref<PlayerComponents>> members;
    int levelSum = 0;
    for (const PartyMemberInfo& member : killer.PartyController->cachedParties->Members) {
        if (!member.playerComponents)
            continue;
        members.push_back(member.playerComponents);
        levelSum += LevelOf(*member.playerComponents);
    }
    const float worth = base_data->exp_drop + float(level) * ExperiencePerLevel;
    for (const Ref<PlayerComponents>& member : members) {
        if (member == &killer || Distance(member->Position(), Position()) > Leash())
            continue;
        Server().Level->GainXpFlat(member->Owner(), worth / float(levelSum) * float(LevelOf(*member)));
        // Each member in range gets a roll of their own, not a part of the killer's loot.
        GiveLoot(*member);
    }
}

void Monster_Base::GiveLoot(PlayerComponents& player) {
    player.CharacterQuest->QlockCollectionProgress(base_data->ID);
    // Rolled once and used twice, so the effect shows exactly what was handed to the inventory.
    const List<ItemStruct> items = CalculatedItemToGive();
    Server().Inventory->HandleClientAdditem(player.Owner(), items);
    TargetActiveParticle(player.Owner(), GetObject(), items);
}

List<ItemStruct> Monster_Base::CalculatedItemToGive() {
    auto items = List<ItemStruct>::Empty();
    for (const ItemdataClass& drop : base_data->items_pool) {
        if (!drop.RollChance())
            continue;
        const int amount = drop.RollAmount();
        const auto& pool = drop.poolItemIds;
        // A drop marked dropInPool needs at least one entry in poolItemIds, because at() throws on
        // an empty one.
        const std::string& id = drop.dropInPool ? pool.at(Random().Range(0, int(pool.size()))) : drop.itemId;
        // Coins never enter the list. Their amount leaves through coinDrop, where a later coin
        // drop replaces an earlier one.
        if (id == ItemdataClass::Coin)
            coinDrop = amount;
        else
            items.push_back({.itemId = id, .qty = amount});
    }
    return items;
}
