#include "engine/http/NetworkHttpTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace engine {
namespace {

constexpr std::size_t LargestReply = std::size_t{64} << 20;
constexpr int IdleWaitMs = 1000;
/// A listener drops an idle connection after five seconds. Letting go first means that a request is
/// never written to a connection that is just closing.
constexpr long LongestIdleSeconds = 2;

/// How many of one host's requests the library holds at once: one a connection, so that none waits inside it for
/// a connection. Its own work grows with the requests that it holds, and a server that saves every player on closing
/// starts thousands together; the rest wait their turn here, in order.
constexpr std::size_t HeldPerHost = NetworkHttpTransport::ConnectionsPerHost;

/// One request, from Start to its completion.
struct Transfer {
    HttpRequest request;
    /// The scheme, host and port, which the library's own limit of connections counts by.
    std::string origin;
    HttpTransport::Completion done;
    HttpResponse response;
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers{nullptr, curl_slist_free_all};
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle{nullptr, curl_easy_cleanup};
    char errorText[CURL_ERROR_SIZE] = {};
    int attempts = 0;

    void AddHeader(const std::string& line) { headers.reset(curl_slist_append(headers.release(), line.c_str())); }
};

using Transfers = std::vector<std::unique_ptr<Transfer>>;

std::string OriginOf(const std::string& url) {
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parts(curl_url(), curl_url_cleanup);
    if (curl_url_set(parts.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return {};
    std::string origin;
    for (const CURLUPart part : {CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT}) {
        char* text = nullptr;
        if (curl_url_get(parts.get(), part, &text, CURLU_DEFAULT_PORT) == CURLUE_OK)
            origin.append(text).push_back(' ');
        curl_free(text);
    }
    return origin;
}

bool GoesToLoopback(const std::string& url) {
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parts(curl_url(), curl_url_cleanup);
    char* host = nullptr;
    const bool loopback = curl_url_set(parts.get(), CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
                          curl_url_get(parts.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK && IsLoopbackHost(host);
    curl_free(host);
    return loopback;
}

/// A token comes from outside, and a line break in it would start a header of the sender's choosing.
bool HasBrokenHeader(const HttpRequest& request) {
    return std::ranges::any_of(request.headers, [](const HttpHeader& header) {
        return std::ranges::any_of(header.name + header.value, [](unsigned char c) { return c < ' '; });
    });
}

std::size_t Receive(char* bytes, std::size_t, std::size_t count, void* target) {
    auto& body = *static_cast<std::string*>(target);
    if (body.size() + count > LargestReply)
        return 0;
    body.append(bytes, count);
    return count;
}

/// The library would repeat a request whose reused connection died, though the server may have carried it out.
int AllowOneAttempt(void* attempts, char*, char*, int, int) {
    return ++*static_cast<int*>(attempts) == 1 ? CURL_PREREQFUNC_OK : CURL_PREREQFUNC_ABORT;
}

void Configure(Transfer& transfer, const std::string& caFile) {
    const HttpRequest& request = transfer.request;
    for (const HttpHeader& header : request.headers)
        transfer.AddHeader(header.name + ": " + header.value);
    // A header without a value keeps the library from adding its own.
    for (const std::string name : {"Accept", "Content-Type", "Expect"})
        if (request.Header(name).empty())
            transfer.AddHeader(name + ":");

    transfer.handle.reset(curl_easy_init());
    CURL* handle = transfer.handle.get();
    const bool loopback = GoesToLoopback(request.url);
    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, loopback ? "http,https" : "https");
    if (loopback)
        curl_easy_setopt(handle, CURLOPT_PROXY, "");
    if (!caFile.empty()) {
        curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.c_str());
        curl_easy_setopt(handle, CURLOPT_CAPATH, nullptr);
    }
    if (!request.body.empty() || request.method == "POST" || request.method == "PUT") {
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
    }
    curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, transfer.headers.get());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, Receive);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer.response.body);
    curl_easy_setopt(handle, CURLOPT_PREREQFUNCTION, AllowOneAttempt);
    curl_easy_setopt(handle, CURLOPT_PREREQDATA, &transfer.attempts);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, transfer.errorText);
    curl_easy_setopt(handle, CURLOPT_MAXAGE_CONN, LongestIdleSeconds);
    curl_easy_setopt(handle, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
}

void ReadOutcome(Transfer& transfer, CURLcode result) {
    if (transfer.attempts > 1) {
        transfer.response = {.error = "The connection was lost"};
        return;
    }
    if (result != CURLE_OK) {
        transfer.response = {.error = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(result)};
        return;
    }

    long status = 0;
    const char* contentType = nullptr;
    curl_easy_getinfo(transfer.handle.get(), CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(transfer.handle.get(), CURLINFO_CONTENT_TYPE, &contentType);
    transfer.response.status = static_cast<int>(status);
    transfer.response.contentType = contentType ? contentType : "";
}

}  // namespace

/// Runs the transfers, so that their pace does not depend on the frame rate. Transfers pass between
/// the two threads through `waiting` and `finished`, and belong to one at a time.
class NetworkHttpTransport::Worker {
public:
    explicit Worker(std::string caFile) : caFile(std::move(caFile)) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
        curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, long{ConnectionsPerHost});
        thread = std::thread([this] { Run(); });
    }

    ~Worker() {
        stopping = true;
        curl_multi_wakeup(multi);
        thread.join();
        for (const auto& [handle, transfer] : running)
            curl_multi_remove_handle(multi, handle);
        running.clear();
        curl_multi_cleanup(multi);
        curl_global_cleanup();
    }

    void Add(std::unique_ptr<Transfer> transfer) {
        Put(waiting, std::move(transfer));
        curl_multi_wakeup(multi);
    }

    Transfers TakeFinished() { return Take(finished); }

private:
    void Run() {
        while (!stopping) {
            for (auto& transfer : Take(waiting))
                Queue(std::move(transfer));
            BeginQueued();

            int count = 0;
            curl_multi_perform(multi, &count);
            while (const CURLMsg* message = curl_multi_info_read(multi, &count))
                End(message->easy_handle, message->data.result);
            // A request added now is run at once by the wait below.
            BeginQueued();
            curl_multi_poll(multi, nullptr, 0, IdleWaitMs, nullptr);
        }
    }

    void Queue(std::unique_ptr<Transfer> transfer) {
        if (HasBrokenHeader(transfer->request)) {
            transfer->response.error = "A header holds a control character";
            Put(finished, std::move(transfer));
            return;
        }
        transfer->origin = OriginOf(transfer->request.url);
        hosts[transfer->origin].queued.push_back(std::move(transfer));
    }

    void Begin(std::unique_ptr<Transfer> transfer) {
        Configure(*transfer, caFile);
        CURL* handle = transfer->handle.get();
        running[handle] = std::move(transfer);
        if (curl_multi_add_handle(multi, handle) != CURLM_OK)
            End(handle, CURLE_FAILED_INIT);
    }

    void BeginQueued() {
        for (auto& [origin, host] : hosts)
            while (!host.queued.empty() && host.held < HeldPerHost) {
                ++host.held;
                Begin(std::move(host.queued.front()));
                host.queued.pop_front();
            }
        std::erase_if(hosts, [](const auto& entry) { return entry.second.held == 0 && entry.second.queued.empty(); });
    }

    void End(CURL* handle, CURLcode result) {
        std::unique_ptr<Transfer> transfer = std::move(running.extract(handle).mapped());
        if (const auto host = hosts.find(transfer->origin); host != hosts.end())
            --host->second.held;
        ReadOutcome(*transfer, result);
        curl_multi_remove_handle(multi, handle);
        transfer->handle.reset();
        Put(finished, std::move(transfer));
    }

    void Put(Transfers& list, std::unique_ptr<Transfer> transfer) {
        const std::scoped_lock lock(mutex);
        list.push_back(std::move(transfer));
    }

    Transfers Take(Transfers& list) {
        const std::scoped_lock lock(mutex);
        return std::exchange(list, {});
    }

    /// The requests to one origin: those that the library holds, and those waiting their turn.
    struct Host {
        std::size_t held = 0;
        std::deque<std::unique_ptr<Transfer>> queued;
    };

    const std::string caFile;
    CURLM* multi = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> running;
    std::map<std::string, Host> hosts;

    std::mutex mutex;
    Transfers waiting;
    Transfers finished;
    std::atomic<bool> stopping = false;
    std::thread thread;
};

NetworkHttpTransport::NetworkHttpTransport(std::string caFile) : worker(std::make_unique<Worker>(std::move(caFile))) {}

NetworkHttpTransport::~NetworkHttpTransport() = default;

void NetworkHttpTransport::Start(HttpRequest request, Completion done) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->done = std::move(done);
    worker->Add(std::move(transfer));
}

void NetworkHttpTransport::Poll() {
    for (const auto& transfer : worker->TakeFinished())
        transfer->done(std::move(transfer->response));
}

}  // namespace engine
