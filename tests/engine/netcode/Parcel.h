/*
 * A record that nests through shared pointers, so an element may be null.
 */
#pragma once

#include <memory>

#include "engine/base/Fields.h"
#include "engine/base/Nullable.h"

namespace probe {

struct Parcel {
    engine::Text label;
    float weight = 0;
    engine::List<std::shared_ptr<Parcel>> contents;

    FIELDS(label, weight, contents)
};

}  // namespace probe
