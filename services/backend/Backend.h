#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/JsonValue.h"
#include "engine/http/HttpMessage.h"
#include "services/backend/Limits.h"
#include "services/backend/Mail.h"

namespace local_backend {

using engine::JsonValue;

class Database;
class Input;
class MasterData;
struct Route;

struct BackendOptions {
    std::filesystem::path database = ":memory:";
    std::shared_ptr<const MasterData> masterData;
    /// Admits a game server to the internal lists. When empty, nobody is admitted.
    std::string sharedKey;
    /// Encrypts the PINs in the database.
    std::string pinKey;
    std::function<void(const Mail&)> sendMail;
    /// Seconds since 1970; the system's clock when left empty.
    std::function<std::int64_t()> clock;
    unsigned passwordMemoryKiB = 19 * 1024;
    LimitOptions limits;
};

/// The game-data service and the account service in one, on SQLite, without a socket of its own.
/// Each request is one transaction: it is stored whole before its reply exists, or not at all.
/// The one lock guards the database alone; passwords are hashed and checked outside it.
class Backend {
public:
    /// Throws when the database cannot be used.
    explicit Backend(BackendOptions options);
    ~Backend();

    /// May be called from any thread, and never throws.
    engine::HttpResponse Handle(const engine::HttpRequest& request);

    // An operator's commands. `account` is an account's id, its e-mail address or the name of one of
    // its characters; the result is false when there is no such account.
    bool SetAdmin(const std::string& account, bool isAdmin);
    bool SetBanned(const std::string& account, bool isBanned);

private:
    engine::HttpResponse Dispatch(const engine::HttpRequest& request);
    JsonValue Prepare(const Route& route, const Input& body, const std::string& address, std::int64_t now);

    BackendOptions options;
    Limits limits;
    std::vector<Route> routes;
    std::mutex mutex;
    std::unique_ptr<Database> database;
};

}  // namespace local_backend
