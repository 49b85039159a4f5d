#pragma once

#include <functional>

#include "engine/http/HttpMessage.h"

namespace engine {

/// Carries an HttpClient's requests. Used on the main thread only.
class HttpTransport {
public:
    using Completion = std::function<void(HttpResponse)>;

    virtual ~HttpTransport() = default;

    /// Sends the request. `done` is called once, by a later Poll, unless the transport ends first.
    virtual void Start(HttpRequest request, Completion done) = 0;
    /// Called once a frame; never blocks.
    virtual void Poll() = 0;
};

}  // namespace engine
