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
    /// Requests beyond this many connections to one host wait their turn. A closing server saves every player at
    /// once, some ten requests each, and on a busy machine a request spends most of its time waiting to be run at
    /// either end; so the more of them under way together, the sooner a crowd is saved.
    static constexpr int ConnectionsPerHost = 32;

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
