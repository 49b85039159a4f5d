#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/base/Task.h"
#include "game/backend/AccountRecords.h"
#include "game/backend/FriendRecords.h"
#include "game/backend/MasterDataRecords.h"
#include "game/backend/ProficiencyRecords.h"
#include "game/backend/QuestRecords.h"
#include "game/backend/SkillRecords.h"

class CharacterScriptable;

/// The game's only client of the two web services, with one operation for each endpoint.
///
/// An operation that takes a `runner` is a routine of that component: it calls back once, unless the
/// component's object is deactivated or destroyed first. One that returns a task belongs to nobody and
/// always runs to its end, so its callback must hold nothing that could be gone by then.
/// A failed request is logged and gives false or no record; it never throws and is never repeated.
class APIController {
public:
    template <class Reply>
    using Callback = std::function<void(std::optional<Reply>)>;

    /// The base URL of the game-data service.
    static std::string& MMO_URL();
    /// The base URL of the account service.
    static std::string& VORSTAG_URL();
    /// The shared key; at first that of the settings. It is never logged.
    static std::string& API_Key();
    /// Sets both base URLs from the settings' hosts for that build kind.
    static void ChooseBaseUrls(int buildKind);

    // Accounts and signing in

    static Routine SendEmailLogin(const Component& runner, JSONEmailLogin login, Callback<JSONAccount> callback);
    static Routine SendGuestLogin(const Component& runner, JSONGuestlogin login, Callback<JSONAccount> callback);
    static Routine SendProviderLogin(const Component& runner, JSONProviderLogin login, Callback<JSONAccount> callback);
    /// This, the next three and the guest deletion hand over the reply of a failed request too.
    static Routine SendSignUp(const Component& runner, JSONSignUp signUp, Callback<JSONResponse> callback);
    static Routine SendVerifyEmail(const Component& runner, JSONEmailVerify address, Callback<JSONResponse> callback);
    static Routine SendVerifyResetPassword(const Component& runner, JSONEmailVerify address,
                                           Callback<JSONResponse> callback);
    static Routine SendResetPassword(const Component& runner, JSONResetPassword reset, Callback<JSONResponse> callback);
    static Routine SendDeleteGuest(const Component& runner, std::string token, JSONGuestlogin guest,
                                   Callback<JSONResponse> callback);
    static Task<bool> SendLogout(std::string token, std::string account_id);
    static Task<void> ServerLoadPlayerData(std::string token, Callback<JSONAccount> callback);
    static Routine CreatePin(const Component& runner, std::string token, JSONCreatePIN pin,
                             std::function<void(bool)> callback);
    static Routine UpdatePin(const Component& runner, std::string token, JSONUpdatePIN pin,
                             std::function<void(bool)> callback);

    // Characters

    /// This and the deletion call back with whether it was done, and the backend's message.
    static Routine ServerCreateCharacterData(const Component& runner, std::string token, JSONCreateCharacter character,
                                             std::function<void(bool, std::string)> callback);
    static Routine ServerDeleteCharacterData(const Component& runner, std::string token, std::string character_id,
                                             std::function<void(bool, std::string)> callback);
    static Task<void> ServerLoadCharacterData(std::string token, std::string character_id,
                                              Callback<JSONLoadCharacter> callback);
    static Routine CheckAvailableName(const Component& runner, std::string token, JSONCheckName name,
                                      std::function<void(bool)> callback);
    static Task<bool> UpdateAttribute(std::string token, const JSONUpdateAttribute& attribute);
    static Task<bool> UpdateLocation(std::string token, std::string character_id,
                                     const JSONCharacterLocation& location);
    static Task<void> LoadStatistic(std::string token, std::string character_id, Callback<JSONLoadStatistic> callback);
    static Routine UpdateStatistic(const Component& runner, std::string token, JSONUpdateStatistic statistic,
                                   std::function<void(bool)> callback);
    static Routine UpdateTeleport(const Component& runner, std::string token, JSONCharacterTeleport teleport,
                                  std::function<void(bool)> callback);

    // Quests

    static Routine ServerLoadCharacterQuest(const Component& runner, std::string token, std::string character_id,
                                            Callback<JSONLoadPlayerQuest> callback);
    static Routine ServerGetCharacterQuest(const Component& runner, std::string token, std::string character_id,
                                           Callback<JSONGetCurrentQuestID> callback);
    static Routine UpdateCurrentQuest(const Component& runner, std::string token, JSONUpdateCurrentQuest quest,
                                      std::function<void(bool)> callback);
    static Task<bool> UpdateObjectiveProgress(std::string token, JSONUpdateObjectiveProgress progress);
    /// Sends every entry, one after another; true if all were stored.
    static Task<bool> UpdateObjectiveProgressWhenDisconnect(std::string token,
                                                            std::vector<JSONUpdateObjectiveProgress> entries);

    // Friends, which log nothing, and the chat filter

    static Routine GetFriendList(const Component& runner, std::string token, JSONFriendList request,
                                 Callback<JSONFriendListData> callback);
    static Routine GetPendingList(const Component& runner, std::string token, JSONFriendPending request,
                                  Callback<JSONFriendListData> callback);
    static Routine SearchFriend(const Component& runner, std::string token, JSONFriendSearch request,
                                Callback<JSONFriendSearchData> callback);
    static Routine SendFriendRemove(const Component& runner, std::string token, JSONFriendRemove request,
                                    Callback<JSONStatusMessage> callback);
    static Routine SendFriendRequest(const Component& runner, std::string token, JSONFriendRequest request,
                                     Callback<JSONStatusMessage> callback);
    static Routine SendFriendResponded(const Component& runner, std::string token, JSONFriendRespond request,
                                       Callback<JSONStatusMessage> callback);
    static Task<std::optional<JSONResponse>> BadWordEilter(JSONCheckBadWord text);

    // Master data

    static Routine ServerLoadItemMasterData(const Component& runner, Callback<JSONLoadItemMasterData> callback);
    static Routine ServerLoadSkillMasterData(const Component& runner, Callback<JSONLoadSkillMasterData> callback);
    static Routine ServerLoadStatisticMasterData(const Component& runner, Callback<JSONCharacterStatistic> callback);
    static Routine ServerLoadProficiencyMasterData(const Component& runner,
                                                   Callback<JSONLoadProficiencyMasterData> callback);
    static Routine ServerLoadQuestMaster(const Component& runner, Callback<JSONLoadQuestMasterData> callback);

    // Inventory and equipment

    /// Both creations yield the reply of a failed request too: look at its `status`.
    static Task<std::optional<JSONLoadItemDetail>> CreateItemInventory(std::string token, JSONCreateItem items);
    static Task<std::optional<JSONLoadItemDetail>> CreateUniqueItemData(std::string token, JSONCreateUniqueItem unique);
    static Task<bool> UpdateItemInventory(std::string token, std::string character_id,
                                          const JSONUpdateInventory& items);
    static Task<void> LoadItemInventory(std::string token, std::string character_id,
                                        Callback<JSONLoadInventory> callback);
    static Task<void> GetItemDetail(std::string token, std::string character_id, std::string item_id,
                                    Callback<JSONLoadItemDetail> callback);
    static Task<bool> UpdateUniqueItemData(std::string token, const JSONUpdateUniqueItem& unique);
    static Task<bool> DeleteUniqueItemData(std::string token, std::string character_id, std::string item_id);
    static Task<bool> UpdateEquipment(std::string token, const JSONUpdateEquipment& equipment);
    /// Sends every change, one after another, and gives the character's new rows their ids; true if all were stored.
    static Task<bool> UpdatePlayerInventory(std::string token, std::shared_ptr<CharacterScriptable> characterScriptable,
                                            MultiplyItem multiple, SingleItem single);

    // Skills

    static Task<bool> UnlockSkill(std::string token, const JSONUnlockSkill& skill);
    static Task<bool> CreatePresetSkill(std::string token, const JSONCreatePresetSkill& preset);
    static Task<bool> UpdatePresetSkill(std::string token, const JSONUpdatePresetSkill& preset);
    static Task<void> LoadSkill(std::string token, std::string character_id, Callback<JSONLoadSkill> callback);
    static Task<void> LoadPresetSkill(std::string token, std::string character_id,
                                      Callback<JSONLoadPresetSkill> callback);
    /// Sends the creations and then the updates, and stops at the first failure.
    static Task<bool> UpdatePlayerSkill(std::string token, std::string character_id, SkillUpdateData preset);

    // Proficiencies

    static Task<bool> UnlockProficiency(std::string token, const JSONUnlockProficiency& proficiency);
    static Task<bool> UpdateProficiency(std::string token, const JSONUpdateProficiency& proficiency);
    static Task<void> LoadProficiency(std::string token, std::string character_id,
                                      Callback<JSONLoadAllProficiency> callback);
    static Task<void> UpdateProficiencyNode(std::string token, JSONUpdateProficiencyNode proficiency_node,
                                            Callback<JSONLoadSingleProficiency> callback);
    /// Sends the unlocks and then the updates, and stops at the first failure.
    static Task<bool> UpdatePlayerProficiency(std::string token, ProficiencyData proficiency, std::string character_id);
};
