/*
 * Swaps armour meshes on a rig and shows or hides the body underneath. The mesh's name picks a row
 * of one table, which gives the armour renderer and the body renderer to work on. PutOn and
 * TakeOff share that lookup, and a mesh whose name matches no row is logged and leaves the rig as
 * it was.
 */
#include "game/player/client/Armour.h"

#include <algorithm>

#include "engine/content/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/AvatarRenderers.h"

namespace {

// One kind of armour. The renderers are member pointers, so a single constant table serves every
// rig.
struct BodyPart {
    using Renderer = Ref<SkinnedMeshRenderer> AvatarRenderers::*;

    std::string_view name;
    Renderer armour;
    Renderer body;
    /// The body stays in sight under it.
    bool wornOver = false;
};

// Head and HeadCoverings share both renderers, so one replaces the other; they differ in whether
// the head stays in sight.
constexpr BodyPart BodyParts[] = {
    {"Head", &AvatarRenderers::helm_SkinnedMeshRenderer, &AvatarRenderers::B_helm_SkinnedMeshRenderer},
    {"HeadCoverings", &AvatarRenderers::helm_SkinnedMeshRenderer, &AvatarRenderers::B_helm_SkinnedMeshRenderer, true},
    {"Torso", &AvatarRenderers::torso_SkinnedMeshRenderer, &AvatarRenderers::B_torso_SkinnedMeshRenderer},
    {"BackAttachment", &AvatarRenderers::back_SkinnedMeshRenderer, &AvatarRenderers::B_back_SkinnedMeshRenderer},
    {"ShoulderAttachLeft", &AvatarRenderers::shoulderLeft_SkinnedMeshRenderer,
     &AvatarRenderers::B_shoulderLeft_SkinnedMeshRenderer},
    {"ShoulderAttachRight", &AvatarRenderers::ShoulderRight_SkinnedMeshRenderer,
     &AvatarRenderers::B_ShoulderRight_SkinnedMeshRenderer},
    {"ArmUpperLeft", &AvatarRenderers::armUpperLeft_SkinnedMeshRenderer,
     &AvatarRenderers::B_armUpperLeft_SkinnedMeshRenderer},
    {"ArmUpperRight", &AvatarRenderers::armUpperRight_SkinnedMeshRenderer,
     &AvatarRenderers::B_armUpperRight_SkinnedMeshRenderer},
    {"ArmLowerLeft", &AvatarRenderers::armLowerLeft_SkinnedMeshRenderer,
     &AvatarRenderers::B_armLowerLeft_SkinnedMeshRenderer, true},
    {"ArmLowerRight", &AvatarRenderers::armLowerRight_SkinnedMeshRenderer,
     &AvatarRenderers::B_armLowerRight_SkinnedMeshRenderer, true},
    {"HandLeft", &AvatarRenderers::handLeft_SkinnedMeshRenderer, &AvatarRenderers::B_handLeft_SkinnedMeshRenderer},
    {"HandRight", &AvatarRenderers::handRight_SkinnedMeshRenderer, &AvatarRenderers::B_handRight_SkinnedMeshRenderer},
    {"Hips", &AvatarRenderers::hips_SkinnedMeshRenderer, &AvatarRenderers::B_hips_SkinnedMeshRenderer},
    {"KneeAttachLeft", &AvatarRenderers::kneeLeft_SkinnedMeshRenderer,
     &AvatarRenderers::B_kneeLeft_SkinnedMeshRenderer},
    {"KneeAttachRight", &AvatarRenderers::kneeRight_SkinnedMeshRenderer,
     &AvatarRenderers::B_kneeRight_SkinnedMeshRenderer},
    {"LegLeft", &AvatarRenderers::legLeft_SkinnedMeshRenderer, &AvatarRenderers::B_legLeft_SkinnedMeshRenderer},
    {"LegRight", &AvatarRenderers::legRight_SkinnedMeshRenderer, &AvatarRenderers::B_legRight_SkinnedMeshRenderer},
};

const BodyPart* PartOf(const Mesh& mesh) {
    // Without an underscore `find` gives npos, and npos + 1 wraps to 0, which marks a name with no
    // part in it.
    const std::size_t start = mesh.name.find('_') + 1;
    // "Chr_Torso_01" has its start at 4 and the next underscore at 9, which gives "Torso". Without
    // a second underscore the count is huge, and `substr` stops at the end of the name.
    const std::string name = start == 0 ? "" : mesh.name.substr(start, mesh.name.find('_', start) - start);
    const auto found = std::ranges::find(BodyParts, name, &BodyPart::name);
    if (found != std::end(BodyParts))
        return found;
    LogWarning("Mesh name was not in correct format");
    return nullptr;
}

void ShowBody(const AvatarRenderers& rig, const BodyPart& part, bool shown) {
    (rig.*part.body)->SetActive(shown);
    // Hair and ears follow the head, or they would stay in sight when a helmet hides it.
    if (part.body == &AvatarRenderers::B_helm_SkinnedMeshRenderer) {
        rig.B_hair_SkinnedMeshRenderer->SetActive(shown);
        rig.B_ear_SkinnedMeshRenderer->SetActive(shown);
    }
}

}  // namespace

void Armour::PutOn(const AvatarRenderers& rig, const std::shared_ptr<const Mesh>& mesh, bool leavesBody) {
    const BodyPart* part = PartOf(*mesh);
    if (!part)
        return;
    (rig.*part->armour)->SetMesh(mesh);
    // `wornOver` serves as the visibility itself, so a covering put on after a helmet brings the
    // head back. With `leavesBody` the body keeps whatever state it had.
    if (!leavesBody)
        ShowBody(rig, *part, part->wornOver);
}

// The mesh only identifies the part; its renderer is emptied whatever it holds.
void Armour::TakeOff(const AvatarRenderers& rig, const Mesh& mesh) {
    const BodyPart* part = PartOf(mesh);
    if (!part)
        return;
    (rig.*part->armour)->SetMesh(nullptr);
    ShowBody(rig, *part, true);
}
