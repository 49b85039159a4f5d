#pragma once

#include "engine/base/Strings.h"
#include "engine/netcode/NetworkClient.h"
#include "game/account/client/ClientAccountManager.h"
#include "game/account/server/AccountData.h"
#include "game/account/server/CharacterData.h"
#include "tests/game/support/Enter.h"
#include "tests/game/support/GameTest.h"

class AccountTest : public GameTest {
protected:
    using Characters = Tavrin::Account::CharacterData;

    TestClient& InLobby(const std::string& device) {
        TestClient& client = StartClient(device);
        client.Run([&] { EnterLobby(client); });
        return client;
    }

    /// In the lobby, with a PIN that has not been entered since, and a character of the device's name.
    TestClient& WithCharacter(const std::string& device) {
        TestClient& client = InLobby(device);
        client.Run([&] { ChooseCharacter(client, device); });
        return client;
    }

    /// Sends what no screen would, and waits for the answer.
    template <class Message>
    void Send(TestClient& client, const Message& message) {
        client.Run([&] { Service<NetworkClient>().Send(message); });
        Wait(0.5f);
    }

    static ClientAccountManager& Manager(TestClient& client) { return *client.Run(ClientAccount); }

    static void Fill(TestClient& client, const std::string& field, const std::string& text) {
        client.Tap(field);
        client.Key("ctrl+a");
        client.Type(text);
    }

    /// From now on, requests whose address has `piece` in it meet that fate, and the others none.
    static void Doom(TestProgram& program, std::string piece, HttpFate fate) {
        program.web.fate = [=](const HttpRequest& request) { return Contains(request.url, piece) ? fate : HttpFate{}; };
    }

    static std::vector<std::string> BodiesSent(const TestProgram& program, std::string_view piece) {
        std::vector<std::string> bodies;
        for (const HttpRequest& request : program.web.sent)
            if (Contains(request.url, piece))
                bodies.push_back(request.body);
        return bodies;
    }
};
