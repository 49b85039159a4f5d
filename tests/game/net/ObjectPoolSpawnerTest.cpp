/*
 * Checks how ObjectPoolSpawner fills its areas: how many objects it spawns in a frame, where it
 * puts them, and when it refuses to start. A test first adds areas with AddArea, then calls
 * InitObjects, which spawns the first batch at once; the next frame brings the rest. Spawned
 * objects are counted by the path of their template, which AddArea makes from the area's name.
 */
#include "engine/content/Resources.h"
#include "engine/netcode/NetworkObject.h"
#include "engine/physics/Collider.h"
#include "game/net/ObjectPoolSpawner.h"
#include "game/quests/InteractObject.h"
#include "tests/game/support/GameTest.h"

namespace {

class PoolFill : public GameTest {
protected:
    /// An area of `amount` gatherables of their own template, named `name`, in a box `size` wide at `centre`.
    void AddArea(const std::string& name, int amount, Vec3 centre, Vec3 size) {
        const Ref<Object> box = Object::Create(name + " area");
        box->SetPosition(centre);
        const TemplatePtr node = Service<Resources>().Require<Template>("Quests/Parts/Node");
        spawner->m_objectsSpawnData.push_back(
            {.objectNI = std::make_shared<Template>("Pool/" + name, *node->Description()),
             .objectMaxAmount = amount,
             .spawnPoint = box->AddComponent<BoxCollider>(size)});
    }

    /// The spawned instances of an area. A gatherable takes a name of its own as it starts, so they are
    /// known by their template.
    std::vector<Ref<InteractObject>> Spawned(const std::string& name) {
        std::vector<Ref<InteractObject>> found;
        for (const Ref<InteractObject>& node : Service<World>().FindComponents<InteractObject>())
            if (node->GetObject().templatePath == "Pool/" + name && node->GetComponent<NetworkObject>()->IsSpawned())
                found.push_back(node);
        return found;
    }

    std::size_t SpawnedCount() {
        return Spawned("Herbs").size() + Spawned("Stones").size() + Spawned("Logs").size() + Spawned("None").size();
    }

    Ref<ObjectPoolSpawner> spawner = Object::Create("Spawner")->AddComponent<ObjectPoolSpawner>();
};

TEST_F(PoolFill, FillsEveryAreaInsideItsBoxAHundredSpawnsAFrame) {
    AddArea("Herbs", 150, {600, 30, 700}, {20, 0, 10});
    AddArea("Stones", 30, {650, 30, 650}, {4, 0, 4});
    AddArea("Logs", 20, {700, 30, 600}, {1, 0, 30});
    AddArea("None", 0, {700, 30, 700}, {1, 1, 1});

    // The areas ask for 150 + 30 + 20 = 200 objects, so a limit of 100 leaves half for the next
    // frame.
    spawner->InitObjects();
    EXPECT_EQ(SpawnedCount(), 100);
    Step();
    EXPECT_EQ(Spawned("Herbs").size(), 150);
    EXPECT_EQ(Spawned("Stones").size(), 30);
    EXPECT_EQ(Spawned("Logs").size(), 20);
    EXPECT_TRUE(Spawned("None").empty());

    for (const auto& [name, low, high] : {std::tuple{"Herbs", Vec3(590, 30, 695), Vec3(610, 30, 705)},
                                          {"Stones", Vec3(648, 30, 648), Vec3(652, 30, 652)},
                                          {"Logs", Vec3(699.5f, 30, 585), Vec3(700.5f, 30, 615)}})
        for (const Ref<InteractObject>& node : Spawned(name)) {
            const Vec3 at = node->GetObject().Position();
            // Clamping leaves a point unchanged just when it lies inside on each axis. Herbs is 20
            // wide about x 600, so 590 to 610, and its height of 0 pins y to 30.
            EXPECT_EQ(glm::clamp(at, low, high), at) << name;
        }
    Wait(1);
    EXPECT_EQ(SpawnedCount(), 200);
}

TEST_F(PoolFill, TwoAreasOfOneTemplateStopTheFillBeforeAnySpawn) {
    AddArea("Herbs", 5, {600, 30, 700}, {2, 0, 2});
    // This is a second Template object, but with the same path, Pool/Herbs. Ten objects would fit
    // into the first frame, so a count of 0 shows that the check comes before any spawn.
    AddArea("Herbs", 5, {650, 30, 650}, {2, 0, 2});
    EXPECT_THROW(spawner->InitObjects(), std::runtime_error);
    EXPECT_EQ(SpawnedCount(), 0);
}

}  // namespace
