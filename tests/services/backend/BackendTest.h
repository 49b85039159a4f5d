#pragma once

#include "engine/base/Strings.h"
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

    Reply Send(const std::string& method, const std::string& path, const std::string& body = {}) {
        const engine::HttpResponse response =
            backend.service.Handle({method,
                                    "/v4/api/" + engine::ReplaceAll(path, "$C", character),
                                    {{"Authorization", "Bearer " + token}},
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
