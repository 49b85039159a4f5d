/*
 * Writes records to JSON text and reads them back, covering exact output, tolerant reading and
 * refusal. The records list their members through a field visitor, which serves both directions,
 * so one listing fixes the keys and their order.
 */
#include <gtest/gtest.h>

#include "engine/base/Json.h"

using namespace engine;

namespace {

enum class Rank { Low, High };

struct Part {
    int count = 0;

    FIELDS(count)
};

struct Record {
    Text name;
    float weight = 0;
    bool active = false;
    Rank rank = Rank::Low;
    std::optional<Part> main;
    List<std::optional<Part>> parts;

    // The key may differ from the member's name, as "_id" does for name.
    void Fields(auto&& field) {
        field("_id", name);
        field("weight", weight);
        field("active", active);
        field("rank", rank);
        field("main", main);
        field("parts", parts);
    }
};

TEST(Json, WritesFieldsInOrderAndTellsNullFromEmpty) {
    EXPECT_EQ(ToJson(Record{}), R"({"_id":null,"weight":0.0,"active":false,"rank":0,"main":null,"parts":null})");

    const Record full{"", 0.1f, true, Rank::High, Part{-3}, {Part{1}, std::nullopt}};
    const std::string text =
        R"({"_id":"","weight":0.1,"active":true,"rank":1,"main":{"count":-3},"parts":[{"count":1},null]})";
    EXPECT_EQ(ToJson(full), text);
    EXPECT_EQ(ToJson(FromJson<Record>(text).value()), text);
}

TEST(Json, WritesValidJsonWhateverItIsGiven) {
    // NaN has no form in JSON and a lone \xff is not UTF-8; the text must still be readable, with
    // the bad byte replaced by U+FFFD.
    const auto read = FromJson<Record>(ToJson(Record{"\"\\\nไทย\xff", std::numeric_limits<float>::quiet_NaN()}));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, "\"\\\nไทย\uFFFD");
}

TEST(Json, MatchesMembersLooselyButPrefersTheExactKey) {
    // The exact "weight" wins over "WEIGHT", and its quoted 2.5 is read as a number. In turn, true
    // becomes text for the name, a rank may be given by name, and unknown keys are passed over.
    const auto read = FromJson<Record>(
        R"({"WEIGHT":1,"weight":"2.5","Active":true,"_ID":true,"rank":"High","other":[{}],"parts":[]})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->weight, 2.5f);
    EXPECT_TRUE(read->active);
    EXPECT_EQ(read->name, "true");
    EXPECT_EQ(read->rank, Rank::High);
    EXPECT_FALSE(read->main);
    EXPECT_FALSE(read->parts.IsNull());
}

TEST(Json, GivesNoRecordForWhatDoesNotFit) {
    // Among these, 2147483648 is one more than an int holds and 1e300 is beyond a float. The deep
    // nesting sits under an unknown key, so even skipped values must be refused without exhausting
    // the stack.
    for (const std::string& text : std::vector<std::string>{
             "", "null", "[]", "<html>", R"({"_id":"a")", "{} {}", R"({"_id":{}})", R"({"parts":{}})", R"({"main":3})",
             R"({"main":{"count":1.5}})", R"({"main":{"count":2147483648}})", R"({"weight":1e300})",
             R"({"rank":"Top"})", R"({"active":"perhaps"})",
             R"({"other":)" + std::string(50'000, '[') + std::string(50'000, ']') + "}"})
        EXPECT_FALSE(FromJson<Record>(text)) << text.substr(0, 40);
}

}  // namespace
