#include "tests/game/support/Enter.h"

void Enter(Driver&, const std::string&) {
    // UNBUILT
}
