#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/http/HttpTransport.h"

namespace engine {

/// What befalls one request.
struct HttpFate {
    /// Game time until the request is handled, and from then until its reply arrives.
    float requestSeconds = 0;
    float replySeconds = 0;
    /// Stands in for the handler, which never sees the request.
    std::optional<HttpResponse> response;
    /// The request is handled, but its sender learns only that it failed.
    bool dropReply = false;

    static HttpFate Unreachable() { return {.response = HttpResponse{.error = "Could not connect"}}; }
    static HttpFate Answer(int status, std::string body = {}) {
        return {.response = HttpResponse{.status = status, .body = std::move(body)}};
    }
};

/// Hands requests to a function in this process, on the game's clock. It is for tests, which can
/// delay, fail and lose whichever requests they choose.
class MemoryHttpTransport final : public HttpTransport {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    explicit MemoryHttpTransport(Handler handler) : handler(std::move(handler)) {}

    void Start(HttpRequest request, Completion done) override;
    void Poll() override;

    /// Whether every request has been answered.
    bool IsIdle() const { return events.empty(); }

    /// Asked for each request as it is sent. Without it, all are answered in the next frame, in order.
    std::function<HttpFate(const HttpRequest&)> fate;
    /// Every request so far.
    std::vector<HttpRequest> sent;
    /// Answers within the frame also what was sent in it, and the requests that those replies set off, so that a
    /// chain of requests costs one frame.
    bool answersAtOnce = false;

private:
    Handler handler;
    std::multimap<double, std::function<void()>> events;
};

}  // namespace engine
