/*
 * Finds meshes and clips inside a loaded model, and loads models and single meshes by path. A mesh
 * reference goes from LoadMesh through the resource service to its model, so the mesh is shared
 * with that model.
 */
#include "engine/content/Model.h"

#include "engine/base/Files.h"
#include "engine/content/Resources.h"

namespace engine {

std::shared_ptr<const Mesh> Model::FindMesh(std::string_view name) const {
    const auto found = std::ranges::find(meshes, name, &Mesh::name);
    return found == meshes.end() ? nullptr : *found;
}

const Clip* Model::FindClip(std::string_view name) const {
    const auto found = std::ranges::find(clips, name, &Clip::name);
    // Points into `clips`, so it is good while the model lives and that vector is unchanged.
    return found == clips.end() ? nullptr : &*found;
}

std::shared_ptr<Model> Model::LoadResource(Resources& resources, const std::string& path) {
    const auto file = resources.Locate(path, {".glb"});
    // An absent file gives null, whereas a damaged one throws with its path.
    if (!file)
        return nullptr;
    try {
        return std::make_shared<Model>(Parse(ReadFile(*file).value_or("")));
    } catch (const std::exception& error) {
        throw std::runtime_error(fmt::format("{}.glb: {}", path, error.what()));
    }
}

std::shared_ptr<Mesh> Mesh::LoadResource(Resources& resources, const std::string& reference) {
    const std::size_t mark = reference.find('#');
    const auto model = resources.Find<Model>(reference.substr(0, mark));
    if (!model || model->meshes.empty())
        return nullptr;
    // For "A/B#C" the mark is 3: "A/B" names the model and "C" the mesh.
    return std::const_pointer_cast<Mesh>(mark == std::string::npos ? model->meshes.front()
                                                                   : model->FindMesh(reference.substr(mark + 1)));
}

std::shared_ptr<const Mesh> LoadMesh(std::string_view reference, const DataNode* referrer) {
    return Service<Resources>().Load<Mesh>(std::string(reference), referrer);
}

}  // namespace engine
