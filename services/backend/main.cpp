/*
 * Runs the backend in one of two ways: without arguments it serves requests until a signal ends
 * it, and with arguments it changes the role or the ban of one account and exits. Both ways build
 * their Backend from the same settings through OptionsFrom, so a command needs a complete
 * settings.yaml too and works on the database that the server uses.
 */
#include <sys/stat.h>

#include <csignal>

#include "engine/base/Files.h"
#include "engine/base/MainLoop.h"
#include "engine/base/Settings.h"
#include "engine/http/HttpListener.h"
#include "services/backend/Backend.h"
#include "services/backend/MasterData.h"

using namespace engine;
using namespace local_backend;

namespace {

constexpr const char* Usage = "usage: tavrin-backend [role ACCOUNT admin|player | ban ACCOUNT | unban ACCOUNT]";

// Without a pin_key the shared key takes its place, so a change of backend.key then changes pinKey
// as well. Faulty master data throws here, before a Backend exists.
BackendOptions OptionsFrom(const Settings& settings) {
    if (settings.backend.key.empty())
        throw std::runtime_error("settings.yaml: backend.key is not set");

    const Settings::LocalBackend& local = settings.local_backend;
    return {
        .database = local.database,
        // The master data is read from the authored records alone.
        .masterData = std::make_shared<MasterData>(PackagedContentRoots(NeedsArt::no)),
        .sharedKey = settings.backend.key,
        .pinKey = local.pin_key.empty() ? settings.backend.key : local.pin_key,
        .sendMail = std::bind_front(WriteToOutbox, local.outbox),
        .limits = {.signInsPerMinute = local.sign_ins_per_minute,
                   .guestsPerHour = local.guests_per_hour,
                   .missesPerAccount = local.misses_per_account},
    };
}

void Serve(const Settings& settings) {
    const Settings::LocalBackend& local = settings.local_backend;
    const bool secure = !local.certificate.empty();
    if (!secure && !IsLoopbackHost(local.address))
        throw std::runtime_error("settings.yaml: local_backend needs a certificate and a private_key beyond loopback");

    // Blocked before any thread starts, so that only the wait below takes them.
    sigset_t endings;
    sigemptyset(&endings);
    sigaddset(&endings, SIGINT);
    sigaddset(&endings, SIGTERM);
    // New threads inherit this mask, so it has to be set before the backend and the listener are
    // made. A SIGTERM that reached an unblocked thread would by default end the process without
    // running their destructors.
    pthread_sigmask(SIG_BLOCK, &endings, nullptr);

    // Declared before the listener, which holds a pointer to it: locals are destroyed in reverse
    // order, so the backend outlives the listener.
    Backend backend(OptionsFrom(settings));
    const HttpListener listener({.address = local.address,
                                 .port = local.port,
                                 .certificate = local.certificate,
                                 .privateKey = local.private_key,
                                 .workers = local.workers,
                                 .keepAlive = true},
                                std::bind_front(&Backend::Handle, &backend));
    LogInfo("The backend listens on {}://{}:{}", secure ? "https" : "http", local.address, listener.Port());

    int received = 0;
    // Either signal ends the wait in the same way; which one came is not looked at.
    sigwait(&endings, &received);
}

// The words are checked before the Backend is built, so a mistyped command ends with the usage
// text and leaves the database alone. For example, "role X player" calls SetAdmin with false, and
// "unban X" calls SetBanned with false.
void RunCommand(const Settings& settings, const std::vector<std::string>& words) {
    const bool setsRole = words.size() == 3 && words[0] == "role" && (words[2] == "admin" || words[2] == "player");
    const bool setsBan = words.size() == 2 && (words[0] == "ban" || words[0] == "unban");
    if (!setsRole && !setsBan)
        throw std::runtime_error(Usage);

    Backend backend(OptionsFrom(settings));
    const std::string& account = words[1];
    if (!(setsRole ? backend.SetAdmin(account, words[2] == "admin") : backend.SetBanned(account, words[0] == "ban")))
        throw std::runtime_error(fmt::format("no account has the id, e-mail address or character \"{}\"", account));
    LogInfo("Done. It takes effect when the account next connects.");
}

}  // namespace

// The umask holds for the whole process and affects only files created after it, so it comes
// first. It is 077: a file requested with mode 666 gets 600.
int main(int argc, char** argv) {
    // The database is for this user alone.
    umask(S_IRWXG | S_IRWXO);
    return RunProgram([&] {
        const Settings settings = Settings::Load("settings.yaml");
        if (argc == 1)
            Serve(settings);
        else
            RunCommand(settings, {argv + 1, argv + argc});
    });
}
