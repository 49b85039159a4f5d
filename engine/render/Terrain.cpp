#include "engine/render/Terrain.h"

#include "engine/content/Model.h"
#include "engine/content/Registry.h"
#include "engine/content/TerrainData.h"
#include "engine/render/GroundPatches.h"
#include "engine/render/PropField.h"

namespace engine {

REGISTER_COMPONENT(Terrain);

namespace {

std::shared_ptr<const HeightField> HeightsOf(const TerrainData& data) {
    auto field = std::make_shared<HeightField>();
    field->origin = data.origin;
    field->columns = data.Columns();
    field->rows = data.Rows();
    field->cellSize = Vec2(data.size.x, data.size.z) / Vec2(field->columns - 1, field->rows - 1);
    for (int row = 0; row < field->rows; ++row)
        for (int column = 0; column < field->columns; ++column)
            field->heights.push_back(data.Vertex(column, row).y);

    if (!data.colors.empty())
        field->colors = Service<Resources>().Load<Texture>(data.colors);
    if (!field->colors && !data.layers.empty()) {
        field->colors = Texture::Create(field->columns, field->rows);
        for (int row = 0; row < field->rows; ++row)
            for (int column = 0; column < field->columns; ++column) {
                const Vec3 at = data.Vertex(column, row);
                field->colors->SetPixel(column, row, data.LayerAt(at.x, at.z)->color);
            }
    }
    return field;
}

}  // namespace

struct Terrain::Scenery {
    explicit Scenery(const TerrainData& data) : ground(HeightsOf(data)) {
        for (const TerrainData::Prop& prop : data.props) {
            if (!prop.mesh.Get())
                continue;
            PropField& field =
                props.emplace_back(PropField::Looks{prop.mesh.Get(), prop.farMesh.Get(), prop.farDistance,
                                                    prop.drawDistance, prop.hiddenWithin, prop.closeMesh.Get()});
            for (const TerrainData::Instance& instance : prop.instances)
                field.Add(instance.position, instance.yaw, instance.scale);
        }
    }

    GroundPatches ground;
    std::vector<PropField> props;
};

Terrain::Terrain() = default;
Terrain::~Terrain() = default;

void Terrain::Submit(RenderQueue& queue) {
    RenderQueue* const one = &queue;
    SubmitToEach(std::span(&one, 1));
}

void Terrain::SubmitToEach(std::span<RenderQueue* const> queues) {
    if (!terrain)
        return;
    if (!scenery)
        scenery = std::make_unique<Scenery>(*terrain);
    if (queues.size() == 1 && queues[0]->pass == RenderQueue::Pass::FarShadow)
        return SubmitFar(*queues[0]);
    for (RenderQueue* queue : queues)
        scenery->ground.Submit(*queue);
    for (const PropField& field : scenery->props)
        field.SubmitToEach(queues);
}

void Terrain::SubmitFar(RenderQueue& queue) {
    if (farLook && farLook->eye == queue.eye && farLook->frustum == queue.frustum) {
        queue.grounds.insert(queue.grounds.end(), farLook->grounds.begin(), farLook->grounds.end());
        queue.instanced.insert(queue.instanced.end(), farLook->instanced.begin(), farLook->instanced.end());
        return;
    }
    const auto groundsBefore = static_cast<std::ptrdiff_t>(queue.grounds.size());
    const auto instancedBefore = static_cast<std::ptrdiff_t>(queue.instanced.size());
    scenery->ground.Submit(queue);
    for (const PropField& field : scenery->props)
        field.Submit(queue);
    farLook = FarLook{queue.eye,
                      queue.frustum,
                      {queue.grounds.begin() + groundsBefore, queue.grounds.end()},
                      {queue.instanced.begin() + instancedBefore, queue.instanced.end()}};
}

}  // namespace engine
