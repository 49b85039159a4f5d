#pragma once

#include <memory>

#include "engine/scene/Component.h"

namespace engine {

class NavMesh;

/// Brings a baked navigation mesh ("World/Name/Navigation") into a scene.
class NavSurface : public Component {
public:
    explicit NavSurface(std::shared_ptr<const NavMesh> mesh = nullptr) : mesh(std::move(mesh)) {}

    FIELDS(mesh)

private:
    void OnEnable() override;
    void OnDisable() override;

    std::shared_ptr<const NavMesh> mesh;
};

}  // namespace engine
