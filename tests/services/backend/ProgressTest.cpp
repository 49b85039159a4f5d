/*
 * Checks the rules by which a character's items, equipment, proficiencies and quests change,
 * through requests handled within the test's own process. Helpers build the requests and turn the
 * resulting state into short strings, so that one comparison covers both what changed and what did
 * not. The steps within a test build on each other's state, so their order matters. Days pass by
 * moving the backend's clock forward. The last test loads faulty content files and checks that the
 * error names the place.
 */
#include "engine/base/DataNode.h"
#include "tests/services/backend/BackendTest.h"

using namespace local_backend;

namespace {

class Progress : public BackendTest {
protected:
    // The route decides between a stack, "inventory/item", and a single piece, "unique-item".
    // Returns the new id, which later requests must use.
    std::string Create(const std::string& route, const std::string& model, int quantity) {
        return Write("POST", route + "/create",
                     fmt::format(
                         R"("item_master_id":"{}","quantity":{},"durability":50,"forging_level":0,"is_locked":false)",
                         MasterId("item", model), quantity))["data"]["_id"]
            .String();
    }

    // Sends the whole list as one request, so that a test can see whether one bad entry holds back
    // the others.
    bool Change(const std::string& type, const std::vector<std::pair<std::string, int>>& changes) {
        std::vector<JsonValue> items;
        items.reserve(changes.size());
        for (const auto& [id, quantity] : changes)
            items.push_back(JsonValue::Object({{"item_id", id}, {"quantity", quantity}}));
        return Send("PUT", "inventory/item/update/$C", JsonValue::Object({{"type", type}, {"items", items}}).Dump())
            .Accepted();
    }

    std::string Quantities() { return Each(Load("inventory/item")["items"], "quantity"); }

    void SetLevel(int level) {
        Write("PUT", "proficiencies/update", fmt::format(R"("proficiency_id":"{}","level":{},"exp":0)", sword, level));
    }

    bool Upgrade(const std::string& node) {
        return Write("PUT", "proficiencies/node/upgrade",
                     fmt::format(R"("proficiencies_master_id":"{}","proficiency_node_id":"{}")", sword,
                                 MasterId("node", "Sword/" + node)))
            .Accepted();
    }

    /// Points left, points used and the levels of the listed nodes.
    std::string Tree() {
        // Reads only the first proficiency, which is enough while the tests touch no other than
        // the sword. "2 1 [1]" means 2 points left, 1 used and one node at level 1.
        const JsonValue state = Load("proficiencies/unlocked").Elements().at(0);
        return fmt::format("{} {} {}", state["point"].Dump(), state["used_point"].Dump(),
                           Each(state["unlocked_nodes"], "level"));
    }

    // The count is a total and not an increment: sending 3 and then 1 leaves 3.
    bool Count(const std::string& quest, const std::string& objective, int count) {
        return Write("PUT", "quest/progress/update",
                     fmt::format(R"("quest_master_id":"{}","objective_id":"{}","objective_progress":{})", quest,
                                 objective, count))
            .Accepted();
    }

    // The objective is written as step and target, so "0/MS001" is looked up as "MQT/0/MS001".
    bool CountTutorial(const std::string& objective, int count) {
        return Count(MasterId("quest", "MQT"), MasterId("objective", "MQT/" + objective), count);
    }

    /// The number of completed quests, then each held one's step and counts.
    std::string Book() {
        // Steps appear once they are reached: "step 2 [3,2][1][0]" has two counts for step 0 and
        // one each for steps 1 and 2.
        const JsonValue book = Load("quest/player");
        std::string text = fmt::format("{} done", book["complete_quest"].Elements().size());
        for (const JsonValue& quest : book["current_quest"].Elements()) {
            text += ", step " + quest["progress"].Dump() + " ";
            for (const JsonValue& step : quest["objective_data"].Elements())
                text += Each(step["objective_list"], "objective_progress");
        }
        return text;
    }

    const std::string sword = MasterId("proficiency", "Sword");
};

TEST_F(Progress, QuantitiesChangeWholeOrNotAtAll) {
    const std::string coins = Create("inventory/item", "CC000", 10);
    const std::string ore = Create("inventory/item", "M0001", 3);
    // A second creation of the same model joins the existing stack, 3 + 2 = 5, and returns its id.
    EXPECT_EQ(Create("inventory/item", "M0001", 2), ore);

    // Only 5 ore are there, so the 4 coins, which could be spared, must stay as well.
    EXPECT_FALSE(Change("remove", {{coins, 4}, {ore, 6}}));
    // Each entry alone would fit into 10 coins, but together they take 12, so repeated ids must be
    // added up.
    EXPECT_FALSE(Change("remove", {{coins, 6}, {coins, 6}}));
    EXPECT_FALSE(Change("remove", {{coins, -1}}));
    // 10 coins plus the int maximum would overflow, and the ore listed before them must not keep
    // its extra 1.
    EXPECT_FALSE(Change("add", {{ore, 1}, {coins, std::numeric_limits<int>::max()}}));
    EXPECT_EQ(Quantities(), "[10,5]");

    EXPECT_TRUE(Change("remove", {{coins, 10}, {ore, 5}}));
    // Used-up ore disappears, but the coins stay as a stack of 0, so their id can still be added
    // to.
    EXPECT_EQ(Quantities(), "[0]");
    EXPECT_TRUE(Change("add", {{coins, 7}}));
    EXPECT_EQ(Quantities(), "[7]");
}

TEST_F(Progress, ALostPieceLeavesItsSlotAndCanStillBeDeleted) {
    const std::string first = Create("unique-item", "WB0101", 1);
    const std::string second = Create("unique-item", "WB0101", 1);
    const auto equipped = [&] { return Each(Account()["character_slot"].Elements().at(0)["equipment"], "slot"); };
    const std::string both = fmt::format(
        R"("equipment_preset":[{{"slot":"left_weapon","item_id":"{}"}},{{"slot":"right_weapon","item_id":"{}"}}])",
        first, second);
    EXPECT_TRUE(Write("PUT", "equipment/update", both).Accepted());
    // A unique piece cannot be stacked, so adding to it is refused.
    EXPECT_FALSE(Change("add", {{first, 1}}));

    EXPECT_TRUE(Change("remove", {{first, 1}}));
    // The piece has already been removed, and deleting it must still be accepted.
    EXPECT_TRUE(Send("DELETE", "unique-item/$C/" + first).Accepted());
    EXPECT_TRUE(Write("PUT", "equipment/update", both).Accepted());
    // The request still names the lost piece. It is accepted all the same, but only the piece that
    // exists is put on.
    EXPECT_EQ(equipped(), R"(["right_weapon"])");
    Write("PUT", "equipment/update", R"("equipment_preset":[])");
    EXPECT_EQ(equipped(), "[]");
}

TEST_F(Progress, ANewNodeIsSentTwiceAndChargedOnce) {
    SetLevel(4);
    // A lower level is ignored. Points left and used add up to the level less one, so level 4
    // gives the 3 points below; level 2 would give 1.
    SetLevel(2);
    EXPECT_TRUE(Write("POST", "proficiencies/unlock", R"("proficiency_id":")" + sword + "\"").Accepted());
    EXPECT_EQ(Tree(), "3 0 []");

    // The first request for a new node is accepted without a charge and the second buys it: 3
    // points become 2 left and 1 used.
    EXPECT_TRUE(Upgrade("Sword Tier 1") && Upgrade("Sword Tier 1"));
    EXPECT_EQ(Tree(), "2 1 [1]");
    EXPECT_TRUE(Upgrade("Sword Tier 1"));
    EXPECT_FALSE(Upgrade("Sword Tier 1"));

    // This node costs 5 points and 1 is left, so the first request is accepted without effect and
    // the second is refused.
    EXPECT_TRUE(Upgrade("Special SW01 skill"));
    EXPECT_FALSE(Upgrade("Special SW01 skill"));
    EXPECT_EQ(Tree(), "1 2 [2]");
    SetLevel(13);
    EXPECT_TRUE(Upgrade("Special SW01 skill") && Upgrade("Special SW01 skill"));
    // Level 13 gives 12 points: 2 were used and the node takes 5, which makes 7 used and 5 left.
    EXPECT_EQ(Tree(), "5 7 [2,1]");
}

TEST_F(Progress, StepsFollowFromCountsThatRepeatAndOvertakeEachOther) {
    EXPECT_EQ(Book(), "0 done");
    CountTutorial("0/MS001", 3);
    CountTutorial("0/MS001", 1);
    EXPECT_EQ(Book(), "0 done, step 0 [3,0]");

    // The ore's count is late, and the last step has the first one's target.
    CountTutorial("1/NPC001", 1);
    CountTutorial("0/MS001", 3);
    // The repeated count names step 0, so it must not be credited to step 2, which has the same
    // target.
    EXPECT_EQ(Book(), "0 done, step 2 [3,2][1][0]");

    // Step 1 has no such target, so the count is refused.
    EXPECT_FALSE(CountTutorial("1/MS001", 1));
    CountTutorial("2/MS001", 5);
    // Pinning a quest that is already complete must not put it back among the current ones, and
    // the next day must not reopen it.
    Write("PUT", "quest/current/update",
          R"("is_pin":true,"is_track":true,"quest_master_id":")" + MasterId("quest", "MQT") + "\"");
    backend.now += 24 * 60 * 60;
    EXPECT_EQ(Book(), "1 done");
}

TEST_F(Progress, ADailyQuestGoesByItsGameIdsAndReturnsTheNextDay) {
    Count("DQ001", "M0001", 2);
    EXPECT_EQ(Book(), "0 done, step 0 [2]");
    // The total of 4 completes the quest; added to the earlier 2 it would be 6, but it replaces
    // that count.
    Count("DQ001", "M0001", 4);
    EXPECT_EQ(Book(), "1 done");

    backend.now += 24 * 60 * 60;
    EXPECT_EQ(Book(), "0 done");
    Count("DQ001", "M0001", 1);
    // The new day starts from nothing, so the count is 1 and not 5.
    EXPECT_EQ(Book(), "0 done, step 0 [1]");
}

TEST(MasterData, KeepsItsIdsAndNamesFaultyContent) {
    // Stored rows hold these ids, so the derivation must never change.
    EXPECT_EQ(MasterId("quest", "MQT"), "ceb690802ea539aa500cb442");

    for (const auto& [yaml, problem] : std::vector<std::pair<std::string, std::string>>{
             {"bundle:\n  A: {skillId: X}\n  B: {skillId: X}", "Skills.yaml:3"},
             {"skillId: X\nmanaUsage: plenty", "Skills.yaml:2"},
             {"skillId: [", "Skills.yaml"}}) {
        // Each case gets a folder of its own, so a faulty file cannot affect the next one.
        const TemporaryFolder folder;
        folder.Write("SkillScriptableObject/Skills.yaml", yaml);
        EXPECT_THAT([&] { MasterData({folder.Path()}); },
                    testing::ThrowsMessage<engine::DataError>(testing::HasSubstr(problem)));
    }
}

}  // namespace
