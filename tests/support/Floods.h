#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

/// TCP connections held open against a listener: the slow ones send a byte of `opening` every half second,
/// the idle ones nothing.
class Siege {
public:
    /// The start of a request that never ends.
    static const std::string httpOpening;
    /// The start of a TLS record of 512 bytes, of which only the first few ever come.
    static const std::string tlsOpening;

    Siege(const std::string& address, int port, int slow, int idle, std::string opening);
    Siege(const Siege&) = delete;
    Siege& operator=(const Siege&) = delete;
    ~Siege();

    /// What the first slow connection hears within four seconds, up to the end of a status line's code;
    /// empty once the connection is closed.
    std::string FirstHeard() const;

private:
    const std::string opening;
    std::vector<int> slowOnes;
    std::vector<int> idleOnes;
    std::atomic<bool> stop = false;
    std::thread trickler;
};

/// UDP sockets, each on an address of its own (127.41.8.1 and on), that ask to connect and never finish.
class Intruders {
public:
    Intruders(int addresses, int each, const std::string& address, uint16_t port);
    Intruders(const Intruders&) = delete;
    Intruders& operator=(const Intruders&) = delete;
    ~Intruders();

private:
    std::vector<int> sockets;
};
