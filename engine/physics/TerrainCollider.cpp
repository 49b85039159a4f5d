#include "engine/physics/TerrainCollider.h"

#include "engine/content/Registry.h"
#include "engine/physics/Shapes.h"

namespace engine {
namespace {

class PropCollider final : public Collider {
public:
    explicit PropCollider(std::shared_ptr<const TerrainData::Prop> prop) : prop(std::move(prop)) {}

    void AddSolids(std::vector<geometry::Solid>& solids) const override { AddPropSolids(*prop, solids); }

private:
    std::shared_ptr<const TerrainData::Prop> prop;
};

}  // namespace

REGISTER_COMPONENT(TerrainCollider);

void TerrainCollider::OnCreate() {
    if (!terrain)
        return;
    for (const TerrainData::Prop& prop : terrain->props) {
        if (prop.collider.empty())
            continue;
        const std::string& mesh = prop.mesh.Name();
        const Ref<Object> holder = Object::Create(mesh.substr(mesh.find_last_of("#/") + 1), GetObject());
        holder->SetLayer(prop.layer);
        holder->SetTag(prop.tag);
        holder->AddComponent<PropCollider>(std::shared_ptr<const TerrainData::Prop>(terrain, &prop));
    }
}

void TerrainCollider::AddSolids(std::vector<geometry::Solid>& solids) const {
    if (terrain)
        solids.push_back(geometry::Solid::Of(geometry::Surface::OfTerrain(terrain)));
}

}  // namespace engine
