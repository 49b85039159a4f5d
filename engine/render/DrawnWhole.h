#pragma once

#include "engine/scene/Component.h"

namespace engine {

/// Marks a thing drawn in several pieces, such as a bonfire's stone, horns and flame or a chest's box and lid, as one
/// for the view: what it leaves out of its picture for standing in the way it leaves out whole, with everything under
/// the object that carries this, and what it shows it shows whole, so that no piece is left hanging in the air.
class DrawnWhole : public Component {
public:
    FIELDS()
};

}  // namespace engine
