// The developer calls. The remote-call frame lets only an administrator's reach these bodies,
// and each goes through the ordinary services, so its effect is stored like any other.

#include "engine/base/Strings.h"
#include "engine/netcode/NetworkServer.h"
#include "engine/netcode/RemoteCallBody.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/combat/server/ServerCombat.h"
#include "game/combat/server/ServerSkill.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/items/server/ServerInventory.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/progression/BaseLevel.h"
#include "game/progression/BaseProficiency.h"
#include "game/progression/server/ServerLevel.h"
#include "game/progression/server/ServerProficiency.h"
#include "game/quests/client/map/Map_Manager.h"

namespace {

constexpr int MainWeaponSlot = 0;
constexpr int Fortune = 1'000'000;
/// Keeps a slip of the finger from stalling the server.
constexpr int MostRounds = 1000;

// Adds only the ids that the character lacks, so learning the same skill twice changes nothing. It
// serves both the server's character and, through UpdateSKill, the caller's copy.
void Learn(CharacterData& character, const List<Text>& ids) {
    for (const Text& id : ids)
        if (std::ranges::find(character.SkillList, id) == character.SkillList.end())
            character.SkillList.push_back(id);
}

void SpawnBefore(const Component& player, const std::string& path) {
    // The offset is the fixed Axis::Forward, so the object appears on the same side whichever way
    // the player faces.
    Service<NetworkServer>().Spawn(*Instantiate(path, {.position = player.Position() + Axis::Forward}));
}

// Wears the main weapon down through the ordinary durability step until nothing is left or
// MostRounds is reached. An empty slot does nothing. The loop watches the item fetched at the
// start, not whatever the slot holds later.
void WearOutMainWeapon(CharacterData& character, bool atOnce) {
    const ItemPtr weapon = character.Equipments().Get(MainWeaponSlot);
    for (int round = 0; weapon && weapon->itemDurability > 0 && round < MostRounds; ++round) {
        // Cutting the rest to 0.1 before the step means that any step of at least 0.1 breaks the
        // weapon in one round.
        if (atOnce)
            weapon->itemDurability = 0.1f;
        Server().Inventory->DecreaseEquipmentDurability(character, MainWeaponSlot);
    }
}

}  // namespace

void PlayerRPCManager::OpenAllTower() {
    Map_Manager::Instance()->TestSetActiveAllBonfire();
}

SERVER_BODY(PlayerRPCManager, UnlockSkill) {
    auto ids = List<Text>::Empty();
    for (const auto& [id, skill] : MasterData().SkillDataBase)
        ids.push_back(id);
    // The same ids go to the server's character, to the caller's client and to the skill service,
    // so that all three agree.
    Learn(*Player()->CharacterData, ids);
    UpdateSKill(caller, ids);
    Server().Skill->UnlockAllSkill(caller, Player()->CharacterData->Character_ID(), ids);
}

SERVER_BODY(PlayerRPCManager, UnlockSkill, const Text& id) {
    // An unknown id has to stop here, because Learn would add it to the list unchecked.
    if (!MasterData().GetSkillData(id))
        return;
    Learn(*Player()->CharacterData, {id});
    UpdateSKill(caller, {id});
    Server().Skill->UnlockSkill(caller, Player()->CharacterData->Character_ID(), id);
}

// Repeats on the caller's client what the server did to its own character, so the new skills show
// there too.
TARGET_BODY(PlayerRPCManager, UpdateSKill, const List<Text>& ids) {
    Learn(*Player()->CharacterData, ids);
}

SERVER_BODY(PlayerRPCManager, CmdDie) {
    Server().Combat->DamagedPlayer(caller, 9999999);
}

SERVER_BODY(PlayerRPCManager, CmdImmortal) {
    const auto combat = Player()->PlayerCombat();
    combat->SetImmortal(!combat->IsImmortal());
}

SERVER_BODY(PlayerRPCManager, CmdSpeedter) {
    const auto combat = Player()->PlayerCombat();
    combat->SetSpeedter(!combat->IsSpeedter());
}

SERVER_BODY(PlayerRPCManager, CmdGod) {
    const auto combat = Player()->PlayerCombat();
    combat->SetGod(!combat->IsGod());
    // Turning god on also turns immortality on, but turning god off leaves immortality as it is,
    // until CmdImmortal switches it.
    if (combat->IsGod())
        combat->SetImmortal(true);
}

SERVER_BODY(PlayerRPCManager, SpawnDummy) {
    SpawnBefore(*this, "Training dummy");
}

SERVER_BODY(PlayerRPCManager, SpawnBlackSmith) {
    SpawnBefore(*this, "BlackSmith_NPC");
}

SERVER_BODY(PlayerRPCManager, ChippedHoldItem) {
    WearOutMainWeapon(*Player()->CharacterData, false);
}

SERVER_BODY(PlayerRPCManager, BrokeWeapon) {
    WearOutMainWeapon(*Player()->CharacterData, true);
}

SERVER_BODY(PlayerRPCManager, LevelUp) {
    // The level is not set directly: the whole required amount is granted as a flat gain, so the
    // ordinary xp path makes the change.
    Server().Level->GainXpFlat(caller, Player()->CharacterData->PlayerBaseLevel->xpRequiredAmount);
}

SERVER_BODY(PlayerRPCManager, AddExp, int exp) {
    Server().Level->GainXpFlat(caller, static_cast<float>(exp));
}

SERVER_BODY(PlayerRPCManager, GainProficiencyExp) {
    Server().Proficiency->GainProficiencyExp(caller, Proficiency::Sword, 25000);
}

SERVER_BODY(PlayerRPCManager, LevelUpProficiency, Proficiency profname, int level) {
    const auto proficiency = Player()->CharacterData->_characterProficiencies.Get(profname);
    if (!proficiency)
        return;
    // Zero or a negative level runs no round, and 5000 is cut to 1000. The client is told once,
    // after the last round.
    for (int round = 0; round < std::min(level, MostRounds); ++round)
        proficiency->LevelUp();
    NoticeTargetCopyProficiencyData(caller, proficiency);
}

SERVER_BODY(PlayerRPCManager, AddCoin) {
    Server().Inventory->ServerUpdateCoin(caller, Fortune);
}

SERVER_BODY(PlayerRPCManager, AddItem, const Text& itemid, int qty) {
    // An id without master data is dropped silently, so no item of an unknown kind reaches the
    // inventory.
    if (MasterData().GetItemData(itemid))
        Server().Inventory->HandleClientAdditem(caller, ItemStruct{itemid, qty});
}

SERVER_BODY(PlayerRPCManager, TeleportToPlayer, const Text& target) {
    for (const auto& [conn, other] : Server().PlayersDictionary) {
        // Only the other player's name is put in capitals, so the target must arrive in capitals:
        // ANNA finds Anna, but Anna finds nobody. Entries without a player are skipped, and the
        // first match ends the search.
        if (other && ToUpper(other->CharacterData->characterName) == target) {
            Player()->PlayerCombat()->MovePlayer(other->Position());
            return;
        }
    }
}

SERVER_BODY(PlayerRPCManager, TestMode) {
    List<ItemStruct> gear;
    for (const char* id : {"EG0204", "WG0301", "EG0304", "EG0404", "EG0504", "EG0603", "EG0103", "WG0201", "WG0101"})
        gear.push_back({id, 1});
    // The three grants run in order. An exception is logged and skips the grants after it, while
    // those already made stay.
    try {
        Server().Level->GainXpFlat(caller, 48066);
        Server().Inventory->HandleClientAdditem(caller, gear);
        Server().Inventory->ServerUpdateCoin(caller, Fortune);
    } catch (const std::exception& error) {
        LogInfo("Error Cheater : {}", error.what());
    }
}
