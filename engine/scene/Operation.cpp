/*
 * Reads one spelling in three ways, so an operation can take what fits; "true" gives the integer
 * 1.
 */
#include "engine/scene/Operation.h"

#include "engine/base/Strings.h"

namespace engine {

OperationArgument OperationArgument::Parse(std::string_view spelling) {
    return {ParseNumber<int>(spelling).value_or(spelling == "true"), ParseNumber<float>(spelling).value_or(0),
            std::string(spelling)};
}

}  // namespace engine
