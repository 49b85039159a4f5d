#pragma once

#include "engine/base/Files.h"
#include "engine/http/HttpClient.h"
#include "engine/http/MemoryHttpTransport.h"
#include "services/backend/Backend.h"
#include "services/backend/MasterData.h"
#include "tests/support/EngineTest.h"

/// The real local backend inside the test's process, with its database in memory. It must outlive
/// the frames of the applications that it serves.
class TestBackend {
public:
    /// The `backend.key` that a game server's settings need.
    static constexpr const char* Key = "test-key";

    /// A few definitions that do not change with the game's content.
    static std::filesystem::path SampleContent() {
        return engine::ExecutableFolder().parent_path() / "test-content" / "Backend";
    }

    explicit TestBackend(const std::vector<std::filesystem::path>& contentRoots = engine::PackagedContentRoots())
        : service({.masterData = std::make_shared<local_backend::MasterData>(contentRoots),
                   .sharedKey = Key,
                   .pinKey = Key,
                   .sendMail = [this](const local_backend::Mail& mail) { mails.push_back(mail); },
                   .clock = [this] { return now; },
                   .passwordMemoryKiB = 8}) {}

    /// Takes all of the application's web requests. The result records them and decides their fate.
    engine::MemoryHttpTransport& Serve(engine::Application& application) {
        const engine::Application::Scope scope(application);
        auto transport =
            std::make_unique<engine::MemoryHttpTransport>(std::bind_front(&local_backend::Backend::Handle, &service));
        engine::MemoryHttpTransport& result = *transport;
        engine::Service<engine::HttpClient>().SetTransport(std::move(transport));
        return result;
    }

    /// Seconds since 1970, shortly after a midnight. It moves only when the test moves it.
    std::int64_t now = 1'900'022'400 + 60;
    std::vector<local_backend::Mail> mails;
    local_backend::Backend service;
};
