/*
 * Simulates a network with a queue of callbacks ordered by game time. Start queues the handling of
 * a request, and Poll runs what is due, which may queue a delayed reply in turn.
 */
#include "engine/http/MemoryHttpTransport.h"

#include "engine/base/Application.h"

namespace engine {

void MemoryHttpTransport::Start(HttpRequest request, Completion done) {
    sent.push_back(request);
    const HttpFate chosen = fate ? fate(request) : HttpFate();
    events.emplace(Time().now + chosen.requestSeconds, [this, request, done, chosen] {
        HttpResponse response = chosen.response ? *chosen.response : handler(request);
        if (chosen.dropReply)
            response = {.error = "The connection was lost"};

        // The reply's delay counts from the moment of handling, not from when it was due.
        if (chosen.replySeconds > 0)
            events.emplace(Time().now + chosen.replySeconds, [done, response] { done(response); });
        else
            done(std::move(response));
    });
}

void MemoryHttpTransport::Poll() {
    // Otherwise strictly earlier, so that a request which a reply sets off waits for the next frame.
    const auto isDue = [this](double due) { return due < Time().now || (answersAtOnce && due <= Time().now); };
    while (!events.empty() && isDue(events.begin()->first))
        events.extract(events.begin()).mapped()();
}

}  // namespace engine
