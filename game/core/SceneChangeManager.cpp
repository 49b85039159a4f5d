/*
 * Passes the scene name set on the component to the scene loader.
 */
#include "game/core/SceneChangeManager.h"

#include "engine/content/Registry.h"
#include "engine/content/SceneLoader.h"

REGISTER_COMPONENT(SceneChangeManager);

void SceneChangeManager::OnStart() {
    LoadSceneNow(sceneName);
}
