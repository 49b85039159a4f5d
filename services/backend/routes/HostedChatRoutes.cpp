// The text chat that the older chat window speaks to: anonymous sessions, named channels, and a queue
// of messages for each session, which its client collects.

#include "services/backend/Route.h"
#include "services/backend/Secrets.h"

namespace local_backend {
namespace {

/// A session that has not been heard from for this long is forgotten, with what waits for it.
constexpr int SessionSeconds = 300;

/// The caller's player id.
std::string Caller(const Call& call) {
    // The table holds only the digest of a session, so the value from the request is hashed before
    // it is compared.
    const std::string session = Digest(call.body.Text("session"));
    // One statement does two jobs: it notes that the session is alive, and its count of changed
    // rows tells whether the session exists. Any call that passes through here therefore puts off
    // the removal in SignIn.
    if (call.database.Run("UPDATE chat_sessions SET seen_at = ? WHERE digest = ?", {call.now, session}) == 0)
        throw Refusal(Status::Unauthorized, "Not signed in.");
    return call.database.Value("SELECT id FROM chat_sessions WHERE digest = ?", {session}).String();
}

// A session is logged in while it has a name. An unknown session is refused by Caller as
// unauthorized, a known one without a name here as forbidden.
std::string LoggedInCaller(const Call& call) {
    std::string player = Caller(call);
    if (!call.database.Row("SELECT 1 FROM chat_sessions WHERE id = ? AND name IS NOT NULL", {player}))
        throw Refusal(Status::Forbidden, "Not logged in.");
    return player;
}

// Makes two values with different uses: the session proves who is calling and goes only to its
// owner, while the player id is what others see as the sender and write to.
JsonValue SignIn(const Call& call) {
    const std::string session = RandomHex(32);
    const std::string player = NewId();
    // Old sessions are cleared only when someone signs in. At time 1000 this removes those last
    // seen before 700; one seen at exactly 700 stays.
    call.database.Run("DELETE FROM chat_sessions WHERE seen_at < ?", {call.now - SessionSeconds});
    call.database.Run("INSERT INTO chat_sessions (id, digest, seen_at) VALUES (?, ?, ?)",
                      {player, Digest(session), call.now});
    return JsonValue::Object({{"session", session}, {"player_id", player}});
}

// Logging in again replaces the name. Messages already queued keep the old one, because it was
// copied into them when they were sent.
JsonValue LogIn(const Call& call) {
    call.database.Run("UPDATE chat_sessions SET name = ? WHERE id = ?", {call.body.Text("name"), Caller(call)});
    return Accepted("Logged in.");
}

// Takes away only the name. The session and its channels remain, so the client can log in again
// without a new sign-in.
JsonValue LogOut(const Call& call) {
    call.database.Run("UPDATE chat_sessions SET name = NULL WHERE id = ?", {Caller(call)});
    return Accepted("Logged out.");
}

// A channel is nothing but the name in its members' rows, so joining needs no earlier step to
// create it. Joining twice is harmless, as the second row is ignored.
JsonValue Join(const Call& call) {
    call.database.Run("INSERT OR IGNORE INTO chat_members VALUES (?, ?)",
                      {LoggedInCaller(call), call.body.Text("name")});
    return Accepted("Joined.");
}

/// Without a name, leaves every channel.
JsonValue Leave(const Call& call) {
    // An empty name makes the first half of the condition true for each of the player's rows, so
    // all are deleted. Caller is enough here, which lets a session leave after it has logged out.
    call.database.Run("DELETE FROM chat_members WHERE player_id = ?1 AND (?2 = '' OR channel = ?2)",
                      {Caller(call), call.body.OptionalText("name")});
    return Accepted("Left.");
}

/// Every member gets it, the sender too.
JsonValue SendToChannel(const Call& call) {
    const std::string player = LoggedInCaller(call);
    const std::string channel = call.body.Text("name");
    if (!call.database.Row("SELECT 1 FROM chat_members WHERE player_id = ? AND channel = ?", {player, channel}))
        throw Refusal(Status::Forbidden, "Not in that channel.");
    // The condition on the id picks the sender's single session, so the join gives one row for
    // each member. A message to a channel of three members is stored three times, each copy with
    // its own recipient.
    call.database.Run(
        "INSERT INTO chat_messages (recipient_id, sender_id, sender_name, channel, text) "
        "SELECT player_id, id, name, channel, ? FROM chat_members, chat_sessions WHERE channel = ? AND id = ?",
        {call.body.Text("text"), channel, player});
    return Accepted("Sent.");
}

// Despite its key, "name" holds the recipient's player id. The session table is joined to itself,
// once for each side, and the empty channel marks the message as a direct one. An unknown or
// logged-out recipient gives no row, hence the refusal.
JsonValue SendToPlayer(const Call& call) {
    if (call.database.Run("INSERT INTO chat_messages (recipient_id, sender_id, sender_name, channel, text) "
                          "SELECT them.id, me.id, me.name, '', ? FROM chat_sessions them, chat_sessions me "
                          "WHERE me.id = ? AND them.id = ? AND them.name IS NOT NULL",
                          {call.body.Text("text"), LoggedInCaller(call), call.body.OptionalText("name")}) == 0)
        throw Refusal(Status::NotFound, "There is no such player.");
    return Accepted("Sent.");
}

JsonValue Collect(const Call& call) {
    const std::string player = LoggedInCaller(call);
    // The messages must be read before the deletion below, which empties the queue. Each message
    // is thus handed out once, in the order of the rows.
    auto messages = call.database.Rows("SELECT * FROM chat_messages WHERE recipient_id = ? ORDER BY rowid", {player});
    call.database.Run("DELETE FROM chat_messages WHERE recipient_id = ?", {player});
    return WithData(std::move(messages));
}

}  // namespace

// The routes are open to anyone because chat sessions are separate from account tokens. Apart from
// SignIn, each handler identifies its caller by the session in the body.
Routes HostedChatRoutes() {
    return {
        {"POST", "chat/sign-in", Access::Anyone, SignIn},      {"POST", "chat/login", Access::Anyone, LogIn},
        {"POST", "chat/logout", Access::Anyone, LogOut},       {"POST", "chat/join", Access::Anyone, Join},
        {"POST", "chat/leave", Access::Anyone, Leave},         {"POST", "chat/channel", Access::Anyone, SendToChannel},
        {"POST", "chat/direct", Access::Anyone, SendToPlayer}, {"POST", "chat/collect", Access::Anyone, Collect},
    };
}

}  // namespace local_backend
