#include "tests/support/Floods.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace {

sockaddr_in AddressOf(const std::string& address, int port) {
    return {AF_INET, htons(static_cast<uint16_t>(port)), {inet_addr(address.c_str())}};
}

/// A request to connect as the wire has it: a header without a peer, and the command with its settings.
std::vector<uint8_t> ConnectCommand(uint32_t id) {
    std::vector<uint8_t> bytes;
    const auto put = [&](uint32_t value, int size) {
        for (int shift = (size - 1) * 8; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<uint8_t>(value >> shift));
    };
    put(0x8FFF, 2);  // no peer yet, with the time sent
    put(0, 2);
    put(0x82, 1);  // connect, to be acknowledged
    put(0xFF, 1);
    put(1, 2);
    put(0, 2);
    put(0xFFFF, 2);  // sessions
    for (const uint32_t setting : {1400U, 32768U, 2U, 0U, 0U, 5000U, 2U, 2U, id, 0U})
        put(setting, 4);
    return bytes;
}

}  // namespace

const std::string Siege::httpOpening = "POST /slow HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Padding: ";
const std::string Siege::tlsOpening("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11);

Siege::Siege(const std::string& address, int port, int slow, int idle, std::string opening)
    : opening(std::move(opening)) {
    const sockaddr_in to = AddressOf(address, port);
    for (int made = 0; made < slow + idle; ++made) {
        const int raw = socket(AF_INET, SOCK_STREAM, 0);
        EXPECT_EQ(connect(raw, reinterpret_cast<const sockaddr*>(&to), sizeof to), 0);
        (made < slow ? slowOnes : idleOnes).push_back(raw);
    }
    trickler = std::thread([this] {
        for (std::size_t sent = 0; !stop; ++sent) {
            for (const int raw : slowOnes)
                send(raw, &this->opening[sent % this->opening.size()], 1, MSG_NOSIGNAL);
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    });
}

Siege::~Siege() {
    stop = true;
    trickler.join();
    for (const int raw : slowOnes)
        close(raw);
    for (const int raw : idleOnes)
        close(raw);
}

std::string Siege::FirstHeard() const {
    const timeval patience{.tv_sec = 4, .tv_usec = 0};
    setsockopt(slowOnes.front(), SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    std::string heard(12, ' ');
    const ssize_t got = recv(slowOnes.front(), heard.data(), heard.size(), MSG_WAITALL);
    return got < 0 ? "(still open)" : heard.substr(0, static_cast<std::size_t>(got));
}

Intruders::Intruders(int addresses, int each, const std::string& address, uint16_t port) {
    const sockaddr_in to = AddressOf(address, port);
    for (int at = 0; at < addresses; ++at) {
        const int raw = sockets.emplace_back(socket(AF_INET, SOCK_DGRAM, 0));
        const sockaddr_in own = AddressOf(fmt::format("127.41.8.{}", at + 1), 0);
        EXPECT_EQ(bind(raw, reinterpret_cast<const sockaddr*>(&own), sizeof own), 0);
        for (int sent = 0; sent < each; ++sent) {
            const std::vector<uint8_t> connect = ConnectCommand(static_cast<uint32_t>(sent + 1));
            sendto(raw, connect.data(), connect.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        }
    }
}

Intruders::~Intruders() {
    for (const int raw : sockets)
        close(raw);
}
