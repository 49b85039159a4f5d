/*
 * Accepts sockets on one gate thread, gathers bytes there until WholeRequestLength finds a request
 * complete, and only then queues the connection for a worker. A Held moves by unique_ptr from
 * parked to fresh or again, to a worker, to returned and back to parked, so one thread at a time
 * touches it and it needs no lock of its own. The mutex guards the queues, lent and stopping.
 * Workers hand a connection back through returned and then write to an eventfd, which ends the
 * gate's poll early.
 */
#include "engine/http/HttpGate.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace engine {
namespace {

using WallClock = std::chrono::steady_clock;

// Bounds the head and, separately, the trailers after the last chunk. Doors adds it to the largest
// body to decide when to stop reading.
constexpr std::size_t headLimit = 64 << 10;
constexpr auto idleTime = std::chrono::seconds(5);
constexpr std::size_t connectionLimit = 1024;
// Counts a chunk's size together with any extensions, so that a line without an end cannot keep a
// request incomplete.
constexpr std::size_t chunkLineLimit = 1024;
// Covers one whole Write, however many sends that takes.
constexpr auto writeTime = std::chrono::seconds(5);
// How closely deadlines are kept.
constexpr int pollMs = 100;
constexpr std::string_view continueLine = "HTTP/1.1 100 Continue\r\n\r\n";
// Content-Length counts the 15 characters of the text below, so the two must change together.
constexpr std::string_view timeoutReply =
    "HTTP/1.1 408 Request Timeout\r\nContent-Type: text/plain\r\nContent-Length: 15\r\nConnection: close\r\n\r\n"
    "Request Timeout";

// Folds ASCII letters alone, whatever the locale.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [](char a, char b) { return Lower(a) == Lower(b); }) != text.end();
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

/// The header line of that name in a head that ends with a line break, as the offset and length of the line
/// with its break, and its value.
struct HeaderLine {
    std::size_t at = 0;
    std::size_t length = 0;
    // A view into the searched text, no longer valid once that text changes.
    std::string_view value;
};

// For "GET / HTTP/1.1\r\nHost: a\r\n" and "host", the search starts at 16, the line ends at 23,
// and the result is offset 16, length 9 and value "a". The first match wins.
std::optional<HeaderLine> FindHeader(std::string_view head, std::string_view name) {
    // Steps over the request line. The final line break that the head must have is what gives
    // every line an end to find.
    for (std::size_t at = head.find("\r\n") + 2; at < head.size();) {
        const std::size_t end = head.find("\r\n", at);
        const std::string_view line = head.substr(at, end - at);
        const std::size_t colon = line.find(':');
        // With equal lengths, containing the name means being the name, so "X-Expect" does not
        // pass for "Expect".
        if (colon == name.size() && ContainsIgnoringCase(line.substr(0, colon), name))
            return HeaderLine{at, end + 2 - at, Trim(line.substr(colon + 1))};
        at = end + 2;
    }
    return std::nullopt;
}

// Finds where a chunked body that starts at `at` ends: null while more must come, and the end of
// all bytes when it is malformed or too large. "5\r\nhello\r\n0\r\n\r\n" from 0 has its first line
// end at 1, its next chunk at 1 + 2 + 5 + 2 = 10, and its end at 15.
std::optional<std::size_t> ChunkedEnd(std::string_view bytes, std::size_t at, std::size_t largestBody) {
    std::size_t total = 0;
    for (;;) {
        const std::size_t lineEnd = bytes.find("\r\n", at);
        if (lineEnd == std::string_view::npos)
            return bytes.size() - at > chunkLineLimit ? std::optional(bytes.size()) : std::nullopt;
        std::size_t size = 0;
        const char* line = bytes.data() + at;
        // The number is hexadecimal and parsing stops at the first other character, so extensions
        // after it are ignored. Comparing with what is left of the limit, rather than adding
        // first, keeps a huge size from overflowing the sum.
        if (lineEnd - at > chunkLineLimit ||
            std::from_chars(line, bytes.data() + lineEnd, size, 16).ec != std::errc{} || size > largestBody - total)
            return bytes.size();
        if (size == 0) {
            // Searches from the break of the size line itself, so that a body without trailers,
            // "0\r\n\r\n", matches at once.
            const std::size_t trailersEnd = bytes.find("\r\n\r\n", lineEnd);
            if (trailersEnd == std::string_view::npos)
                return bytes.size() - lineEnd > headLimit ? std::optional(bytes.size()) : std::nullopt;
            return trailersEnd + 4;
        }
        total += size;
        // Skips the line break after the size, the data, and the break after the data.
        at = lineEnd + 2 + size + 2;
        if (bytes.size() < at)
            return std::nullopt;
    }
}

// Blocks SIGPIPE for the calling thread alone, so the gate and each worker call it. Plain sends
// pass MSG_NOSIGNAL, but OpenSSL writes to the socket without it, and a client that has gone would
// otherwise end the process.
void IgnoreBrokenPipes() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
}

SSL_CTX* MakeTls(const HttpListenerOptions& options) {
    // Null means plain HTTP. Naming only one of the two files goes on to the loading below and
    // throws.
    if (options.certificate.empty() && options.privateKey.empty())
        return nullptr;
    SSL_CTX* tls = SSL_CTX_new(TLS_server_method());
    if (tls && SSL_CTX_set_min_proto_version(tls, TLS1_2_VERSION) == 1 &&
        SSL_CTX_use_certificate_chain_file(tls, options.certificate.c_str()) == 1 &&
        SSL_CTX_use_PrivateKey_file(tls, options.privateKey.c_str(), SSL_FILETYPE_PEM) == 1 &&
        SSL_CTX_check_private_key(tls) == 1)
        return tls;
    SSL_CTX_free(tls);
    throw std::runtime_error(
        fmt::format("cannot use the certificate \"{}\" with the key \"{}\"", options.certificate, options.privateKey));
}

// Tries only the first address that the lookup gives. An empty address asks for the wildcard one.
int ListenOn(const HttpListenerOptions& options) {
    const addrinfo hints{.ai_flags = AI_PASSIVE, .ai_family = AF_UNSPEC, .ai_socktype = SOCK_STREAM};
    addrinfo* found = nullptr;
    const std::string port = std::to_string(options.port);
    int listening = -1;
    if (getaddrinfo(options.address.empty() ? nullptr : options.address.c_str(), port.c_str(), &hints, &found) == 0) {
        // Must not block, since AcceptAll accepts until the socket has nothing more to give.
        listening = socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        const int on = 1;
        if (listening >= 0)
            setsockopt(listening, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // The comma closes the socket first and then leaves -1, which becomes the exception below.
        if (listening >= 0 &&
            (bind(listening, found->ai_addr, found->ai_addrlen) != 0 || listen(listening, SOMAXCONN) != 0))
            listening = (close(listening), -1);
        freeaddrinfo(found);
    }
    if (listening < 0)
        throw std::runtime_error(fmt::format("cannot listen on {} port {}", options.address, options.port));
    return listening;
}

}  // namespace

std::optional<std::size_t> WholeRequestLength(std::string_view bytes, std::size_t largestBody) {
    const std::size_t headEnd = bytes.find("\r\n\r\n");
    if (headEnd == std::string_view::npos)
        return bytes.size() > headLimit ? std::optional(bytes.size()) : std::nullopt;
    // Keeps the last header's line break, which FindHeader relies on.
    const std::string_view head = bytes.substr(0, headEnd + 2);
    const std::size_t bodyAt = headEnd + 4;
    // Looked at before Content-Length, so chunks decide the length when a request has both.
    if (const auto coding = FindHeader(head, "Transfer-Encoding");
        coding && ContainsIgnoringCase(coding->value, "chunked"))
        return ChunkedEnd(bytes, bodyAt, largestBody);
    const auto length = FindHeader(head, "Content-Length");
    std::size_t declared = 0;
    // With no length, an unreadable one or one beyond the limit, the request counts as whole at
    // the end of its head. A worker can then refuse a body that is too large without the gate
    // waiting for it.
    if (!length ||
        std::from_chars(length->value.data(), length->value.data() + length->value.size(), declared).ec !=
            std::errc{} ||
        declared > largestBody)
        return bodyAt;
    // With a head of 40 bytes and a declared 10, this stays null until 50 bytes are there. Bytes
    // beyond belong to the next request.
    return bytes.size() - bodyAt >= declared ? std::optional(bodyAt + declared) : std::nullopt;
}

/// One accepted connection, with its TLS session if it has one.
class HttpGate::Held final : public HttpGateConnection {
public:
    // Handshake occurs only with TLS. Waiting means that nothing of the next request is here yet,
    // and Reading that some of it is. Expire answers only the latter, and MakeRoom closes only
    // connections that wait.
    enum class Stage { Handshake, Waiting, Reading };

    // Takes over the socket, which the destructor closes. The deadline covers the handshake as
    // well as the first request.
    Held(int socket, SSL_CTX* context, WallClock::time_point deadline) : fd(socket), deadline(deadline) {
        const int on = 1;
        // Lets small writes leave at once rather than wait for earlier ones to be acknowledged.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        sockaddr_storage address{};
        socklen_t size = sizeof address;
        getpeername(fd, reinterpret_cast<sockaddr*>(&address), &size);
        // Zeroed, so the address stays an empty string if it cannot be put into text.
        std::array<char, INET6_ADDRSTRLEN> text{};
        const bool four = address.ss_family == AF_INET;
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
        inet_ntop(address.ss_family, four ? static_cast<const void*>(&v4->sin_addr) : &v6->sin6_addr, text.data(),
                  text.size());
        remoteAddress = text.data();
        remotePort = ntohs(four ? v4->sin_port : v6->sin6_port);
        if (context) {
            tls = SSL_new(context);
            // A constructor has no result to report this with, so the first Advance does, before
            // it would use the session.
            broken = !tls || SSL_set_fd(tls, fd) != 1;
            if (tls)
                SSL_set_accept_state(tls);
            stage = Stage::Handshake;
        }
    }

    ~Held() override {
        if (tls)
            SSL_free(tls);
        close(fd);
    }

    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    std::string& Unread() override { return unread; }
    const std::string& RemoteAddress() const override { return remoteAddress; }
    int RemotePort() const override { return remotePort; }
    std::size_t Served() const override { return served; }

    // Runs on a worker and waits whenever the socket is full. The time limit is set once for the
    // call, so partial progress does not extend it.
    bool Write(const char* bytes, std::size_t count) override {
        const WallClock::time_point until = WallClock::now() + writeTime;
        while (count > 0) {
            // After a 0 the same bytes and count are offered again, as OpenSSL demands when a
            // write is retried.
            const long sent = Send(bytes, count);
            if (sent > 0) {
                bytes += sent;
                count -= static_cast<std::size_t>(sent);
                continue;
            }
            if (sent < 0) {
                writeFailure = sendFailure;
                return false;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - WallClock::now()).count();
            // A TLS write may first have to read from the peer. Waiting for room to write would
            // then return at once, again and again.
            pollfd ready{.fd = fd, .events = tls && !wantsWrite ? short{POLLIN} : short{POLLOUT}};
            if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) <= 0) {
                writeFailure = fmt::format("the client took nothing for {} s", writeTime.count());
                return false;
            }
        }
        return true;
    }

    const std::string& WriteFailure() const override { return writeFailure; }

    /// Writes what the socket takes at once, for a word that need not arrive.
    void Tell(std::string_view text) { Send(text.data(), text.size()); }

    /// Carries the handshake and reads what has arrived. False once the connection has ended or failed.
    bool Advance(std::size_t readLimit) {
        // Comes first because `tls` may be null here.
        if (broken)
            return false;
        if (stage == Stage::Handshake) {
            const int done = SSL_accept(tls);
            if (done != 1)
                return Blocked(done);
            stage = Stage::Waiting;
        }
        std::array<char, 16 << 10> buffer{};
        // Reads until the socket would block or the limit is reached. The last read may overshoot
        // the limit by less than one buffer.
        while (unread.size() < readLimit) {
            const long got =
                tls ? SSL_read(tls, buffer.data(), buffer.size()) : recv(fd, buffer.data(), buffer.size(), 0);
            // Would-block counts as success, with what was read kept in `unread`. A recv of 0 is
            // the peer's end of the stream and gives false.
            if (got <= 0)
                return tls ? Blocked(static_cast<int>(got)) : got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
            unread.append(buffer.data(), static_cast<std::size_t>(got));
        }
        return true;
    }

    // The event the gate polls for. A TLS handshake may have to write before it can read on.
    short Awaited() const { return wantsWrite ? POLLOUT : POLLIN; }

    const int fd;
    Stage stage = Stage::Waiting;
    WallClock::time_point deadline;
    bool continued = false;  ///< The current request has been told to go on with its body.
    // Requests answered so far. Zero marks a new connection, which Lend puts in the preferred
    // queue and MakeRoom never closes.
    std::size_t served = 0;

private:
    /// What was sent, 0 when the socket is full, and -1 once it has failed.
    long Send(const char* bytes, std::size_t count) {
        if (!tls) {
            const ssize_t sent = send(fd, bytes, count, MSG_NOSIGNAL);
            // A full socket becomes 0, which tells Write to wait, while any other error becomes
            // -1.
            if (sent >= 0 || errno == EAGAIN || errno == EWOULDBLOCK)
                return std::max<ssize_t>(sent, 0);
            sendFailure = std::strerror(errno);
            return -1;
        }
        // SSL_write takes an int, so a larger count is cut to 1 GiB and Write's loop sends the
        // rest.
        const int sent = SSL_write(tls, bytes, static_cast<int>(std::min<std::size_t>(count, 1 << 30)));
        if (sent > 0 || Blocked(sent))
            return std::max(sent, 0);
        // Null when OpenSSL has queued no error, and then errno is asked.
        const char* reason = ERR_reason_error_string(ERR_get_error());
        sendFailure = reason ? reason : errno != 0 ? std::strerror(errno) : "the TLS session ended";
        return -1;
    }

    /// Whether the session only waits for the socket, after a call that returned `result`.
    bool Blocked(int result) {
        const int error = SSL_get_error(tls, result);
        // Remembered for Awaited and Write, which choose from it what to poll for.
        wantsWrite = error == SSL_ERROR_WANT_WRITE;
        return error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE;
    }

    SSL* tls = nullptr;
    std::string unread;
    std::string remoteAddress;
    int remotePort = 0;
    bool wantsWrite = false;
    bool broken = false;
    // Apart from `writeFailure`, so that a failed Tell is not reported as an answer that could not
    // be sent.
    std::string sendFailure;
    std::string writeFailure;
};

/// The gate's thread, which accepts and reads, and the workers, which serve.
class HttpGate::Doors {
public:
    // Throws before any thread exists if the certificate or the address fails. The threads start
    // last, because they use the fields at once.
    Doors(const HttpListenerOptions& options, Serve serve)
        : options(options),
          serve(std::move(serve)),
          tls(MakeTls(options), &SSL_CTX_free),
          listening(ListenOn(options)) {
        sockaddr_storage address{};
        socklen_t size = sizeof address;
        // Asks the socket for its port, since port 0 lets the system choose one.
        getsockname(listening, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.ss_family == AF_INET ? reinterpret_cast<const sockaddr_in*>(&address)->sin_port
                                                  : reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port);
        wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        const int workerCount = std::max(this->options.workers, 1);
        // A quarter is kept for connections that have not been served yet.
        servedShare = std::max(workerCount - workerCount / 4, 1);
        // With 8 workers `servedShare` is 6. With three or fewer the quarter rounds down to 0 and
        // the share is all of them.
        for (int started = 0; started < workerCount; ++started)
            workers.emplace_back([this] { Work(); });
        gate = std::thread([this] { Run(); });
    }

    // Workers finish the request they are serving but take no more from the queues. Both
    // descriptors are closed only after every thread has been joined, so none can use a closed
    // one.
    ~Doors() {
        {
            const std::scoped_lock lock(mutex);
            stopping = true;
        }
        waiting.notify_all();
        for (std::thread& worker : workers)
            worker.join();
        // Spares the gate the rest of its poll.
        Wake();
        gate.join();
        parked.clear();
        close(listening);
        close(wake);
    }

    Doors(const Doors&) = delete;
    Doors& operator=(const Doors&) = delete;

    int port = 0;

private:
    using Owned = std::unique_ptr<Held>;

    // Wakes add up in the eventfd's counter, so many between two polls cost the gate a single
    // read.
    void Wake() const {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(wake, &one, sizeof one);
    }

    // The gate's thread

    void Run() {
        IgnoreBrokenPipes();
        std::vector<pollfd> watched;
        for (;;) {
            // The first two places are fixed, and parked connection n is watched at n + 2.
            watched.assign({pollfd{.fd = wake, .events = POLLIN}, pollfd{.fd = listening, .events = POLLIN}});
            for (const Owned& held : parked)
                watched.push_back({.fd = held->fd, .events = held->Awaited()});
            poll(watched.data(), watched.size(), pollMs);
            if (watched[0].revents) {
                uint64_t count = 0;
                [[maybe_unused]] const ssize_t read = ::read(wake, &count, sizeof count);
            }
            // Connections closed or lent in this loop leave a null in their place, which keeps the
            // indices matched. The nulls are swept out at the end of the round.
            const std::size_t before = parked.size();
            for (std::size_t at = 0; at < before; ++at)
                if (watched[at + 2].revents)
                    Advance(parked[at]);
            if (!TakeReturned())
                return;
            if (watched[1].revents)
                AcceptAll();
            Expire();
            std::erase(parked, nullptr);
        }
    }

    /// Parks what the workers have given back; false when the gate is to stop.
    bool TakeReturned() {
        std::vector<Owned> back;
        {
            const std::scoped_lock lock(mutex);
            if (stopping)
                return false;
            // Swapped out so that the lock is free again below, where Advance may reach Lend,
            // which takes the same mutex.
            back.swap(returned);
        }
        for (Owned& held : back) {
            held->stage = Held::Stage::Waiting;
            held->deadline = WallClock::now() + idleTime;
            held->continued = false;
            // The next request may have come with the last, or wait inside the TLS session.
            Advance(parked.emplace_back(std::move(held)));
        }
        return true;
    }

    void AcceptAll() {
        for (;;) {
            // The new socket does not inherit O_NONBLOCK from the listening one, so it is asked
            // for here. Without it a read would stall the gate for everybody.
            const int socket = accept4(listening, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (socket < 0)
                return;
            if (!MakeRoom()) {
                close(socket);
                continue;
            }
            parked.push_back(std::make_unique<Held>(socket, tls.get(),
                                                    WallClock::now() + std::chrono::seconds(options.requestSeconds)));
        }
    }

    /// Whether a new connection may be held, after closing the longest idle one if need be.
    bool MakeRoom() {
        // Skips the places emptied earlier in this round.
        std::size_t open = std::ranges::count_if(parked, [](const Owned& held) { return held != nullptr; });
        {
            const std::scoped_lock lock(mutex);
            // A worker lowers `lent` and fills `returned` under one lock, so a connection on its
            // way back is not counted twice.
            open += static_cast<std::size_t>(lent) + fresh.size() + again.size() + returned.size();
        }
        if (open < connectionLimit)
            return true;
        Owned* idlest = nullptr;
        // Each idle deadline is the time of return plus the same idle time, so the earliest marks
        // the longest wait: of two returned at 0 s and 2 s, the deadlines are 5 s and 7 s and the
        // first goes. Connections not yet served are passed over.
        for (Owned& held : parked)
            if (held && held->served > 0 && held->stage == Held::Stage::Waiting &&
                (!idlest || held->deadline < (*idlest)->deadline))
                idlest = &held;
        if (idlest)
            idlest->reset();
        return idlest != nullptr;
    }

    // Leaves `held` null when the connection has ended or gone to a worker, so the caller must not
    // use it afterwards.
    void Advance(Owned& held) {
        const std::size_t readLimit = headLimit + options.largestBody;
        if (!held->Advance(readLimit))
            return held.reset();
        std::string& unread = held->Unread();
        if (unread.empty())
            return;
        if (held->stage == Held::Stage::Waiting) {
            held->stage = Held::Stage::Reading;
            // Replaces the idle deadline. A new connection keeps the one it got when it was
            // accepted.
            if (held->served > 0)
                held->deadline = WallClock::now() + std::chrono::seconds(options.requestSeconds);
        }
        // Asked before LetBodyCome, so a client that sent its body without waiting is not told to
        // go on.
        if (WholeRequestLength(unread, options.largestBody))
            return Lend(std::move(held));
        LetBodyCome(*held);
    }

    /// A client that waits to be told to send its body is told, here, since its body is awaited here.
    static void LetBodyCome(Held& held) {
        std::string& unread = held.Unread();
        const std::size_t headEnd = unread.find("\r\n\r\n");
        // Told once for each request; TakeReturned clears the mark for the next.
        if (held.continued || headEnd == std::string::npos)
            return;
        const auto expect = FindHeader(std::string_view(unread).substr(0, headEnd + 2), "Expect");
        if (!expect || !ContainsIgnoringCase(expect->value, "100-continue"))
            return;
        held.continued = true;
        // The offset holds for `unread` too, as the head starts at its first byte. The line is
        // removed so that the request's later reader does not respond to it again.
        unread.erase(expect->at, expect->length);
        held.Tell(continueLine);
    }

    void Expire() {
        const WallClock::time_point now = WallClock::now();
        for (Owned& held : parked) {
            if (!held || held->deadline > now)
                continue;
            // A connection that sent nothing of a request is closed without a word, for there is
            // nothing to answer.
            if (held->stage == Held::Stage::Reading)
                held->Tell(timeoutReply);
            held.reset();
        }
    }

    void Lend(Owned held) {
        {
            // New and served connections queue apart, so that Take can prefer the new ones.
            const std::scoped_lock lock(mutex);
            (held->served == 0 ? fresh : again).push_back(std::move(held));
        }
        waiting.notify_one();
    }

    // The workers

    void Work() {
        IgnoreBrokenPipes();
        for (;;) {
            Owned held = Take();
            if (!held)
                return;
            const bool stays = ServeSafely(*held);
            // Declared after `held`, so it is released first: a connection that does not stay is
            // closed outside the lock.
            const std::scoped_lock lock(mutex);
            --lent;
            if (stays) {
                ++held->served;
                returned.push_back(std::move(held));
            }
            Wake();
            // A request on a served connection may have waited for this worker's place. One place came free, and
            // any waiting worker can take it: waking them all, for every request, kept a busy backend's workers
            // fighting over the lock.
            waiting.notify_one();
        }
    }

    // An exception costs only this connection. Let out of the thread's function, it would end the
    // process.
    bool ServeSafely(Held& held) {
        try {
            return serve(held);
        } catch (...) {
            return false;
        }
    }

    /// The next connection to serve; none once the gate stops.
    Owned Take() {
        std::unique_lock lock(mutex);
        // `lent` counts the workers busy with either kind, so with 8 workers a served connection
        // is taken only while fewer than 6 are busy. A new one may take any worker.
        waiting.wait(lock, [this] { return stopping || !fresh.empty() || (!again.empty() && lent < servedShare); });
        if (stopping)
            return nullptr;
        // If `fresh` is empty, the wait above has already made sure that `again` is not and that
        // its share has room.
        std::deque<Owned>& from = fresh.empty() ? again : fresh;
        Owned held = std::move(from.front());
        from.pop_front();
        ++lent;
        return held;
    }

    const HttpListenerOptions options;
    const Serve serve;
    const std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> tls;
    const int listening;
    int wake = -1;
    int servedShare = 1;

    // The gate's
    std::vector<Owned> parked;

    // Shared
    std::mutex mutex;
    std::condition_variable waiting;
    std::deque<Owned> fresh;
    std::deque<Owned> again;
    std::vector<Owned> returned;
    // Connections that workers hold, taken by Take and not yet given back or dropped.
    int lent = 0;
    bool stopping = false;

    std::vector<std::thread> workers;
    std::thread gate;
};

HttpGate::HttpGate(const HttpListenerOptions& options, Serve serve)
    : doors(std::make_unique<Doors>(options, std::move(serve))) {}

HttpGate::~HttpGate() = default;

int HttpGate::Port() const {
    return doors->port;
}

}  // namespace engine
