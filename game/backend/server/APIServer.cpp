/*
 * Lets operators command the running game server over HTTP. Update polls the listener, and that is
 * when ProcessRequest runs: it checks the key, takes the first path segment as the route and hands
 * the body to RunCommand. The command acts through the network manager, the network server or the
 * inventory, and its message goes back as JSON. Slow work, such as the wait before a close, goes
 * on in a routine after the reply.
 */
#include "game/backend/server/APIServer.h"

#include "engine/base/Crypto.h"
#include "engine/base/Json.h"
#include "engine/base/LogGate.h"
#include "engine/base/Settings.h"
#include "engine/http/HttpListener.h"
#include "engine/netcode/NetworkServer.h"
#include "game/account/server/CharacterData.h"
#include "game/backend/APIController.h"
#include "game/core/TavrinsSystem.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/items/ItemStruct.h"
#include "game/items/server/ServerInventory.h"
#include "game/net/Messages.h"
#include "game/net/TavrinsNetworkManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"

namespace {

constexpr float AnnouncementSeconds = 60;
constexpr float CloseSeconds = 60;

// The status flag in the JSON is true for 200 alone, so a 401 or 500 reply carries false beside
// its message.
HttpResponse Reply(int status, std::string message) {
    return {
        .status = status, .contentType = "text/plain", .body = ToJson(JSONResponse{status == 200, std::move(message)})};
}

// Throws on a body that does not parse, so that a command stops before it changes anything;
// ProcessRequest catches it and answers 500 with this text.
template <class Record>
Record Parse(const std::string& body) {
    const auto record = FromJson<Record>(body);
    if (!record)
        throw std::invalid_argument("the body is not the JSON record that this route takes");
    return *record;
}

}  // namespace

APIServer::APIServer() = default;
APIServer::~APIServer() = default;

void APIServer::OnCreate() {
    const Ref<TavrinsSystem> root = TavrinsSystem::Instance();
    // The kick and close commands use Network without checking it, so the component is disabled
    // and no listener starts when it is missing.
    if (!root || !root->Network) {
        LogError("[Server API] The network manager is missing.");
        SetEnabled(false);
        return;
    }
    // A server on a virtual clock is part of a test, and takes no real port.
    if (!App().Options().virtualDate)
        StartApiServer();
}

void APIServer::StartApiServer() {
    apiPort = TavrinsNetworkManager::ServerPort();
    if (listener) {
        LogWarning("API Server is already running.");
        return;
    }
    HttpListenerOptions options{.port = apiPort,
                                .answerInPoll = true,
                                .handlerFailed = "[Server API] Error processing API request:",
                                .listeningFailed = "[Server API] HttpListener error:",
                                .replyFailed = "[Server API] Error sending API response:"};
    // An empty setting leaves the listener's default address in place.
    if (const std::string& address = App().GetSettings().listen_address; !address.empty())
        options.address = address;
    // A failed start, for example on a port in use, is only logged. `listener` then stays null,
    // Update skips it and the game server runs on without the API.
    try {
        listener = std::make_unique<HttpListener>(options, std::bind_front(&APIServer::ProcessRequest, this));
        LogInfo("[Server API] API Server started on port {0}...", apiPort);
    } catch (const std::exception& error) {
        LogError(
            "[Server API] Failed to start API Server: {}. Make sure the port is not in use and you have appropriate "
            "permissions (e.g., run as administrator or configure URL ACLs).",
            error.what());
    }
}

void APIServer::StopApiServer() {
    // Makes a repeated stop harmless, such as OnDestroy after an earlier call.
    if (!listener)
        return;
    listener.reset();
    LogInfo("[Server API] API Listener stopped gracefully.");
    LogInfo("[Server API] API Server stopped.");
}

void APIServer::Update() {
    if (listener)
        listener->Poll();
}

HttpResponse APIServer::ProcessRequest(const HttpRequest& request) {
    const auto segments = PathSegments(request.url);
    const std::string route = segments.empty() ? "" : segments.front();
    const std::string& key = APIController::API_Key();
    // An unset key refuses every request, even one without the header. The comparison's time does
    // not depend on where the first difference lies.
    const bool admitted = !key.empty() && ConstantTimeEquals(request.Header(API_KEY_HEADER_NAME), key);
    // Anyone who reaches the port can be refused, so the lines of refusals are counted.
    const LogGate gate([&] { return admitted || refusalLog.Spend(Time().now); }, true);
    // The route is text chosen by the sender, so it is escaped before it enters the log.
    LogInfo("[Server API] Received API request: {} {}", request.method, EscapePathSegment(route));

    if (!admitted) {
        LogWarning("[Server API] Unauthorized access attempt from {}", request.remoteAddress);
        return Reply(401, "Unauthorized");
    }
    try {
        // A method other than POST and an unknown route both end as nullopt, and so get the same
        // 500 reply.
        const auto message = request.method == "POST" ? RunCommand(route, request.body) : std::nullopt;
        return message ? Reply(200, *message) : Reply(500, "Don't have path that you fill.");
    } catch (const std::exception& error) {
        LogError("[Server API] API Error: {0}", error.what());
        return Reply(500, std::string("Internal Server Error: ") + error.what());
    }
}

std::optional<std::string> APIServer::RunCommand(std::string_view route, const std::string& body) {
    if (route == "announce") {
        const auto announcement = Parse<JSONAnnouncement>(body);
        LogInfo("[Server API] Got announcement : {}", announcement.message);
        Announce(announcement.message);
        return "Server got announcement";
    }
    if (route == "close") {
        // The body may be left out, but one that is sent must still parse.
        if (!body.empty())
            Parse<JSONCloseServer>(body);
        LogInfo("[Server API] Server got closing command.");
        // Not awaited: the reply goes out while the routine waits out its minute.
        ServerCloseAction();
        return "Server will close server.";
    }
    if (route == "kick") {
        const auto order = Parse<JSONClearAccount>(body);
        LogInfo("[Server API] Server got kick Character : {} from server.", order.username);
        TavrinsSystem::Instance()->Network->KickAccountFromServer(order.username);
        return fmt::format("Kicking {}.", order.username);
    }
    if (route == "item") {
        const auto order = Parse<JSONGiveItem>(body);
        LogInfo("[Server API] Server give {0} amount {1} to character : {2}.", order.item_id, order.amount,
                order.username);
        ServerGiveItem(order);
        return fmt::format("give : {0} | amount : {1} | to : {2}.", order.item_id, order.amount, order.username);
    }
    return std::nullopt;
}

void APIServer::Announce(const std::string& message) {
    Service<NetworkServer>().SendToAll(AnouncementMessage{message});
    SaveAnnounceText(message, AnnouncementSeconds);
}

Routine APIServer::SaveAnnounceText(std::string message, float seconds) {
    CurrentAnnounceText = std::move(message);
    co_await Delay(seconds);
    CurrentAnnounceText.clear();
}

// The announcement goes out and the server is marked inactive at once; the players are
// disconnected only after CloseSeconds, which gives them time to finish.
Routine APIServer::ServerCloseAction() {
    const Ref<TavrinsNetworkManager> network = TavrinsSystem::Instance()->Network;
    Announce("Server will in close at " + TavrinsSystem::GetTimeForCLose());
    network->IsServerActive = false;
    co_await Delay(CloseSeconds);
    network->ForceUpdateDisconnectPlayer();
}

void APIServer::ServerGiveItem(const JSONGiveItem& order) {
    const auto character = Tavrin::Account::CharacterData::GetByName(order.username);
    // A name without a character, or a character without a player, leaves a null player, and the
    // order is dropped.
    const Ref<PlayerComponents> player = character ? Server().FindPlayer(character->connection) : nullptr;
    if (!player)
        return;

    const Connection& conn = character->connection;
    ServerInventory& inventory = *Server().Inventory;
    // The sign is ignored, since `type` alone sets the direction: -5 becomes 5. The lowest int has
    // no positive counterpart, so it is first raised by one and gives 2147483647 instead of
    // overflowing.
    const int amount = std::abs(std::max(order.amount, -std::numeric_limits<int>::max()));
    const bool coins = order.item_id == CoinItemId;
    // Coins are a balance and not an inventory item, so they take their own path. A removal is
    // capped at what the player holds: removing 50 from 30 coins passes -30, and the balance
    // cannot go below zero. Any other `type` changes nothing.
    if (order.type == "add" && coins)
        inventory.ServerUpdateCoin(conn, amount);
    else if (order.type == "add")
        inventory.HandleClientAdditem(conn, ItemStruct{order.item_id, amount});
    else if (order.type == "remove" && coins)
        inventory.ServerUpdateCoin(conn, -std::min(amount, player->CharacterData->coin));
    else if (order.type == "remove")
        inventory.Removeitems(conn, {ItemStruct{order.item_id, amount}});
}
