/*
 * Looks up headers, words failures, and takes URL paths apart or escapes text for them. Escaping
 * and splitting mirror each other: text passed through EscapePathSegment comes back unchanged from
 * PathSegments. The functions share no state.
 */
#include "engine/http/HttpMessage.h"

#include <arpa/inet.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/base/Strings.h"

namespace engine {
namespace {

std::string Unescape(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* digits = text.data() + i + 1;
        unsigned char byte = 0;
        // Both digits must be hexadecimal, or the percent sign stays as plain text: "%41" gives
        // "A", while "%4" and "%zz" are kept.
        if (text[i] == '%' && i + 2 < text.size() && std::from_chars(digits, digits + 2, byte, 16).ptr == digits + 2) {
            plain += static_cast<char>(byte);
            i += 2;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

}  // namespace

std::string_view HttpRequest::Header(std::string_view name) const {
    for (const HttpHeader& header : headers)
        if (EqualsIgnoringCase(header.name, name))
            return header.value;
    return {};
}

std::string HttpResponse::FailureText() const {
    return status == 0 ? error : fmt::format("HTTP status {}", status);
}

std::string EscapePathSegment(std::string_view text) {
    // Dots are escaped too, so that ".." cannot climb the path.
    std::string escaped;
    for (const char c : text) {
        // A negative char passed to isalnum is undefined behaviour, hence the unsigned byte.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 128 && (std::isalnum(byte) || c == '-' || c == '_'))
            escaped += c;
        else
            escaped += fmt::format("%{:02X}", byte);
    }
    return escaped;
}

std::vector<std::string> PathSegments(std::string_view url) {
    url = url.substr(0, url.find('?'));
    // A leading slash means there is no host to skip, even if "://" occurs later in the path.
    const std::size_t scheme = url.starts_with('/') ? std::string_view::npos : url.find("://");
    std::size_t slash = url.find('/', scheme == std::string_view::npos ? 0 : scheme + 3);

    std::vector<std::string> segments;
    while (slash != std::string_view::npos && slash + 1 < url.size()) {
        const std::size_t start = slash + 1;
        slash = url.find('/', start);
        // Unescaping after the split keeps an escaped slash inside its segment: "/a%2Fb/c" gives
        // "a/b" and "c".
        segments.push_back(Unescape(url.substr(start, slash - start)));
    }
    return segments;
}

bool IsLoopbackHost(std::string_view host) {
    in_addr address{};
    if (inet_pton(AF_INET, std::string(host).c_str(), &address) == 1)
        return ntohl(address.s_addr) >> 24 == 127;
    return host == "localhost" || host == "::1" || host == "[::1]";
}

}  // namespace engine
