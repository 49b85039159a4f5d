/*
 * Keeps a character's proficiency records, the cached copy of what the backend holds, and the stat
 * bonuses of the current combat proficiency in step with each other. InitializedPlayerProficiency
 * must create the records before ServerLoadPlayerProficiency can fill them. Equipping moves
 * bonuses through ServerStatus, which finds the old record by _currentCombatProficiency, so the
 * order around that field matters. A node purchase is checked, sent to the backend, and applied to
 * the record and stats only after the backend has accepted it.
 */
#include "game/progression/server/ServerProficiency.h"

#include "engine/base/DateTime.h"
#include "engine/base/Strings.h"
#include "game/account/server/ServerCharacterManager.h"
#include "game/backend/APIController.h"
#include "game/combat/server/ServerSkill.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/items/Equipable_ScriptableObject.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/progression/CombatProficiency.h"
#include "game/progression/server/ServerStatus.h"

namespace {

using StoredProficiency = JSONLoadAllProficiency::ProficiencyData;
using CombatRecord = std::shared_ptr<CombatProficiency>;

std::string Now() {
    return DateTime::Now().ToString();
}

CombatRecord CombatRecordOf(const CharacterData& character, Proficiency name) {
    // Null for a missing record and also for one that is not a CombatProficiency. `Hand` has no
    // record, so it gives null too.
    return std::dynamic_pointer_cast<CombatProficiency>(character._characterProficiencies.Get(name));
}

/// The cache's copy of what the backend holds, or null.
StoredProficiency* FindStored(CharacterScriptable& character, Proficiency name) {
    auto& stored = character.proficiency->proficiencies_data;
    const auto found = std::ranges::find(stored, Text(EnumName(name)), &StoredProficiency::proficiency_name);
    return found == stored.end() ? nullptr : &*found;
}

// Loading

/// A normal node is named like "Sword Tier 2".
int TierInName(std::string_view nodeName) {
    // "Sword Tier 2" splits into three words, and the third gives 2. A shorter name, or a third
    // word that is no number, gives 0.
    const std::vector<std::string> words = Split(nodeName, ' ');
    return words.size() > 2 ? ParseNumber<int>(words[2]).value_or(0) : 0;
}

/// The backend stores no tier. It is the highest in which a level was bought, or else the one that the
/// latest special node has opened.
void LoadNodes(const StoredProficiency& stored, ProficiencyStructData& data) {
    const auto table = MasterData().GetCombatProficiencyReward(data.profName);
    const auto* master = MasterData().ProficiencyMasterData.Find(data.profName);
    // Without its reward table or master data the proficiency keeps the level and points already
    // read, and no nodes are loaded.
    if (!table || !master)
        return;
    int openedTier = 1;
    for (const auto& [level, nodeId] : stored.unlocked_nodes) {
        const auto node =
            std::ranges::find(master->node_list, nodeId, &JSONLoadProficiencyNodeMasterData::node_master_id);
        // A stored id that the master data does not list is skipped, so it affects neither the
        // tier nor the level.
        if (node == master->node_list.end())
            continue;
        const auto type = ParseEnum<ProficiencynodeType>(node->node_type);
        if (type == ProficiencynodeType::special && !node->level_stage.empty()) {
            const Text& skillId = node->level_stage.front().special_node_reward.skill_id;
            // A special node belongs to the tier that offers its skill, and having it opens the
            // next one: a skill from tier 1 makes openedTier 2.
            if (CombatProficiencyRewards tier; table->tryGetProficiencyDataBySkillID(skillId, tier)) {
                data.unlocked_node.push_back(skillId);
                openedTier = std::max(openedTier, tier.nodeTier + 1);
            }
        } else if (type == ProficiencynodeType::normal && TierInName(node->node_name) >= data.currentTier) {
            // An entry of the same tier also passes the test, so the last one in the list decides
            // the level. StoreNode appends level 0 when a node is opened and the bought level
            // after it; entries of 0, 1 and 2 therefore leave nodeLevel at 2.
            data.currentTier = TierInName(node->node_name);
            data.nodeLevel = level;
        }
    }
    // The opened tier has no bought level yet. With normal levels in tier 1 and its special node
    // owned, the character stands at tier 2, level 0.
    if (openedTier > data.currentTier) {
        data.currentTier = openedTier;
        data.nodeLevel = 0;
    }
}

ProficiencyStructData LoadProficiencyData(Proficiency name, const StoredProficiency& stored) {
    ProficiencyStructData data{name, stored.level, stored.exp, stored.point, stored.used_point};
    LoadNodes(stored, data);
    return data;
}

// Buying nodes

/// Marks a character as buying a node, until the purchase has ended in whatever way.
class UpgradeInProgress {
public:
    // The flag is what RecordToUpgrade tests, so it must be raised before the purchase first waits
    // for the backend.
    explicit UpgradeInProgress(Ref<CharacterData> buyer) : character(buyer) {
        character->IsOnProficiencyUpgradeProgess = true;
    }
    // A copy would lower the flag when it was destroyed, while the original purchase was still
    // running.
    UpgradeInProgress(const UpgradeInProgress&) = delete;
    UpgradeInProgress& operator=(const UpgradeInProgress&) = delete;
    ~UpgradeInProgress() {
        // The character may have gone while the backend was answering, hence the test before the
        // flag is touched.
        if (character)
            character->IsOnProficiencyUpgradeProgess = false;
    }

private:
    Ref<CharacterData> character;
};

/// The record that a request may buy a node of; null if it is refused.
CombatRecord RecordToUpgrade(const Connection& conn, Proficiency name) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    if (!player)
        return nullptr;
    if (player->CharacterData->IsOnProficiencyUpgradeProgess) {
        LogInfo("[Server] Proficiency upgrade is on progress please wait");
        return nullptr;
    }
    const CombatRecord record = CombatRecordOf(*player->CharacterData, name);
    // The callers read _profData without a check, so a record that lacks it is refused here.
    return record && record->_profData ? record : nullptr;
}

const JSONLoadProficiencyNodeMasterData* TryGetProficiencyMasterData(const CombatProficiency& record,
                                                                     ProficiencynodeType type, const Text& nodeId) {
    // A tier's normal node is found by proficiency and tier alone, so the id matters only for a
    // special node.
    return type == ProficiencynodeType::normal
               ? MasterData().GetNormalnodeMasterData(record.profName, record.currentTier)
               : MasterData().GetSpecialnodeMasterData(record.profName, record.currentTier, nodeId);
}

/// True if the node has been stored and its buyer is still there.
Task<bool> UpdateNodeAPI(CombatRecord record, ProficiencynodeType type, Text nodeId, int level) {
    // Must run before the record is upgraded, since the node is looked up by the record's present
    // tier.
    const auto* node = TryGetProficiencyMasterData(*record, type, nodeId);
    if (!node) {
        LogWarning("[MasterData] cannot finde node in master data {} {} node at tier {} with id {}",
                   EnumName(record->profName), EnumName(type), record->currentTier, nodeId.c_str());
        co_return false;
    }
    const Ref<CharacterData> character = record->characterData;
    const JSONUpdateProficiencyNode body{character->Character_ID(), node->node_master_id,
                                         MasterData().ProficiencyMasterData.at(record->profName).proficiency_master_id};
    const UpgradeInProgress busy(character);
    const bool stored =
        co_await ServerProficiency::UpdateProficiencyNodeAPI(character->Owner(), body, record->profName, level);
    // The reference is tested again after the wait. If the buyer has left, the node stays stored
    // but the callers must not touch the record's character, so they are told false.
    co_return stored&& character;
}

/// The bonus of the weapon in hand counts at once, since unequipping takes all of the record's off again.
void ApplyGain(const CombatProficiency& record, const std::vector<StatStruct>& gained) {
    // For a proficiency that is not current nothing is added now; EquipProficiencyStat adds the
    // record's whole currentStatus when its weapon comes into hand.
    if (record.characterData->_currentCombatProficiency == record.profName)
        Server().Status->AddProficiencyStat(record.characterData->Owner(), gained);
}

Task<void> BuyNormalNode(CombatRecord record, CombatProficiencyRewards tier) {
    // The record still holds the old level here, so the level being bought is one higher: at level
    // 2 the backend cache is given 3.
    if (!co_await UpdateNodeAPI(record, ProficiencynodeType::normal, "", record->currentNodelevel + 1))
        co_return;
    const CharacterData& character = *record->characterData;
    record->UpgradeNormalNode(tier);
    LogInfo("[Server] {} upgrade {} normal node tier {} level {} at {}", character.characterName.c_str(),
            EnumName(record->profName), record->currentTier, record->currentNodelevel, Now());
    ApplyGain(*record, tier.statusRewards);
    character.Player()->RPC->NoticeTargetUpgradeNormalNode(character.Owner(), record, tier);
}

Task<void> BuySpecialNode(CombatRecord record, CombatProficiencyRewards tier, SpecialReward reward) {
    // A special node has no level of its own to raise, so the record's present one is passed
    // unchanged.
    if (!co_await UpdateNodeAPI(record, ProficiencynodeType::special, reward.rewardID, record->currentNodelevel))
        co_return;
    CharacterData& character = *record->characterData;
    LogInfo("[Server] {} upgrade {} special node tier {} node id {} at {}", character.characterName.c_str(),
            EnumName(record->profName), record->currentTier, reward.rewardID.c_str(), Now());
    // The record is upgraded before the notice goes out, because the notice carries the record
    // itself.
    record->UpgradeSpecialNode(tier, reward);
    ApplyGain(*record, reward.Status);
    if (!reward.title.empty())
        character.ServerReceiveTitle(reward.title);
    Server().Skill->UnlockSkill(character.Owner(), reward.rewardID);
    character.Player()->RPC->NoticeTargetUpgradeSpecialNode(character.Owner(), record, reward);
}

/// Throws if there is no reply.
Task<JSONLoadSingleProficiency> SendNode(std::string token, JSONUpdateProficiencyNode node) {
    // The callback shares ownership of this slot, so the slot stays valid even if the callback
    // outlives the coroutine.
    const auto reply = std::make_shared<std::optional<JSONLoadSingleProficiency>>();
    co_await APIController::UpdateProficiencyNode(token, node, [reply](auto received) { *reply = received; });
    const std::optional<JSONLoadSingleProficiency>& received = *reply;
    if (!received)
        throw std::runtime_error("no reply");
    co_return *received;
}

/// Throws if the cache does not know the proficiency.
List<StoredProficiency::UnlockNode>& StoredNodes(CharacterScriptable& character, Proficiency name) {
    StoredProficiency* stored = FindStored(character, name);
    // The entry is made by UpdateProficiencyAPI after a level-up has been stored, or comes with
    // the loaded character. The exception ends in UpdateProficiencyNodeAPI, which turns it into a
    // refusal.
    if (!stored)
        throw std::runtime_error(EnumName(name) + " has not been stored yet");
    return stored->unlocked_nodes;
}

/// The backend opens a node at the first request for it, and sells a level at each later one.
Task<bool> StoreNode(std::shared_ptr<CharacterScriptable> character, JSONUpdateProficiencyNode node, Proficiency name,
                     int level) {
    // This reference and the name below point into the coroutine's own parameters, which live
    // until it ends, and so stay valid across the waits.
    const Text& nodeId = node.proficiency_node_id;
    const char* const characterName = character->character_name.c_str();
    // A first purchase takes two requests and leaves two entries, {0, id} and {1, id}. The next
    // one finds the id, sends a single request and adds {2, id}.
    if (std::ranges::count(StoredNodes(*character, name), nodeId,
                           &StoredProficiency::UnlockNode::proficiencies_node_id) == 0) {
        const JSONLoadSingleProficiency opened = co_await SendNode(character->token, node);
        if (opened.status) {
            LogInfo("[{}][Backend] Character : {} unlock proficiency node. | message : {}", Now(), characterName,
                    opened.message.c_str());
            // Noted at once: should the next request fail, a retry must not buy two levels.
            StoredNodes(*character, name).push_back({0, nodeId});
        }
    }

    const JSONLoadSingleProficiency reply = co_await SendNode(character->token, node);
    if (!reply.status) {
        LogWarning("update JSONLoadSingleProficiency status false");
        LogWarning("Message {}", reply.message.c_str());
        co_return false;
    }
    LogInfo("[{}][Backend] Character : {} update proficiency node success. | message : {}", Now(), characterName,
            reply.message.c_str());
    // The list is looked up afresh after the wait and not kept from before, since other coroutines
    // can change the cache meanwhile.
    StoredNodes(*character, name).push_back({level, nodeId});
    co_return true;
}

}  // namespace

void ServerProficiency::InitializedPlayerProficiency(const Connection& conn) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    if (!player)
        return;
    CharacterData& character = *player->CharacterData;
    // `Hand` is left without a record, and the other methods rely on this: a lookup for it finds
    // nothing, so it gains no experience and gives no bonuses.
    for (const Proficiency name : EnumValues<Proficiency>())
        if (name != Proficiency::Hand)
            character._characterProficiencies[name] = BaseProficiency::Create(name, character);
    character._currentCombatProficiency = Proficiency::Hand;
}

void ServerProficiency::ServerLoadPlayerProficiency(const Connection& conn,
                                                    const CharacterScriptable& characterScriptable) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    if (!player)
        return;
    for (const StoredProficiency& stored : characterScriptable.proficiency->proficiencies_data) {
        // An unknown name becomes `Hand`, which has no record, so the entry is passed over without
        // stopping the load.
        const Proficiency name = ParseEnum<Proficiency>(stored.proficiency_name).value_or(Proficiency::Hand);
        if (const ProficiencyPtr record = player->CharacterData->_characterProficiencies.Get(name))
            record->Initialized(LoadProficiencyData(name, stored));
    }
}

void ServerProficiency::GainProficiencyExp(const Connection& conn, Proficiency profName, float value) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    const ProficiencyPtr record = player ? player->CharacterData->_characterProficiencies.Get(profName) : nullptr;
    // Covers a missing player as well as a proficiency without a record.
    if (!record)
        return;
    record->GainExp(value);
    player->RPC->NoticeTargetCopyProficiencyData(conn, record);
}

Proficiency ServerProficiency::ProficiencyOf(const CharacterData& characterData, const std::string& guid) {
    const ItemPtr item = characterData.ItemInServerbBag.Get(guid);
    const auto model =
        item ? std::dynamic_pointer_cast<Equipable_ScriptableObject>(MasterData().GetItemData(item->itemModelID))
             : nullptr;
    // The item type and the proficiency are matched by the names of their enum values. Renaming a
    // value in only one of the enums would make its weapons count as `Hand`.
    return model ? ParseEnum<Proficiency>(EnumName(model->equipable_type)).value_or(Proficiency::Hand)
                 : Proficiency::Hand;
}

CombatRecord ServerProficiency::CurrentRecord(const CharacterData& characterData) {
    return CombatRecordOf(characterData, characterData._currentCombatProficiency);
}

void ServerProficiency::EquipCombatProficiency(const Connection& conn, const std::string& guid) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    if (!player)
        return;
    CharacterData& character = *player->CharacterData;
    const Proficiency name = ProficiencyOf(character, guid);
    // Another weapon of the same kind gives the same bonuses, so the stats are left alone.
    if (name == character._currentCombatProficiency)
        return;
    // CurrentRecord follows _currentCombatProficiency, so the old bonuses must come off before the
    // field changes and the new ones go on after it. Either record may be null, for `Hand`, and
    // then that step does nothing.
    Server().Status->UnEquipProficiencyStat(conn, CurrentRecord(character).get());
    character._currentCombatProficiency = name;
    Server().Status->EquipProficiencyStat(conn, CurrentRecord(character).get());
    player->RPC->NoticetargetEquipProficiency(conn, name);
}

void ServerProficiency::SwapProficiency(const Connection& conn, const std::string& guid) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    if (!player)
        return;
    CharacterData& character = *player->CharacterData;
    const Proficiency name = ProficiencyOf(character, guid);
    // `Hand` does not return early even if it is already current: SwapProficiencyStat then still
    // marks every stat, so the owner receives the whole table.
    if (name != Proficiency::Hand && name == character._currentCombatProficiency)
        return;
    // The field is changed only afterwards, because SwapProficiencyStat reads the record to take
    // off from it.
    Server().Status->SwapProficiencyStat(conn, CombatRecordOf(character, name).get());
    character._currentCombatProficiency = name;
    player->RPC->NoticetargetEquipProficiency(conn, name);
}

void ServerProficiency::UnEquipProficiency(CharacterData& characterData) {
    // Must come before the field is set to `Hand`, or there would be no record left whose bonuses
    // could be taken off.
    Server().Status->UnEquipProficiencyStat(characterData.Owner(), CurrentRecord(characterData).get());
    characterData._currentCombatProficiency = Proficiency::Hand;
    characterData.Player()->RPC->NoticetargetUnEquipProficiency(characterData.Owner());
}

void ServerProficiency::UpdateNormalNode(const Connection& conn, Proficiency profName) {
    const CombatRecord record = RecordToUpgrade(conn, profName);
    if (!record)
        return;
    const CombatProficiencyRewards tier = record->_profData->GetCurrentReward(record->currentTier);
    // The purchase runs on without being awaited, so its outcome reaches the owner through the
    // notice at its end.
    if (record->CanBuyNormalNode(tier))
        BuyNormalNode(record, tier).Forget();
}

void ServerProficiency::UdateSpecialNode(const Connection& conn, Proficiency profName, const Text& nodeId) {
    const CombatRecord record = RecordToUpgrade(conn, profName);
    CombatProficiencyRewards tier;
    // The order of the tests matters: the record must exist before its data is searched, and the
    // search fills the tier that the last test and the purchase use.
    if (record && record->_profData->tryGetProficiencyDataBySkillID(nodeId, tier) &&
        record->CanBuySpecialNode(tier, nodeId))
        BuySpecialNode(record, tier, *tier.FindSpecial(nodeId)).Forget();
}

Task<void> ServerProficiency::UpdateProficiencyAPI(Connection conn, std::optional<JSONUnlockProficiency> unlockProfi,
                                                   JSONUpdateProficiency updateProfi, Proficiency proficiencyName) {
    const auto character = ServerCharacterManager::ServerLoadCharacterDBByConnection(conn);
    if (!character)
        co_return;
    const char* const characterName = character->character_name.c_str();
    if (unlockProfi) {
        // An unlock that fails ends the whole write, so the level is never sent for a proficiency
        // that the backend has not unlocked.
        if (!co_await APIController::UnlockProficiency(character->token, *unlockProfi))
            co_return;
        LogInfo("[{}][Backend] Character : {} unlock proficiency success.", Now(), characterName);
    }
    if (!co_await APIController::UpdateProficiency(character->token, updateProfi))
        co_return;
    LogInfo("[{}][Backend] Character : {} update proficiency success.", Now(), characterName);

    // Looked up only after the requests have ended, since another write may have added the entry
    // in the meantime. A first level-up finds none and creates it.
    StoredProficiency* stored = FindStored(*character, proficiencyName);
    if (!stored) {
        stored = &character->proficiency->proficiencies_data.emplace_back();
        stored->proficiency_name = stored->proficiencies_type = EnumName(proficiencyName);
    }
    // The writes of several level-ups run side by side, and end in any order.
    if (updateProfi.level >= stored->level) {
        // If the write of level 5 ends before that of level 4, the late one fails the test, as 4
        // is below 5, and the cache keeps level 5 with its experience.
        stored->level = updateProfi.level;
        stored->exp = updateProfi.exp;
    }
}

Task<bool> ServerProficiency::UpdateProficiencyNodeAPI(Connection conn, JSONUpdateProficiencyNode node,
                                                       Proficiency proficiencyName, int level) {
    try {
        const auto character = ServerCharacterManager::ServerLoadCharacterDBByConnection(conn);
        // Without a cached character the right side is not evaluated, so no request is sent and
        // the result is false.
        co_return character&& co_await StoreNode(character, node, proficiencyName, level);
    } catch (const std::exception& error) {
        // The purchases are started without being awaited, so an exception is logged and turned
        // into false here, which the buyer's side treats as a refusal.
        LogError("[Backend] An unexpected error occurred during UpdateProficiencyNode: {}", error.what());
        co_return false;
    }
}
