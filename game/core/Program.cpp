#include "game/core/Program.h"

#include "engine/base/LargePages.h"
#include "engine/base/MainLoop.h"
#include "engine/base/Settings.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/input/SystemDevices.h"
#include "engine/render/Graphics.h"
#include "game/core/Engine.h"
#include "game/core/SceneNames.h"

namespace {

/// The game's definitions, which both sides hold in their registries and look up by id.
constexpr const char* DefinitionFolders[] = {
    "ItemScriptableObject",  "SkillScriptableObject", "QuestScriptable/Main",       "QuestScriptable/Sub",
    "QuestScriptable/Daily", "LandMarkScriptable",    "ProficiencyScriptableObject"};

/// Stops the program with the first fault, with its file and line, if a definition does not load. Left out,
/// it would leave holes in the others: a recipe without its ingredient, a quest without its reward.
void RequireDefinitions() {
    Resources& resources = Service<Resources>();
    const std::set<std::string> before = resources.Problems();
    for (const char* folder : DefinitionFolders)
        resources.LoadAll<Asset>(folder);
    for (const std::string& problem : resources.Problems())
        if (!before.contains(problem))
            throw DataError(problem);
}

}  // namespace

void StartGame() {
    RequireDefinitions();
    if (App().Options().devices == Devices::Real) {
        const auto [width, height] = App().GetSettings().window_size;
        Service<Graphics>().OpenWindow("Tavrin", width, height);
        UseSystemDevices();
    }
    LoadSceneNow(SceneNames::MainMenu);
}

int RunGame(Side side, int argc, char** argv) {
    if (side == Side::Server)
        StartInLargePages();
    return RunProgram([&] {
        Application app(ProgramOptions(side, side == Side::Server ? Devices::None : Devices::Real, argc, argv));
        const Application::Scope scope(app);
        StartGame();
        RunMainLoop(app);
    });
}
