/*
 * Turns terrain data into ground patches and fields of props, and submits them to the queues of
 * one or more views. The scenery is built at the first draw. What each set of views was given is
 * then kept as a look, and the same views are later served by copying its lists instead of
 * choosing patches and props again.
 */
#include "engine/render/Terrain.h"

#include <algorithm>

#include "engine/content/Model.h"
#include "engine/content/Registry.h"
#include "engine/content/TerrainData.h"
#include "engine/render/GroundPatches.h"
#include "engine/render/PropField.h"

namespace engine {

REGISTER_COMPONENT(Terrain);

namespace {

/// The picture with its near shadows, the far shadows, and a camera or two besides.
constexpr std::size_t keptLooks = 4;

std::shared_ptr<const HeightField> HeightsOf(const TerrainData& data) {
    auto field = std::make_shared<HeightField>();
    field->origin = data.origin;
    field->columns = data.Columns();
    field->rows = data.Rows();
    // Vertices bound the cells, so there is one cell fewer than vertices: 5 columns over a width
    // of 100 give cells 25 wide.
    field->cellSize = Vec2(data.size.x, data.size.z) / Vec2(field->columns - 1, field->rows - 1);
    for (int row = 0; row < field->rows; ++row)
        for (int column = 0; column < field->columns; ++column)
            field->heights.push_back(data.Vertex(column, row).y);

    if (!data.colors.empty())
        field->colors = Service<Resources>().Load<Texture>(data.colors);
    // Without a picture from the data, the ground is painted from its layers, one pixel for each
    // vertex.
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
            // Taken by reference because the instances below are added to the field where it
            // stands in the vector.
            PropField& field = props.emplace_back(
                PropField::Looks{prop.mesh.Get(), prop.farMesh.Get(), prop.farDistance, prop.drawDistance,
                                 prop.hiddenWithin, prop.closeMesh.Get(), prop.keptWhole});
            for (const TerrainData::Instance& instance : prop.instances)
                field.Add(instance.position, instance.yaw, instance.scale);
        }
    }

    GroundPatches ground;
    std::vector<PropField> props;
};

// Defined here because destroying the `unique_ptr` needs the whole of `Scenery`, which the header
// only declares.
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
    std::vector<Look::View> views;
    for (const RenderQueue* queue : queues)
        views.push_back({queue->pass, queue->eye, queue->frustum, queue->seenThroughTo});
    // The views must match exactly and in the same order; the smallest movement of an eye makes a
    // new look.
    const auto seen = std::ranges::find(looks, views, &Look::views);
    if (seen != looks.end()) {
        for (std::size_t view = 0; view < queues.size(); ++view) {
            RenderQueue& queue = *queues[view];
            queue.grounds.insert(queue.grounds.end(), seen->grounds[view].begin(), seen->grounds[view].end());
            queue.instanced.insert(queue.instanced.end(), seen->instanced[view].begin(), seen->instanced[view].end());
        }
        // Brings the look to the front and moves those before it back by one: A B C becomes C A B
        // when C is found.
        std::rotate(looks.begin(), seen, seen + 1);
        return;
    }

    // The queues may already hold other renderers' draws, so their lengths are noted to tell later
    // which ones the terrain added.
    std::vector<std::pair<std::size_t, std::size_t>> before;
    for (RenderQueue* queue : queues) {
        before.emplace_back(queue->grounds.size(), queue->instanced.size());
        scenery->ground.Submit(*queue);
    }
    for (const PropField& field : scenery->props)
        field.SubmitToEach(queues);

    // The oldest look is written over, so that its lists keep their room.
    if (looks.size() < keptLooks)
        looks.emplace_back();
    // The last look, whether just added or the one longest unused, comes to the front to be
    // filled: A B C D becomes D A B C.
    std::rotate(looks.begin(), looks.end() - 1, looks.end());
    Look& look = looks.front();
    look.views = std::move(views);
    look.grounds.resize(queues.size());
    look.instanced.resize(queues.size());
    for (std::size_t view = 0; view < queues.size(); ++view) {
        const RenderQueue& queue = *queues[view];
        const auto [grounds, instanced] = before[view];
        // Copies from the noted length on: if a queue held 3 grounds before and holds 5 now, those
        // at 3 and 4 belong to the look.
        look.grounds[view].assign(queue.grounds.begin() + static_cast<std::ptrdiff_t>(grounds), queue.grounds.end());
        look.instanced[view].assign(queue.instanced.begin() + static_cast<std::ptrdiff_t>(instanced),
                                    queue.instanced.end());
    }
}

}  // namespace engine
