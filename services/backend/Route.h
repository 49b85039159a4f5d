#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "services/backend/Backend.h"
#include "services/backend/Database.h"
#include "services/backend/Input.h"
#include "services/backend/Limits.h"
#include "services/backend/MasterData.h"

namespace local_backend {

/// One admitted request, inside its transaction.
struct Call {
    Database& database;
    const MasterData& master;
    const BackendOptions& options;
    Limits& limits;
    std::int64_t now = 0;
    /// The token's account; empty on routes that take no token.
    std::string account;
    /// The path's "*" segments, unescaped.
    std::vector<std::string> path;
    Input body;
    /// What the route's `prepare` found, if it has one.
    JsonValue prepared;

    /// The way to every character: returns the id, or refuses when the account does not own it.
    std::string OwnCharacter(const std::string& id) const;
    std::string CharacterInPath() const { return OwnCharacter(path.front()); }
    std::string CharacterInBody() const { return OwnCharacter(body.Text("character_id")); }
};

/// Who may use a route. A game server proves itself with the shared key in a header of its own, beside
/// the token of the player that it acts for; a player's own token is never enough to write a character.
enum class Access {
    Anyone,
    /// The token alone: what the game's client itself calls.
    Token,
    /// The token and the shared key: what only a game server calls.
    GameServer,
    /// The shared key in the body, and no token.
    SharedKey,
};

/// A request before its transaction, for what is too slow to do under the one lock: hashing a password
/// and the limits that spare the hashing. Nothing here may write to the database.
struct Preparing {
    const Input& body;
    const BackendOptions& options;
    Limits& limits;
    std::int64_t now = 0;
    /// Where the request came from; empty for one that no listener received.
    const std::string& address;
    /// Reads under the lock, outside any transaction.
    const std::function<JsonValue(Database::Sql, Database::Values)>& read;

    /// Counts a sign-in from the address, or refuses it, as a sign-in is refused, when there were too many.
    void AdmitSignIn() const;
};

struct Route {
    std::string_view method;
    /// What follows "/api/"; a "*" stands for one segment.
    std::string_view pattern;
    Access access;
    /// Returns the body of a reply with HTTP status 200, or throws a Refusal.
    JsonValue (*answer)(const Call&);
    /// Runs first, without the lock, and hands `Call::prepared` over; it refuses by throwing.
    JsonValue (*prepare)(const Preparing&) = nullptr;
};

using Routes = std::vector<Route>;

Routes AccountRoutes();
Routes SignUpRoutes();
Routes CharacterRoutes();
Routes InventoryRoutes();
Routes SkillRoutes();
Routes ProficiencyRoutes();
Routes QuestRoutes();
Routes FriendRoutes();
Routes ChatRoutes();
Routes HostedChatRoutes();
Routes MasterDataRoutes();

// The usual replies.
JsonValue Accepted(std::string_view message);
JsonValue Declined(std::string_view message);
JsonValue WithData(JsonValue data);

/// The refusal of a request that came too often, worded for the player.
constexpr std::string_view TooOften = "Too many tries. Please wait a few minutes and try again.";

}  // namespace local_backend
