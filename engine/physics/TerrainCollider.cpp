/*
 * Turns a terrain into colliders. The component itself supplies the ground surface, while OnCreate
 * adds child objects whose PropColliders supply the shapes of one prop on one layer each. IsProp
 * later knows such a child by its parent, PropOf by its collider's type.
 */
#include "engine/physics/TerrainCollider.h"

#include "engine/content/Registry.h"
#include "engine/physics/Shapes.h"

namespace engine {
namespace {

class PropCollider final : public Collider {
public:
    PropCollider(std::shared_ptr<const TerrainData::Prop> prop, int layer) : prop(std::move(prop)), layer(layer) {}

    void AddSolids(std::vector<geometry::Solid>& solids) const override { AddPropSolids(*prop, layer, solids); }
    const TerrainData::Prop& Kind() const { return *prop; }

private:
    std::shared_ptr<const TerrainData::Prop> prop;
    int layer;
};

}  // namespace

REGISTER_COMPONENT(TerrainCollider);

void TerrainCollider::OnCreate() {
    if (!terrain)
        return;
    // One holder for each layer of a prop's shapes.
    for (const TerrainData::Prop& prop : terrain->props)
        for (const int layer : LayersOfProp(prop)) {
            // Keeps what follows the last '#' or '/', so "a/b#c" gives "c"; with neither, npos + 1
            // wraps to 0 and the whole name stays.
            const std::string& mesh = prop.mesh.Name();
            const Ref<Object> holder = Object::Create(mesh.substr(mesh.find_last_of("#/") + 1), GetObject());
            holder->SetLayer(layer);
            holder->SetTag(prop.tag);
            // The aliasing pointer points at the prop but shares ownership of the whole terrain,
            // so the prop outlives its collider's use of it.
            holder->AddComponent<PropCollider>(std::shared_ptr<const TerrainData::Prop>(terrain, &prop), layer);
        }
}

bool TerrainCollider::IsProp(const Collider& collider) {
    const Ref<Object> holder = collider.GetObject().Parent();
    return holder && holder->GetComponent<TerrainCollider>();
}

const TerrainData::Prop* TerrainCollider::PropOf(const Collider& collider) {
    const auto* held = dynamic_cast<const PropCollider*>(&collider);
    return held ? &held->Kind() : nullptr;
}

void TerrainCollider::AddSolids(std::vector<geometry::Solid>& solids) const {
    if (terrain)
        solids.push_back(geometry::Solid::Of(geometry::Surface::OfTerrain(terrain)));
}

}  // namespace engine
