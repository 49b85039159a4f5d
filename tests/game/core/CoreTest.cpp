/*
 * Checks singleton lifetimes, start-up with a faulty data file, and the reading of text as
 * addresses and colours. The singleton test works in the fixture's world and goes on from
 * duplicates to the unloading of a scene, so its steps depend on their order. The start-up test
 * builds a new application for the client and then the server, each over its own temporary folder.
 */
#include "engine/base/Files.h"
#include "engine/content/SceneLoader.h"
#include "game/core/Program.h"
#include "game/core/StringEx.h"
#include "game/core/TavrinsSystem.h"
#include "tests/support/EngineTest.h"

namespace {

struct Local : Singleton<Local> {};
struct Lasting : SingletonPersistent<Lasting> {};
struct OnDemand : SingletonAdditiveScene<OnDemand> {};

using Singletons = EngineTest;

TEST_F(Singletons, TheFirstStaysAndALaterOneGoes) {
    const auto first = Object::Create("First")->AddComponent<Local>();
    const Ref<Object> second = Object::Create("Second");
    second->AddComponent<Local>();
    const auto lasting = Object::Create("Lasting")->AddComponent<Lasting>();
    const Ref<Object> twin = Object::Create("Twin");
    twin->AddComponent<Lasting>();
    RunFrames();
    // A second Local loses its component while its object stays; a second Lasting takes its whole
    // object with it, so the handle to the twin turns false.
    EXPECT_EQ(Local::Instance(), first);
    EXPECT_FALSE(second->GetComponent<Local>());
    EXPECT_FALSE(twin);

    World& world = Service<World>();
    Scene& active = world.ActiveScene();
    // No OnDemand was added above: asking for the instance creates it, in the Manager scene, and
    // the active scene stays the same.
    EXPECT_EQ(OnDemand::Instance()->GetObject().GetScene().Name(), "Manager");
    EXPECT_EQ(&world.ActiveScene(), &active);
    world.UnloadScene(active);
    EXPECT_FALSE(Local::Instance());
    EXPECT_EQ(Lasting::Instance(), lasting);
}

TEST(StartUp, StopsAtAFaultyDefinitionWithItsFileAndLine) {
    const std::string file = "ItemScriptableObject/Ingredients.yaml";
    std::string items = ReadFile(PackagedContentRoots().front() / file).value();
    // Nine characters cover the key alone, so the line becomes "sellPrce: 3", still well formed
    // but with an unknown key.
    items.replace(items.find("sellPrice: 3"), 9, "sellPrce");
    for (const Side side : {Side::Client, Side::Server}) {
        TemporaryFolder folder;
        TestLog log;
        folder.Write("content/" + file, items);
        Application app(TestOptions(folder, log, side));
        const Application::Scope scope(app);
        EXPECT_THAT([] { StartGame(); },
                    testing::ThrowsMessage<DataError>(testing::HasSubstr("Ingredients.yaml:10: sellPrce")));
        EXPECT_TRUE(log.Has("sellPrce"));
    }
}

TEST(Texts, AreReadAsAddressesAndColours) {
    EXPECT_TRUE(TavrinsSystem::IsValidEmail("a@b.c"));
    for (const std::string& bad :
         {std::string(), std::string("a@b"), std::string("@b.c"), std::string("a b@c.d"), std::string(1'000'000, 'a')})
        EXPECT_FALSE(TavrinsSystem::IsValidEmail(bad));

    // Each pair of hex digits is one byte, 84 being 8 * 16 + 4 = 132; a fourth pair gives the
    // alpha, and the # may be left out.
    EXPECT_EQ(StringEx::ToColor("#058434"), Color::FromBytes(5, 132, 52));
    EXPECT_EQ(StringEx::ToColor("05843480"), Color::FromBytes(5, 132, 52, 128));
    EXPECT_EQ(StringEx::ToColor(""), Color::White);
    EXPECT_EQ(StringEx::ToColor("purple"), Color::White);
}

}  // namespace
