#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/http/HttpMessage.h"

namespace engine {

struct HttpListenerOptions {
    std::string address = "0.0.0.0";
    /// 0 takes any free port.
    int port = 0;
    /// With these two files the listener speaks HTTPS.
    std::string certificate;
    std::string privateKey;
    /// How many requests are handled at once. A connection holds a worker only while its request is handled.
    int workers = 8;
    /// A larger body is answered with 413.
    std::size_t largestBody = std::size_t{1} << 20;
    /// A request, head and body, that takes longer to arrive is answered with 408.
    int requestSeconds = 5;
    /// Whether a connection may carry more than one request. It may wait five seconds for the next.
    bool keepAlive = false;
    /// Whether the handler runs inside Poll instead of on the workers.
    bool answerInPoll = false;
    /// How the log lines begin when the handler throws and when listening ends by itself.
    std::string handlerFailed = "An HTTP handler failed:";
    std::string listeningFailed = "An HTTP listener failed:";
    /// How the error line begins, followed by the reason, when an answer cannot be sent; none is logged while
    /// it is empty. With `answerInPoll` it is logged in Poll. Since any client can set it off, ten are logged
    /// at once and then one a minute.
    std::string replyFailed;
    /// What that budget measures its minute by.
    std::function<std::chrono::steady_clock::time_point()> clock = [] { return std::chrono::steady_clock::now(); };
};

/// Answers HTTP requests, of any path, from its construction to its destruction. Slow and idle connections
/// wait without a worker (see `HttpGate`). Requests that still wait for Poll at the end are answered with
/// 503, so ending it never waits for the polling thread.
class HttpListener {
public:
    /// One that throws is answered with 500.
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    /// Throws std::runtime_error when the port is taken or the certificate cannot be used.
    HttpListener(const HttpListenerOptions& options, Handler handler);
    ~HttpListener();

    int Port() const;

    /// With `answerInPoll`, runs the handler for every waiting request and logs the answers that could not be sent
    /// since the last time. The handler must not destroy the listener.
    void Poll();

private:
    class Server;
    std::unique_ptr<Server> server;
};

}  // namespace engine
