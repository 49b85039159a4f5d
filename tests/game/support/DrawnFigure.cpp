#include "tests/game/support/DrawnFigure.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/animation/Animator.h"
#include "engine/content/Mesh.h"
#include "engine/content/Skeleton.h"
#include "engine/physics/Shapes.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "game/creatures/monsters/Monster_Base.h"

namespace {

// Every drawn vertex, or with a `bone` named only those that it carries most of.
void VisitBentVertices(const Object& figure, std::string_view bone, const std::function<void(Vec3 drawn)>& visit) {
    for (const Ref<SkinnedMeshRenderer>& renderer : figure.GetComponentsInChildren<SkinnedMeshRenderer>()) {
        const std::shared_ptr<const Mesh>& mesh = renderer->GetMesh();
        const Ref<Animator> animator = renderer->GetComponentInParents<Animator>();
        if (!mesh || !mesh->skeleton || !animator)
            continue;
        const int carrier = bone.empty() ? -1 : mesh->skeleton->Find(bone);
        if (!bone.empty() && carrier < 0)
            continue;
        const std::span<const Mat4> skin = animator->SkinMatrices(*mesh->skeleton);
        const Mat4 placed = animator->GetObject().WorldMatrix();
        for (const MeshVertex& vertex : mesh->vertices) {
            if (carrier >= 0) {
                int most = 0;
                for (int i = 1; i < 4; ++i)
                    if (vertex.weights[i] > vertex.weights[most])
                        most = i;
                if (vertex.bones[most] != carrier)
                    continue;
            }
            Vec4 bent(0);
            for (int i = 0; i < 4; ++i)
                bent += vertex.weights[i] * (skin[vertex.bones[i]] * Vec4(vertex.position, 1));
            visit(Vec3(placed * Vec4(Vec3(bent), 1)));
        }
    }
}

}  // namespace

void VisitDrawnVertices(const Object& figure, const std::function<void(Vec3 drawn)>& visit) {
    VisitBentVertices(figure, {}, visit);
}

Vec3 FrontOfBone(const Object& figure, std::string_view bone) {
    const Vec3 ahead = Flattened(figure.Forward());
    Vec3 front(std::numeric_limits<float>::quiet_NaN());
    float furthest = -std::numeric_limits<float>::infinity();
    VisitBentVertices(figure, bone, [&](Vec3 drawn) {
        if (const float along = glm::dot(drawn, ahead); along > furthest) {
            furthest = along;
            front = drawn;
        }
    });
    return front;
}

float DrawnReach(const Object& figure, Vec3 centre, Vec3 direction) {
    // Grass and a stride's soles stand in the ground's bumps; what bumps into others is above them.
    constexpr float Soles = 0.15f;
    float reach = -std::numeric_limits<float>::infinity();
    VisitDrawnVertices(figure, [&](Vec3 drawn) {
        if (drawn.y - centre.y > Soles)
            reach = std::max(reach, glm::dot(Flattened(drawn - centre), direction));
    });
    return reach;
}

float DeepestInto(const engine::geometry::Solid& body, const Object& figure, Vec3 feet) {
    constexpr float Soles = 0.15f;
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
    return engine::geometry::Solid::Of(SurfaceOfMesh(piece.GetComponent<MeshRenderer>()->GetMesh()), piece.Position(),
                                       engine::geometry::BasisOf(piece.Rotation()) * double(piece.WorldScale().x));
}

DrawnOutline OutlineOf(const Object& figure) {
    constexpr float Soles = 0.15f;
    DrawnOutline along;
    along.fill({std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()});
    std::array<Vec3, along.size()> headings;
    for (std::size_t heading = 0; heading < along.size(); ++heading)
        headings[heading] = AngleAxis(heading * 360.0f / along.size(), Axis::Up) * Axis::Forward;
    const float feet = figure.Position().y;
    VisitDrawnVertices(figure, [&](Vec3 drawn) {
        if (drawn.y - feet <= Soles)
            return;
        for (std::size_t heading = 0; heading < along.size(); ++heading) {
            const float at = glm::dot(Flattened(drawn), headings[heading]);
            along[heading] = {std::min(along[heading].first, at), std::max(along[heading].second, at)};
        }
    });
    return along;
}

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
        const Ref<Object> copy = Service<World>().FindObject(monster->GetObject().Name());
        if (copy && copy->IsActive() && !copy->GetComponent<Monster_Base>()->isInvisible.Get())
            shown.push_back(OutlineOf(*copy));
    }
    float gap = 1;
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            gap = std::min(gap, DrawnApart(shown[i], shown[j]));
    return gap;
}
