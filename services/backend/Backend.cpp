/*
 * Answers HTTP requests by finding the first route whose method and pattern fit, checking the
 * caller's key, and running the route inside a database transaction. Slow work goes into an
 * optional preparing step that runs before the lock is taken; the token check, the answer and the
 * commit then happen under the lock. A refusal or failure is thrown from wherever it arises, which
 * rolls the transaction back, and Handle turns it into a JSON reply. The operator's commands share
 * the same lock and database but skip the routes.
 */
#include "services/backend/Backend.h"

#include <ctime>
#include <optional>
#include <span>

#include "engine/base/Crypto.h"
#include "engine/base/Log.h"
#include "services/backend/Route.h"
#include "services/backend/Schema.h"
#include "services/backend/Secrets.h"

namespace local_backend {
namespace {

using engine::HttpRequest;
using engine::HttpResponse;

/// The segments after "/api", which may follow a version.
std::vector<std::string> ApiPath(const HttpRequest& request) {
    std::vector<std::string> path = engine::PathSegments(request.url);
    if (!path.empty() && (path.front() == "v3" || path.front() == "v4"))
        path.erase(path.begin());
    // An empty result leaves a non-empty pattern unconsumed in Match, so a path outside "api" ends
    // as a 404.
    if (path.empty() || path.front() != "api")
        return {};
    path.erase(path.begin());
    return path;
}

/// The segments that stand in the pattern's "*" places, or nothing when the path is another one.
std::optional<std::vector<std::string>> Match(std::string_view pattern, std::span<const std::string> path) {
    std::vector<std::string> parameters;
    for (const std::string& segment : path) {
        const std::string_view wanted = pattern.substr(0, pattern.find('/'));
        if (wanted == "*")
            parameters.push_back(segment);
        else if (wanted.empty() || wanted != segment)
            return std::nullopt;
        // The last part has no slash after it, so its size plus one would overrun the pattern
        // without the min.
        pattern.remove_prefix(std::min(pattern.size(), wanted.size() + 1));
    }
    return pattern.empty() ? std::optional(std::move(parameters)) : std::nullopt;
}

std::string AccountOfToken(Database& database, const HttpRequest& request, std::int64_t now) {
    constexpr std::string_view scheme = "Bearer ";
    const std::string_view header = request.Header("Authorization");
    // The table holds digests, so the token is digested before the lookup. A missing header, an
    // unknown token and an expired one all end as null and get the same refusal; a token whose
    // expires_at equals `now` has already expired.
    const JsonValue account = header.starts_with(scheme)
                                  ? database.Value("SELECT account_id FROM tokens WHERE digest = ? AND expires_at > ?",
                                                   {Digest(header.substr(scheme.size())), now})
                                  : JsonValue();
    if (account.IsNull())
        throw Refusal(Status::Unauthorized, "Please sign in again.");
    return account.String();
}

/// The header in which a game server sends the shared key.
constexpr std::string_view ServerKeyHeader = "Tavs-API-Key";

bool KeyMatches(const std::string& sharedKey, std::string_view given) {
    // An absent member reads as empty, so without the first test it would equal an unset key. The
    // constant-time comparison keeps the duration from telling how much of a guess was right.
    return !sharedKey.empty() && engine::ConstantTimeEquals(given, sharedKey);
}

// Other kinds of access pass through here unchecked. A GameServer route needs both this key and,
// later in Dispatch, an account's token.
void CheckKey(Access access, const std::string& sharedKey, const HttpRequest& request, const Input& body) {
    if (access == Access::SharedKey && !KeyMatches(sharedKey, body.OptionalText("data")))
        throw Refusal(Status::Forbidden, "The key is not accepted.");
    if (access == Access::GameServer && !KeyMatches(sharedKey, request.Header(ServerKeyHeader)))
        throw Refusal(Status::Forbidden, "Only a game server may do this.");
}

Input ReadBody(const HttpRequest& request) {
    // An empty body counts as an empty object, so a route without input can be called without one;
    // its accessors still refuse a missing member.
    std::optional<JsonValue> body = request.body.empty() ? JsonValue::Object() : JsonValue::Parse(request.body);
    if (!body || !body->IsObject())
        throw Refusal(Status::BadRequest, "The body is not a JSON object.");
    return Input(std::move(*body));
}

HttpResponse Reply(int status, const JsonValue& body) {
    return {.status = status, .contentType = "application/json", .body = body.Dump()};
}

// An id or e-mail address wins over a character's name. Without a match the result is null, and
// since `id = NULL` holds for no row, the callers' updates then change nothing and report false.
JsonValue FindAccount(Database& database, const std::string& account) {
    return database.Value(
        "SELECT coalesce((SELECT id FROM accounts WHERE id = ?1 OR email = ?1),"
        "                (SELECT account_id FROM characters WHERE name = ?1))",
        {account});
}

}  // namespace

// Members are built in the order of their declaration, so `limits` and `database` can read the
// options already moved into place.
Backend::Backend(BackendOptions given)
    : options(std::move(given)), limits(options.limits), database(std::make_unique<Database>(options.database)) {
    if (!options.clock)
        options.clock = [] { return std::time(nullptr); };
    UpgradeSchema(*database);

    // Better to stop here than to lock every player with a PIN out.
    const JsonValue pin = database->Value("SELECT sealed_pin FROM accounts WHERE sealed_pin IS NOT NULL LIMIT 1");
    if (!pin.IsNull() && !Unseal(options.pinKey, pin.String()))
        throw std::runtime_error(
            "the PINs in the database were encrypted with another key: set local_backend.pin_key to it");

    // Dispatch takes the first route that fits, so the order of the families, and of the routes in
    // each, decides between overlapping patterns.
    for (const auto family :
         {AccountRoutes, SignUpRoutes, CharacterRoutes, InventoryRoutes, SkillRoutes, ProficiencyRoutes, QuestRoutes,
          FriendRoutes, ChatRoutes, HostedChatRoutes, MasterDataRoutes}) {
        const Routes more = family();
        routes.insert(routes.end(), more.begin(), more.end());
    }
}

Backend::~Backend() = default;

HttpResponse Backend::Handle(const HttpRequest& request) {
    try {
        return Dispatch(request);
    } catch (const Refusal& refusal) {
        return Reply(static_cast<int>(refusal.status), Declined(refusal.what()));
    } catch (const std::exception& error) {
        // Without the path, which may hold a guest id.
        engine::LogError("A {} request failed: {}", request.method, error.what());
        return Reply(500, Declined("Internal server error."));
    }
}

HttpResponse Backend::Dispatch(const HttpRequest& request) {
    const std::vector<std::string> path = ApiPath(request);
    for (const Route& route : routes) {
        auto parameters = route.method == request.method ? Match(route.pattern, path) : std::nullopt;
        if (!parameters)
            continue;

        Input body = ReadBody(request);
        // The key is checked before the preparing step, so a caller without it cannot set off that
        // work.
        CheckKey(route.access, options.sharedKey, request, body);

        JsonValue prepared = route.prepare ? Prepare(route, body, request.remoteAddress, options.clock()) : JsonValue();

        // The lock is declared before the transaction and so outlives it: a rollback in the
        // transaction's destructor still runs under the lock.
        const std::scoped_lock lock(mutex);
        Database::Transaction transaction(*database);
        // The clock is read again, because preparing and waiting for the lock may have taken time.
        const std::int64_t now = options.clock();
        const JsonValue reply = route.answer({
            .database = *database,
            .master = *options.masterData,
            .options = options,
            .limits = limits,
            .now = now,
            .account = route.access == Access::Token || route.access == Access::GameServer
                           ? AccountOfToken(*database, request, now)
                           : std::string(),
            .path = std::move(*parameters),
            .body = std::move(body),
            .prepared = std::move(prepared),
        });
        // The commit comes before the reply is built, so a failed commit is reported as an error
        // and not as a success.
        transaction.Commit();
        return Reply(200, reply);
    }
    throw Refusal(Status::NotFound, "There is no such route.");
}

JsonValue Backend::Prepare(const Route& route, const Input& body, const std::string& address, std::int64_t now) {
    // Takes the lock for one query at a time, leaving the work between queries unlocked. The mutex
    // is not recursive, so this must not run while Dispatch holds it. What is read here may have
    // changed by the time the route answers.
    const std::function<JsonValue(Database::Sql, Database::Values)> read = [this](Database::Sql sql,
                                                                                  Database::Values values) {
        const std::scoped_lock lock(mutex);
        return database->Value(sql, values);
    };
    return route.prepare(
        {.body = body, .options = options, .limits = limits, .now = now, .address = address, .read = read});
}

bool Backend::SetAdmin(const std::string& account, bool isAdmin) {
    const std::scoped_lock lock(mutex);
    // SQLite counts a matched row as changed even when it already held the value, so repeating the
    // command still returns true.
    return database->Run("UPDATE accounts SET is_admin = ? WHERE id = ?", {isAdmin, FindAccount(*database, account)}) >
           0;
}

bool Backend::SetBanned(const std::string& account, bool isBanned) {
    const std::scoped_lock lock(mutex);
    // A ban is stored as the time it was set, and null lifts it. Banning an account again replaces
    // the earlier time.
    const JsonValue since = isBanned ? JsonValue(options.clock()) : JsonValue();
    return database->Run("UPDATE accounts SET banned_at = ? WHERE id = ?", {since, FindAccount(*database, account)}) >
           0;
}

}  // namespace local_backend
