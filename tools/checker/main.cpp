/*
 * Runs the content check inside an application scope and fails by throwing, either when the
 * Resources service holds problems or when nothing was checked.
 */
#include "engine/base/MainLoop.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/Resources.h"

using namespace engine;

/// Checks all content, or that below the folder given as the argument.
int main(int argc, char** argv) {
    return RunProgram([&] {
        Application app;
        const Application::Scope scope(app);
        const int checked = CheckContent(argc > 1 ? argv[1] : "");
        const std::size_t problems = Service<Resources>().Problems().size();
        // Zero documents also fail, so a mistyped folder cannot pass as being in order.
        if (problems > 0 || checked == 0)
            throw std::runtime_error(fmt::format("{} problems in {} documents", problems, checked));
        LogInfo("{} documents are in order", checked);
    });
}
