/*
 * Sorts the packaged equipment models into three tables by the letter in their file names, and
 * answers lookups by item id. The tables have to be generated before the first lookup, which
 * otherwise finds nothing.
 */
#include "game/core/EquipmentMeshes.h"

#include "engine/base/Strings.h"
#include "engine/content/Model.h"
#include "engine/content/Resources.h"

// The count returned is that of the model paths found, including those that were skipped or
// reported.
int EquipmentMeshes::GenerateEquipmentsMeshDictionary() {
    *this = {};
    Resources& resources = Service<Resources>();
    const std::vector<std::string> paths = resources.List("FBX/FBX_Equipments");
    for (const std::string& path : paths) {
        // A path ending in "/Helm01_F" gives "Helm01" as the item id and "F" as the table. Without
        // a slash, rfind returns npos, and adding 1 wraps to 0, so the whole path is used.
        const std::vector<std::string> name = Split(path.substr(path.rfind('/') + 1), '_');
        if (name.size() < 2) {
            resources.Report(path + ": the name of an equipment model must end in _M, _F or _A");
            continue;
        }
        auto* table = name[1] == "M"   ? &M_EquipmentsMeshDictionay
                      : name[1] == "F" ? &F_EquipmentsMeshDictionay
                      : name[1] == "A" ? &A_EquipmentsMeshDictionay
                                       : nullptr;
        const auto model = resources.Load<Model>(path);
        if (table && model && !table->TryAdd(name[0], model->meshes))
            resources.Report(path + ": there is already a model for that item");
    }
    return static_cast<int>(paths.size());
}

EquipmentMeshes::MeshSet EquipmentMeshes::GetEquipmentsMeshByitemID(const std::string& itemID,
                                                                    std::string_view genders) const {
    if (genders != "M" && genders != "F")
        return {};
    const auto& table = genders == "M" ? M_EquipmentsMeshDictionay : F_EquipmentsMeshDictionay;
    // The second argument is the fallback, itself empty if the item has no "A" set.
    return table.Get(itemID, A_EquipmentsMeshDictionay.Get(itemID));
}
