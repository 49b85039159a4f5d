/*
 * Settles on the server what a hit does, both from players to monsters and from monsters to
 * players. A swing or skill hit arrives with the ids that the client names; these are thinned out,
 * and each living monster left goes through a roll for miss, critical and variance before it is
 * hurt. The results travel back to the attacker as one list for display. Elements other than
 * physical are passed on to their own behaviours. Hits on a player go through defence, then
 * health, then the check for death, which also fixes where the player will come back.
 */
#include "game/combat/server/ServerCombat.h"

#include <map>
#include <unordered_set>

#include "engine/base/Random.h"
#include "game/account/server/ServerCharacterManager.h"
#include "game/combat/BaseElemental.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/combat/PlayerElemental.h"
#include "game/combat/server/ServerElemental.h"
#include "game/combat/server/ServerSkill.h"
#include "game/core/World_Scene_Manager.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/progression/PlayerStat.h"
#include "game/progression/server/ServerProficiency.h"
#include "game/quests/Map_Scriptable.h"

namespace {

// The same for each hit that goes through Hurt, however much damage it deals.
constexpr float PoiseDamage = 3;
constexpr float ProficiencyPerHit = 5;

/// Empty unless the connection's player is in the world and alive.
Ref<PlayerComponents> LivingPlayer(const Connection& conn) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    return player && player->CharacterData->IsLoaded() && !player->PlayerCombat()->IsDie ? player : nullptr;
}

/// Empty for an id that names no monster, or a dead one.
Ref<IMonster> LivingMonster(const Text& id) {
    const Ref<IMonster> monster = Server().FindMonster(id);
    return monster && monster->Enemy()->state != Monster_State::Dead ? monster : nullptr;
}

/// The ids that a client has named, each once, and without the monsters that it cannot have reached.
std::vector<Text> Plausible(const PlayerComponents& attacker, std::vector<Text> ids) {
    std::unordered_set<Text> seen;
    // An id goes if it was seen before or if its monster stands more than 30 units away; exactly
    // 30 still counts. An id that names no monster stays in, so that the caller can report it. For
    // example, a, a, b with b at 31 units leaves just a.
    std::erase_if(ids, [&](const Text& id) {
        const Ref<IMonster> monster = Server().FindMonster(id);
        return !seen.insert(id).second ||
               (monster && Distance(monster->Enemy()->Position(), attacker.Position()) > ServerCombat::MaxHitDistance);
    });
    return ids;
}

/// How many records of each element one swing of that weapon makes.
std::map<Element, int> RecordsPerSwing(const ItemPtr& weapon) {
    std::map<Element, int> counts;
    if (weapon)
        for (const ItemElemental& elemental : weapon->itemElemental)
            ++counts[elemental.elementName];
    // Set to one and not added to, so a weapon that lists PHYSICAL among its elements still gets a
    // single physical record. Two FIRE entries and one WATER give FIRE 2, WATER 1, PHYSICAL 1; no
    // weapon gives PHYSICAL 1 alone.
    counts[Element::PHYSICAL] = 1;
    return counts;
}

}  // namespace

// The rolls

bool ServerCombat::IsMissHit(float accuracy, float evasion, float evasionScaling, bool weaponBroken) {
    // The fraction is the chance to hit. Accuracy 100 against evasion 50 with a scaling of 1 gives
    // 100 / 150, so about one swing in three misses. Evasion 0 makes it 1. A broken weapon misses
    // without a roll.
    return weaponBroken || Random().Value() >= accuracy / (accuracy + evasion / evasionScaling);
}

bool ServerCombat::CalculateCriticalChance(float critRate) {
    return critRate >= Random().Range(0.0f, 101.0f);
}

float ServerCombat::CalculateVarianceDamage(float damage, float varianceRate) {
    return Random().Range(0.0f, varianceRate * damage);
}

ServerCombat::Roll ServerCombat::CalculateDamageOutput(float critRate, float critDamage, float baseDamage,
                                                       float varianceRate) {
    // The critical comes first and the variance is taken from its result. critDamage is a
    // percentage of the base: with base 100, critDamage 150 and variance 0.2, a critical makes 150
    // and loses up to 30, ending between 120 and 150; a plain hit ends between 80 and 100.
    const bool isCrit = CalculateCriticalChance(critRate);
    const float damage = isCrit ? baseDamage * critDamage * 0.01f : baseDamage;
    return {damage - CalculateVarianceDamage(damage, varianceRate), isCrit};
}

// A player's hits

void ServerCombat::ProcessCombatDamage(const Connection& conn, const std::vector<HitTargets>& records) const {
    const Ref<PlayerComponents> player = LivingPlayer(conn);
    // Asked once for the whole swing and not for each record, since all the records of a swing
    // arrive together.
    if (!player || !player->PlayerCombat()->TakesSwing())
        return;
    std::map<Element, int> allowed = RecordsPerSwing(player->CharacterData->MainWeapon());
    for (const auto& [element, ids] : records)
        if (!ids.IsNull() && allowed[element]-- > 0)
            IdentifyDamageType(*player, element, Plausible(*player, ids));
}

void ServerCombat::IdentifyDamageType(PlayerComponents& player, Element element, const std::vector<Text>& ids) const {
    if (element == Element::PHYSICAL)
        ProcessPhysicalDamage(player, ids);
    else if (element != Element::MAGICAL && !ids.empty())
        ProcessElementalDamage(player, element, ids);
}

void ServerCombat::ProcessPhysicalDamage(PlayerComponents& player, const std::vector<Text>& ids) const {
    // Applied after the roll, so bare hands halve the final damage: a roll of 40 deals 20 at the
    // default of 0.5.
    const float multiplier = player.CharacterData->IsEquipWeapon() ? 1 : noweaponMultiplier;
    std::vector<DamagedStruct> records;
    for (const Text& id : ids) {
        if (const Ref<IMonster> monster = LivingMonster(id))
            records.push_back(Strike(player, id, *monster, player.PlayerCombat()->PlayerPATK(), multiplier));
        else if (!Server().FindMonster(id))
            LogWarning("Fail to get monster from dictionary {}", id.c_str());
    }
    DisplayDamageOnClient(player, std::move(records));
}

void ServerCombat::ProcessElementalDamage(PlayerComponents& player, Element element, const std::vector<Text>& ids) {
    const PlayerElementalStruct* row = player.Elemental()->PlayerElementalStruct.Find(element);
    const BaseElemental* behaviour = Server().Elemental->BehaviourOf(element);
    // CHANCE is a percentage: 25 lets through draws up to 25 out of 100. A row that is already
    // active does not start again.
    if (!row || !behaviour || row->CHANCE < Random().Range(0.0f, 100.0f) || row->actived)
        return;

    // No damage record is made here; the behaviour does the work. After it, THUNDER passes the
    // targets on to its particle, while FIRE, EARTH and WATER pass none.
    behaviour->ActiveElementalDebuff(ids, player.Owner());
    if (element == Element::THUNDER)
        behaviour->ActiveAOEParticle(player.Owner(), element, ids);
    else if (element == Element::FIRE || element == Element::EARTH || element == Element::WATER)
        behaviour->ActiveAOEParticle(player.Owner(), element, nullptr);
}

void ServerCombat::ProcessSkillDamaged(const Connection& conn, const HitTargets& hit,
                                       const SkillDamageModifier& modifier) const {
    const Ref<PlayerComponents> player = LivingPlayer(conn);
    if (!player || !player->PlayerCombat()->MayStrike())
        return;
    // The elements are compared first, so a hit of the wrong element never reaches ClaimHit.
    if (hit.element != modifier.element || !Server().Skill->ClaimHit(conn, modifier)) {
        LogWarning("[Server] Refused a skill hit of {}", player->CharacterData->characterName.c_str());
        return;
    }

    std::vector<DamagedStruct> records;
    for (const Text& id : Plausible(*player, hit.target_ids)) {
        const Ref<IMonster> monster = LivingMonster(id);
        if (!monster)
            continue;
        if (hit.element == Element::NONE || hit.element == Element::PHYSICAL) {
            // Fixed damage plus a share of the attack: 20 fixed, attack 50 and multiplier 1.5 make
            // 95. The final multiplier of 1 means that skills are not halved for bare hands.
            const float base = modifier.fixedDamage + player->PlayerCombat()->PlayerPATK() * modifier.multiplierDamage;
            records.push_back(Strike(*player, id, *monster, base, 1));
        } else if (const BaseElemental* behaviour = Server().Elemental->BehaviourOf(hit.element)) {
            // The behaviour gets the raw modifiers and adds no record to the list, so the list can
            // be empty at the end.
            behaviour->DoElementalDamage(hit.element, {id}, conn, modifier.fixedDamage, modifier.multiplierDamage);
        }
    }
    if (!records.empty())
        DisplayDamageOnClient(*player, std::move(records));
}

DamagedStruct ServerCombat::Strike(PlayerComponents& player, const Text& id, IMonster& monster, float baseDamage,
                                   float multiplier) const {
    const PlayerStat& stats = *player.CharacterData->PlayerStat;
    const ItemPtr weapon = player.CharacterData->MainWeapon();
    const Monster_Base& enemy = *monster.Enemy();
    // A miss still returns a record, so the client can show it, but the monster is not hurt and no
    // proficiency is gained. Having no weapon does not count as having a broken one.
    if (IsMissHit(stats.Get(Stat::ACC), enemy.Eva(), enemy.Eva_Scaling(), weapon && weapon->itemDurability <= 0))
        return {.targetId = id, .IsMiss = true};

    const Roll roll =
        CalculateDamageOutput(stats.Get(Stat::CRIT_RATE), stats.Get(Stat::CRIT_DMG), baseDamage, MaxVarianceRate);
    const float damage = multiplier * roll.damage;
    Hurt(monster, damage, player.Owner());
    // Counted for each monster hit, so a swing that lands on three of them earns 15.
    OnAttackHitted(player);
    // This is the damage handed to the monster, before the monster's own defence.
    return {.targetId = id, .damage = damage, .IsCrit = roll.isCrit};
}

void ServerCombat::Hurt(IMonster& monster, float damage, const Connection& attacker) {
    monster.TakeDamage(damage, attacker, PoiseDamage, false, false);
}

void ServerCombat::OnAttackHitted(const PlayerComponents& player) {
    Server().Proficiency->GainProficiencyExp(player.Owner(), player.CharacterData->_currentCombatProficiency,
                                             ProficiencyPerHit);
}

void ServerCombat::DisplayDamageOnClient(const PlayerComponents& player, std::vector<DamagedStruct> records) {
    player.RPC->TargetShowPopUpDamage(player.Owner(), std::move(records));
}

// Hits on a player

void ServerCombat::DamagedPlayer(const Connection& conn, float damage) const {
    const Ref<PlayerComponents> player = LivingPlayer(conn);
    if (!player || player->PlayerCombat()->IsImmortal())
        return;
    const float defence = player->CharacterData->PlayerStat->Get(Stat::PDEF);
    // Defence 40 makes the divisor 2, so 100 damage becomes 50. The floor at 0 keeps a negative
    // result from healing the player.
    HandlePlayerTakeDamage(conn, std::max(0.0f, CalculatePlayerDamageTaken(damage, defence)));
}

void ServerCombat::HandlePlayerTakeDamage(const Connection& conn, float damage) const {
    // Looked up again because this can be called directly. A dead player stops here and so cannot
    // die twice.
    const Ref<PlayerComponents> player = LivingPlayer(conn);
    if (!player)
        return;
    PlayerCombatManagers& combat = *player->PlayerCombat();
    const float health = combat.PlayerHP() - (combat.IsImmortal() ? 0 : damage);
    // Less than one point of health counts as none: 10 health less 9.5 damage leaves 0.5, which is
    // stored as 0. This matches the limit in HandleDieCheck.
    combat.SetPlayerHP(health < 1 ? 0 : health);
    combat.NoticeTargetPlayerTakeDamage(conn, damage);
    HandleDieCheck(combat);
}

void ServerCombat::HandleDieCheck(PlayerCombatManagers& combat) {
    combat.IsDie = combat.PlayerHP() < 1;
    if (!combat.IsDie)
        return;
    // The place is fixed before the client hears of the death, so it is already there when the
    // client reacts.
    SetSpawnPosition(combat);
    combat.NoticetargetDie(combat.Owner());
}

void ServerCombat::SetSpawnPosition(PlayerCombatManagers& combat) {
    const Vec3 point = GetSpawnPos(*combat.Player());
    combat._spawnPosition = point;
    // Whoever leaves while dead is stored there.
    const Text& characterId = combat.Player()->CharacterData->Character_ID();
    // Without a cached record only the player's own spawn position is set.
    if (const auto cached = ServerCharacterManager::ServerLoadCharacterDBByCharacterID(characterId))
        cached->location = JSONCharacterLocation{point.x, point.y, point.z};
}

Vec3 ServerCombat::GetSpawnPos(const PlayerComponents& player) {
    std::vector<Vec3> places;
    for (const Text& unlocked : player.CharacterData->LandMarkDatasServers)
        if (const auto landmark = MasterData().GetLandMarkDatabyID(LandMarkIdOf(unlocked)))
            places.push_back(landmark->Position);
    // Also reached when none of the unlocked ids is known to the master data. The minimum below
    // needs at least one place.
    if (places.empty())
        return World_Scene_Manager::Instance()->PlayerSpawnPoint->Position();
    return std::ranges::min(places, {}, [&](Vec3 place) { return Distance(place, player.Position()); });
}
