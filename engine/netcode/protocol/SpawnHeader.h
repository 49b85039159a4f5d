#pragma once

#include <string>

#include "engine/base/Fields.h"
#include "engine/base/Math.h"
#include "engine/netcode/Connection.h"

namespace engine {

/// Tells a client how to come by its own instance of a networked object.
struct ObjectOrigin {
    enum class Kind { Template, Placed, CopyOfPlaced };

    Kind kind = Kind::Template;
    std::string name;  ///< The template's path, or the scene's name.
    int place = 0;     ///< Which of the scene's networked objects, in the order of its description.

    FIELDS(kind, name, place)
};

struct SpawnHeader {
    int id = 0;
    ObjectOrigin origin;
    Connection owner;
    Vec3 position;
    Quat rotation;
    Vec3 localScale;

    FIELDS(id, origin, owner, position, rotation, localScale)
};

}  // namespace engine
