/*
 * Starts web requests on a transport that is made on first use and polled in the Receive phase,
 * each answer completing the task that Send returned.
 */
#include "engine/http/HttpClient.h"

#include "engine/base/Application.h"
#include "engine/base/Settings.h"
#include "engine/http/NetworkHttpTransport.h"

namespace engine {

HttpClient::HttpClient() {
    App().AddSystem(
        Phase::Receive,
        [this] {
            // Stays empty until a first Send or a SetTransport.
            if (transport)
                transport->Poll();
        },
        "http");
}

Task<HttpResponse> HttpClient::Send(HttpRequest request) {
    if (!transport)
        transport = std::make_unique<NetworkHttpTransport>(App().GetSettings().backend.ca_file);

    const CompletionSource<HttpResponse> outcome;
    transport->Start(std::move(request), [outcome](HttpResponse response) { outcome.Complete(std::move(response)); });
    return outcome.GetTask();
}

}  // namespace engine
