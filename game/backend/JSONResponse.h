#pragma once

#include "game/core/Engine.h"

/// The reply of many endpoints, and of the administration listener.
struct JSONResponse {
    bool status = false;
    Text message;

    FIELDS(status, message)
};
