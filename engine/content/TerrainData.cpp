/*
 * Reads a terrain from its document and answers height and layer queries on it. Decode takes
 * heights from a 16-bit picture and layer weights from 8-bit ones, and each prop in turn reads its
 * collider shapes and instances. Heights lie row by row in `samples`, and `columns` and `rows`
 * must match it; both Decode and SetHeights set the three together. Vertex turns a sample into a
 * position, and HeightAt interpolates between such vertices. Faulty input is refused by calling
 * Fail on the node concerned.
 */
#include "engine/content/TerrainData.h"

#include <stb/stb_image.h>

#include "engine/base/Files.h"
#include "engine/content/Registry.h"

namespace engine {
namespace {

constexpr int LayersPerMap = 4;

/// Reads a record whose keys are listed on the spot.
template <class List>
void DecodeKeys(const DataNode& node, const List& list, std::string_view reservedKey = {}) {
    // The list runs before anything is read and only binds keys to variables, so it must not
    // depend on values from the same record.
    detail::FieldCollector collector;
    list(collector);
    detail::ReadFields(node, collector.bindings, reservedKey);
}

std::filesystem::path FileOf(const DataNode& reference, std::string_view extension) {
    const auto file = Service<Resources>().Locate(reference.Scalar(), {extension});
    if (!file)
        reference.Fail(fmt::format("there is no file \"{}{}\"", reference.Scalar(), extension));
    return *file;
}

template <class Sample>
std::vector<Sample> ReadPng(const DataNode& reference, Sample* (*load)(const char*, int*, int*, int*, int),
                            int channels, int& width, int& height) {
    // The loader is asked for exactly `channels` values per pixel whatever the file holds, which
    // the length below relies on: 4 by 3 pixels with 4 channels give 48 samples. The deleter frees
    // them on every way out.
    const std::unique_ptr<Sample, void (*)(void*)> pixels(
        load(FileOf(reference, ".png").c_str(), &width, &height, nullptr, channels), stbi_image_free);
    if (!pixels)
        reference.Fail("the picture cannot be decoded");
    return {pixels.get(), pixels.get() + static_cast<std::size_t>(width) * height * channels};
}

std::vector<TerrainData::Instance> ReadInstances(const DataNode& node) {
    using Row = std::array<float, 5>;
    std::vector<Row> rows;
    if (node.IsScalar()) {
        const auto bytes = ReadFile(FileOf(node, ".bin"));
        // A row is five 4-byte floats, so 100 bytes make 5 instances, while 90 bytes are refused
        // because they would end within a row. The bytes are copied as they are, in the machine's
        // own float layout.
        if (!bytes || bytes->size() % sizeof(Row) != 0)
            node.Fail("expected a file of five floats for each instance");
        rows.resize(bytes->size() / sizeof(Row));
        std::ranges::copy(*bytes, reinterpret_cast<char*>(rows.data()));
    } else {
        Decode(node, rows);
    }

    std::vector<TerrainData::Instance> instances;
    for (const auto& [x, y, z, yaw, scale] : rows) {
        // IsFinite takes three numbers, hence the 0 that fills up the second call.
        if (!IsFinite({x, y, z}) || !IsFinite({yaw, scale, 0}) || scale <= 0)
            node.Fail("an instance needs finite numbers and a scale above 0");
        instances.push_back({{x, y, z}, yaw, scale});
    }
    return instances;
}

}  // namespace

REGISTER_ASSET(TerrainData);

void TerrainData::PropShape::Decode(const DataNode& node) {
    const DataNode* box = node.Find("box");
    const DataNode* capsule = node.Find("capsule");
    const DataNode* hull = node.Find("hull");
    const DataNode* shape = box ? box : capsule ? capsule : hull;
    const DataNode* ownLayer = node.Find("layer");
    // Counting the entries rules out a second shape or an unknown key: a box and a capsule without
    // a layer make 2 entries where 1 is expected.
    if (!shape || node.Entries().size() != (ownLayer ? 2U : 1U))
        node.Fail("expected one box, one capsule or the hull, and a layer or none");
    // Without a layer of its own the shape keeps the one ReadCollider gave it, which is the
    // prop's.
    if (ownLayer)
        layer = Layers::Read(*ownLayer);
    if (hull) {
        // It is wrapped round the prop's own mesh as drawn: there is nothing to measure.
        if (!hull->IsMap() || !hull->Entries().empty())
            hull->Fail("expected {}: the hull is wrapped round the prop's own mesh");
        kind = Kind::Hull;
        return;
    }
    kind = box ? Kind::Box : Kind::Capsule;
    // Only the keys of the chosen shape are bound; the branch tests `box`, which is known before
    // reading starts.
    DecodeKeys(*shape, [&](auto& field) {
        field("center", center);
        if (box) {
            field("size", size);
            field("yaw", yaw);
        } else {
            field("radius", radius);
            field("height", height);
        }
    });
    // The comparisons are negated as a group, so a NaN measure, for which they are false, is
    // refused too.
    if (!IsFinite(center) || !IsFinite({yaw, 0, 0}) ||
        !(box ? size.x > 0 && size.y > 0 && size.z > 0 : radius > 0 && height > 0))
        shape->Fail("expected a finite center and measures above 0");
}

namespace {

std::vector<TerrainData::PropShape> ReadCollider(const DataNode& node, int layer) {
    if (node.IsNull() || (node.IsScalar() && node.Scalar() == "none"))
        return {};
    if (node.IsScalar() && node.Scalar() == "mesh")
        return {{.kind = TerrainData::PropShape::Kind::Mesh, .layer = layer}};
    if (!node.IsSequence() || node.Items().empty())
        node.Fail("expected none, mesh or a list of boxes, capsules and the hull");
    // Each shape starts out on the prop's layer, and Decode replaces that only where the shape
    // names another.
    std::vector<TerrainData::PropShape> shapes(node.Items().size(), {.layer = layer});
    for (std::size_t i = 0; i < shapes.size(); ++i)
        shapes[i].Decode(node.Items()[i]);
    return shapes;
}

}  // namespace

void TerrainData::Prop::Decode(const DataNode& node) {
    // These three are kept as raw nodes because they need more than plain decoding, and in a set
    // order.
    DataNode layerName;
    DataNode shapes;
    DataNode placements;
    DecodeKeys(node, [&](auto& field) {
        field("mesh", mesh);
        field("farMesh", farMesh);
        field("farDistance", farDistance);
        field("drawDistance", drawDistance);
        field("hiddenWithin", hiddenWithin);
        field("closeMesh", closeMesh);
        field("standsAlone", standsAlone);
        field("keptWhole", keptWhole);
        field("layer", layerName);
        field("tag", tag);
        field("collider", shapes);
        field("instances", placements);
    });
    // The layer has to be settled first, since ReadCollider passes it on to the shapes. A prop
    // that names none is on layer 0.
    layer = layerName.IsNull() ? 0 : Layers::Read(layerName);
    collider = ReadCollider(shapes, layer);
    instances = ReadInstances(placements);
}

void TerrainData::Decode(const DataNode& node) {
    DataNode heightFile;
    std::vector<DataNode> weightFiles;
    const auto keys = [&](auto& field) {
        field("origin", origin);
        field("size", size);
        field("heights", heightFile);
        field("layers", layers);
        field("weights", weightFiles);
        field("colors", colors);
        field("waterLevel", waterLevel);
        field("props", props);
    };
    DecodeKeys(node, keys, "type");
    if (!(size.x > 0 && size.y > 0 && size.z > 0))
        node["size"].Fail("every side must be above 0");

    // Without heights it is flat.
    if (!heightFile.IsNull()) {
        samples = ReadPng(heightFile, stbi_load_16, 1, columns, rows);
        if (columns < 2 || rows < 2)
            heightFile.Fail("expected at least 2 by 2 samples");
    }
    // Each picture holds the weights of four layers, one per channel, in the order of `layers`.
    // The pictures may differ in size, so each map keeps its own.
    for (const DataNode& file : weightFiles) {
        WeightMap& map = weights.emplace_back();
        map.values = ReadPng(file, stbi_load, LayersPerMap, map.width, map.height);
    }
}

void TerrainData::CheckContent() {
    // Loading reports what is missing.
    for (const Prop& prop : props) {
        prop.mesh.Get();
        prop.farMesh.Get();
        prop.closeMesh.Get();
    }
    // The color picture is only looked up here, not decoded.
    if (!colors.empty() && !Service<Resources>().Locate(colors, {".png"}))
        throw std::runtime_error(fmt::format("there is no picture \"{}\"", colors));
}

void TerrainData::SetHeights(int columnCount, std::vector<std::uint16_t> values) {
    const int count = static_cast<int>(values.size());
    // Testing the column count first keeps the remainder from dividing by zero. 6 values in 3
    // columns make 2 rows; 7 values are refused, and the old heights stay.
    if (columnCount < 2 || count < 2 * columnCount || count % columnCount != 0)
        throw std::invalid_argument("heights must fill a grid of at least 2 by 2");
    columns = columnCount;
    rows = count / columnCount;
    samples = std::move(values);
}

// The first and last columns lie on the edges of the terrain: with 5 columns over a width of 200,
// column 1 is 50 from the origin. A sample of 65535 reaches the full `size.y`. The grid needs at
// least 2 columns and 2 rows, or this divides by zero.
Vec3 TerrainData::Vertex(int column, int row) const {
    return origin + size * Vec3(column, samples[row * columns + column], row) / Vec3(columns - 1, 65535, rows - 1);
}

float TerrainData::HeightAt(float x, float z) const {
    // Positions outside the terrain are clamped to its edge. With 5 columns over 200, an offset of
    // 60 gives 1.2: column 1, and 0.2 of the way to the next.
    const Vec2 cell(Clamp01((x - origin.x) / size.x) * (columns - 1), Clamp01((z - origin.z) / size.z) * (rows - 1));
    // On the far edge the cell would start at the last vertex and have no right neighbor, so the
    // last full cell is used with `within` at 1.
    const int column = std::min(FloorToInt(cell.x), columns - 2);
    const int row = std::min(FloorToInt(cell.y), rows - 2);
    const Vec2 within = cell - Vec2(column, row);
    const float alongX = Vertex(column + 1, row).y;
    const float alongZ = Vertex(column, row + 1).y;
    // The diagonal between the `alongX` and `alongZ` vertices splits the cell into two flat
    // triangles. With a corner of 0, `alongX` 10 and `alongZ` 20, the point (0.25, 0.5) is at 2.5
    // + 10 = 12.5.
    if (within.x + within.y <= 1) {
        const float corner = Vertex(column, row).y;
        return corner + (alongX - corner) * within.x + (alongZ - corner) * within.y;
    }
    // The other triangle is measured back from the opposite corner, hence the 1 - `within`. Both
    // formulas agree on the diagonal, so the surface has no step there.
    const float corner = Vertex(column + 1, row + 1).y;
    return corner + (alongZ - corner) * (1 - within.x) + (alongX - corner) * (1 - within.y);
}

const TerrainData::Layer* TerrainData::LayerAt(float x, float z) const {
    // The first layer is the answer where no weight is above 0, and null is returned only if there
    // are no layers. The pointer leads into `layers` and is valid only while that vector is left
    // unchanged.
    const Layer* strongest = layers.empty() ? nullptr : &layers.front();
    int largest = 0;
    // Layers beyond the channels of the loaded maps have no weight to compare and are passed over.
    for (std::size_t i = 0; i < std::min(layers.size(), weights.size() * LayersPerMap); ++i) {
        const WeightMap& map = weights[i / LayersPerMap];
        // Takes the pixel that covers the point, without blending: 100 into a width of 512 falls
        // in column 50 of 256. The clamp also catches the far edge, which would give 256.
        const int column = std::clamp(FloorToInt((x - origin.x) / size.x * map.width), 0, map.width - 1);
        const int row = std::clamp(FloorToInt((z - origin.z) / size.z * map.height), 0, map.height - 1);
        // Layer 5 is channel 1 of map 1.
        const int weight = map.values[(row * map.width + column) * LayersPerMap + i % LayersPerMap];
        // Strictly greater, so the earlier layer wins a tie.
        if (weight > largest) {
            largest = weight;
            strongest = &layers[i];
        }
    }
    return strongest;
}

}  // namespace engine
