#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Application.h"

/// A folder that is removed with all that it holds.
class TemporaryFolder {
public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    const std::filesystem::path& Path() const { return path; }
    void Write(const std::string& file, std::string_view bytes) const;

private:
    std::filesystem::path path;
};

/// Collects an application's log. An error that the test never asks after fails the test.
/// With TAVRIN_TEST_LOG set, every line is also printed.
class TestLog {
public:
    explicit TestLog(std::string logName = {}) : name(std::move(logName)) {}
    TestLog(const TestLog&) = delete;
    TestLog& operator=(const TestLog&) = delete;
    ~TestLog();

    std::function<void(engine::LogLevel, std::string_view)> Sink();
    /// How many lines contain `text`. Errors among them count as expected.
    int Count(std::string_view text);
    bool Has(std::string_view text) { return Count(text) > 0; }
    /// Whether a line holds `digits` as a word of its own, not as part of a longer number or name.
    bool HasNumber(std::string_view digits) const;
    /// The first line that contains `text`, if any. It does not count as expected.
    std::optional<std::string> First(std::string_view text) const;

private:
    struct Line {
        std::string text;
        bool unexpectedError;
    };

    std::string name;
    std::vector<Line> lines;
};

/// Options for a test's application: seeded, on a virtual calendar, with its data in `folder`, and
/// finding content in `folder`/content, then in tests/content, then in the package.
engine::ApplicationOptions TestOptions(const TemporaryFolder& folder, TestLog& log,
                                       engine::Side side = engine::Side::Client);

/// A fixture with one current application on a virtual clock.
class EngineTest : public testing::Test {
protected:
    static constexpr float FrameLength = 0.02f;

    explicit EngineTest(const std::function<void(engine::ApplicationOptions&)>& adjust = {});

    /// Adds a content file, such as "Things/Box.yaml". Call it before the first resource is loaded.
    void WriteContent(const std::string& file, std::string_view text) const { folder.Write("content/" + file, text); }
    void RunFrames(int count = 1, float frameLength = FrameLength);
    void RunFor(float seconds, float frameLength = FrameLength);

    TemporaryFolder folder;
    TestLog log;
    engine::Application app;
    engine::Application::Scope scope{app};
};
