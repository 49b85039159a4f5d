/*
 * Measures figures as they are drawn, from their posed vertices and not from their colliders.
 * Skinned meshes are bent on the CPU by the animator's matrices and handed vertex by vertex to
 * callbacks; screen bounds, reaches, depths, outlines and triangles are all gathered from that one
 * walk. Since poses and the main camera are read at the moment of the call, results belong to that
 * moment, and figures that are to be compared should be measured without the world moving on
 * between. A box tree over the triangles answers line-of-sight questions, and flat outlines along
 * shared headings answer how far figures stand apart.
 */
#include "tests/game/support/DrawnFigure.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>

#include "engine/animation/Animator.h"
#include "engine/content/Mesh.h"
#include "engine/content/Skeleton.h"
#include "engine/physics/Shapes.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Widget.h"
#include "game/creatures/monsters/Monster_Base.h"

namespace {

/// Hands each skinned mesh that a figure draws to `visit` with its vertices bent into the pose that its animator holds
/// and placed in the world, in the mesh's order.
void VisitBentMeshes(const Object& figure,
                     const std::function<void(const Mesh& mesh, std::span<const Vec3> bent)>& visit) {
    // One buffer serves each mesh in turn, so the span given to `visit` holds only until that call
    // returns; a visitor that wants the vertices later must copy them, as DrawnTriangles does.
    std::vector<Vec3> bent;
    for (const Ref<SkinnedMeshRenderer>& renderer : figure.GetComponentsInChildren<SkinnedMeshRenderer>()) {
        const std::shared_ptr<const Mesh>& mesh = renderer->GetMesh();
        const Ref<Animator> animator = renderer->GetComponentInParents<Animator>();
        if (!mesh || !mesh->skeleton || !animator)
            continue;
        const std::span<const Mat4> skin = animator->SkinMatrices(*mesh->skeleton);
        // The skinned positions are still relative to the animator's object, so it is that
        // object's matrix, not the renderer's, that places them in the world.
        const Mat4 placed = animator->GetObject().WorldMatrix();
        bent.clear();
        for (const MeshVertex& vertex : mesh->vertices) {
            // The sum starts from zero and gathers up to four bones by weight: a vertex weighted
            // 0.75 and 0.25 lands three quarters of the way towards where the first bone alone
            // would take it. An unused slot with weight 0 adds nothing, but its bone index is
            // still looked up and must be in range.
            Vec4 at(0);
            for (int i = 0; i < 4; ++i)
                at += vertex.weights[i] * (skin[vertex.bones[i]] * Vec4(vertex.position, 1));
            bent.push_back(Vec3(placed * Vec4(Vec3(at), 1)));
        }
        visit(*mesh, bent);
    }
}

// Every drawn vertex, or with a `bone` named only those that it carries most of.
void VisitBentVertices(const Object& figure, std::string_view bone, const std::function<void(Vec3 drawn)>& visit) {
    VisitBentMeshes(figure, [&](const Mesh& mesh, std::span<const Vec3> bent) {
        // -1 stands for "no bone asked for". A named bone that this mesh's skeleton lacks skips
        // the mesh, so a figure of several meshes still yields those that have it.
        const int carrier = bone.empty() ? -1 : mesh.skeleton->Find(bone);
        if (!bone.empty() && carrier < 0)
            return;
        for (std::size_t v = 0; v < bent.size(); ++v) {
            if (carrier >= 0) {
                const MeshVertex& vertex = mesh.vertices[v];
                // A tie goes to the earlier slot: with weights 0.4, 0.4, 0.2 and 0 the vertex
                // counts as the first bone's.
                int most = 0;
                for (int i = 1; i < 4; ++i)
                    if (vertex.weights[i] > vertex.weights[most])
                        most = i;
                if (vertex.bones[most] != carrier)
                    continue;
            }
            visit(bent[v]);
        }
    });
}

}  // namespace

void VisitDrawnVertices(const Object& figure, const std::function<void(Vec3 drawn)>& visit) {
    VisitBentVertices(figure, {}, visit);
}

std::pair<Vec2, Vec2> InWorldOnScreen(Object& caption) {
    const Camera& camera = *Camera::Main();
    const Canvas& canvas = *caption.GetComponent<Canvas>();
    // The size in canvas units becomes metres through unitsPerMetre, after the growth that the
    // canvas takes on for this camera's distance; halved, it is the reach from the centre to each
    // side.
    const Vec2 half =
        WidgetOf(caption).Size() * canvas.GrowthSeenFrom(camera.GetObject()) / canvas.unitsPerMetre / 2.0f;
    // The corners are laid out along the camera's own axes, so the result fits a caption that is
    // turned to face the camera.
    const Vec3 right = camera.GetObject().Right() * half.x, up = camera.GetObject().Up() * half.y;
    const Vec2 low(camera.WorldToScreen(caption.Position() - right - up)),
        high(camera.WorldToScreen(caption.Position() + right + up));
    return {glm::min(low, high), glm::max(low, high)};
}

std::vector<Vec2> HeadDrawnOnScreen(const Object& character) {
    std::vector<Vec2> head;
    const Vec3 feet = character.Position();
    // The result of the search for "Body" is used unchecked, so the character must have one. A
    // figure with no vertex in the head's range gives an empty list.
    VisitDrawnVertices(*character.Find("Body"), [&](Vec3 drawn) {
        if (drawn.y - feet.y > 1.575f && glm::length(Vec2(drawn.x - feet.x, drawn.z - feet.z)) < 0.22f)
            head.emplace_back(Camera::Main()->WorldToScreen(drawn));
    });
    return head;
}

bool OverThePlayersHead(const Object& player, Vec2 low, Vec2 high) {
    // These start inside out, so that the first vertex sets all three. If no vertex qualifies,
    // `left` stays at the largest float and the test at the end comes out false.
    float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest(), chin = left;
    const Vec3 feet = player.Position();
    VisitDrawnVertices(player, [&](Vec3 drawn) {
        if (drawn.y - feet.y < 1.5f || glm::length(Vec2(drawn.x - feet.x, drawn.z - feet.z)) > 0.22f)
            return;
        const Vec2 point(Camera::Main()->WorldToScreen(drawn));
        left = std::min(left, point.x);
        right = std::max(right, point.x);
        chin = std::min(chin, point.y);
    });
    // With a head from 100 to 140 across and a mark 20 wide, half is 10: a mark from 75 to 95
    // still counts, as 95 > 90, while one from 65 to 85 does not. Its lower edge must also be
    // above the chin, screen heights growing upwards here.
    const float half = (high.x - low.x) / 2;
    return high.x > left - half && low.x < right + half && low.y > chin;
}

Vec3 FrontOfBone(const Object& figure, std::string_view bone) {
    const Vec3 ahead = Flattened(figure.Forward());
    Vec3 front(std::numeric_limits<float>::quiet_NaN());
    float furthest = -std::numeric_limits<float>::infinity();
    VisitBentVertices(figure, bone, [&](Vec3 drawn) {
        // The distance along is taken from the world's origin, which shifts all vertices alike and
        // leaves their order unchanged.
        if (const float along = glm::dot(drawn, ahead); along > furthest) {
            furthest = along;
            front = drawn;
        }
    });
    return front;
}

namespace {

/// Whether the line from `from` along `way` (its length its whole) meets the box from `low` to `high`.
bool LineMeetsBox(Vec3 from, Vec3 way, Vec3 low, Vec3 high) {
    // The part of the line inside the box, as fractions of its length, narrowed axis by axis.
    // Starting from 0 to 1 keeps out boxes behind the start or past the end. For example, 0.2 to
    // 0.4 on x and 0.5 to 0.6 on y share no stretch, so the line misses.
    float enter = 0, leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
        // A line that runs level with this pair of faces would divide by nearly zero; it either
        // lies between them all along or never does.
        if (std::abs(way[axis]) < 1e-9f) {
            if (from[axis] < low[axis] || from[axis] > high[axis])
                return false;
            continue;
        }
        float near = (low[axis] - from[axis]) / way[axis], far = (high[axis] - from[axis]) / way[axis];
        if (near > far)
            std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave)
            return false;
    }
    return true;
}

// The Möller–Trumbore test: `u` and `v` are the crossing's weights along the two edges, and
// `along` its fraction of the line. Dividing by the signed `det` makes both faces of the triangle
// count. A line parallel to the triangle, or a triangle without area, has a `det` near 0 and is no
// crossing.
bool LineCrossesTriangle(Vec3 from, Vec3 way, const std::array<Vec3, 3>& triangle) {
    const Vec3 edge = triangle[1] - triangle[0], other = triangle[2] - triangle[0];
    const Vec3 cross = glm::cross(way, other);
    const float det = glm::dot(edge, cross);
    if (std::abs(det) < 1e-12f)
        return false;
    const Vec3 offset = from - triangle[0];
    const float u = glm::dot(offset, cross) / det;
    if (u < 0 || u > 1)
        return false;
    const Vec3 turned = glm::cross(offset, edge);
    const float v = glm::dot(way, turned) / det;
    if (v < 0 || u + v > 1)
        return false;
    // Short of the far end, so that a vertex of a figure is not hidden by its own surface.
    const float along = glm::dot(other, turned) / det;
    return along > 0 && along < 1 - 1e-4f;
}

}  // namespace

DrawnTriangles::DrawnTriangles(const Object& figure) {
    // Indices count from the start of their own mesh, so they are resolved to corners here, before
    // triangles of several meshes share one list.
    VisitBentMeshes(figure, [&](const Mesh& mesh, std::span<const Vec3> bent) {
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
            triangles.push_back({bent[mesh.indices[i]], bent[mesh.indices[i + 1]], bent[mesh.indices[i + 2]]});
    });
    // A line from the eye to a point of a figure behind meets a few of a body's thousands of triangles: the boxes
    // round halves of halves of them let it pass the rest at once.
    if (!triangles.empty())
        Split(0, static_cast<int>(triangles.size()));
}

// Builds the box for a run of triangles and, below it, those of its halves, and returns its index.
// It reorders `triangles` only within the run, so the ranges of boxes already built stay true.
int DrawnTriangles::Split(int first, int count) {
    const int at = static_cast<int>(boxes.size());
    Box box{.low = Vec3(std::numeric_limits<float>::infinity()),
            .high = Vec3(-std::numeric_limits<float>::infinity()),
            .first = first,
            .count = count};
    for (int i = first; i < first + count; ++i)
        for (const Vec3& corner : triangles[i]) {
            box.low = glm::min(box.low, corner);
            box.high = glm::max(box.high, corner);
        }
    // A hair wider, so that a line that meets a triangle by its edge is not turned away by the rounding of its box.
    const Vec3 hair = (box.high - box.low) * 1e-4f + Vec3(1e-5f);
    box.low -= hair;
    box.high += hair;
    boxes.push_back(box);
    if (count <= 8)
        return at;
    const Vec3 size = box.high - box.low;
    const int axis = size.x >= size.y && size.x >= size.z ? 0 : size.y >= size.z ? 1 : 2;
    const auto begin = triangles.begin() + first, middle = begin + count / 2;
    // Comparing the sums of three corners orders triangles by their centres without dividing. Only
    // the halves matter, not the order within them: 9 triangles become 4 and 5, both small enough
    // for leaves.
    std::nth_element(begin, middle, begin + count, [axis](const auto& a, const auto& b) {
        return a[0][axis] + a[1][axis] + a[2][axis] < b[0][axis] + b[1][axis] + b[2][axis];
    });
    // From here the box is an inner one. The first half's box is pushed next, so it always sits at
    // `at + 1` and needs no stored index; Cross relies on this. The recursion grows `boxes` and
    // may move it, so boxes are reached by index, never by a reference held across a call.
    boxes[at].count = 0;
    Split(first, count / 2);
    const int second = Split(first + count / 2, count - count / 2);
    boxes[at].second = second;
    return at;
}

bool DrawnTriangles::Cross(Vec3 from, Vec3 to) const {
    const Vec3 way = to - from;
    if (boxes.empty())
        return false;
    // Each inner box takes one entry off and puts two on, so the stack grows by at most one a
    // level. As halving any int count down to 8 takes fewer than 30 levels, 64 entries are enough.
    std::array<int, 64> pending{};
    int left = 0;
    pending[left++] = 0;
    while (left > 0) {
        const Box& box = boxes[pending[--left]];
        if (!LineMeetsBox(from, way, box.low, box.high))
            continue;
        if (box.count == 0) {
            pending[left++] = static_cast<int>(&box - boxes.data()) + 1;
            pending[left++] = box.second;
            continue;
        }
        for (int i = box.first; i < box.first + box.count; ++i)
            if (LineCrossesTriangle(from, way, triangles[i]))
                return true;
    }
    return false;
}

float DrawnReach(const Object& figure, Vec3 centre, Vec3 direction) {
    // Grass and a stride's soles stand in the ground's bumps; what bumps into others is above them.
    constexpr float Soles = 0.15f;
    // Stays at minus infinity if nothing is drawn above the soles. `direction` should have length
    // 1, as the reach is scaled by its length; the height of `centre` is taken as the ground's.
    float reach = -std::numeric_limits<float>::infinity();
    VisitDrawnVertices(figure, [&](Vec3 drawn) {
        if (drawn.y - centre.y > Soles)
            reach = std::max(reach, glm::dot(Flattened(drawn - centre), direction));
    });
    return reach;
}

float DeepestInto(const engine::geometry::Solid& body, const Object& figure, Vec3 feet) {
    constexpr float Soles = 0.15f;
    // Starting at 1 caps the answer, and is also what comes back when no vertex finds a contact.
    double deepest = 1;
    VisitDrawnVertices(figure, [&](Vec3 drawn) {
        if (drawn.y - feet.y <= Soles)
            return;
        if (const auto contact =
                engine::geometry::FindContact(engine::geometry::Solid::Sphere(glm::dvec3(drawn), 0), body, 1))
            deepest = std::min(deepest, contact->distance);
    });
    return static_cast<float>(deepest);
}

engine::geometry::Solid DrawnSolidOf(const Object& piece) {
    // The scale is read from x alone, so the piece must be scaled alike on all axes.
    return engine::geometry::Solid::Of(SurfaceOfMesh(piece.GetComponent<MeshRenderer>()->GetMesh()), piece.Position(),
                                       engine::geometry::BasisOf(piece.Rotation()) * double(piece.WorldScale().x));
}

DrawnOutline OutlineOf(const Object& figure) {
    constexpr float Soles = 0.15f;
    DrawnOutline along;
    // Inside out until a vertex is met. A figure with nothing above its soles keeps these
    // infinities, and DrawnApart then finds it infinitely far from any other.
    along.fill({std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()});
    std::array<Vec3, along.size()> headings;
    for (std::size_t heading = 0; heading < along.size(); ++heading)
        headings[heading] = AngleAxis(heading * 360.0f / along.size(), Axis::Up) * Axis::Forward;
    const float feet = figure.Position().y;
    VisitDrawnVertices(figure, [&](Vec3 drawn) {
        if (drawn.y - feet <= Soles)
            return;
        for (std::size_t heading = 0; heading < along.size(); ++heading) {
            // Measured from the world's origin and not from the figure, so that outlines of
            // different figures can be set against each other.
            const float at = glm::dot(Flattened(drawn), headings[heading]);
            along[heading] = {std::min(along[heading].first, at), std::max(along[heading].second, at)};
        }
    });
    return along;
}

// One heading with a gap is enough to part two figures, hence the largest over all. Spans of 0 to
// 1 and 1.5 to 2.5 give 0.5; spans of 0 to 1 and 0.8 to 2 give -0.2, which stands only if no other
// heading gives more.
float DrawnApart(const DrawnOutline& one, const DrawnOutline& other) {
    float apart = -std::numeric_limits<float>::infinity();
    for (std::size_t heading = 0; heading < one.size(); ++heading)
        apart =
            std::max({apart, other[heading].first - one[heading].second, one[heading].first - other[heading].second});
    return apart;
}

float NearestOfTheDrawn(const std::vector<Ref<Monster_Base>>& monsters) {
    std::vector<DrawnOutline> shown;
    for (const Ref<Monster_Base>& monster : monsters) {
        // Copies are matched by name alone, so names must differ: the same copy found twice would
        // be measured against itself and seem deeply sunk.
        const Ref<Object> copy = Service<World>().FindObject(monster->GetObject().Name());
        if (copy && copy->IsActive() && !copy->GetComponent<Monster_Base>()->isInvisible.Get())
            shown.push_back(OutlineOf(*copy));
    }
    // Fewer than two monsters shown leave no pair, and the answer is 1.
    float gap = 1;
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            gap = std::min(gap, DrawnApart(shown[i], shown[j]));
    return gap;
}
