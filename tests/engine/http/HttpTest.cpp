/*
 * Runs the HTTP client and listener against each other over loopback, each of them against
 * hand-driven sockets, and the client over a transport held in memory. In the fixture, Listen
 * starts a listener and records its url, Fetch sends a request and waits for the answer, and
 * SendRaw with StatusLine goes round the client to send bytes as they are. Progress depends on
 * pumping: Await runs frames and polls the listener on the test's own thread. With answerInPoll
 * the handler runs there too, otherwise on the listener's workers, so what it shares with the test
 * must then be atomic or locked.
 */
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/http/HttpClient.h"
#include "engine/http/HttpListener.h"
#include "engine/http/MemoryHttpTransport.h"
#include "engine/http/NetworkHttpTransport.h"
#include "tests/support/Floods.h"
#include "tests/support/RealNetwork.h"

using namespace engine;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// The answer spells out what arrived, so a test can compare a whole request as one string: a GET
// of /next without a body gives "GET /next []".
HttpResponse Echo(const HttpRequest& request) {
    return {.status = 200, .body = fmt::format("{} {} [{}]", request.method, request.url, request.body)};
}

/// Three requests, each sent once the one before has its answer.
Task<void> SendInTurn(HttpClient& client) {
    // The client is held by reference across each wait, so it must outlive the task.
    for (int sent = 0; sent < 3; ++sent)
        co_await client.Send({.url = "/next"});
}

// Holds one listener at a time beside the engine's client. The client is a shared service, so a
// test that needs another transport sets it there.
class Http : public EngineTest {
protected:
    void Listen(HttpListenerOptions options, HttpListener::Handler handler = Echo) {
        options.address = "127.0.0.1";
        // An earlier listener is destroyed before the new one starts. The url can only be made
        // afterwards, as the port is asked of the running listener.
        listener.emplace(options, std::move(handler));
        url = fmt::format("{}://127.0.0.1:{}", options.certificate.empty() ? "http" : "https", listener->Port());
    }

    HttpResponse Await(const Task<HttpResponse>& task) {
        EXPECT_TRUE(PollUntil([&] {
            // Both ends are driven from this loop: frames let the client's task finish, and Poll
            // lets a listener with answerInPoll run its handler. Tests without a listener skip the
            // second.
            RunFrames();
            if (listener)
                listener->Poll();
            return task.IsFinished();
        }));
        return task.Result();
    }

    HttpResponse Fetch(HttpRequest request) { return Await(client.Send(std::move(request))); }

    /// Writes the bytes to the listener as they are; the result is the socket.
    int SendRaw(std::string_view bytes) {
        const int raw = socket(AF_INET, SOCK_STREAM, 0);
        // A missing answer ends a later recv after ten seconds instead of hanging the test.
        const timeval patience{.tv_sec = 10, .tv_usec = 0};
        setsockopt(raw, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        const sockaddr_in address{AF_INET, htons(listener->Port()), {htonl(INADDR_LOOPBACK)}};
        EXPECT_EQ(connect(raw, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(write(raw, bytes.data(), bytes.size()), std::ssize(bytes));
        // The caller owns the socket and closes it, or leaves that to StatusLine.
        return raw;
    }

    static std::string StatusLine(int raw) {
        // Twelve characters are exactly "HTTP/1.1 200": the version, a space and the three digits.
        // MSG_WAITALL keeps recv from stopping at a shorter piece.
        std::string line(12, ' ');
        EXPECT_EQ(recv(raw, line.data(), line.size(), MSG_WAITALL), std::ssize(line));
        close(raw);
        return line;
    }

    HttpClient& client = Service<HttpClient>();
    // Lives on after the test's own locals unless reset, so a handler that may still be running
    // then must not refer to them.
    std::optional<HttpListener> listener;
    std::string url;
};

TEST(HttpPaths, AnyTextStaysOneSegment) {
    // Each piece would go wrong if left unescaped: the slashes would split the segment, the
    // question mark would begin a query, and %41 would come back as A.
    const std::string odd = "../a b/%41?ไ";
    EXPECT_THAT(PathSegments("https://host:1/api/" + EscapePathSegment(odd) + "/?q=/x"), ElementsAre("api", odd));
    // An empty segment between slashes is kept, and broken escapes stay as they were written
    // instead of failing.
    EXPECT_THAT(PathSegments("/a//%zz%4"), ElementsAre("a", "", "%zz%4"));
}

TEST_F(Http, CarriesEveryVerbWithOnlyTheHeadersAskedFor) {
    HttpRequest seen;
    // The handler runs inside Poll on this thread, so seen can be read without a lock.
    Listen({.answerInPoll = true}, [&](const HttpRequest& request) { return Echo(seen = request); });

    for (const auto& [method, body] : std::vector<std::pair<std::string, std::string>>{
             {"GET", ""}, {"POST", ""}, {"PUT", std::string(5000, 'x')}, {"DELETE", ""}, {"DELETE", "{}"}}) {
        const HttpResponse response = Fetch({method, url + "/a%2Fb", {{"Authorization", "Bearer t"}}, body});
        // The path arrives still escaped: %2F has not become a slash.
        EXPECT_EQ(response.body, fmt::format("{} /a%2Fb [{}]", method, body)) << response.error;
        EXPECT_EQ(seen.Header("authorization"), "Bearer t");
        EXPECT_EQ(seen.remoteAddress, "127.0.0.1");
        for (const char* unasked : {"Content-Type", "Accept", "Expect", "User-Agent"})
            EXPECT_EQ(seen.Header(unasked), "") << method << " " << unasked;
    }
}

TEST_F(Http, TrustsOnlyTheGivenCertificateForItsOwnHost) {
    MakeCertificate(folder, "right");
    MakeCertificate(folder, "wrong");
    Listen({.certificate = folder.Path() / "right.crt", .privateKey = folder.Path() / "right.key"});
    const auto fetchTrusting = [&](const std::string& caFile, const std::string& from) {
        // A fresh transport for each attempt, so that no connection made under another certificate
        // can be used again.
        client.SetTransport(std::make_unique<NetworkHttpTransport>(caFile));
        return Fetch({.url = from});
    };

    EXPECT_THAT(fetchTrusting(folder.Path() / "wrong.crt", url).error, HasSubstr("certificate"));
    EXPECT_THAT(fetchTrusting("", url).error, HasSubstr("certificate"));
    // The certificate is the trusted one here, but it was made for another host name than
    // localhost, so trust alone is not enough.
    EXPECT_THAT(fetchTrusting(folder.Path() / "right.crt", fmt::format("https://localhost:{}", listener->Port())).error,
                HasSubstr("host name"));
    EXPECT_TRUE(fetchTrusting(folder.Path() / "right.crt", url).Succeeded());
    client.SetTransport(nullptr);
}

TEST_F(Http, SendsNothingUnsafe) {
    std::atomic<int> arrived = 0;
    Listen({}, [&](const HttpRequest& request) { return ++arrived, Echo(request); });

    // The line break would turn one header value into two headers. Status 0 means that no answer
    // was received, as nothing was sent.
    EXPECT_EQ(Fetch({.url = url, .headers = {{"Authorization", "t\r\nHost: other"}}}).status, 0);
    // Plain http is refused for a host elsewhere, though the other tests use it over loopback.
    EXPECT_THAT(Fetch({.url = "http://192.0.2.1/"}).error, HasSubstr("Protocol"));
    EXPECT_THAT(Fetch({.url = "file:///etc/hostname"}).error, HasSubstr("Protocol"));
    // The refusals must come from the client: a request that had reached the listener would have
    // been counted.
    EXPECT_EQ(arrived, 0);
}

TEST_F(Http, ARequestWhoseConnectionDiesIsNotRepeated) {
    // The server is played by hand because the test must decide the moment at which the connection
    // dies.
    const int server = socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system choose a free one, which getsockname reads back for the url.
    sockaddr_in address{AF_INET, 0, {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), size), 0);
    listen(server, 4);
    getsockname(server, reinterpret_cast<sockaddr*>(&address), &size);
    const HttpRequest request{"PUT", fmt::format("http://127.0.0.1:{}/", ntohs(address.sin_port)), {}, "+1"};

    char bytes[1024];
    const auto first = client.Send(request);
    // This blocks the thread, so the request has to go out without any frame being run.
    const int connection = accept(server, nullptr, nullptr);
    ASSERT_GT(read(connection, bytes, sizeof bytes), 0);
    // A length of 0 tells the client that the answer is complete while the connection stays open
    // for the next request.
    ASSERT_GT(dprintf(connection, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"), 0);
    EXPECT_TRUE(Await(first).Succeeded());

    // A repeat would wait for ever on a connection that nobody accepts.
    const auto second = client.Send(request);
    // Reading from the same socket shows that the connection was used again. The request has then
    // arrived and may have taken effect, so sending "+1" once more could count it twice.
    ASSERT_GT(read(connection, bytes, sizeof bytes), 0);
    close(connection);
    EXPECT_EQ(Await(second).error, "The connection was lost");
    close(server);
}

TEST_F(Http, TheListenerBoundsWhatItReads) {
    Listen({.largestBody = 10, .requestSeconds = 1});

    // Without a length the body counts as empty, and the request is served at once.
    EXPECT_EQ(StatusLine(SendRaw("POST /close HTTP/1.1\r\n\r\n")), "HTTP/1.1 200");
    EXPECT_EQ(StatusLine(SendRaw("POST / HTTP/1.1\r\nContent-Length: 11\r\n\r\n12345678901")), "HTTP/1.1 413");
    // The chunk size is hexadecimal, so b announces 11 bytes, one above the limit. No total is
    // given in advance, so the limit has to hold for chunks too.
    EXPECT_EQ(StatusLine(SendRaw("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nb\r\n12345678901\r\n0\r\n\r\n")),
              "HTTP/1.1 413");
    // Five bytes are promised and two come, so the one second allowed for a request runs out.
    EXPECT_EQ(StatusLine(SendRaw("POST / HTTP/1.1\r\nContent-Length: 5\r\n\r\n12")), "HTTP/1.1 408");
    // The port is already taken, which must be an error at construction and not a listener that
    // hears nothing.
    EXPECT_THROW(HttpListener({.address = "127.0.0.1", .port = listener->Port()}, Echo), std::runtime_error);
}

TEST_F(Http, SlowAndIdleConnectionsDoNotKeepAnHonestRequestWaiting) {
    MakeCertificate(folder, "own");
    for (const bool secure : {false, true}) {
        HttpListenerOptions options{.workers = 8, .requestSeconds = 2, .keepAlive = true};
        if (secure) {
            options.certificate = folder.Path() / "own.crt";
            options.privateKey = folder.Path() / "own.key";
            client.SetTransport(std::make_unique<NetworkHttpTransport>(options.certificate));
        }
        Listen(options);
        // Stays alive to the end of the round, so its connections are still there while the honest
        // request is made.
        const Siege siege("127.0.0.1", listener->Port(), 129, 300, secure ? Siege::tlsOpening : Siege::httpOpening);
        // Gives the siege time to settle in before the honest request arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));

        const auto began = std::chrono::steady_clock::now();
        EXPECT_EQ(Fetch({.url = url + "/honest"}).body, "GET /honest []") << secure;
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5)) << secure;
        // Each byte came in time, but the request as a whole did not.
        EXPECT_EQ(siege.FirstHeard(), secure ? "" : "HTTP/1.1 408") << secure;
        client.SetTransport(nullptr);
    }
}

TEST_F(Http, ConnectionsServedBeforeLeaveAWorkerForANewOne) {
    // Shared with the workers, which may still be leaving the handler when the test ends.
    struct Gate {
        std::mutex mutex;
        std::condition_variable released;
        bool open = false;
        // Counts every entry into /hold and is never lowered, so it reaches 4 only if the last
        // request is handled as well.
        std::atomic<int> holding = 0;
    };
    const auto gate = std::make_shared<Gate>();
    Listen({.workers = 4, .keepAlive = true}, [gate](const HttpRequest& request) {
        if (request.url == "/hold") {
            ++gate->holding;
            std::unique_lock lock(gate->mutex);
            // The condition is checked before waiting too, so a request that comes in after the
            // gate has opened passes straight through.
            gate->released.wait(lock, [&] { return gate->open; });
        }
        return Echo(request);
    });
    std::vector<int> kept;
    for (int made = 0; made < 4; ++made) {
        const int raw = kept.emplace_back(SendRaw("GET /first HTTP/1.1\r\n\r\n"));
        std::string answer;
        // The answer may come in pieces, and its end is known by the "[]" of Echo's empty body. A
        // failed recv returns -1, which max turns into 0 bytes to append.
        for (std::array<char, 256> bytes{}; !answer.ends_with("[]");)
            answer.append(bytes.data(), std::max<ssize_t>(recv(raw, bytes.data(), bytes.size(), 0), 0));
    }
    constexpr std::string_view hold = "GET /hold HTTP/1.1\r\n\r\n";
    for (const int raw : kept)
        send(raw, hold.data(), hold.size(), MSG_NOSIGNAL);
    EXPECT_TRUE(PollUntil([&] { return gate->holding == 3; }));
    // Time for a fourth request to be taken up wrongly: the count must stay at 3, not just pass
    // through it.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    EXPECT_EQ(gate->holding, 3);
    // Three of the four workers are held and one request on a kept connection is waiting, yet a
    // new connection gets the last worker.
    EXPECT_EQ(StatusLine(SendRaw("GET /fresh HTTP/1.1\r\n\r\n")), "HTTP/1.1 200");
    {
        // Changed under the lock, so that a worker between checking the condition and falling
        // asleep cannot miss the notification.
        const std::scoped_lock lock(gate->mutex);
        gate->open = true;
    }
    gate->released.notify_all();
    // The request that had to wait was put off, not dropped.
    EXPECT_TRUE(PollUntil([&] { return gate->holding == 4; }));
    for (const int raw : kept)
        close(raw);
}

TEST_F(Http, ThousandsOfRequestsStartedAtOnceAreAllAnswered) {
    // As when a closing server saves every player: all are sent at once, and wait their turn for a connection.
    // Those refused before they are sent must not hold up the rest.
    MakeCertificate(folder, "own");
    const std::string certificate = folder.Path() / "own.crt";
    client.SetTransport(std::make_unique<NetworkHttpTransport>(certificate));
    Listen({.certificate = certificate, .privateKey = folder.Path() / "own.key", .keepAlive = true});
    constexpr int count = 3000;
    // Picks 7, 107 and so on up to 2907: 30 refused among 3000, spread through the whole run.
    const auto refused = [](int at) { return at % 100 == 7; };
    std::vector<Task<HttpResponse>> sent;
    for (int made = 0; made < count; ++made) {
        HttpRequest request{"POST", fmt::format("{}/{}", url, made), {}, R"({"x": 1})"};
        if (refused(made))
            request.headers.push_back({"Authorization", "Bearer t\r\nX: y"});
        sent.push_back(client.Send(std::move(request)));
    }

    EXPECT_TRUE(PollUntil([&] {
        RunFrames();
        return std::ranges::all_of(sent, &Task<HttpResponse>::IsFinished);
    }));
    for (int at = 0; at < count; ++at) {
        // The wait above has already failed the test in this case, and an unfinished task has no
        // result to read.
        if (!sent[at].IsFinished())
            continue;
        const HttpResponse& response = sent[at].Result();
        if (refused(at))
            EXPECT_THAT(response.error, HasSubstr("control character")) << at;
        else
            EXPECT_EQ(response.body, fmt::format(R"(POST /{} [{{"x": 1}}])", at)) << at << " " << response.error;
    }
}

TEST_F(Http, EndingAListenerReleasesTheRequestsThatWaitForPoll) {
    Listen({.answerInPoll = true});
    const int waiting = SendRaw("GET / HTTP/1.1\r\n\r\n");
    // Malformed, so answered without Poll: by then the first has been taken up.
    EXPECT_EQ(StatusLine(SendRaw("nonsense\r\n\r\n")), "HTTP/1.1 400");

    // The first request still waits for a Poll that will not come, and ending the listener must
    // not wait for it. Its socket is closed only afterwards, so the client's leaving cannot be
    // what frees it.
    listener.reset();
    close(waiting);
    // The url still names the old port, where nobody listens any more.
    EXPECT_FALSE(Fetch({.url = url}).Succeeded());
}

TEST_F(Http, AnAnswerThatCannotBeSentIsLoggedAndTheNextRequestIsServed) {
    // The client leaves while its request is handled: reset, or closed before an answer larger than the socket takes.
    const struct {
        const char* way;
        bool reset;
        std::size_t answerSize;
    } cases[] = {{"reset", true, 10}, {"closed", false, std::size_t{8} << 20}};
    for (const auto& [way, reset, answerSize] : cases) {
        // Filled in after SendRaw returns. The handler may read it because it runs only in the
        // Poll that follows, on this thread.
        int leaving = -1;
        const std::string lost = fmt::format("No answer sent, {}:", way);
        Listen({.answerInPoll = true, .replyFailed = lost}, [&](const HttpRequest& request) {
            if (request.url != "/leave")
                return Echo(request);
            if (reset) {
                // Lingering for zero seconds makes close reset the connection instead of ending it
                // in order.
                const linger abrupt{.l_onoff = 1, .l_linger = 0};
                setsockopt(leaving, SOL_SOCKET, SO_LINGER, &abrupt, sizeof abrupt);
            }
            close(leaving);
            return HttpResponse{.status = 200, .body = std::string(answerSize, 'x')};
        });
        leaving = SendRaw("GET /leave HTTP/1.1\r\n\r\n");
        EXPECT_TRUE(PollUntil([&] {
            listener->Poll();
            return log.Has(lost);
        })) << way;
        EXPECT_EQ(log.Count(lost), 1) << way;
        // The system words the failure as a reset or as a broken pipe, depending on when the write
        // meets the closed end.
        EXPECT_THAT(log.First(lost).value_or(""), testing::AnyOf(HasSubstr("reset"), HasSubstr("pipe"))) << way;
        EXPECT_EQ(Fetch({.url = url + "/next"}).body, "GET /next []") << way;
        // The handler refers to variables of this round, so the listener must go before they do.
        listener.reset();
    }
}

TEST_F(Http, AnswersThatCannotBeSentAreLoggedTenAtOnceThenOneAMinute) {
    // Any client can set them off, one reset connection at a time. The budget's minute is a clock of the test's own.
    std::atomic<int> failures = 0;
    std::atomic<int> seconds = 0;
    const std::string lost = "No answer sent:";
    int leaving = -1;
    Listen({.answerInPoll = true,
            .replyFailed = lost,
            .clock =
                [&] {
                    // The clock doubles as a signal: a reading tells logsAfter that a failure has
                    // been taken note of, even when nothing is logged for it.
                    ++failures;
                    return std::chrono::steady_clock::time_point{} + std::chrono::seconds(seconds.load());
                }},
           [&](const HttpRequest& request) {
               if (request.url != "/leave")
                   return Echo(request);
               const linger abrupt{.l_onoff = 1, .l_linger = 0};
               setsockopt(leaving, SOL_SOCKET, SO_LINGER, &abrupt, sizeof abrupt);
               close(leaving);
               return HttpResponse{.status = 200, .body = "x"};
           });
    const auto logsAfter = [&](int times) {
        for (int time = 0; time < times; ++time) {
            const int before = failures;
            leaving = SendRaw("GET /leave HTTP/1.1\r\n\r\n");
            EXPECT_TRUE(PollUntil([&] {
                listener->Poll();
                return failures > before;
            }));
            // The count rises as soon as the clock is read, before anything decided by that
            // reading can be logged, so the listener is polled once more.
            listener->Poll();
        }
        return log.Count(lost);
    };
    // All fifteen fall in second 0: ten are logged and five are passed over.
    EXPECT_EQ(logsAfter(15), 10);
    seconds = 59;
    EXPECT_EQ(logsAfter(1), 10) << "within a minute of the tenth";
    // The minute has brought back one line, not ten, so only the first of the three is logged.
    seconds = 61;
    EXPECT_EQ(logsAfter(3), 11) << "one, a minute after the last";
    // Second 100 is 39 seconds after the line logged at 61, and second 122 is 61 seconds after it.
    seconds = 100;
    EXPECT_EQ(logsAfter(1), 11);
    seconds = 122;
    EXPECT_EQ(logsAfter(1), 12);
    EXPECT_EQ(Fetch({.url = url + "/next"}).body, "GET /next []");
}

TEST_F(Http, TheMemoryTransportDelaysFailsAndLosesOnTheGameClock) {
    std::vector<std::string> handled;
    auto transport = std::make_unique<MemoryHttpTransport>([&](const HttpRequest& request) {
        handled.push_back(request.url);
        return Echo(request);
    });
    const std::map<std::string, HttpFate> fates{{"/slow", {.requestSeconds = 1, .replySeconds = 1}},
                                                {"/down", HttpFate::Unreachable()},
                                                {"/lost", {.dropReply = true}}};
    // Each url used must have an entry, as at throws for one that is missing.
    transport->fate = [&](const HttpRequest& request) { return fates.at(request.url); };
    client.SetTransport(std::move(transport));

    const auto slow = client.Send({.url = "/slow"});
    const auto down = client.Send({.url = "/down"});
    const auto lost = client.Send({.url = "/lost"});
    RunFor(1.5f);
    // The slow request takes a second to arrive, so it is handled after the lost one, which was
    // handled although its reply never comes back. The unreachable one is not handled at all.
    EXPECT_THAT(handled, ElementsAre("/lost", "/slow"));
    EXPECT_FALSE(down.Result().Succeeded() || lost.Result().Succeeded() || slow.IsFinished());
    // That makes 2.1 seconds in all, past the one second out and one second back of the slow
    // request.
    RunFor(0.6f);
    EXPECT_TRUE(slow.Result().Succeeded());
}

TEST_F(Http, TheMemoryTransportAnswersAChainOfRequestsAFrameEachOrAllAtOnce) {
    auto owned = std::make_unique<MemoryHttpTransport>(Echo);
    // Moving the pointer hands over ownership but leaves the object in place, so this reference
    // stays good while the client keeps the transport.
    MemoryHttpTransport& transport = *owned;
    client.SetTransport(std::move(owned));
    const auto framesFor = [&] {
        const Task<void> chain = SendInTurn(client);
        int frames = 0;
        // The bound of ten ends the loop even if the chain never finishes, and the count then
        // fails the comparison.
        for (; !chain.IsFinished() && frames < 10; ++frames)
            RunFrames();
        return frames;
    };
    EXPECT_EQ(framesFor(), 3);
    transport.answersAtOnce = true;
    // Even with immediate answers one frame is needed for the chain to finish, but no longer one
    // for each request.
    EXPECT_EQ(framesFor(), 1);
}

}  // namespace
