#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Fields.h"

namespace engine {

/// `settings.yaml`, which all the programs share; members are named as its keys.
/// No key or password has a built-in value.
struct Settings {
    struct ServerEntry {
        std::string name;
        std::string ip;
        std::uint16_t port = 0;

        FIELDS(name, ip, port)
    };

    struct Hosts {
        std::string game_host;
        std::string account_host;

        FIELDS(game_host, account_host)
    };

    struct Backend {
        Hosts development;
        Hosts production;
        std::string ca_file;
        std::string key;

        FIELDS(development, production, ca_file, key)
    };

    struct LoginRecord {
        std::string key;
        std::string iv;

        FIELDS(key, iv)
    };

    struct LocalBackend {
        std::string address = "127.0.0.1";
        std::uint16_t port = 8443;
        std::string database = "backend.sqlite";
        std::string certificate;
        std::string private_key;
        std::string outbox = "outbox";
        /// Empty stands for `backend.key`.
        std::string pin_key;
        std::uint16_t workers = 128;
        /// From one address; 0 for no limit.
        std::uint16_t sign_ins_per_minute = 20;
        std::uint16_t guests_per_hour = 10;
        /// Wrong passwords or PINs for one account in 15 minutes.
        std::uint16_t misses_per_account = 10;

        FIELDS(address, port, database, certificate, private_key, outbox, pin_key, workers, sign_ins_per_minute,
               guests_per_hour, misses_per_account)
    };

    struct Pages {
        std::string privacy_policy;
        std::string update;

        FIELDS(privacy_policy, update)
    };

    int build_kind = 0;
    std::string data_folder = "data";
    /// Empty stands for every address.
    std::string listen_address;
    /// Server: connections at once, and of them from one address.
    int max_players = 4095;
    int players_per_address = 32;
    /// Threads, the main one among them, that share out the engine's work on observers, movement and the trigger
    /// step's searches. Where every core is busy, more only wait for each other: 1 keeps all on the main thread.
    int worker_threads = 3;
    /// Replaces the packaged list.
    std::optional<std::vector<ServerEntry>> server_list;
    Backend backend;
    LoginRecord login_record;
    LocalBackend local_backend;
    Pages pages;
    std::array<int, 2> window_size{1280, 720};
    /// Pixels kept clear at the left, top, right and bottom, as a phone's notch would.
    std::array<int, 4> safe_area_insets{};
    bool hosted_chat = false;

    FIELDS(build_kind, data_folder, listen_address, max_players, players_per_address, worker_threads, server_list,
           backend, login_record, local_backend, pages, window_size, safe_area_insets, hosted_chat)

    /// A missing file gives the defaults; an unknown key or a bad value throws `DataError`.
    static Settings Load(const std::filesystem::path& file);
};

}  // namespace engine
