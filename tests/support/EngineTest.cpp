#include "tests/support/EngineTest.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>

#include "engine/base/Files.h"
#include "engine/base/Math.h"
#include "engine/base/Settings.h"
#include "engine/base/Strings.h"

using namespace engine;
namespace fs = std::filesystem;

TemporaryFolder::TemporaryFolder() {
    std::string pattern = fs::temp_directory_path() / "tavrin-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

void TemporaryFolder::Write(const std::string& file, std::string_view bytes) const {
    fs::create_directories((path / file).parent_path());
    std::ofstream(path / file, std::ios::binary) << bytes;
}

TestLog::~TestLog() {
    std::set<std::string> told;
    for (const Line& line : lines)
        if (line.unexpectedError && told.insert(line.text).second)
            ADD_FAILURE() << name << " logged an error: " << line.text;
}

std::function<void(LogLevel, std::string_view)> TestLog::Sink() {
    return [this, print = std::getenv("TAVRIN_TEST_LOG") != nullptr](LogLevel level, std::string_view text) {
        if (print)
            fmt::print(stderr, "{}| {}\n", name, text);
        lines.push_back({std::string(text), level == LogLevel::Error});
    };
}

int TestLog::Count(std::string_view text) {
    int count = 0;
    for (Line& line : lines) {
        if (Contains(line.text, text)) {
            line.unexpectedError = false;
            ++count;
        }
    }
    return count;
}

std::optional<std::string> TestLog::First(std::string_view text) const {
    const auto found = std::ranges::find_if(lines, [&](const Line& line) { return Contains(line.text, text); });
    return found == lines.end() ? std::nullopt : std::optional(found->text);
}

bool TestLog::HasNumber(std::string_view digits) const {
    const auto inWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    for (const Line& line : lines) {
        const std::string_view text = line.text;
        for (size_t at = text.find(digits); at != std::string_view::npos; at = text.find(digits, at + 1)) {
            const size_t end = at + digits.size();
            if ((at == 0 || !inWord(text[at - 1])) && (end == text.size() || !inWord(text[end])))
                return true;
        }
    }
    return false;
}

ApplicationOptions TestOptions(const TemporaryFolder& folder, TestLog& log, Side side) {
    Settings settings;
    settings.data_folder = folder.Path() / "data";
    // So that a whole suite can be run with the engine's loops on one thread, or on many.
    if (const char* threads = std::getenv("TAVRIN_WORKER_THREADS"))
        settings.worker_threads = std::atoi(threads);

    ApplicationOptions options;
    options.side = side;
    options.settings = std::make_shared<Settings>(settings);
    options.contentRoots = {folder.Path() / "content", ExecutableFolder().parent_path() / "test-content"};
    std::ranges::copy(PackagedContentRoots(), std::back_inserter(options.contentRoots));
    options.seed = 1;
    // So that a test can be run under other rolls, to show whether it holds for any or only for these.
    if (const char* seed = std::getenv("TAVRIN_SEED")) {
        std::uint64_t value = 0;
        const std::string_view text = seed;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size())
            throw std::invalid_argument(fmt::format("TAVRIN_SEED must be a whole number, not \"{}\"", text));
        options.seed = value;
    }
    options.virtualDate = std::chrono::sys_days(std::chrono::year(2030) / 6 / 15) + std::chrono::hours(9);
    options.logSink = log.Sink();
    return options;
}

EngineTest::EngineTest(const std::function<void(ApplicationOptions&)>& adjust)
    : app([&] {
          ApplicationOptions options = TestOptions(folder, log);
          if (adjust)
              adjust(options);
          return options;
      }()) {}

void EngineTest::RunFrames(int count, float frameLength) {
    for (int i = 0; i < count; ++i)
        app.RunFrame(frameLength);
}

void EngineTest::RunFor(float seconds, float frameLength) {
    RunFrames(RoundToInt(seconds / frameLength), frameLength);
}
