#pragma once

#include "engine/http/HttpMessage.h"
#include "engine/netcode/protocol/RateLimit.h"
#include "game/core/Engine.h"

namespace engine {
class HttpListener;
}

struct JSONAnnouncement {
    Text action;  ///< Not used.
    Text message;
    FIELDS(action, message)
};

struct JSONCloseServer {
    float duration = 0;  ///< Not used: the close always waits a minute.
    FIELDS(duration)
};

struct JSONClearAccount {
    Text username;  ///< The name of a character in the world.
    FIELDS(username)
};

struct JSONGiveItem {
    Text username;
    Text type;  ///< "add" or "remove".
    Text item_id;
    int amount = 0;
    FIELDS(username, type, item_id, amount)
};

/// The HTTP listener through which operators command a running server: announce, close, kick, give and take.
/// Its workers only read requests; each is answered on the main thread.
class APIServer : public Component {
public:
    static constexpr const char* API_KEY_HEADER_NAME = "Tavs-API-Key";

    APIServer();
    ~APIServer() override;

    /// The announcement of the last minute; empty when there was none.
    std::string CurrentAnnounceText;

    void StartApiServer();
    void StopApiServer();
    HttpResponse ProcessRequest(const HttpRequest& request);

private:
    void OnCreate() override;
    void Update() override;
    void OnDestroy() override { StopApiServer(); }

    /// Carries out a route's command and returns the reply's message; nothing if there is no such route.
    std::optional<std::string> RunCommand(std::string_view route, const std::string& body);
    void Announce(const std::string& message);
    Routine SaveAnnounceText(std::string message, float seconds);
    Routine ServerCloseAction();
    static void ServerGiveItem(const JSONGiveItem& order);

    int apiPort = 0;
    std::unique_ptr<HttpListener> listener;
    RateLimit refusalLog{20, 0.2};
};
