/*
 * Turns check boxes and load events into one-off edits of a scene. RemoveLOD works in two pairs of
 * steps, where the first fills a list and the second acts on it: one pair cuts level-of-detail
 * groups, the other strips collider objects. The lists stay in the component between frames, so an
 * acting step finds nothing until its listing step has run. Further components restyle labels,
 * place numbered children with trigger boxes, and write a camera's picture to a PNG file.
 */
#include "game/devtools/SceneTools.h"

#include "engine/content/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/LodGroup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "engine/widgets/Label.h"

REGISTER_COMPONENT(RemoveLOD);
REGISTER_COMPONENT(ChangeTxtFonts);
REGISTER_COMPONENT(TestUtilityPlaceObject);
REGISTER_COMPONENT(Cap);
REGISTER_COMPONENT(HideObjectForTest);

namespace {

bool IsKeptCollider(const Ref<Component>& component) {
    return component.As<MeshCollider>() || component.As<BoxCollider>() || component.As<CapsuleCollider>();
}

// Needs at least three levels, which the caller checks. A group whose middle level has no usable
// first renderer is logged and left as it was.
void DropMiddleLevel(LodGroup& group) {
    auto& levels = group.levels;
    if (levels[1].renderers.empty() || !levels[1].renderers.front()) {
        LogInfo("this item bug {}", group.GetObject().Name());
        return;
    }
    // The first level takes over the middle one's threshold, so no gap opens between the two that
    // remain: heights 0.6, 0.3 and 0.1 become 0.3 and 0.1.
    levels[0].screenHeight = levels[1].screenHeight;
    const Ref<Renderer> dropped = levels[1].renderers.front();
    levels = {levels[0], levels[2]};
    Service<World>().DestroyNow(dropped->GetObject());
}

}  // namespace

void RemoveLOD::Update() {
    if (std::exchange(Find, false))
        for (const Ref<LodGroup>& group : MAP->GetComponentsInChildren<LodGroup>())
            if (group->levels.size() > 2)
                removeObjects.emplace_back(group->GetObject());
    // The level count is tested again because an object can be listed twice, or have been cut
    // since it was listed.
    if (std::exchange(remove, false))
        for (const Ref<Object>& object : removeObjects)
            if (const auto group = object ? object->GetComponent<LodGroup>() : nullptr;
                group && group->levels.size() > 2)
                DropMiddleLevel(*group);
    if (std::exchange(FindLodWithCollider, false))
        ListColliders();
    if (std::exchange(DestroyComponents, false))
        for (const Ref<Object>& object : colliderswithLOD)
            for (const Ref<Component>& component : object->GetComponents<Component>())
                if (!IsKeptCollider(component))
                    component->DestroyComponent();
}

void RemoveLOD::ListColliders() {
    for (const Ref<LodGroup>& group : MAP->GetComponentsInChildren<LodGroup>()) {
        const Ref<Object> object = group->GetObject();
        const Ref<Object> parent = object->Parent();
        // The parent's name must contain "collider" in lower case. The count keeps a repeated
        // search from listing an object twice.
        if (std::ranges::any_of(object->GetComponents<Component>(), IsKeptCollider) && parent &&
            parent->Name().find("collider") != std::string::npos && std::ranges::count(colliderswithLOD, object) == 0)
            colliderswithLOD.push_back(object);
    }
}

void ChangeTxtFonts::Update() {
    if (std::exchange(start, false))
        for (const Ref<Label>& label : GetComponentsInChildren<Label>())
            label->style = fontAsset;
}

void TestUtilityPlaceObject::OnCreate() {
    for (int index = 1; index < GetObject().ChildCount(); ++index) {
        Object& child = *GetObject().Child(index);
        // The digit becomes a table index: '4' gives 3. A shorter name gives -1 and is skipped
        // with the warning.
        const int entry = child.Name().size() > 3 ? child.Name()[3] - '1' : -1;
        if (entry < 0 || entry >= std::ssize(vector3s)) {
            LogWarning("{} has no placement number from 1 to 6 as its fourth character", child.Path());
            continue;
        }
        const Vec4 turn = quaternions[entry];
        child.SetName(child.Name().substr(0, 6));
        child.SetTag("Object");
        child.SetLocalPosition(vector3s[entry]);
        // The table stores w last, but this constructor takes it first.
        child.SetRotation(Quat(turn.w, turn.x, turn.y, turn.z));

        const auto box = child.GetOrAddComponent<BoxCollider>();
        box->SetTrigger(true);
        box->SetCenter(boxCenter3s[entry]);
        box->SetSize(boxSize3s[entry]);
        for (const auto& renderer : child.GetComponentsInChildren<SkinnedMeshRenderer>())
            renderer->SetMaterial(material);
    }
}

void Cap::CaptureMap() const {
    if (!captureCamera || !renderTexture) {
        LogError("กรุณาเชื่อมต่อกล้องและ Render Texture");
        return;
    }
    captureCamera->targetTexture = renderTexture;
    Picture picture = Service<Graphics>().ReadBack(renderTexture)->Contents();
    captureCamera->targetTexture = nullptr;

    const std::span<std::uint8_t> pixels = picture.Pixels();
    // Bytes 3, 7, 11 and so on hold the alpha; setting them to 255 makes the saved picture opaque
    // whatever the camera left there.
    for (std::size_t alpha = 3; alpha < pixels.size(); alpha += 4)
        pixels[alpha] = 255;
    if (picture.SavePng(outputPath))
        LogInfo("บันทึก Sprite Map ที่: {}", outputPath);
    else
        LogError("Cannot write {}", outputPath);
}
