#include "engine/content/Registry.h"
#include "engine/widgets/Widgets.h"
#include "game/creatures/TestSpawner.h"

/// Spawns a monster for each request. It belongs to no zone, and lives on after the spawner.
class Monster_Spawner : public TestSpawner {
public:
    TemplatePtr monster;
    FIELDS_WITH_BASE(TestSpawner, monster)

private:
    const TemplatePtr& Original() const override { return monster; }
    void OnRequest(const Connection&) override { Spawn(); }
};

REGISTER_COMPONENT(Monster_Spawner);
