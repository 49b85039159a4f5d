/*
 * Talks to the chat service by sending each operation as a JSON request through Post, which throws
 * when the reply is a failure. SignInAnonymously obtains the session that later requests carry, so
 * it belongs before Login. Login starts the CollectMessages loop, which polls for messages and
 * raises an event for each one. That loop's running is also what IsLoggedIn reports.
 */
#include "game/social/client/hosted/HostedChatService.h"

#include "engine/base/Json.h"
#include "engine/http/HttpClient.h"
#include "game/backend/APIController.h"

namespace {

// The pause before each round; the time that the request takes comes on top.
constexpr float CollectSeconds = 0.5f;

struct Request {
    Text session;
    Text name;
    Text text;
    FIELDS(session, name, text)
};

struct Delivery {
    List<HostedChatService::Message> data;
    FIELDS(data)
};

/// A reply that cannot be read fails like a service out of reach.
template <class T>
T Read(const std::string& reply) {
    std::optional<T> read = FromJson<T>(reply);
    if (!read)
        throw std::runtime_error("the chat service's reply cannot be read");
    return std::move(*read);
}

}  // namespace

Task<std::string> HostedChatService::Post(std::string operation, std::string name, std::string text) {
    // All operations share one request shape. The name holds a display name, a channel or a player
    // id, depending on the operation, and fields that are not needed go out empty.
    const HttpResponse reply =
        co_await Service<HttpClient>().Send({.method = "POST",
                                             .url = APIController::VORSTAG_URL() + "/api/chat/" + operation,
                                             .headers = {{"Content-Type", "application/json"}},
                                             .body = ToJson(Request{credentials.session, name, text})});
    if (!reply.Succeeded())
        throw std::runtime_error(reply.FailureText());
    co_return reply.body;
}

Task<void> HostedChatService::SignInAnonymously() {
    if (credentials.session.empty())
        credentials = Read<Credentials>(co_await Post("sign-in"));
}

Task<void> HostedChatService::Login(LoginOptions options) {
    co_await Post("login", options.DisplayName);
    // Reached only if the service accepted the login, so a failed second Login leaves the earlier
    // loop running, while a successful one replaces it.
    collecting.Stop();
    collecting = CollectMessages();
    LoggedIn.Raise();
}

Task<void> HostedChatService::Logout() {
    if (!IsLoggedIn())
        co_return;
    // The loop stops and the event is raised before the request, so the client counts as logged
    // out even if the post throws.
    collecting.Stop();
    LoggedOut.Raise();
    co_await Post("logout");
}

Task<void> HostedChatService::JoinGroupChannel(std::string name) {
    co_await Post("join", name);
    // Added only after the service has agreed; a failed join leaves the name out, and the next
    // attempt asks again.
    channels.insert(name);
}

Task<void> HostedChatService::LeaveChannel(std::string name) {
    co_await Post("leave", name);
    channels.erase(name);
}

Task<void> HostedChatService::LeaveAllChannels() {
    // The set is emptied before the request, so it stays empty even if the post fails. Without
    // joined channels nothing is sent.
    if (!std::exchange(channels, {}).empty())
        co_await Post("leave");
}

Task<void> HostedChatService::SendChannelText(std::string channel, std::string text) {
    co_await Post("channel", channel, text);
}

Task<void> HostedChatService::SendDirectText(std::string playerId, std::string text) {
    co_await Post("direct", playerId, text);
}

Routine HostedChatService::CollectMessages() {
    for (;;) {
        // Waiting at the top also spaces out failed rounds, since the continue below returns here.
        co_await Delay(CollectSeconds);
        Delivery delivery;
        try {
            delivery = Read<Delivery>(co_await Post("collect"));
        } catch (const std::exception&) {
            // The messages wait at the service for the next round.
            continue;
        }
        for (Message& message : delivery.data) {
            // Worked out here because fromSelf is not among the fields read from the reply.
            message.fromSelf = message.sender_id == credentials.player_id;
            (message.channel.empty() ? DirectedMessageReceived : ChannelMessageReceived).Raise(message);
        }
    }
}
