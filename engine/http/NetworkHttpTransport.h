#pragma once

#include <memory>
#include <string>

#include "engine/http/HttpTransport.h"

namespace engine {

/// Real HTTP, on a thread of its own and over reused connections. Certificates are always verified,
/// plain HTTP goes to this machine only, and redirects are not followed. Besides Host and
/// Content-Length, only the request's own headers are sent.
class NetworkHttpTransport final : public HttpTransport {
public:
    /// Requests beyond this many connections to one host wait their turn.
    static constexpr int ConnectionsPerHost = 8;

    /// `caFile` names the certificates to trust; when empty, the system's are.
    explicit NetworkHttpTransport(std::string caFile = {});
    ~NetworkHttpTransport() override;

    void Start(HttpRequest request, Completion done) override;
    void Poll() override;

private:
    class Worker;
    std::unique_ptr<Worker> worker;
};

}  // namespace engine
