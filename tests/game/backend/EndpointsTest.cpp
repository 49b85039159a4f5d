// Every operation against the real backend program over HTTPS. The two sides spell the protocol out
// separately, so a wrong path or key on either shows here.

#include "engine/base/Files.h"
#include "game/account/CharacterScriptable.h"
#include "tests/game/backend/APIControllerTest.h"
#include "tests/support/TestBackend.h"

using API = APIController;

namespace {

// Bases are built in the order they are listed, and Endpoints lists this one first. The program
// therefore already runs when the APIControllerTest constructor asks for its URL and certificate.
// Since destruction runs the other way round, the program also outlives that base.
struct RunningBackend {
    BackendProcess backend{TestBackend::SampleContent(), TestBackend::Key};
};

class Endpoints : protected RunningBackend, public APIControllerTest {
protected:
    // What a test needs to act for one player: the token that signs its requests and the id of its
    // only character. Accounts and characters have separate ids, and most calls take the
    // character's.
    struct Player {
        Text token;
        Text id;
    };

    // Both base URLs name the same process, so one program answers the game-data calls and the
    // account calls. The key must equal the one the process was started with.
    Endpoints()
        : APIControllerTest({.development = {backend.Url(), backend.Url()},
                             .ca_file = backend.Certificate(),
                             .key = TestBackend::Key}) {}

    // Asks the backend anew at each call, so the result reflects the updates made before it. A
    // reply without data makes value() throw, which ends the test there.
    JSONAccountData Account(const Text& token) {
        return Get<JSONAccount>(API::ServerLoadPlayerData, token).data.value();
    }

    // Logs in as a guest, creates one character and then loads the account, because the create
    // call answers only with success or failure and the character's id has to be read back.
    Player NewPlayer(const std::string& name) {
        const Text token = Get<JSONAccount>(API::SendGuestLogin, JSONGuestlogin{"guest/" + name}).token.token;
        JSONCreateCharacter character{name, 1, 2};
        character.appearance[1] = JSONCharacterAppearance{"hair", "H03", "AA5500"};
        EXPECT_TRUE(Call<bool>(API::ServerCreateCharacterData, token, character));
        return {token, Account(token).character_slot.at(0).character_id};
    }

    // Takes whichever mail the folder yields first, so exactly one may be waiting; removing it
    // keeps the next call from reading an old code. The code is the six characters before the last
    // one: in a mail of 40 characters, substr(33, 6) takes positions 33 to 38 and leaves out the
    // final character.
    std::string TakeMailedCode() const {
        const std::filesystem::path file = *std::filesystem::directory_iterator(backend.Folder() / "outbox");
        const std::string mail = ReadFile(file).value();
        std::filesystem::remove(file);
        return mail.substr(mail.size() - 7, 6);
    }

    // This initialiser runs after both bases are ready, which NewPlayer needs since it already
    // sends requests. GoogleTest builds a new fixture for each test, so each one starts with its
    // own process and its own Alda.
    const Player me = NewPlayer("Alda");
};

// Follows one account from guest to email user. The PIN and the character are made while it is
// still a guest and checked only after the last login, so they must survive the sign-up, the
// deletion of the guest and the password reset.
TEST_F(Endpoints, Accounts) {
    const Text email = "alda@example.com";
    EXPECT_TRUE(Call<bool>(API::CreatePin, me.token, JSONCreatePIN{"1234", "1234"}));
    EXPECT_TRUE(Call<bool>(API::UpdatePin, me.token, JSONUpdatePIN{"1234", "4321", "4321"}));
    EXPECT_TRUE(Get<JSONResponse>(API::SendVerifyEmail, JSONEmailVerify{email}).status);
    // The code comes from the mail that the verification call just before has caused. Naming the
    // guest login ties the new email account to the guest's data.
    EXPECT_TRUE(Get<JSONResponse>(API::SendSignUp, JSONSignUp{email, "guest/Alda", TakeMailedCode(), "", "alda", "old"})
                    .status);
    EXPECT_TRUE(Get<JSONResponse>(API::SendDeleteGuest, me.token, JSONGuestlogin{"guest/Alda"}).status);
    EXPECT_TRUE(Get<JSONResponse>(API::SendVerifyResetPassword, JSONEmailVerify{email}).status);
    // Sign-up has already removed its own mail, so the only one left is that of the reset. The
    // password changes from "old" to "new", and the login below uses the new one.
    EXPECT_TRUE(
        Get<JSONResponse>(API::SendResetPassword, JSONResetPassword{email, TakeMailedCode(), "new", "new"}).status);
    EXPECT_FALSE(Get<JSONAccount>(API::SendProviderLogin, JSONProviderLogin{email, "google", "t"}).status);
    EXPECT_TRUE(Await(API::SendLogout(me.token, "")));
    // The role is set by a command to the backend program, not through the API. If the command
    // fails, the test stops here, as the role check below would mean nothing.
    ASSERT_EQ(backend.Run("role Alda admin"), 0);

    const auto signIn = Get<JSONAccount>(API::SendEmailLogin, JSONEmailLogin{email, "new"});
    EXPECT_EQ(signIn.message, "login");
    const JSONAccountData account = Account(signIn.token.token);
    // The PIN is the second one, so the update replaced the first, and it came along from the
    // guest account.
    EXPECT_EQ(std::tie(account.username, account.pin, account.role, account.penalty.status),
              std::tuple("alda", "4321", RoleType::Admin, "not"));
    const JSONCharacterLobbyData& slot = account.character_slot.at(0);
    EXPECT_EQ(std::tie(slot.character_name, slot.character_slot, slot.level, slot.gender, slot.appearance.at(0).color),
              std::tuple("Alda", 1, 1, 2, "AA5500"));

    // Both the token and the guest login are enough to act as the player, so neither may appear in
    // the log after all the calls that carried them.
    EXPECT_FALSE(log.Has(me.token) || log.Has("guest/Alda"));
}

TEST_F(Endpoints, Characters) {
    // The name is taken by the fixture's own character. The same question is asked again at the
    // end, after the deletion, and must then be answered the other way.
    EXPECT_FALSE(Call<bool>(API::CheckAvailableName, me.token, JSONCheckName{"Alda"}));
    // Each number differs from the others, so two swapped keys would show below. The maximums are
    // not sent and must still read 100.
    EXPECT_TRUE(Await(API::UpdateAttribute(me.token, {me.id, 7, 12.5f, 80.25f, 30, 90})));
    // 0.1 and 645.3 have no exact binary form, and the check below compares without tolerance. The
    // coordinates must therefore pass through the text of the request and the reply without losing
    // a digit that matters.
    EXPECT_TRUE(Await(API::UpdateLocation(me.token, me.id, {0.1f, -2, 645.3f})));
    EXPECT_TRUE(Call<bool>(API::UpdateTeleport, me.token, JSONCharacterTeleport{me.id, "Town"}));

    const auto data = Get<JSONLoadCharacter>(API::ServerLoadCharacterData, me.token, me.id).data.value();
    EXPECT_EQ(
        std::tie(data.account_id, data.character_id, data.character_name, data.character_slot, data.teleport.at(0)),
        std::tuple(Account(me.token).account.account_id, me.id, "Alda", 1, "Town"));
    EXPECT_EQ(
        std::tie(data.level, data.exp, data.current_HP, data.current_MP, data.current_fp, data.max_HP, data.max_MP),
        std::tuple(7, 12.5f, 80.25f, 30.0f, 90, 100.0f, 100.0f));
    EXPECT_EQ(std::tie(data.location.x, data.location.y, data.location.z), std::tuple(0.1f, -2.0f, 645.3f));

    // The entry from the master data is reused as the update: its own _id becomes the statistic_id
    // that says which statistic is meant. The 3 sent beside it is the number of points left to
    // spend.
    JSONStatistic vitality = Get<JSONCharacterStatistic>(API::ServerLoadStatisticMasterData).data.at(2);
    vitality.statistic_id = vitality._id;
    vitality.value = 4;
    EXPECT_TRUE(Call<bool>(API::UpdateStatistic, me.token, JSONUpdateStatistic{me.id, 3, {vitality}}));
    const auto statistics = Get<JSONLoadStatistic>(API::LoadStatistic, me.token, me.id).data.value();
    // Only one statistic was sent, yet six come back: VIT with 4 and the other five with 0.
    ASSERT_EQ(statistics.statistic_list.size(), 6u);
    EXPECT_EQ(statistics.statistic_point, 3);
    for (const JSONStatistic& statistic : statistics.statistic_list)
        EXPECT_EQ(statistic.value, statistic.statistic_name == "VIT" ? 4 : 0);

    EXPECT_TRUE(Call<bool>(API::ServerDeleteCharacterData, me.token, me.id));
    EXPECT_TRUE(Call<bool>(API::CheckAvailableName, me.token, JSONCheckName{"Alda"}));
}

// Creates a stack and a single item, changes both, equips the item and deletes it again. The
// create calls want master ids, so a map from model id to master id is built first; its at()
// throws if the sample content lacks a model.
TEST_F(Endpoints, Inventory) {
    std::map<std::string, Text> master;
    for (const auto& item : Get<JSONLoadItemMasterData>(API::ServerLoadItemMasterData).data)
        master[item.model_id] = item.master_id;

    const Text ore =
        Await(API::CreateItemInventory(me.token, {me.id, master.at("M0001"), 3})).value().data.value().guid;
    // The sword starts with forging level 0, durability 100 and unlocked. The update below changes
    // all three, so the detail loaded later can't pass on the starting values.
    const Text sword =
        Await(API::CreateUniqueItemData(me.token, {me.id, master.at("WB0101"), "WB0101", 1, 0, 100, false}))
            .value()
            .data.value()
            .guid;
    // Adds to the stack instead of replacing its amount: 3 and 2 make the 5 expected at the end.
    EXPECT_TRUE(Await(API::UpdateItemInventory(me.token, me.id, {"add", {{ore, 2}}})));
    EXPECT_TRUE(Await(API::UpdateUniqueItemData(me.token, {me.id, sword, 1, 4, 61.5f, true})));
    EXPECT_TRUE(Await(API::UpdateEquipment(me.token, {me.id, 0, {{"left_weapon", sword}}})));

    // What is worn is read from the account's character slot, a different operation from the one
    // that stored it.
    const JSONEquipmentSlot slot = Account(me.token).character_slot.at(0).equipment.at(0);
    EXPECT_EQ(std::tie(slot.type_data, slot.item_id), std::tuple("left_weapon", sword));
    const auto detail = Get<JSONLoadItemDetail>(API::GetItemDetail, me.token, me.id, sword).data.value();
    EXPECT_EQ(std::tie(detail.model_id, detail.forging_level, detail.durability, detail.is_locked),
              std::tuple("WB0101", 4, 61.5f, true));

    EXPECT_TRUE(Await(API::DeleteUniqueItemData(me.token, me.id, sword)));
    const auto items = Get<JSONLoadInventory>(API::LoadItemInventory, me.token, me.id).data.value().item_list;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(std::tie(items[0].item_id, items[0].model_id, items[0].amount), std::tuple(ore, "M0001", 5));
}

TEST_F(Endpoints, TheInventoryBatchGoesOnAfterAFailureAndReportsIt) {
    const Text sword = local_backend::MasterId("item", "WB0101");
    const JSONCreateUniqueItem newSword{me.id, sword, "WB0101", 1, 0, 100, false};
    const Text old = Await(API::CreateUniqueItemData(me.token, newSword)).value().data.value().guid;
    const auto character = std::make_shared<CharacterScriptable>();
    character->character_id = me.id;
    List<JSONItem>& cached = character->inventory->item_list;
    // One entry already has its id and two still lack one. The batch must fill in the new ids by
    // model and leave the first entry alone, although it is the same model as the new sword.
    cached = {{"WB0101", old}, {"M0001"}, {"WB0101"}};

    // The failing entry stands first, so the ore after it is created only if the batch goes on.
    const MultiplyItem stacks{
        .itemCreate = {{me.id, "unknown", 1}, {me.id, local_backend::MasterId("item", "M0001"), 2}}};
    EXPECT_FALSE(
        Await(API::UpdatePlayerInventory(me.token, character, stacks, {{newSword}, {{me.id, "gone"}}, {old}})));
    EXPECT_TRUE(log.Has("[Backend] Fail to CREATE item : unknown of character : " + me.id));
    EXPECT_TRUE(log.Has("[Backend] Fail to UPDATE Unique item : gone of player : " + me.id));

    const auto stored = Get<JSONLoadInventory>(API::LoadItemInventory, me.token, me.id).data.value().item_list;
    // The old sword is gone from the backend and the new ore and sword are there. The cached entry
    // of the old sword keeps its id, since removing it from the list isn't this call's work.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(std::tie(cached[0].item_id, cached[1].item_id, cached[2].item_id),
              std::tie(old, stored[0].item_id, stored[1].item_id));

    MultiplyItem removal;
    // Takes the whole stack of 2, so the first removal succeeds and the repeated one finds nothing
    // to take. The success line counts one, which also shows that the mixed batch above did not
    // log it.
    removal.itemRemove.items = {{stored[0].item_id, 2}};
    EXPECT_TRUE(Await(API::UpdatePlayerInventory(me.token, character, removal, {})));
    EXPECT_FALSE(Await(API::UpdatePlayerInventory(me.token, character, removal, {})));
    EXPECT_EQ(log.Count("update inventory success."), 1);
}

TEST_F(Endpoints, Skills) {
    const auto master = Get<JSONLoadSkillMasterData>(API::ServerLoadSkillMasterData).data;
    ASSERT_EQ(master.size(), 4u);
    EXPECT_EQ(std::tie(master[0].skill_type, master[0].skill_name), std::tuple("Main", "Sword"));
    EXPECT_EQ(master[3].damage_mod.at(0).effect_mod.at(0).duration, 2);
    const Text sword = master[0].skill_master_id;
    const Text cleave = master[3].skill_master_id;

    // Cleave is named twice but must be stored once, and the order of the request is kept, so it
    // comes back first.
    EXPECT_TRUE(Await(API::UnlockSkill(me.token, {me.id, {cleave, sword, cleave}})));
    const auto unlocked = Get<JSONLoadSkill>(API::LoadSkill, me.token, me.id).skill_list;
    ASSERT_EQ(unlocked.size(), 2u);
    EXPECT_EQ(std::tie(unlocked[0].skill_id, unlocked[0].skill_master_id, unlocked[0].skill_name),
              std::tuple("SW01", cleave, "Cleave"));

    // Loads the preset again at each call: once for the id that the update needs, and once to see
    // what the update has stored.
    const auto preset = [&] {
        return Get<JSONLoadPresetSkill>(API::LoadPresetSkill, me.token, me.id).preset_list.at(0);
    };
    EXPECT_TRUE(Await(API::UpdatePlayerSkill(me.token, me.id, {.createPreset = {{me.id, sword, {{1, cleave}}}}})));
    // Moves the skill from slot 1 to slot 3 in the same preset. Skills are sent by master id but
    // come back with their skill_id, hence "SW01" below.
    EXPECT_TRUE(Await(API::UpdatePlayerSkill(
        me.token, me.id, {.updatePreset = {{me.id, preset().skill_preset_id, sword, {{3, cleave}}}}})));
    const PresetSkillData stored = preset();
    EXPECT_EQ(std::tie(stored.skill_master_id, stored.skill_list.at(0).slot, stored.skill_list.at(0).skill_id),
              std::tuple(sword, 3, "SW01"));
}

TEST_F(Endpoints, Proficiencies) {
    const auto master = Get<JSONLoadProficiencyMasterData>(API::ServerLoadProficiencyMasterData).data;
    ASSERT_EQ(master.size(), 8u);
    const Text sword = master[0].proficiency_master_id;
    const auto& nodes = master[0].node_list;
    EXPECT_EQ(std::tie(nodes.at(0).node_name, nodes.at(0).node_type), std::tuple("Sword Tier 1", "normal"));
    EXPECT_EQ(std::tie(nodes.at(1).node_name, nodes.at(1).node_type,
                       nodes.at(1).level_stage.at(0).special_node_reward.skill_id),
              std::tuple("Special SW01 skill", "special", "SW01"));

    // One call carries both lists: the first unlocks the sword proficiency and the second sets it
    // to level 4 with 7.5 experience, so the unlocking has to come first.
    EXPECT_TRUE(Await(API::UpdatePlayerProficiency(me.token, {{{me.id, sword}}, {{me.id, sword, 4, 7.5f}}}, me.id)));
    // The same node is raised twice, and the points left in the reply fall from 3 to 2.
    for (const int points : {3, 2})
        EXPECT_EQ(Get<JSONLoadSingleProficiency>(API::UpdateProficiencyNode, me.token,
                                                 JSONUpdateProficiencyNode{me.id, nodes[0].node_master_id, sword})
                      .data.value()
                      .point,
                  points);

    const auto held = Get<JSONLoadAllProficiency>(API::LoadProficiency, me.token, me.id).data.at(0);
    EXPECT_EQ(std::tie(held.proficiency_name, held.level, held.exp, held.used_point,
                       held.unlocked_nodes.at(0).proficiencies_node_id),
              std::tuple("Sword", 4, 7.5f, 1, nodes[0].node_master_id));
}

TEST_F(Endpoints, Quests) {
    const auto quest = Get<JSONLoadQuestMasterData>(API::ServerLoadQuestMaster).data.at(1);
    const auto& objectives = quest.subQuestDatas.at(0).objectiveLists;
    EXPECT_EQ(
        std::tie(quest.quest_id, quest.holder_id, quest.type, quest.reward.coin, objectives.at(0).collection_zone_id),
        std::tuple("MQT", "NPC001", "mainQuest", 25, "None"));
    EXPECT_EQ(quest.dialog.size(), 1u);

    // The two flags differ on purpose: the first is read back as is_track and the second as
    // is_pin, so mixing them up would show.
    EXPECT_TRUE(Call<bool>(API::UpdateCurrentQuest, me.token, JSONUpdateCurrentQuest{me.id, quest.id, false, true}));
    EXPECT_TRUE(Await(API::UpdateObjectiveProgress(me.token, {me.id, quest.id, objectives.at(0).id, 3})));
    // One batch may hold objectives of different quests; here the second entry belongs to another
    // quest than the first.
    EXPECT_TRUE(Await(API::UpdateObjectiveProgressWhenDisconnect(
        me.token, {{me.id, quest.id, objectives.at(1).id, 2}, {me.id, "DQ001", "M0001", 4}})));

    const auto book = Get<JSONLoadPlayerQuest>(API::ServerLoadCharacterQuest, me.token, me.id).data.value();
    EXPECT_EQ(book.complete_quest.size(), 1u);
    const auto& held = book.current_quest.at(0);
    EXPECT_EQ(std::tie(held.quest_master_id, held.progress, held.is_pin, held.is_track,
                       held.objective_data.at(1).objective_data.at(0).objective_id),
              std::tuple(quest.id, 1, true, false, "NPC001"));
    // This shorter listing comes from another operation and must name the same current quest as
    // the full book above.
    EXPECT_EQ(Get<JSONGetCurrentQuestID>(API::ServerGetCharacterQuest, me.token, me.id)
                  .data.at(0)
                  .current_quest.at(0)
                  .quest_master_id,
              quest.id);
}

TEST_F(Endpoints, FriendsAndChat) {
    const Player bram = NewPlayer("Bram");
    // A search that finds nobody is still a readable reply, only without data. The next search
    // finds Bram by "bram", so case does not matter.
    EXPECT_FALSE(Get<JSONFriendSearchData>(API::SearchFriend, me.token, JSONFriendSearch{me.id, "Nobody"}).data);
    EXPECT_EQ(Get<JSONFriendSearchData>(API::SearchFriend, me.token, JSONFriendSearch{me.id, "bram"}).data.value()._id,
              bram.id);
    Get<JSONStatusMessage>(API::SendFriendRequest, me.token, JSONFriendRequest{me.id, bram.id});
    // The request waits on the side of the one who was asked, so it is read with Bram's token and
    // shows Alda's name.
    EXPECT_EQ(Get<JSONFriendListData>(API::GetPendingList, bram.token, JSONFriendPending{bram.id}).data.at(0).name,
              "Alda");
    Get<JSONStatusMessage>(API::SendFriendResponded, bram.token, JSONFriendRespond{bram.id, me.id, "accept"});
    EXPECT_EQ(Get<JSONFriendListData>(API::GetFriendList, me.token, JSONFriendList{me.id}).data.at(0).current_level, 1);
    // Either side may end the friendship: Alda asked for it, and Bram removes it.
    EXPECT_EQ(Get<JSONStatusMessage>(API::SendFriendRemove, bram.token, JSONFriendRemove{bram.id, me.id}).status,
              "success");

    // The listed word is found in capitals and gets one star for each letter. Shitake stays whole
    // although it begins like a swear word, and the Thai text must come back unharmed.
    EXPECT_EQ(Await(API::BadWordEilter({"DAMN, no shitake ไทย"})).value().message, "****, no shitake ไทย");
}

}  // namespace
