#pragma once

#include "engine/content/Mesh.h"
#include "game/core/Engine.h"

/// The meshes of every piece of armour, by item id and gender.
class EquipmentMeshes {
public:
    using MeshSet = std::vector<std::shared_ptr<const Mesh>>;

    OrderedMap<std::string, MeshSet> M_EquipmentsMeshDictionay, F_EquipmentsMeshDictionay, A_EquipmentsMeshDictionay;

    /// Fills the tables afresh from the packaged models, and returns how many there are.
    int GenerateEquipmentsMeshDictionary();
    /// For "M" or "F", falling back on the set that fits both; empty if there is none.
    MeshSet GetEquipmentsMeshByitemID(const std::string& itemID, std::string_view genders) const;
};
