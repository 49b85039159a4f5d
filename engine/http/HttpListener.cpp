#include "engine/http/HttpListener.h"

#include <fmt/format.h>
#include <httplib.h>

#include <chrono>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "engine/base/Log.h"

namespace engine {
namespace {

/// Bounds how long one busy client can keep a worker from the others.
constexpr std::size_t RequestsPerConnection = 10'000;

HttpResponse Plain(int status, std::string text) {
    return {.status = status, .contentType = "text/plain", .body = std::move(text)};
}

std::unique_ptr<httplib::Server> MakeServer(const HttpListenerOptions& options) {
    if (options.certificate.empty() && options.privateKey.empty())
        return std::make_unique<httplib::Server>();

    auto server = std::make_unique<httplib::SSLServer>(options.certificate.c_str(), options.privateKey.c_str());
    if (!server->is_valid())
        throw std::runtime_error(fmt::format("cannot use the certificate \"{}\" with the key \"{}\"",
                                             options.certificate, options.privateKey));
    return server;
}

HttpRequest Convert(const httplib::Request& from) {
    HttpRequest request{.method = from.method, .url = from.target, .remoteAddress = from.remote_addr};
    for (const auto& [name, value] : from.headers)
        request.headers.push_back({name, value});
    return request;
}

}  // namespace

class HttpListener::Server {
public:
    Server(const HttpListenerOptions& options, Handler handler)
        : options(options), handler(std::move(handler)), http(MakeServer(options)) {
        AddRoutes();
        Bind();
        accepting = std::async(std::launch::async, [this] {
            if (!http->listen_after_bind())
                LogError("{} connections can no longer be accepted", this->options.listeningFailed);
        });
        // Stopping has no effect until the loop runs.
        while (!http->is_running() && accepting.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
        }
    }

    ~Server() {
        {
            const std::scoped_lock lock(mutex);
            stopping = true;
        }
        for (Waiting& waiting : TakeWaiting())
            waiting.reply.set_value(Unavailable());
        http->stop();
        accepting.wait();
    }

    void Poll() {
        for (Waiting& waiting : TakeWaiting())
            waiting.reply.set_value(RunHandler(waiting.request));
    }

    int port = 0;

private:
    struct Waiting {
        HttpRequest request;
        std::promise<HttpResponse> reply;
    };

    static HttpResponse Unavailable() { return Plain(503, "Service Unavailable"); }

    void AddRoutes() {
        const auto send = [](httplib::Response& out, const HttpResponse& response) {
            out.status = response.status;
            out.set_content(response.body, response.contentType.empty() ? "text/plain" : response.contentType.c_str());
        };

        // Answered before routing, because the library would wait for the body of a POST that declares none.
        http->set_pre_routing_handler([this, send](const httplib::Request& in, httplib::Response& out) {
            const bool takesBody =
                in.method == "POST" || in.method == "PUT" || in.method == "PATCH" || in.method == "DELETE";
            if (takesBody && (in.has_header("Content-Length") || in.has_header("Transfer-Encoding")))
                return httplib::Server::HandlerResponse::Unhandled;
            send(out, Answer(Convert(in)));
            return httplib::Server::HandlerResponse::Handled;
        });

        const httplib::Server::HandlerWithContentReader withBody =
            [this, send](const httplib::Request& in, httplib::Response& out, const httplib::ContentReader& reader) {
                HttpRequest request = Convert(in);
                const std::optional<HttpResponse> refusal = ReadBody(in, reader, request.body);
                if (refusal)
                    out.set_header("Connection", "close");
                send(out, refusal ? *refusal : Answer(std::move(request)));
            };
        // Bounded, since matching a pattern takes stack for every character.
        const std::string anyPath = R"([\s\S]{0,512})";
        http->Post(anyPath, withBody).Put(anyPath, withBody).Patch(anyPath, withBody).Delete(anyPath, withBody);
    }

    void Bind() {
        socket_t listening = INVALID_SOCKET;
        // Replaces the default, which would let a second program share the port.
        http->set_socket_options([&listening](socket_t socket) {
            const int on = 1;
            setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
            listening = socket;
        });
        http->new_task_queue = [this] {
            return new httplib::ThreadPool(static_cast<std::size_t>(std::max(options.workers, 1)));
        };
        http->set_tcp_nodelay(true);
        http->set_keep_alive_max_count(options.keepAlive ? RequestsPerConnection : 1);
        http->set_read_timeout(options.readSeconds);
        http->set_payload_max_length(options.largestBody);

        port = options.port == 0 ? http->bind_to_any_port(options.address)
                                 : (http->bind_to_port(options.address, options.port) ? options.port : -1);
        http->set_socket_options(nullptr);
        if (port < 0)
            throw std::runtime_error(fmt::format("cannot listen on {} port {}", options.address, options.port));
        // The library's backlog of 5 would drop most of a burst of connections.
        listen(listening, SOMAXCONN);
    }

    /// Returns the refusal, if the body is refused.
    std::optional<HttpResponse> ReadBody(const httplib::Request& in, const httplib::ContentReader& reader,
                                         std::string& body) const {
        if (in.is_multipart_form_data())
            return Plain(415, "Unsupported Media Type");

        using Clock = std::chrono::steady_clock;
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(options.readSeconds);
        const bool whole = reader([&](const char* bytes, std::size_t count) {
            body.append(bytes, count);
            return body.size() <= options.largestBody && Clock::now() < deadline;
        });
        if (std::max<std::uint64_t>(body.size(), in.get_header_value<std::uint64_t>("Content-Length")) >
            options.largestBody)
            return Plain(413, "Payload Too Large");
        return whole ? std::nullopt : std::optional(Plain(408, "Request Timeout"));
    }

    HttpResponse Answer(HttpRequest request) {
        if (!options.answerInPoll)
            return RunHandler(request);

        std::unique_lock lock(mutex);
        if (stopping)
            return Unavailable();
        std::future<HttpResponse> reply = queue.emplace_back(std::move(request)).reply.get_future();
        lock.unlock();
        return reply.get();
    }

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

    const HttpListenerOptions options;
    const Handler handler;
    std::unique_ptr<httplib::Server> http;
    std::future<void> accepting;

    std::mutex mutex;
    std::vector<Waiting> queue;
    bool stopping = false;
};

HttpListener::HttpListener(const HttpListenerOptions& options, Handler handler)
    : server(std::make_unique<Server>(options, std::move(handler))) {}

HttpListener::~HttpListener() = default;

int HttpListener::Port() const {
    return server->port;
}

void HttpListener::Poll() {
    server->Poll();
}

}  // namespace engine
