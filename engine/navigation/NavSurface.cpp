/*
 * Keeps the component's mesh among the navigation service's meshes for as long as the component is
 * enabled; without a mesh, both calls do nothing.
 */
#include "engine/navigation/NavSurface.h"

#include "engine/content/Registry.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/Navigation.h"

namespace engine {

REGISTER_COMPONENT(NavSurface);

void NavSurface::OnEnable() {
    if (mesh)
        Service<Navigation>().Add(mesh);
}

void NavSurface::OnDisable() {
    if (mesh)
        Service<Navigation>().Remove(mesh);
}

}  // namespace engine
