/*
 * Checks how YAML templates become objects, how faults in them are reported, and how scenes built
 * from them replace or join each other. Three small registered types stand in for game code: an
 * asset, a component that refers to it, and a component that links to other objects. The tests
 * write files, instantiate or load them, then read the resulting fields, the world and the log.
 */
#include "engine/content/ContentCheck.h"
#include "engine/content/Registry.h"
#include "engine/content/SceneLoader.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing::HasSubstr;

namespace {

struct Potion : Asset {
    int heals = 0;
    float weight = 0;
    FIELDS(heals, weight)
};
REGISTER_ASSET(Potion);

struct Sign : Component {
    std::string text;
    int size = 1;
    std::shared_ptr<Potion> potion;
    std::vector<ConfiguredAction> onRead;
    FIELDS(text, size, potion, onRead)
};
REGISTER_COMPONENT(Sign);

// Only title and rows can be set from YAML; the other two members record what happened. A title
// left unset is looked up by the field's own name, which is why the stall below finds Header/title
// without naming it.
struct Stall : Component {
    Ref<Sign> title;
    std::vector<Ref<Object>> rows;
    std::string titleAtCreation;
    int sold = 0;
    FIELDS(title, rows)

    void Sell(int count) { sold += count; }
    OPERATIONS(Sell)

    void OnCreate() override { titleAtCreation = title->text; }
};
REGISTER_COMPONENT(Stall);

using Templates = EngineTest;

TEST_F(Templates, IncludeOverrideAndLinkBeforeAnyHookRuns) {
    // Small takes weight 1 from the defaults, while Large overrides it with 2.
    WriteContent("T/Potions.yaml",
                 "defaults: {type: Potion, weight: 1}\nbundle: {Small: {heals: 20}, Large: {weight: 2}}");
    WriteContent("T/Frame.yaml", R"(
parameters: {caption: none}
slot: Body
children:
  Header: {children: {title: {Sign: {text: "<${caption}>", size: 3}}, Close: {}}}
  Body: {}
)");
    WriteContent("T/Stall.yaml", R"(
template: T/Frame
with: {caption: Herbs}
Stall: {rows: Body/*}
children:
  Header/Close: remove
  Header/title: {Sign: {potion: T/Potions/Small, onRead: [Sell(2), Row1.SetActive(false)]}}
  Row: {repeat: 2, position: [$n, 0, 0]}
)");
    const auto stall = Instantiate<Stall>("T/Stall", {.position = Vec3{0, 5, 0}});
    EXPECT_EQ(stall->GetObject().Name(), "Stall(Clone)");
    // OnCreate copied this text, so the link was bound and the caption filled in before the hook
    // ran.
    EXPECT_EQ(stall->titleAtCreation, "<Herbs>");
    // The stall sets other fields of the same Sign, and the frame's size survives: overriding
    // merges field by field.
    EXPECT_EQ(stall->title->size, 3);
    EXPECT_FALSE(stall->GetObject().FindDescendant("Close"));
    // The second row has $n = 2, and the stall itself stands at height 5, which gives (2, 5, 0).
    EXPECT_EQ(stall->rows.at(1)->Position(), Vec3(2, 5, 0));

    const auto potions = Service<Resources>().LoadAll<Potion>("T");
    ASSERT_EQ(potions.size(), 2);
    // Shared pointers compare by address, so the sign and LoadAll must hold the same instance.
    EXPECT_EQ(potions[1], stall->title->potion);
    EXPECT_EQ(potions[1]->weight, 1);

    for (const ConfiguredAction& action : stall->title->onRead)
        action.Invoke();
    EXPECT_EQ(stall->sold, 2);
    EXPECT_FALSE(stall->rows[0]->IsActive());
}

TEST_F(Templates, FaultsAreReportedWithFileLineAndFieldByLoaderAndChecker) {
    const struct {
        const char* name;
        const char* text;
        const char* message;
    } cases[] = {
        {"Field", "Sign:\n  txet: a", "T/Field.yaml:2: txet: unknown field"},
        {"Value", "Sign:\n  size: big", "T/Value.yaml:2: size: expected a whole number"},
        {"Class", "tag: a\nSing: {}", "T/Class.yaml:2: Sing: there is no component"},
        {"Link", "Stall:\n  title: Nowhere", "T/Link.yaml:2: title: there is no object \"Nowhere\""},
        {"Unbound", "Stall: {}", "T/Unbound.yaml:1: Stall: there is no object \"title\""},
        {"Action", "Sign:\n  onRead: [Dance]", "T/Action.yaml:2: onRead: nothing there has the operation"},
        {"Cycle", "children:\n  A: {template: T/Cycle}", "T/Cycle.yaml:2: template: templates include each other"},
    };
    for (const auto& fault : cases)
        WriteContent(fmt::format("T/{}.yaml", fault.name), fault.text);
    // Kept out of the table because this fault is looked for only in the checker's log, not in a
    // throw from Instantiate.
    WriteContent("T/Asset.yaml", "Sign:\n  potion: T/None");

    CheckContent("T");
    EXPECT_TRUE(log.Has("T/Asset.yaml:2: potion: there is no"));
    for (const auto& fault : cases) {
        EXPECT_TRUE(log.Has(fault.message)) << fault.message;
        EXPECT_THAT([&] { Instantiate(std::string("T/") + fault.name); },
                    testing::ThrowsMessage<DataError>(HasSubstr(fault.message)));
    }
    // Neither the check nor the failed instantiations may leave half-built objects behind.
    EXPECT_THAT(Service<World>().AllRoots(), testing::IsEmpty());
}

TEST_F(Templates, ScenesReplaceOrJoinAndLeavePersistentObjects) {
    WriteContent("Scenes/A.yaml", "children: {Keeper: {}, Goner: {}}");
    WriteContent("Scenes/B.yaml", "children: {Newcomer: {}}");
    WriteContent("Scenes/Broken.yaml", "children: {X: {Nothing: {}}}");
    World& world = Service<World>();
    LoadSceneNow("A");
    world.FindObject("Keeper")->MakePersistent();
    // The load must fail before the current scene is given up, so Goner is still there afterwards.
    EXPECT_THROW(LoadSceneNow("Broken"), DataError);
    EXPECT_TRUE(world.FindObject("Goner"));

    std::vector<float> progress;
    const auto loading = LoadScene("B", SceneMode::Single, [&](float fraction) { progress.push_back(fraction); });
    EXPECT_FALSE(loading.IsFinished());
    RunFrames(5);
    EXPECT_TRUE(std::ranges::is_sorted(progress) && progress.back() == 1);
    EXPECT_TRUE(world.FindObject("Keeper") && world.FindObject("Newcomer") && !world.FindObject("Goner"));

    LoadSceneNow("A", SceneMode::Additive);
    // B and the newly joined A are counted; joining leaves B the active scene.
    EXPECT_EQ(world.Scenes().size(), 2);
    EXPECT_EQ(world.ActiveScene().Name(), "B");
}

}  // namespace
