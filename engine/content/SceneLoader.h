#pragma once

#include <functional>
#include <string>

#include "engine/scene/World.h"

namespace engine {

enum class SceneMode {
    Single,    ///< Replaces every loaded scene and becomes the active one.
    Additive,  ///< Joins the loaded scenes.
};

/// Loads the scene "Scenes/<name>", a template whose children become the scene's roots.
/// Throws if it is missing or faulty, and then leaves the loaded scenes as they were.
Ref<Scene> LoadSceneNow(const std::string& name, SceneMode mode = SceneMode::Single);

/// The same over several frames, so that a loading screen is seen. `progress` is told values from 0 to 1.
Task<Ref<Scene>> LoadScene(std::string name, SceneMode mode = SceneMode::Single,
                           std::function<void(float)> progress = {});

}  // namespace engine
