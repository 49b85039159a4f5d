#pragma once

#include <memory>

#include "engine/base/Task.h"
#include "engine/http/HttpTransport.h"

namespace engine {

/// An application's web client: `Service<HttpClient>()`. Any number of requests may be under way; each
/// finishes on the main thread in a later frame, is never repeated and never times out.
class HttpClient {
public:
    HttpClient();

    /// The task does not fail: a response without a status says what went wrong.
    Task<HttpResponse> Send(HttpRequest request);

    /// Replaces the network, before the first request.
    void SetTransport(std::unique_ptr<HttpTransport> replacement) { transport = std::move(replacement); }

private:
    std::unique_ptr<HttpTransport> transport;
};

}  // namespace engine
