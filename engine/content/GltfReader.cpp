/*
 * Converts a binary glTF file into the engine's `Model`: skeleton, meshes, materials and clips.
 * `Model::Parse` lets tinygltf take the file apart, and `GltfReader` then walks the result in a
 * fixed order, since meshes and clips rely on the node placements and bone numbers found first.
 * Indices from the file are looked up through `Item` and numbers in its buffers through
 * `Elements`, which check their bounds. Whatever is refused ends the whole read with an exception
 * from `Refuse`. Positions, rotations and matrices are mirrored as they are read, so the rest of
 * the engine sees its own handedness only.
 */
#include <fmt/format.h>
#include <tiny_gltf.h>

#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <limits>
#include <numeric>
#include <stdexcept>

#include "engine/content/Model.h"

namespace engine {
namespace {

constexpr std::string_view rootMotionBone = "Root";

[[noreturn]] void Refuse(const std::string& why) {
    throw std::runtime_error(why);
}

// Looks up an index that came from the file. The -1 with which tinygltf marks a missing reference
// is refused as well, so callers for whom a reference is optional test for it beforehand.
template <class T>
const T& Item(const std::vector<T>& items, int index, std::string_view what) {
    if (index < 0 || std::size_t(index) >= items.size())
        Refuse(fmt::format("there is no {} {}", what, index));
    return items[index];
}

// glTF is right-handed and the engine left-handed: everything is mirrored in X.
Vec3 Mirror(Vec3 v) {
    return {-v.x, v.y, v.z};
}

// A mirror in X keeps turns about X and reverses those about Y and Z, hence the two signs. The
// file puts w last, while the constructor takes it first.
Quat MirrorRotation(Vec4 xyzw) {
    return glm::normalize(Quat(xyzw.w, xyzw.x, -xyzw.y, -xyzw.z));
}

// `flip` is its own inverse, so applying it on both sides gives the same transform in mirrored
// space: a translation of (3, 1, 0) becomes (-3, 1, 0). The mirror of an inverse is thus also the
// inverse of the mirror.
Mat4 Mirror(const Mat4& matrix) {
    Mat4 flip(1);
    flip[0][0] = -1;
    return flip * matrix * flip;
}

// Numbers that the file leaves out keep their value from `result`, so the caller passes the
// default: a colour of three numbers over `Vec4(1)` has an alpha of 1.
Vec4 Widen(const std::vector<double>& numbers, Vec4 result) {
    for (std::size_t i = 0; i < std::min<std::size_t>(numbers.size(), 4); ++i)
        result[int(i)] = float(numbers[i]);
    return result;
}

BonePose PoseOf(const tinygltf::Node& node) {
    // Without a full matrix the node has separate parts, each with a default that changes nothing.
    // The scale is not mirrored, because a flip on both sides leaves scaling along the axes as it
    // was.
    if (node.matrix.size() != 16)
        return {Mirror(Vec3(Widen(node.translation, Vec4(0)))), MirrorRotation(Widen(node.rotation, {0, 0, 0, 1})),
                Vec3(Widen(node.scale, Vec4(1)))};

    const Mat4 matrix = Mirror(Mat4(glm::make_mat4(node.matrix.data())));
    glm::mat3 axes(matrix);
    Vec3 scale(glm::length(axes[0]), glm::length(axes[1]), glm::length(axes[2]));
    // A quaternion cannot hold a reflection. Giving the sign to the X scale makes the division
    // below turn that axis round, and what remains is a pure rotation.
    if (glm::determinant(axes) < 0)
        scale.x = -scale.x;
    // An axis scaled to zero has no direction to recover; dividing it by 1 avoids a division by
    // zero.
    for (int axis = 0; axis < 3; ++axis)
        axes[axis] /= scale[axis] == 0 ? 1 : scale[axis];
    return {Vec3(matrix[3]), glm::quat_cast(axes), scale};
}

/// The elements of an accessor, whatever their stored type, after a check of every bound.
class Elements {
public:
    // Resolves accessor, view and buffer once and proves that the last element ends inside the
    // view, so that `Number` need only compare its arguments with the count and width. It keeps a
    // reference to the accessor and a pointer into the buffer, so the parsed file must outlive it.
    Elements(const tinygltf::Model& file, int index) : accessor(Item(file.accessors, index, "accessor")) {
        const auto& view = Item(file.bufferViews, accessor.bufferView, "buffer view");
        const auto& buffer = Item(file.buffers, view.buffer, "buffer").data;
        width = tinygltf::GetNumComponentsInType(accessor.type);
        componentSize = tinygltf::GetComponentSizeInBytes(accessor.componentType);
        if (width <= 0 || componentSize <= 0 || accessor.sparse.isSparse)
            Refuse(fmt::format("accessor {} is of a kind that is not supported", index));

        const std::size_t size = std::size_t(width) * componentSize;
        // A stride of 0 in the file means that the elements are packed without gaps.
        stride = view.byteStride ? view.byteStride : size;
        // Each subtraction follows the comparison that keeps it from wrapping, so the order of the
        // terms matters. Three packed float vectors have size and stride 12 in 36 bytes: (36 - 12)
        // / 12 = 2, which just admits a count of 3. For a count of 0, `count - 1` wraps to the
        // largest value and fails, so an accepted accessor has at least one element.
        const bool fits = view.byteOffset <= buffer.size() && view.byteLength <= buffer.size() - view.byteOffset &&
                          accessor.byteOffset <= view.byteLength && size <= view.byteLength - accessor.byteOffset &&
                          accessor.count - 1 <= (view.byteLength - accessor.byteOffset - size) / stride;
        if (!fits)
            Refuse(fmt::format("accessor {} is empty or reaches outside its buffer", index));
        data = buffer.data() + view.byteOffset + accessor.byteOffset;
    }

    std::size_t Count() const { return accessor.count; }

    // Returns a double because it holds each stored type exactly, the full range of 32-bit indices
    // included.
    double Number(std::size_t element, int component = 0) const {
        if (element >= Count() || component >= width)
            Refuse("an accessor has too few values");
        const unsigned char* at = data + element * stride + std::size_t(component) * componentSize;
        switch (accessor.componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
            return Read<std::int8_t>(at);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return Read<std::uint8_t>(at);
        case TINYGLTF_COMPONENT_TYPE_SHORT:
            return Read<std::int16_t>(at);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return Read<std::uint16_t>(at);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            return Read<std::uint32_t>(at);
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return Read<float>(at);
        default:
            Refuse("an accessor has an unknown component type");
        }
    }

    /// Components that the file lacks are 1, as the alpha of a colour should be.
    Vec4 Vector(std::size_t element) const {
        Vec4 result(1);
        // Components after the fourth are left out, as a `Vec4` has no room for them.
        for (int component = 0; component < std::min(width, 4); ++component)
            result[component] = float(Number(element, component));
        return result;
    }

    Mat4 Matrix(std::size_t element) const {
        Mat4 result;
        // Both glTF and glm keep matrices column by column: component 4 goes to column 1, row 0.
        // An accessor with fewer than 16 components is refused by `Number`.
        for (int component = 0; component < 16; ++component)
            result[component / 4][component % 4] = float(Number(element, component));
        return result;
    }

private:
    template <class T>
    double Read(const unsigned char* at) const {
        T value;
        // Copied out bytewise, since the data need not be aligned for `T`.
        std::memcpy(&value, at, sizeof value);
        // Normalized integers stand for fractions of their largest value: an unsigned byte of 51
        // gives 51 / 255 = 0.2. The cast to double comes first, or the division would drop the
        // fraction.
        if constexpr (std::is_integral_v<T>)
            return accessor.normalized ? double(value) / std::numeric_limits<T>::max() : value;
        // Refusing NaN and infinity here lets later code compare numbers freely, as the order of
        // keys, the bounds of a mesh and the range of an index all need.
        if (!std::isfinite(double(value)))
            Refuse("a number is not finite");
        return value;
    }

    const tinygltf::Accessor& accessor;
    const unsigned char* data = nullptr;
    std::size_t stride = 0;
    int width = 0;
    int componentSize = 0;
};

// Pairs each key time with its value, passed through `convert` to bring it into the engine's
// space. Fewer values than times are refused by `Number`; surplus ones are ignored.
template <class T, class Convert>
Curve<T> ReadCurve(const tinygltf::Model& file, const tinygltf::AnimationSampler& sampler, Convert convert) {
    const Elements times(file, sampler.input), values(file, sampler.output);
    // A spline stores a tangent on either side of each value; its values alone are used.
    const bool spline = sampler.interpolation == "CUBICSPLINE";
    Curve<T> curve;
    curve.stepped = sampler.interpolation == "STEP";
    for (std::size_t key = 0; key < times.Count(); ++key) {
        curve.times.push_back(float(times.Number(key)));
        // A spline's key 2 has elements 6, 7 and 8, and 2 * 3 + 1 = 7 is the value between the two
        // tangents.
        curve.values.push_back(convert(values.Vector(spline ? key * 3 + 1 : key)));
    }
    // `Curve::At` finds its place by binary search, which needs ascending times. Equal times may
    // pass: the search goes beyond both, so it never divides by the zero between them.
    if (!std::ranges::is_sorted(curve.times))
        Refuse("the keys of a clip are out of order");
    // Has to follow the loop, as it works out the arcs between neighbouring values.
    curve.Prepare();
    return curve;
}

// Gives a null value for a missing key, or if `object` is no object at all, so callers just test
// for the type they want. It is static because a reference to it is returned.
const tinygltf::Value& Member(const tinygltf::Value& object, const std::string& key) {
    static const tinygltf::Value none;
    return object.Has(key) ? object.Get(key) : none;
}

bool IsTrue(const tinygltf::Value& value) {
    return value.IsBool() && value.Get<bool>();
}

// The clip's length must be final by now, since the time is clamped to it: an event at 2.5 in a
// clip of 2 seconds moves to 2. A missing time or name is refused, while a missing argument keeps
// its default.
ClipEvent ReadEvent(const tinygltf::Value& entry, const Clip& clip) {
    const auto &time = Member(entry, "time"), &name = Member(entry, "name");
    if (!time.IsNumber() || !name.IsString())
        Refuse(fmt::format("an event of clip '{}' lacks its time or its name", clip.name));

    ClipEvent event{std::clamp(float(time.GetNumberAsDouble()), 0.0f, clip.length), name.Get<std::string>(), {}};
    if (const auto& whole = Member(entry, "int"); whole.IsInt())
        event.argument.integer = whole.GetNumberAsInt();
    // `IsNumber` accepts whole numbers too, so 2 does as well as 2.5.
    if (const auto& real = Member(entry, "float"); real.IsNumber())
        event.argument.number = float(real.GetNumberAsDouble());
    if (const auto& text = Member(entry, "text"); text.IsString())
        event.argument.text = text.Get<std::string>();
    return event;
}

// Gives the vertices from `firstVertex` on the average direction of the triangles that share them.
// The indices from `firstIndex` on must already count from the start of the mesh and must name
// only these vertices, because `firstVertex` is subtracted to find the sum.
void SetSmoothNormals(Mesh& mesh, std::size_t firstVertex, std::size_t firstIndex) {
    std::vector<Vec3> sums(mesh.vertices.size() - firstVertex, Vec3(0));
    for (std::size_t i = firstIndex; i < mesh.indices.size(); i += 3) {
        const auto corner = [&](int n) { return mesh.vertices[mesh.indices[i + n]].position; };
        // The cross product is twice as long as the triangle's area is large, so bigger faces
        // weigh more in the sum.
        for (int n = 0; n < 3; ++n)
            sums[mesh.indices[i + n] - firstVertex] += glm::cross(corner(1) - corner(0), corner(2) - corner(0));
    }
    // A vertex without any face of some area has a sum of zero, which cannot be normalized, and
    // keeps the normal it had.
    for (std::size_t i = 0; i < sums.size(); ++i)
        if (glm::length(sums[i]) > 0)
            mesh.vertices[firstVertex + i].normal = glm::normalize(sums[i]);
}

/// Turns a parsed glTF file into a `Model`, trusting no index in it.
class GltfReader {
public:
    explicit GltfReader(const tinygltf::Model& file) : file(file), pictures(file.images.size()) {}

    // The order of steps matters: `OrderNodes` fills the placements that all else uses, and
    // `ReadSkeleton` the bone numbers that skinned meshes store. The model is moved out at the
    // end, so a reader serves for one call.
    Model Read() {
        OrderNodes();
        ReadSkeleton();
        for (const int node : order)
            if (file.nodes[node].mesh >= 0)
                model.meshes.push_back(std::make_shared<Mesh>(ReadMesh(node)));
        for (const auto& animation : file.animations)
            model.clips.push_back(ReadClip(animation));
        return std::move(model);
    }

private:
    // What is known of a node, at the same index as in the file. A `parent` of -1 means a root,
    // and a `bone` of -1 a node that no skin uses as a joint.
    struct Placement {
        int parent = -1;
        int bone = -1;
        Mat4 world{1};
    };

    /// Lists the nodes, parents first. Nodes that form a ring have no root and are left out.
    void OrderNodes() {
        nodes.resize(file.nodes.size());
        for (std::size_t node = 0; node < nodes.size(); ++node)
            for (const int child : file.nodes[node].children) {
                // A parent already set means that the child was listed before, be it by another
                // node or twice by the same one. Refusing that keeps each node from entering
                // `order` more than once.
                if (Item(nodes, child, "node").parent >= 0)
                    Refuse(fmt::format("node {} has two parents", child));
                nodes[child].parent = int(node);
            }
        for (std::size_t node = 0; node < nodes.size(); ++node)
            if (nodes[node].parent < 0)
                order.push_back(int(node));
        // `order` grows while it is walked, so the loop goes by index; an iterator would not
        // survive the insertion. Children are appended after their parent has its `world`, which
        // theirs is multiplied onto.
        for (std::size_t next = 0; next < order.size(); ++next) {
            const auto& source = file.nodes[order[next]];
            Placement& node = nodes[order[next]];
            node.world = WorldOf(node.parent) * PoseOf(source).Matrix();
            order.insert(order.end(), source.children.begin(), source.children.end());
        }
        // The nodes of a ring all have parents, so no root leads to them: two nodes that list each
        // other leave `order` two short.
        if (order.size() != nodes.size())
            Refuse("a node is its own ancestor");
    }

    Mat4 WorldOf(int node) const { return node < 0 ? Mat4(1) : nodes[node].world; }

    void ReadSkeleton() {
        std::vector<bool> isJoint(nodes.size());
        for (const auto& skin : file.skins)
            for (const int joint : skin.joints) {
                // Called for its bounds check alone, as `isJoint` is then indexed without one.
                Item(nodes, joint, "node");
                isJoint[joint] = true;
            }

        Skeleton skeleton;
        for (const int node : order) {
            if (!isJoint[node])
                continue;
            const int parent = nodes[node].parent;
            // Parents come first in `order`, so the first joint met has no joint above it, and its
            // parent's placement is what lies above the skeleton.
            if (skeleton.bones.empty())
                skeleton.origin = WorldOf(parent);
            // Numbered before any child is reached, so the child finds its parent's number ready.
            // A parent that is not a joint gives -1, just as having no parent does. The inverse
            // bind matrix computed here stands unless a skin brings its own below.
            nodes[node].bone = int(skeleton.bones.size());
            skeleton.bones.push_back({file.nodes[node].name, parent < 0 ? -1 : nodes[parent].bone,
                                      PoseOf(file.nodes[node]), glm::inverse(nodes[node].world)});
        }
        // Tested before any mesh is read, since `ReadVertices` narrows bone numbers to 8 bits.
        if (skeleton.bones.size() > Skeleton::maxBones)
            Refuse(fmt::format("it has {} bones; the most is {}", skeleton.bones.size(), Skeleton::maxBones));

        for (const auto& skin : file.skins) {
            if (skin.inverseBindMatrices < 0)
                continue;
            const Elements matrices(file, skin.inverseBindMatrices);
            // Matrices follow the order of the skin's joint list, not that of the bones, so each
            // goes through the node to its bone. A list with too few matrices is refused by
            // `Number`.
            for (std::size_t joint = 0; joint < skin.joints.size(); ++joint)
                skeleton.bones[nodes[skin.joints[joint]].bone].inverseBind = Mirror(matrices.Matrix(joint));
        }
        if (!skeleton.bones.empty())
            model.skeleton = std::make_shared<Skeleton>(std::move(skeleton));
    }

    // Joins the triangle primitives of a node's mesh into one `Mesh`, a part for each. Vertices of
    // an unskinned mesh are moved into model space by the node's `world`, so a mesh used by two
    // nodes is read twice.
    Mesh ReadMesh(int nodeIndex) {
        const auto& node = file.nodes[nodeIndex];
        const auto& source = Item(file.meshes, node.mesh, "mesh");
        const tinygltf::Skin* skin = node.skin < 0 ? nullptr : &Item(file.skins, node.skin, "skin");

        Mesh mesh;
        mesh.name = source.name.empty() ? node.name : source.name;
        if (skin)
            mesh.skeleton = model.skeleton;
        // A primitive without a mode counts as triangles; lines, points and strips are passed
        // over.
        for (const auto& primitive : source.primitives)
            if (primitive.mode == TINYGLTF_MODE_TRIANGLES || primitive.mode < 0)
                // The skeleton alone places a skinned mesh.
                AddPart(mesh, primitive, skin, skin ? Mat4(1) : nodes[nodeIndex].world);

        // Starting from a real vertex keeps the origin out of the box: vertices at x = 5 and 7
        // give 5 to 7, where a start from zero would give 0 to 7.
        if (!mesh.vertices.empty())
            mesh.boundsMin = mesh.boundsMax = mesh.vertices.front().position;
        for (const MeshVertex& vertex : mesh.vertices) {
            mesh.boundsMin = glm::min(mesh.boundsMin, vertex.position);
            mesh.boundsMax = glm::max(mesh.boundsMax, vertex.position);
        }
        return mesh;
    }

    void AddPart(Mesh& mesh, const tinygltf::Primitive& primitive, const tinygltf::Skin* skin, const Mat4& placement) {
        if (!primitive.attributes.contains("POSITION"))
            Refuse(fmt::format("mesh '{}' has no positions", mesh.name));
        // All parts share the mesh's two lists, so the sizes before this one is added mark where
        // it begins.
        const std::size_t firstVertex = mesh.vertices.size(), firstIndex = mesh.indices.size();
        // The positions settle how many vertices there are; another attribute with fewer elements
        // is refused when it is read.
        const std::size_t count = Elements(file, primitive.attributes.at("POSITION")).Count();
        mesh.vertices.resize(firstVertex + count);
        ReadVertices(std::span(mesh.vertices).subspan(firstVertex), primitive, skin, placement);

        std::vector<std::uint32_t> indices = ReadIndices(primitive, count);
        // Mirroring turns the faces inside out, unless the node's own scale has mirrored them back.
        if (glm::determinant(placement) > 0)
            for (std::size_t i = 0; i < indices.size(); i += 3)
                std::swap(indices[i + 1], indices[i + 2]);
        // The file counts each primitive's vertices from 0: after a part of 24 vertices, index 3
        // becomes 27.
        for (const std::uint32_t index : indices)
            mesh.indices.push_back(std::uint32_t(firstVertex) + index);

        if (!primitive.attributes.contains("NORMAL"))
            SetSmoothNormals(mesh, firstVertex, firstIndex);
        mesh.parts.push_back(
            {std::uint32_t(firstIndex), std::uint32_t(indices.size()), ReadMaterial(primitive.material)});
    }

    void ReadVertices(std::span<MeshVertex> vertices, const tinygltf::Primitive& primitive, const tinygltf::Skin* skin,
                      const Mat4& placement) const {
        // An attribute that the primitive lacks leaves the vertices at their defaults. `store`
        // receives a `Vec4` and takes as many of its components as its own parameter has.
        const auto read = [&](const char* attribute, auto store) {
            const auto found = primitive.attributes.find(attribute);
            if (found == primitive.attributes.end())
                return;
            const Elements elements(file, found->second);
            for (std::size_t i = 0; i < vertices.size(); ++i)
                store(vertices[i], elements.Vector(i));
        };
        // Normals need the inverse transpose to stay at right angles to a surface that is scaled
        // unevenly: a scale of (2, 1, 1) multiplies them by (0.5, 1, 1).
        const glm::mat3 turn = glm::transpose(glm::inverse(glm::mat3(placement)));
        // The fourth component of 1 lets the translation in `placement` take effect.
        read("POSITION", [&](MeshVertex& v, Vec3 p) { v.position = placement * Vec4(Mirror(p), 1); });
        read("NORMAL", [&](MeshVertex& v, Vec3 n) {
            // A normal of length zero has no direction, and the vertex keeps the one it had.
            if (const Vec3 turned = turn * Mirror(n); glm::length(turned) > 0)
                v.normal = glm::normalize(turned);
        });
        read("TEXCOORD_0", [](MeshVertex& v, Vec2 uv) { v.uv = uv; });
        read("COLOR_0", [](MeshVertex& v, Vec4 color) { v.color = color; });
        if (!skin)
            return;
        // The numbers stored here are places in the skin's joint list. With joints {7, 9}, a 1
        // means node 9, whose `bone` is what the vertex keeps.
        read("JOINTS_0", [&](MeshVertex& v, Vec4 joints) {
            for (int i = 0; i < 4; ++i) {
                // Converting a float beyond the range of int is undefined, so it is clamped first.
                // The limits leave every 16-bit index unchanged, and a negative one still reaches
                // `Item` below 0 or is cut to 0.
                const int joint = int(std::clamp(joints[i], -1.0f, 65536.0f));
                v.bones[i] = std::uint8_t(nodes[Item(skin->joints, joint, "joint")].bone);
            }
        });
        read("WEIGHTS_0", [](MeshVertex& v, Vec4 weights) {
            // Scaled to add up to 1: (2, 1, 1, 0) becomes (0.5, 0.25, 0.25, 0). If the sum is not
            // above zero, the defaults stay.
            if (const float sum = weights.x + weights.y + weights.z + weights.w; sum > 0)
                v.weights = weights / sum;
        });
    }

    std::vector<std::uint32_t> ReadIndices(const tinygltf::Primitive& primitive, std::size_t vertexCount) const {
        std::vector<std::uint32_t> indices;
        // Without an index list the vertices form triangles in the order in which they are stored.
        if (primitive.indices < 0) {
            indices.resize(vertexCount);
            std::iota(indices.begin(), indices.end(), 0);
        } else {
            const Elements elements(file, primitive.indices);
            for (std::size_t i = 0; i < elements.Count(); ++i) {
                const double index = elements.Number(i);
                // Compared as a double, before the cast to an unsigned integer could wrap it.
                if (index < 0 || index >= double(vertexCount))
                    Refuse("a triangle names a vertex that does not exist");
                indices.push_back(std::uint32_t(index));
            }
        }
        // `AddPart` and `SetSmoothNormals` step through the indices in threes and read two ahead,
        // so the count must divide evenly.
        if (indices.size() % 3 != 0)
            Refuse("a mesh ends in the middle of a triangle");
        return indices;
    }

    MeshMaterial ReadMaterial(int index) {
        if (index < 0)
            return {};
        const auto& source = Item(file.materials, index, "material");
        const auto& surface = source.pbrMetallicRoughness;
        // Factors that are absent fall back to a white base colour and no emission. The cutoff is
        // taken over only in the mode "MASK" and is 0 in the others.
        return {.name = source.name,
                .baseColor = Widen(surface.baseColorFactor, Vec4(1)),
                .emissive = Widen(source.emissiveFactor, Vec4(0)),
                .metallic = float(surface.metallicFactor),
                .roughness = float(surface.roughnessFactor),
                .doubleSided = source.doubleSided,
                .transparent = source.alphaMode == "BLEND",
                .alphaCutoff = source.alphaMode == "MASK" ? float(source.alphaCutoff) : 0,
                .picture = ReadPicture(surface.baseColorTexture.index)};
    }

    // Returns the picture's bytes still encoded, or null without a texture. The copy is kept by
    // image, not by texture, so materials whose textures use the same image share it.
    std::shared_ptr<const std::vector<std::uint8_t>> ReadPicture(int texture) {
        if (texture < 0)
            return nullptr;
        const int index = Item(file.textures, texture, "texture").source;
        // A picture that is not held in a buffer view has the index -1 there and is refused.
        const auto& view = Item(file.bufferViews, Item(file.images, index, "image").bufferView, "buffer view");
        const auto& buffer = Item(file.buffers, view.buffer, "buffer").data;
        // The offset is compared first, so the subtraction cannot wrap.
        if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset)
            Refuse("a picture reaches outside its buffer");
        if (!pictures[index])
            pictures[index] = std::make_shared<std::vector<std::uint8_t>>(
                buffer.data() + view.byteOffset, buffer.data() + view.byteOffset + view.byteLength);
        return pictures[index];
    }

    Clip ReadClip(const tinygltf::Animation& animation) {
        Clip clip;
        clip.name = animation.name;
        clip.loop = IsTrue(Member(animation.extras, "loop"));
        // Channels come before events, because they settle the length to which `ReadEvent` clamps.
        for (const auto& channel : animation.channels)
            ReadChannel(clip, animation, channel);

        if (const auto& events = Member(animation.extras, "events"); events.IsArray())
            for (const auto& entry : events.Get<tinygltf::Value::Array>())
                clip.events.push_back(ReadEvent(entry, clip));
        return clip;
    }

    void ReadChannel(Clip& clip, const tinygltf::Animation& animation, const tinygltf::AnimationChannel& channel) {
        const auto& sampler = Item(animation.samplers, channel.sampler, "sampler");
        const std::string& bone = Item(file.nodes, channel.target_node, "node").name;
        const Elements times(file, sampler.input);
        // `Elements` refuses an empty accessor, so there is a last key. The clip lasts as long as
        // its longest channel: ends at 1.5 and 2 seconds give 2.
        clip.length = std::max(clip.length, float(times.Number(times.Count() - 1)));

        const std::string& path = channel.target_path;
        if (path == "translation" && bone == rootMotionBone && IsTrue(Member(animation.extras, "rootMotion"))) {
            // Only the 3x3 part of the parent's placement is used: travel is turned and scaled
            // into model space, but not shifted by where the parent stands.
            const glm::mat3 toModel(WorldOf(nodes[channel.target_node].parent));
            clip.rootMotion = ReadCurve<Vec3>(file, sampler, [&](Vec3 v) { return toModel * Mirror(v); });
        } else if (path == "translation") {
            TrackOf(clip, bone).position = ReadCurve<Vec3>(file, sampler, [](Vec3 v) { return Mirror(v); });
        } else if (path == "rotation") {
            TrackOf(clip, bone).rotation = ReadCurve<Quat>(file, sampler, MirrorRotation);
        } else if (path == "scale") {
            TrackOf(clip, bone).scale = ReadCurve<Vec3>(file, sampler, [](Vec3 v) { return v; });
        }
    }

    // Finds or adds the clip's track for a bone. Names are matched across the whole model, so a
    // `target` means the same bone in all its clips. The reference holds only until the next track
    // is added, so callers assign through it at once.
    Clip::Track& TrackOf(Clip& clip, const std::string& bone) {
        auto& names = model.animatedBones;
        const int target = int(std::ranges::find(names, bone) - names.begin());
        if (target == int(names.size()))
            names.push_back(bone);
        const auto found = std::ranges::find(clip.tracks, target, &Clip::Track::target);
        return found != clip.tracks.end() ? *found : clip.tracks.emplace_back(Clip::Track{target, {}, {}, {}});
    }

    const tinygltf::Model& file;
    std::vector<Placement> nodes;
    // Indices into `nodes`, each parent before its children.
    std::vector<int> order;
    // One slot for each image in the file, null until a material first needs it.
    std::vector<std::shared_ptr<const std::vector<std::uint8_t>>> pictures;
    Model model;
};

}  // namespace

Model Model::Parse(std::string_view bytes) {
    tinygltf::TinyGLTF parser;
    // Pictures stay encoded until something draws them.
    parser.SetImageLoader([](tinygltf::Image*, int, std::string*, std::string*, int, int, const unsigned char*, int,
                             void*) { return true; },
                          nullptr);
    tinygltf::Model file;
    std::string error, warning;
    // Only the first line of the parser's message is passed on; if there is no line break, `find`
    // gives `npos` and the whole of it is kept.
    if (!parser.LoadBinaryFromMemory(&file, &error, &warning, reinterpret_cast<const unsigned char*>(bytes.data()),
                                     unsigned(bytes.size())))
        Refuse("not a glTF binary file: " + error.substr(0, error.find('\n')));
    // The reader refers to `file` without copying it, while the model it returns has its own copy
    // of what it needs and may outlive both.
    return GltfReader(file).Read();
}

}  // namespace engine
