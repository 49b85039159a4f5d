// Signing in and out, the token check and the PIN.
//
// A refused sign-in is a reply with HTTP status 200, because the game shows the message of no other.

#include <algorithm>

#include "engine/base/Crypto.h"
#include "engine/base/Strings.h"
#include "services/backend/Route.h"
#include "services/backend/Secrets.h"

namespace local_backend {
namespace {

constexpr std::int64_t TokenLifetime = 30 * 24 * 60 * 60;

JsonValue CharacterSlots(const Call& call, const std::string& account) {
    std::vector<JsonValue> slots = call.database.Rows(
        "SELECT id AS _id, name AS character_name, slot AS slot_number, level, gender, appearance AS appearances "
        "FROM characters WHERE account_id = ? ORDER BY slot",
        {account});
    for (JsonValue& slot : slots)
        slot.Set("equipment",
                 call.database.Rows("SELECT slot, item_id FROM equipment WHERE character_id = ? ORDER BY rowid",
                                    {slot["_id"]}));
    return slots;
}

/// Everything about an account but its PIN.
JsonValue AccountData(const Call& call, const std::string& account) {
    const JsonValue row = call.database.ExistingRow(
        "SELECT username, is_admin, strftime('%Y-%m-%dT%H:%M:%SZ', banned_at, 'unixepoch') AS banned_at "
        "FROM accounts WHERE id = ?",
        {account});
    return JsonValue::Object({
        {"username", row["username"]},
        {"account", JsonValue::Object({{"account_id", account},
                                       {"google_access_token", ""},
                                       {"facebook_access_token", ""},
                                       {"appleid_access_token", ""}})},
        {"role", row["is_admin"].Bool() ? "Admin" : "Player"},
        {"wallet", JsonValue::Object({{"wallet_address", ""}, {"land_coin", 0}, {"gem_coin", 0}})},
        {"penalty", JsonValue::Object({{"penalty_status", row["banned_at"].IsNull() ? "not" : "banned"},
                                       {"penalty_time", row["banned_at"]}})},
        {"character_slot", CharacterSlots(call, account)},
    });
}

/// Older tokens stay valid: the connection that this sign-in supersedes has yet to save with one.
JsonValue SignIn(const Call& call, const std::string& account) {
    const std::string token = RandomHex(32);
    call.database.Run("DELETE FROM tokens WHERE account_id = ? AND expires_at <= ?", {account, call.now});
    call.database.Run("INSERT INTO tokens VALUES (?, ?, ?)", {Digest(token), account, call.now + TokenLifetime});

    JsonValue reply = Accepted("login");
    reply.Set("token", JsonValue::Object({{"token", token}}));
    reply.Set("data", AccountData(call, account));
    return reply;
}

std::string PasswordMisses(const Input& body) {
    return "password " + engine::ToLower(body.OptionalText("email"));
}

/// The stored hash that the password matches, or null. Refuses an address or an account that has tried
/// too often before the hashing, so that a flood of guesses costs little and holds up nobody.
JsonValue CheckPassword(const Preparing& request) {
    request.AdmitSignIn();
    const std::string misses = PasswordMisses(request.body);
    if (request.limits.misses.Full(misses, request.now))
        throw Refusal(Status::Ok, std::string(TooOften));

    JsonValue hash =
        request.read("SELECT password_hash FROM accounts WHERE email = ?", {request.body.OptionalText("email")});
    if (hash.IsString() && PasswordMatches(hash.String(), request.body.OptionalText("password")))
        return hash;
    request.limits.misses.Count(misses, request.now);
    return {};
}

JsonValue SignInByEmail(const Call& call) {
    const auto row =
        call.database.Row("SELECT id, password_hash FROM accounts WHERE email = ?", {call.body.OptionalText("email")});
    // A password changed since the check was not the one checked.
    if (!row || !call.prepared.IsString() || (*row)["password_hash"].Dump() != call.prepared.Dump())
        return Declined("The e-mail address or the password is wrong.");
    return SignIn(call, (*row)["id"].String());
}

/// Counts a new guest account against its address; one that exists already signs in as any other.
JsonValue AdmitGuest(const Preparing& request) {
    request.AdmitSignIn();
    const std::string guest = request.body.OptionalText("guest_id");
    if (guest.empty() || request.address.empty() ||
        !request.read("SELECT 1 FROM accounts WHERE guest_digest = ?", {Digest(guest)}).IsNull())
        return {};
    if (!request.limits.guests.Take(request.address, request.now))
        throw Refusal(Status::Ok, std::string(TooOften));
    return {};
}

JsonValue SignInAsGuest(const Call& call) {
    const std::string guest = call.body.OptionalText("guest_id");
    if (guest.empty())
        return Declined("The guest id is missing.");

    const std::string digest = Digest(guest);
    call.database.Run("INSERT INTO accounts (id, username, guest_digest) VALUES (?, ?, ?) ON CONFLICT DO NOTHING",
                      {NewId(), "Guest" + NewCode(), digest});
    return SignIn(call, call.database.Value("SELECT id FROM accounts WHERE guest_digest = ?", {digest}).String());
}

// Only the provider could vouch for its token, and this service talks to none.
JsonValue SignInByProvider(const Call&) {
    return Declined("This service offers no sign-in through a provider.");
}

// The token stays valid: the client and the game server share it, and either may log out while the
// other still needs it.
JsonValue LogOut(const Call&) {
    return Accepted("Logged out.");
}

JsonValue DeleteGuest(const Call& call) {
    if (!call.database.Run("UPDATE accounts SET guest_digest = NULL WHERE id = ? AND guest_digest = ?",
                           {call.account, Digest(call.path.front())}))
        throw Refusal(Status::NotFound, "Guest account not found.");

    // A guest who has signed up keeps the account and loses only the guest id.
    call.database.Run("DELETE FROM accounts WHERE id = ? AND email IS NULL", {call.account});
    return Accepted("Guest account deleted.");
}

/// Empty when the account has none.
std::string StoredPin(const Call& call) {
    const JsonValue sealed = call.database.Value("SELECT sealed_pin FROM accounts WHERE id = ?", {call.account});
    if (sealed.IsNull())
        return {};
    std::optional<std::string> pin = Unseal(call.options.pinKey, sealed.String());
    if (!pin)
        throw std::runtime_error("a stored PIN does not open with the PIN key");
    return std::move(*pin);
}

// The game server compares the PIN itself, so this reply, which only a game server may ask for, carries it.
JsonValue CheckToken(const Call& call) {
    JsonValue data = AccountData(call, call.account);
    data.Set("pin", StoredPin(call));
    return WithData(std::move(data));
}

JsonValue StoreNewPin(const Call& call) {
    const std::string pin = call.body.Text("new_pin");
    if (pin.size() != 4 || !std::ranges::all_of(pin, [](char c) { return c >= '0' && c <= '9'; }))
        throw Refusal(Status::BadRequest, "A PIN has four digits.");
    if (pin != call.body.Text("confirm_pin"))
        throw Refusal(Status::BadRequest, "The two PINs differ.");

    call.database.Run("UPDATE accounts SET sealed_pin = ? WHERE id = ?",
                      {Seal(call.options.pinKey, pin), call.account});
    return Accepted("PIN saved.");
}

JsonValue CreatePin(const Call& call) {
    if (!StoredPin(call).empty())
        throw Refusal(Status::Conflict, "The account already has a PIN.");
    return StoreNewPin(call);
}

JsonValue UpdatePin(const Call& call) {
    const std::string misses = "pin " + call.account;
    if (call.limits.misses.Full(misses, call.now))
        throw Refusal(Status::TooManyRequests, std::string(TooOften));
    if (!engine::ConstantTimeEquals(call.body.Text("old_pin"), StoredPin(call))) {
        call.limits.misses.Count(misses, call.now);
        throw Refusal(Status::Forbidden, "The current PIN is wrong.");
    }
    return StoreNewPin(call);
}

}  // namespace

Routes AccountRoutes() {
    return {
        {"POST", "login", Access::Anyone, SignInByEmail, CheckPassword},
        {"POST", "login-with-guest", Access::Anyone, SignInAsGuest, AdmitGuest},
        {"POST", "login-with-provider", Access::Anyone, SignInByProvider},
        {"POST", "logout", Access::Token, LogOut},
        {"DELETE", "delete-account/*", Access::Token, DeleteGuest},
        {"POST", "players/information", Access::GameServer, CheckToken},
        {"POST", "players/pin/create", Access::GameServer, CreatePin},
        {"PUT", "players/pin/update", Access::GameServer, UpdatePin},
    };
}

}  // namespace local_backend
