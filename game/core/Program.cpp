#include "game/core/Program.h"

#include "engine/base/MainLoop.h"
#include "engine/base/Settings.h"
#include "engine/content/SceneLoader.h"
#include "engine/input/SystemDevices.h"
#include "engine/render/Graphics.h"
#include "game/core/Engine.h"
#include "game/core/SceneNames.h"

void StartGame() {
    if (App().Options().devices == Devices::Real) {
        const auto [width, height] = App().GetSettings().window_size;
        Service<Graphics>().OpenWindow("Tavrin", width, height);
        UseSystemDevices();
    }
    LoadSceneNow(SceneNames::MainMenu);
}

int RunGame(Side side, int argc, char** argv) {
    return RunProgram([&] {
        Application app(ProgramOptions(side, side == Side::Server ? Devices::None : Devices::Real, argc, argv));
        const Application::Scope scope(app);
        StartGame();
        RunMainLoop(app);
    });
}
