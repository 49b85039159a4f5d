/*
 * Answers HTTP requests by running the library's parser over connections that HttpGate lends. A
 * gate worker calls Serve, which wraps the connection in a GateStream; the routes then turn the
 * request into an HttpRequest and pass it to Answer. The handler runs right there or, with
 * answerInPoll, on the thread that calls Poll while the worker blocks on a future. The mutex
 * guards the state that workers and Poll share: the queue, the failures to log and the stop flag.
 */
#include "engine/http/HttpListener.h"

#include <fmt/format.h>
#include <httplib.h>

#include <chrono>
#include <future>
#include <mutex>
#include <optional>
#include <utility>

#include "engine/base/Log.h"
#include "engine/http/HttpGate.h"

namespace engine {
namespace {

/// Bounds how long one busy client can keep a worker from the others.
constexpr std::size_t RequestsPerConnection = 10'000;

HttpResponse Plain(int status, std::string text) {
    return {.status = status, .contentType = "text/plain", .body = std::move(text)};
}

/// The library's reading of a request and writing of its answer, on a request that has already arrived.
class Parser final : public httplib::Server {
public:
    // Opens the library's protected entry point for a single request, so that no socket or thread
    // of the library's own is needed.
    bool Serve(httplib::Stream& stream, bool last, bool& closed) {
        return process_request(stream, last, closed, nullptr);
    }
};

/// A connection of the gate, as the library reads and writes it.
class GateStream final : public httplib::Stream {
public:
    explicit GateStream(HttpGateConnection& connection) : connection(connection) {}
    GateStream(const GateStream&) = delete;
    GateStream& operator=(const GateStream&) = delete;
    // Removes just what the parser read. A following request that came in the same bytes then
    // stands at the start for the next Serve.
    ~GateStream() override { connection.Unread().erase(0, taken); }

    bool is_readable() const override { return taken < connection.Unread().size(); }
    bool is_writable() const override { return true; }

    ssize_t read(char* bytes, size_t size) override {
        // Copies nothing once all is taken, and the resulting 0 reads as the end of the stream.
        const size_t count = connection.Unread().copy(bytes, size, taken);
        taken += count;
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char* bytes, size_t size) override {
        // Keeps the start of the answer until its head is complete, for AnswerCloses. Bodies
        // written later are not gathered.
        if (head.size() < headLimit && head.find("\r\n\r\n") == std::string::npos)
            head.append(bytes, std::min(size, headLimit));
        return connection.Write(bytes, size) ? static_cast<ssize_t>(size) : -1;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = connection.RemoteAddress();
        port = connection.RemotePort();
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip.clear();
        port = 0;
    }
    /// Nothing is read from a socket.
    socket_t socket() const override { return INVALID_SOCKET; }

    /// Whether the answer said that the connection ends with it.
    bool AnswerCloses() const { return head.find("\r\nConnection: close\r\n") != std::string::npos; }

private:
    static constexpr size_t headLimit = 64 << 10;

    HttpGateConnection& connection;
    size_t taken = 0;
    std::string head;
};

HttpRequest Convert(const httplib::Request& from) {
    HttpRequest request{.method = from.method, .url = from.target, .remoteAddress = from.remote_addr};
    for (const auto& [name, value] : from.headers)
        request.headers.push_back({name, value});
    return request;
}

}  // namespace

class HttpListener::Server {
public:
    Server(const HttpListenerOptions& options, Handler handler) : options(options), handler(std::move(handler)) {
        // Routes and limits must be set before the gate exists, since its workers may call Serve
        // at once.
        AddRoutes();
        parser.set_keep_alive_max_count(options.keepAlive ? RequestsPerConnection : 1);
        parser.set_payload_max_length(options.largestBody);
        gate =
            std::make_unique<HttpGate>(options, [this](HttpGateConnection& connection) { return Serve(connection); });
    }

    // The order matters. The flag stops further queueing, the queued requests get a 503, and only
    // then are the workers joined; one still blocked on its reply would never end. The gate is
    // reset by hand because the mutex and the queue, declared after it, would otherwise be
    // destroyed while workers still use them.
    ~Server() {
        {
            const std::scoped_lock lock(mutex);
            stopping = true;
        }
        for (Waiting& waiting : TakeWaiting())
            waiting.reply.set_value(Unavailable());
        gate.reset();
    }

    void Poll() {
        for (const std::string& failure : TakeFailures())
            LogError("{} {}", options.replyFailed, failure);
        // Runs the handlers without the lock, so workers can queue meanwhile. What they add waits
        // for the next Poll.
        for (Waiting& waiting : TakeWaiting())
            waiting.reply.set_value(RunHandler(waiting.request));
    }

    int Port() const { return gate->Port(); }

private:
    struct Waiting {
        HttpRequest request;
        std::promise<HttpResponse> reply;
    };

    static HttpResponse Unavailable() { return Plain(503, "Service Unavailable"); }

    /// Whether the connection stays open for the next request.
    bool Serve(HttpGateConnection& connection) {
        // With 9,999 requests served before, this is the 10,000th and the last.
        const bool last = !options.keepAlive || connection.Served() + 1 >= RequestsPerConnection;
        bool closed = false;
        GateStream stream(connection);
        const bool answered = parser.Serve(stream, last, closed);
        if (!connection.WriteFailure().empty())
            ReplyFailed(connection.WriteFailure());
        // Asks the stream as well, since a refusal sets the closing header on the answer itself.
        return answered && !last && !closed && !stream.AnswerCloses();
    }

    void ReplyFailed(const std::string& failure) {
        if (options.replyFailed.empty())
            return;
        std::unique_lock lock(mutex);
        const auto now = options.clock();
        // If the tenth was logged at 0:00, one at 0:30 is dropped and one at 1:05 is logged.
        // Dropped ones leave the time as it is, so a steady run of failures still shows once a
        // minute.
        if (replyFailuresLogged >= 10 && now - lastReplyFailureLogged < std::chrono::minutes(1))
            return;
        ++replyFailuresLogged;
        lastReplyFailureLogged = now;
        // Left for Poll, so that logging happens on the same thread as the handler.
        if (options.answerInPoll) {
            failures.push_back(failure);
            return;
        }
        lock.unlock();
        LogError("{} {}", options.replyFailed, failure);
    }

    void AddRoutes() {
        const auto send = [](httplib::Response& out, const HttpResponse& response) {
            out.status = response.status;
            out.set_content(response.body, response.contentType.empty() ? "text/plain" : response.contentType.c_str());
        };

        // Answered before routing, because the library would wait for the body of a POST that declares none.
        parser.set_pre_routing_handler([this, send](const httplib::Request& in, httplib::Response& out) {
            const bool takesBody =
                in.method == "POST" || in.method == "PUT" || in.method == "PATCH" || in.method == "DELETE";
            // Only a body that the request declares goes on to the routes below. The rest is
            // answered here without reading one.
            if (takesBody && (in.has_header("Content-Length") || in.has_header("Transfer-Encoding")))
                return httplib::Server::HandlerResponse::Unhandled;
            send(out, Answer(Convert(in)));
            return httplib::Server::HandlerResponse::Handled;
        });

        const httplib::Server::HandlerWithContentReader withBody =
            [this, send](const httplib::Request& in, httplib::Response& out, const httplib::ContentReader& reader) {
                HttpRequest request = Convert(in);
                const std::optional<HttpResponse> refusal = ReadBody(in, reader, request.body);
                // Part of the body may be unread and would be taken for the next request if the
                // connection stayed open.
                if (refusal)
                    out.set_header("Connection", "close");
                send(out, refusal ? *refusal : Answer(std::move(request)));
            };
        // Bounded, since matching a pattern takes stack for every character.
        const std::string anyPath = R"([\s\S]{0,512})";
        parser.Post(anyPath, withBody).Put(anyPath, withBody).Patch(anyPath, withBody).Delete(anyPath, withBody);
    }

    /// Returns the refusal, if the body is refused.
    std::optional<HttpResponse> ReadBody(const httplib::Request& in, const httplib::ContentReader& reader,
                                         std::string& body) const {
        // Refused before anything of the body is read.
        if (in.is_multipart_form_data())
            return Plain(415, "Unsupported Media Type");

        // The gate has waited for the whole body, so only a broken one is cut short.
        const bool whole = reader([&](const char* bytes, std::size_t count) {
            body.append(bytes, count);
            // False stops the reading at the first piece that passes the limit.
            return body.size() <= options.largestBody;
        });
        // The gate lends a request that declares too much with perhaps none of its body here.
        // Counting the declared length makes that a 413, and testing it before `whole` keeps it
        // from becoming a 400.
        if (std::max<std::uint64_t>(body.size(), in.get_header_value<std::uint64_t>("Content-Length")) >
            options.largestBody)
            return Plain(413, "Payload Too Large");
        return whole ? std::nullopt : std::optional(Plain(400, "Bad Request"));
    }

    HttpResponse Answer(HttpRequest request) {
        // Handlers may then run on several workers at once.
        if (!options.answerInPoll)
            return RunHandler(request);

        std::unique_lock lock(mutex);
        if (stopping)
            return Unavailable();
        // The future is taken under the lock, because Poll may move the entry away as soon as the
        // lock is free.
        std::future<HttpResponse> reply = queue.emplace_back(std::move(request)).reply.get_future();
        lock.unlock();
        // Holds the worker until Poll or the destructor sets the reply.
        return reply.get();
    }

    // Turns an exception into a 500, so in Poll one failing request does not keep the others from
    // their replies.
    HttpResponse RunHandler(const HttpRequest& request) const {
        try {
            return handler(request);
        } catch (const std::exception& error) {
            LogError("{} {}", options.handlerFailed, error.what());
            return Plain(500, "Internal Server Error");
        }
    }

    std::vector<Waiting> TakeWaiting() {
        const std::scoped_lock lock(mutex);
        return std::exchange(queue, {});
    }

    std::vector<std::string> TakeFailures() {
        const std::scoped_lock lock(mutex);
        return std::exchange(failures, {});
    }

    const HttpListenerOptions options;
    const Handler handler;
    Parser parser;
    std::unique_ptr<HttpGate> gate;

    std::mutex mutex;
    std::vector<Waiting> queue;
    bool stopping = false;
    std::vector<std::string> failures;  ///< Answers not sent, to be logged in Poll.
    /// Ten are logged at once, then one a minute.
    int replyFailuresLogged = 0;
    std::chrono::steady_clock::time_point lastReplyFailureLogged;
};

HttpListener::HttpListener(const HttpListenerOptions& options, Handler handler)
    : server(std::make_unique<Server>(options, std::move(handler))) {}

HttpListener::~HttpListener() = default;

int HttpListener::Port() const {
    return server->Port();
}

void HttpListener::Poll() {
    server->Poll();
}

}  // namespace engine
