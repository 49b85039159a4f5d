#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct HttpHeader {
    std::string name;
    std::string value;
};

struct HttpRequest {
    std::string method = "GET";
    /// Still escaped. A listener gives only the part after the host.
    std::string url;
    std::vector<HttpHeader> headers;
    std::string body;
    /// Filled by a listener.
    std::string remoteAddress;

    /// The value of the first header of that name, in any letter case; empty when there is none.
    std::string_view Header(std::string_view name) const;
};

struct HttpResponse {
    /// 0 when no whole reply arrived; `error` then says why.
    int status = 0;
    std::string contentType;
    std::string body;
    std::string error;

    bool Succeeded() const { return status > 0 && status < 400; }
    /// Why the request failed: `error`, or the status.
    std::string FailureText() const;
};

/// Makes any text safe to use as one segment of a URL's path.
std::string EscapePathSegment(std::string_view text);

/// The unescaped segments of a URL's path, without the query. A slash at the end adds none.
std::vector<std::string> PathSegments(std::string_view url);

/// True for "localhost", "::1" and 127.x.y.z.
bool IsLoopbackHost(std::string_view host);

}  // namespace engine
