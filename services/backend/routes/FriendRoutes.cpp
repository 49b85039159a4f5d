// Friendships between characters. A pair has one row, which is a request until it is accepted.
//
// In this family's replies `status` is a text.

#include "services/backend/Route.h"

namespace local_backend {
namespace {

// Counts accepted friendships only. Accept tests it for both characters; open requests are not
// limited by it.
constexpr std::size_t MostFriends = 100;

// The key is "data" for replies that carry characters and "message" for those that carry a text.
JsonValue Success(std::string_view key, JsonValue value) {
    return JsonValue::Object({{"status", "success"}, {std::string(key), std::move(value)}});
}

// An ordinary reply for outcomes that the player can meet in normal use. A malformed answer in
// Respond is thrown as a Refusal instead.
JsonValue Failure(std::string_view message) {
    return JsonValue::Object({{"status", "error"}, {"message", message}});
}

// The character may stand on either side of the row, so the join takes whichever id is not its
// own. If A asked B, the list of A joins B through asked_id, and the list of B joins A through
// asker_id.
std::vector<JsonValue> FriendsOf(const Call& call, const std::string& character) {
    return call.database.Rows(
        "SELECT id AS _id, name, level AS current_level, gender,"
        "       strftime('%Y-%m-%dT%H:%M:%SZ', accepted_at, 'unixepoch') AS accept_date "
        "FROM friendships JOIN characters ON id = iif(asker_id = ?1, asked_id, asker_id) "
        "WHERE (asker_id = ?1 OR asked_id = ?1) AND accepted_at IS NOT NULL ORDER BY name",
        {character});
}

JsonValue ListFriends(const Call& call) {
    return Success("data", FriendsOf(call, call.CharacterInBody()));
}

// Shows the requests that the character has received, not those it has sent, in the order of their
// rows.
JsonValue ListRequests(const Call& call) {
    return Success("data", call.database.Rows("SELECT id AS _id, name, level AS current_level, gender "
                                              "FROM friendships JOIN characters ON id = asker_id "
                                              "WHERE asked_id = ? AND accepted_at IS NULL ORDER BY friendships.rowid",
                                              {call.CharacterInBody()}));
}

// Finds one character by its whole name, not by a part of it. The caller is excluded, so a search
// for one's own name finds nothing.
JsonValue Search(const Call& call) {
    auto found = call.database.Row(
        "SELECT id AS _id, name, level AS current_level, gender FROM characters WHERE id <> ? AND name = ?",
        {call.CharacterInBody(), call.body.OptionalText("search")});
    return found ? Success("data", std::move(*found)) : Failure("Character not found.");
}

// The direction matters: this is true only if the asker sent the request and it is still open. Ask
// and Respond both use it before they call Accept.
bool IsWaiting(const Call& call, const std::string& asker, const std::string& asked) {
    return call.database
        .Row("SELECT 1 FROM friendships WHERE asker_id = ? AND asked_id = ? AND accepted_at IS NULL", {asker, asked})
        .has_value();
}

// The caller must have made sure with IsWaiting that the request exists, because the update does
// not check whether it changed a row.
JsonValue Accept(const Call& call, const std::string& asker, const std::string& asked) {
    // Either full list stops the acceptance. A character with 99 friends may gain one more and
    // reach 100; one with 100 may not. The request stays open, so it can be accepted once there is
    // room.
    if (FriendsOf(call, asker).size() >= MostFriends || FriendsOf(call, asked).size() >= MostFriends)
        return Failure("The friend list is full.");
    call.database.Run("UPDATE friendships SET accepted_at = ? WHERE asker_id = ? AND asked_id = ?",
                      {call.now, asker, asked});
    // The game tells by these words that a request to one who had already asked made the two friends.
    return Success("message", "Friend request accepted.");
}

// A request to someone who has already asked the caller becomes an acceptance; otherwise a new row
// is added, provided that the pair has none.
JsonValue Ask(const Call& call) {
    const std::string self = call.CharacterInBody();
    const std::string other = call.body.Text("request_friend_id");
    if (other == self || !call.database.Row("SELECT 1 FROM characters WHERE id = ?", {other}))
        return Failure("Character not found.");
    // This must come before the next check, which finds a row in either direction and would answer
    // that the two have already asked.
    if (IsWaiting(call, other, self))
        return Accept(call, other, self);
    // Both ids are allowed on both sides, so the row is found whoever asked. This keeps a pair to
    // one row.
    if (call.database.Row("SELECT 1 FROM friendships WHERE asker_id IN (?1, ?2) AND asked_id IN (?1, ?2)",
                          {self, other}))
        return Failure("You are already friends, or have already asked.");

    // The null is accepted_at, which marks the row as a request until Accept fills in the time.
    call.database.Run("INSERT INTO friendships VALUES (?, ?, NULL)", {self, other});
    return Success("message", "Friend request sent.");
}

JsonValue Respond(const Call& call) {
    const std::string self = call.CharacterInBody();
    const std::string asker = call.body.Text("request_friend_id");
    const std::string answer = call.body.Text("status");
    if (answer != "accept" && answer != "reject")
        throw Refusal(Status::BadRequest, R"("status" must be "accept" or "reject".)");
    // The caller must be the one who was asked, so nobody can accept a request that they sent
    // themselves.
    if (!IsWaiting(call, asker, self))
        return Failure("There is no such friend request.");
    if (answer == "accept")
        return Accept(call, asker, self);

    // IsWaiting has shown that the row is still a request, so a rejection cannot end a friendship.
    // With the row gone, either of the two may ask again.
    call.database.Run("DELETE FROM friendships WHERE asker_id = ? AND asked_id = ?", {asker, self});
    return Success("message", "Friend request rejected.");
}

// Either side may end the friendship, whoever asked first. The time of acceptance is not looked
// at, so a request that is still open is withdrawn in the same way.
JsonValue Remove(const Call& call) {
    if (!call.database.Run("DELETE FROM friendships WHERE asker_id IN (?1, ?2) AND asked_id IN (?1, ?2)",
                           {call.CharacterInBody(), call.body.Text("request_friend_id")}))
        return Failure("You are not friends.");
    return Success("message", "Friend removed.");
}

}  // namespace

// A player's token is enough here, so each handler takes the acting character from
// CharacterInBody.
Routes FriendRoutes() {
    return {
        {"POST", "character/friend/list", Access::Token, ListFriends},
        {"POST", "character/friend/pending/list", Access::Token, ListRequests},
        {"POST", "character/friend/search", Access::Token, Search},
        {"POST", "character/friend/request", Access::Token, Ask},
        {"POST", "character/friend/respond", Access::Token, Respond},
        {"POST", "character/friend/remove", Access::Token, Remove},
    };
}

}  // namespace local_backend
