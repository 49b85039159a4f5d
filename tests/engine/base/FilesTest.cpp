#include <gmock/gmock.h>

#include "engine/base/Files.h"
#include "tests/support/EngineTest.h"

using namespace engine;
namespace fs = std::filesystem;

// A program built without its content or its art stops at the start, saying which folder is missing, rather than
// going on with every mesh, sound and picture missing; one that reads only the records, as the backend does, needs
// no art.
TEST(ContentRoots, APackageWithoutItsContentOrItsArtIsRefusedByName) {
    struct Case {
        std::vector<std::string> folders;
        std::string missing;
    };
    for (const Case& with :
         std::vector<Case>{{{"content"}, "generated"}, {{"generated"}, "content"}, {{}, "content"}}) {
        SCOPED_TRACE(with.missing);
        const TemporaryFolder package;
        for (const std::string& folder : with.folders)
            fs::create_directories(package.Path() / folder);
        EXPECT_THAT([&] { ContentRootsOf(package.Path()); },
                    ::testing::ThrowsMessage<std::runtime_error>(
                        ::testing::HasSubstr((package.Path() / with.missing).string())));
    }

    const TemporaryFolder package;
    fs::create_directories(package.Path() / "content");
    EXPECT_EQ(ContentRootsOf(package.Path(), NeedsArt::no), std::vector<fs::path>{package.Path() / "content"});
    fs::create_directories(package.Path() / "generated");
    for (const NeedsArt needs : {NeedsArt::yes, NeedsArt::no})
        EXPECT_EQ(ContentRootsOf(package.Path(), needs),
                  (std::vector<fs::path>{package.Path() / "content", package.Path() / "generated"}));
}
