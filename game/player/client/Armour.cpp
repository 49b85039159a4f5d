#include "game/player/client/Armour.h"

#include <algorithm>

#include "engine/content/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/AttachPoint.h"

namespace {

struct BodyPart {
    using Renderer = Ref<SkinnedMeshRenderer> AttachPoint::*;

    std::string_view name;
    Renderer armour;
    Renderer body;
    /// The body stays in sight under it.
    bool wornOver = false;
};

constexpr BodyPart BodyParts[] = {
    {"Head", &AttachPoint::helm_SkinnedMeshRenderer, &AttachPoint::B_helm_SkinnedMeshRenderer},
    {"HeadCoverings", &AttachPoint::helm_SkinnedMeshRenderer, &AttachPoint::B_helm_SkinnedMeshRenderer, true},
    {"Torso", &AttachPoint::torso_SkinnedMeshRenderer, &AttachPoint::B_torso_SkinnedMeshRenderer},
    {"BackAttachment", &AttachPoint::back_SkinnedMeshRenderer, &AttachPoint::B_back_SkinnedMeshRenderer},
    {"ShoulderAttachLeft", &AttachPoint::shoulderLeft_SkinnedMeshRenderer,
     &AttachPoint::B_shoulderLeft_SkinnedMeshRenderer},
    {"ShoulderAttachRight", &AttachPoint::ShoulderRight_SkinnedMeshRenderer,
     &AttachPoint::B_ShoulderRight_SkinnedMeshRenderer},
    {"ArmUpperLeft", &AttachPoint::armUpperLeft_SkinnedMeshRenderer, &AttachPoint::B_armUpperLeft_SkinnedMeshRenderer},
    {"ArmUpperRight", &AttachPoint::armUpperRight_SkinnedMeshRenderer,
     &AttachPoint::B_armUpperRight_SkinnedMeshRenderer},
    {"ArmLowerLeft", &AttachPoint::armLowerLeft_SkinnedMeshRenderer, &AttachPoint::B_armLowerLeft_SkinnedMeshRenderer,
     true},
    {"ArmLowerRight", &AttachPoint::armLowerRight_SkinnedMeshRenderer,
     &AttachPoint::B_armLowerRight_SkinnedMeshRenderer, true},
    {"HandLeft", &AttachPoint::handLeft_SkinnedMeshRenderer, &AttachPoint::B_handLeft_SkinnedMeshRenderer},
    {"HandRight", &AttachPoint::handRight_SkinnedMeshRenderer, &AttachPoint::B_handRight_SkinnedMeshRenderer},
    {"Hips", &AttachPoint::hips_SkinnedMeshRenderer, &AttachPoint::B_hips_SkinnedMeshRenderer},
    {"KneeAttachLeft", &AttachPoint::kneeLeft_SkinnedMeshRenderer, &AttachPoint::B_kneeLeft_SkinnedMeshRenderer},
    {"KneeAttachRight", &AttachPoint::kneeRight_SkinnedMeshRenderer, &AttachPoint::B_kneeRight_SkinnedMeshRenderer},
    {"LegLeft", &AttachPoint::legLeft_SkinnedMeshRenderer, &AttachPoint::B_legLeft_SkinnedMeshRenderer},
    {"LegRight", &AttachPoint::legRight_SkinnedMeshRenderer, &AttachPoint::B_legRight_SkinnedMeshRenderer},
};

const BodyPart* PartOf(const Mesh& mesh) {
    const std::size_t start = mesh.name.find('_') + 1;
    const std::string name = start == 0 ? "" : mesh.name.substr(start, mesh.name.find('_', start) - start);
    const auto found = std::ranges::find(BodyParts, name, &BodyPart::name);
    if (found != std::end(BodyParts))
        return found;
    LogWarning("Mesh name was not in correct format");
    return nullptr;
}

void ShowBody(const AttachPoint& rig, const BodyPart& part, bool shown) {
    (rig.*part.body)->SetActive(shown);
    if (part.body == &AttachPoint::B_helm_SkinnedMeshRenderer) {
        rig.B_hair_SkinnedMeshRenderer->SetActive(shown);
        rig.B_ear_SkinnedMeshRenderer->SetActive(shown);
    }
}

}  // namespace

void Armour::PutOn(const AttachPoint& rig, const std::shared_ptr<const Mesh>& mesh, bool leavesBody) {
    const BodyPart* part = PartOf(*mesh);
    if (!part)
        return;
    (rig.*part->armour)->SetMesh(mesh);
    if (!leavesBody)
        ShowBody(rig, *part, part->wornOver);
}

void Armour::TakeOff(const AttachPoint& rig, const Mesh& mesh) {
    const BodyPart* part = PartOf(mesh);
    if (!part)
        return;
    (rig.*part->armour)->SetMesh(nullptr);
    ShowBody(rig, *part, true);
}
