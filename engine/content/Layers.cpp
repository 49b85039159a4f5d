/*
 * Turns layer names and numbers into indices from 0 to 31 and into masks. LayerNames fills its
 * table from the project document in its constructor. Index looks names up there, and Mask, Read
 * and the mask decoder go through Index for theirs.
 */
#include "engine/content/Layers.h"

#include "engine/base/Strings.h"
#include "engine/content/Resources.h"

namespace engine {
namespace {

struct LayerNames {
    LayerNames() {
        // Without the document, "Default" remains the sole name; a document that lists "Default"
        // replaces its 0.
        if (const DataNode* project = Service<Resources>().Document("Project/Layers"))
            for (const auto& [name, number] : (*project)["layers"].Entries())
                indices[name] = static_cast<int>(detail::ReadInteger(number, 0, 31));
    }

    std::map<std::string, int, std::less<>> indices{{"Default", 0}};
};

}  // namespace

int Layers::Index(std::string_view name) {
    const auto& indices = Service<LayerNames>().indices;
    const auto found = indices.find(name);
    if (found == indices.end())
        throw std::invalid_argument(fmt::format("there is no layer \"{}\"", name));
    return found->second;
}

LayerMask Layers::Mask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (const std::string_view name : names)
        mask = mask | LayerMask::Of(Index(name));
    return mask;
}

int Layers::Read(const DataNode& node) {
    // Numbers are tried first, so a layer named "7" cannot be reached by name here.
    if (ParseNumber<int>(node.Scalar()))
        return static_cast<int>(detail::ReadInteger(node, 0, 31));
    try {
        return Index(node.Scalar());
    } catch (const std::exception&) {
        detail::RethrowAt(node);
    }
}

void Decoder<LayerMask>::Read(const DataNode& node, LayerMask& value) {
    value = {};
    // {except: [Default]} decodes the list to bit 0, then inverts it to bits 1 to 31.
    if (node.IsMap())
        value = ~Decode<LayerMask>(node["except"]);
    else if (node.IsScalar())
        value = node.Scalar() == "all" ? LayerMask::All() : LayerMask::Of(Layers::Read(node));
    else
        for (const DataNode& item : node.Items())
            value = value | Decode<LayerMask>(item);
}

}  // namespace engine
