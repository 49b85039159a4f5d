#pragma once

#include "engine/base/Strings.h"
#include "services/backend/MasterData.h"
#include "tests/support/TestBackend.h"

using engine::JsonValue;

/// A backend with the sample content, and a guest who has one character. Requests are written by hand,
/// independently of the game's records; "$C" in them stands for that character's id.
class BackendTest : public testing::Test {
protected:
    struct Reply : JsonValue {
        int status;

        bool Accepted() const { return status == 200 && (*this)["status"].Dump() == "true"; }
    };

    BackendTest() { NewPlayer("Alda"); }

    /// As a game server sends it, with the shared key beside the token.
    Reply Send(const std::string& method, const std::string& path, const std::string& body = {}) {
        const engine::HttpResponse response =
            backend.service.Handle({method,
                                    "/v4/api/" + engine::ReplaceAll(path, "$C", character),
                                    {{"Authorization", "Bearer " + token}, {"Tavs-API-Key", TestBackend::Key}},
                                    engine::ReplaceAll(body, "$C", character),
                                    address});
        return {JsonValue::Parse(response.body).value(), response.status};
    }

    /// Sends `members` after the character's id.
    Reply Write(const std::string& method, const std::string& path, const std::string& members) {
        return Send(method, path, R"({"character_id":"$C",)" + members + "}");
    }

    JsonValue Load(const std::string& path) { return Send("GET", path + "/$C")["data"]; }
    JsonValue Account() { return Send("POST", "players/information")["data"]; }

    Reply CreateCharacter(const std::string& name, int slot) {
        return Send("POST", "player-character/create",
                    JsonValue::Object(
                        {{"name", name}, {"slot_number", slot}, {"gender", 2}, {"appearance", JsonValue::Array()}})
                        .Dump());
    }

    /// Goes on as a new guest, "guest_" + name, with a character of that name.
    void NewPlayer(const std::string& name) {
        token = Send("POST", "login-with-guest", R"({"guest_id":"guest_)" + name + "\"}")["token"]["token"].String();
        EXPECT_TRUE(CreateCharacter(name, 0).Accepted());
        character = Account()["character_slot"].Elements().at(0)["_id"].String();
    }

public:
    /// A body that every route about a character takes, with what a cheat would like to be true; `other`
    /// is another character, for the friend routes. The item and the preset are the caller's to add.
    static JsonValue AnyBody(const std::string& character, const std::string& other) {
        using local_backend::MasterId;
        JsonValue body = *JsonValue::Parse(R"({"current_level":200,"current_experience":1,"current_hp":1,
            "current_mp":1,"fp_point":1,"x":1,"y":1,"z":1,"point":99,"statistics":[],"teleport_id":"T","quantity":1,
            "type":"add","items":[],"durability":1,"forging_level":2147483647,"is_locked":true,"equipment_preset":[],
            "skill_unlocked":[],"preset_skill":[],"level":200,"exp":1,"quest_master_id":"DQ001","is_track":true,
            "is_pin":true,"objective_id":"M0001","objective_progress":1,"search":"Alda","status":"accept"})");
        body.Set("character_id", character);
        body.Set("request_friend_id", other);
        body.Set("item_master_id", MasterId("item", "WB0101"));
        body.Set("skill_master_id", MasterId("skill", "Main Sword"));
        body.Set("proficiency_id", MasterId("proficiency", "Sword"));
        body.Set("proficiencies_master_id", MasterId("proficiency", "Sword"));
        body.Set("proficiency_node_id", MasterId("node", "Sword/Sword Tier 1"));
        return body;
    }

    /// Every route that only a game server calls about a character, "$C", as "VERB path", in an order in
    /// which each succeeds for the owner; the unique `item` goes, and the character's deletion comes last.
    static std::vector<std::string> ServerCharacterRoutes(const std::string& item) {
        return {"GET player-character/$C",
                "PUT player-character/value/update",
                "PUT player-character/update-position/$C",
                "GET statistics/$C",
                "PUT statistics/update",
                "PUT map/teleport-node/unlock",
                "POST inventory/item/create",
                "PUT inventory/item/update/$C",
                "GET inventory/item/$C",
                "POST unique-item/create",
                "PUT unique-item/update",
                "DELETE unique-item/$C/" + item,
                "PUT equipment/update",
                "PUT skill/unlocked",
                "GET skill/unlocked/$C",
                "POST skill/preset/create",
                "PUT skill/preset/update",
                "GET skill/preset/$C",
                "POST proficiencies/unlock",
                "PUT proficiencies/update",
                "GET proficiencies/unlocked/$C",
                "PUT proficiencies/node/upgrade",
                "GET quest/player/$C",
                "PUT quest/current/update",
                "PUT quest/progress/update",
                "DELETE player-character/$C"};
    }

protected:
    /// The named member of each element, as JSON text.
    static std::string Each(const JsonValue& list, std::string_view key) {
        std::vector<JsonValue> members;
        for (const JsonValue& element : list.Elements())
            members.push_back(element[key]);
        return JsonValue(members).Dump();
    }

    TestBackend backend{{TestBackend::SampleContent()}};
    std::string token;
    std::string character;
    /// Where requests come from, as a listener would give it.
    std::string address;
};
